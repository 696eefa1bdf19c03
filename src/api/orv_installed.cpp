/*
 * Has no effect; a call that returns shows the library loaded.
 */
#include "orv_tle.h"

void Orv_installed(void) {}
