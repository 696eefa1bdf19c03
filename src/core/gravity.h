// Earth gravity models of the propagator: the single source of every Earth
// constant the library uses.
#pragma once

#include <cstdint>

enum GravityModel : int32_t {
    wgs72old = 0,  // WGS-72 with the legacy stored xke and tumin
    wgs72 = 1,
    wgs84 = 2,
};

struct GravityConstants {
    double tumin;         // minutes per canonical time unit, 1/xke
    double mu;            // km^3/s^2
    double radius_earth;  // km; one Earth radius is the model's unit of length
    double xke;           // Earth radii^1.5 per minute
    double j2;
    double j3;
    double j4;
    double j3oj2;         // j3/j2
};

// Writes the eight constants of `model`. For a value outside the three
// models it writes "unknown gravity option (%d)\n" to stderr and leaves the
// outputs as they were.
void gravity_constants(GravityModel model, double& tumin, double& mu,
                       double& radius_earth, double& xke, double& j2,
                       double& j3, double& j4, double& j3oj2);

// The constants of `model` as one record; every member is a quiet NaN for
// a value outside the three models (after the message above).
GravityConstants gravity_model_constants(GravityModel model);
