/*
 * Scales a frequency by range rate over light speed; approach raises it.
 */
#include "frames/doppler.h"

double doppler_shift(double frequency, double range_rate)
{
    return -frequency * range_rate / k_light_speed;
}
