"""Angles between the host library's radians and the degrees orv-tle prints,
by the host library's own conversions (Orv_tools_angles), so that a value
here has the bits of the command's cell for it.

Each function takes the HostLibrary to call and an array of any shape (or a
number), and returns a new float64 array of that shape.
"""

import ctypes

import numpy as np

from . import _host

# Conversions of Orv_tools_angles (ORV_TOOLS_ANGLE_* of orv_tle_geometry.h).
_DEGREES = 0
_AZIMUTH = 1
_LONGITUDE = 2
_RADIANS = 3

# Angles per call: its count is an int32.
_CALL_ANGLES = 2**30


def _converted(host, conversion, values):
    """A C-ordered float64 copy of `values`, converted in place."""
    out = np.array(values, dtype=np.float64, order="C")
    flat = out.reshape(-1)
    code = ctypes.c_int32(conversion)
    status = ctypes.c_int32(0)
    for at in range(0, flat.size, _CALL_ANGLES):
        piece = flat[at:at + _CALL_ANGLES]
        count = ctypes.c_int32(piece.size)
        host.angles(ctypes.byref(code), ctypes.byref(count), piece.ctypes.data,
                    piece.ctypes.data, ctypes.byref(status))
        if status.value != _host.OK:
            raise ValueError("the host library refused the angle conversion %d" % conversion)
    return out


def degrees(host, rad):
    return _converted(host, _DEGREES, rad)


def degrees_0_360(host, rad):
    """Degrees in [0, 360) (azimuths), kept in range through the rounding."""
    return _converted(host, _AZIMUTH, rad)


def degrees_180(host, rad):
    """Degrees in (-180, 180] (longitudes)."""
    return _converted(host, _LONGITUDE, rad)


def radians(host, deg):
    return _converted(host, _RADIANS, deg)
