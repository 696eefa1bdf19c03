"""Angles between the host library's radians and the degrees orv-tle prints.

The same constants and the same operations as the host library's own
conversions (tools/host/angles.cpp), elementwise on arrays, so that a value
here has the bits of the command's cell for it.
"""

import numpy as np

DEGREES_PER_RADIAN = 57.295779513082320876798
RADIANS_PER_DEGREE = 0.017453292519943295769237


def degrees(rad):
    return np.asarray(rad, dtype=np.float64) * DEGREES_PER_RADIAN


def degrees_0_360(rad):
    """Degrees in [0, 360) (azimuths), kept in range through the rounding."""
    deg = np.fmod(degrees(rad), 360.0)
    deg = np.where(deg < 0.0, deg + 360.0, deg)
    return np.where(deg >= 360.0, 0.0, deg)


def degrees_180(rad):
    """Degrees in (-180, 180] (longitudes)."""
    deg = degrees_0_360(rad)
    return np.where(deg > 180.0, deg - 360.0, deg)


def radians(deg):
    return np.asarray(deg, dtype=np.float64) * RADIANS_PER_DEGREE
