"""The Sun, the sunlight at a satellite, the Sun's elevation at an observer
and the Doppler shift, through the host library (include/orv_tle_sun.h):
Orv_tools_sun, Orv_tools_sunlight, Orv_tools_sun_elevation and
Orv_tools_doppler over numpy arrays, so that every value has the bits of
orv-tle's cell for it."""

from __future__ import annotations

import ctypes

import numpy as np

from . import _geometry, _host
from ._types import EopLike, LibraryLike, TimeLike

# Words of the ORV_TOOLS_SUNLIT, _PENUMBRA, _UMBRA codes, as orv-tle writes them.
ILLUMINATION_WORDS = np.array(["sunlit", "penumbra", "umbra"])

# The Sun's elevation at the end of each twilight, rad (ORV_TOOLS_TWILIGHT_*).
TWILIGHT_LIMITS = {
    "civil": -0.10471975511965978,
    "nautical": -0.20943951023931956,
    "astronomical": -0.3141592653589793,
}

_CALL_POINTS = _geometry.CALL_POINTS


def twilight_limit(twilight: str) -> float:
    """The Sun's elevation (rad) at the end of `twilight`; ValueError for
    another name."""
    try:
        return TWILIGHT_LIMITS[twilight]
    except (KeyError, TypeError):
        raise ValueError("twilight %r: expected 'civil', 'nautical' or 'astronomical'"
                         % (twilight,)) from None


def _pieces(count):
    for at in range(0, count, _CALL_POINTS):
        yield at, min(_CALL_POINTS, count - at)


def _address(array, offset, width=1):
    return None if array is None else array.ctypes.data + 8 * width * offset


def sunlight(host, pos, day, second):
    """Fraction of the Sun's disc seen and the state code (int32) of TEME
    positions pos (n, 3) at the instants (day, second), n each."""
    _geometry.check_available(host)
    pos = np.ascontiguousarray(pos, dtype=np.float64).reshape(-1, 3)
    day = np.ascontiguousarray(day, dtype=np.float64).reshape(-1)
    second = np.ascontiguousarray(second, dtype=np.float64).reshape(-1)
    n = pos.shape[0]
    fraction = np.empty(n)
    state = np.empty(n, dtype=np.int32)
    status = ctypes.c_int32(0)
    for at, count in _pieces(n):
        c = ctypes.c_int32(count)
        host.sunlight(ctypes.byref(c), _address(day, at), _address(second, at),
                      _address(pos, at, 3), _address(fraction, at),
                      state.ctypes.data + 4 * at, ctypes.byref(status))
        if status.value != _host.OK:
            raise ValueError("the host library refused the sunlight of %d points" % count)
    return fraction, state


def sun_elevation(host, observer, refracted, day, second, orientation):
    """The Sun's elevation (rad) at `observer` (rad, rad, m) at the
    instants, with the Earth orientation arrays `orientation` (four, or
    Nones)."""
    _geometry.check_available(host)
    place = np.ascontiguousarray(observer, dtype=np.float64)
    day = np.ascontiguousarray(day, dtype=np.float64).reshape(-1)
    second = np.ascontiguousarray(second, dtype=np.float64).reshape(-1)
    orientation = [None if a is None else np.ascontiguousarray(a, dtype=np.float64).reshape(-1)
                   for a in orientation]
    el = np.empty(day.size)
    flag = ctypes.c_int32(1 if refracted else 0)
    status = ctypes.c_int32(0)
    for at, count in _pieces(day.size):
        c = ctypes.c_int32(count)
        host.sun_elevation(place.ctypes.data, ctypes.byref(flag), ctypes.byref(c),
                           _address(day, at), _address(second, at),
                           *[_address(a, at) for a in orientation], _address(el, at),
                           ctypes.byref(status))
        if status.value != _host.OK:
            raise ValueError("the host library refused the Sun's elevation")
    return el


def sun_position(host, frame_code, day, second, orientation):
    """The Sun's position (n, 3), m, in the frame of `frame_code`."""
    _geometry.check_available(host)
    day = np.ascontiguousarray(day, dtype=np.float64).reshape(-1)
    second = np.ascontiguousarray(second, dtype=np.float64).reshape(-1)
    orientation = [None if a is None else np.ascontiguousarray(a, dtype=np.float64).reshape(-1)
                   for a in orientation]
    pos = np.empty((day.size, 3))
    code = ctypes.c_int32(frame_code)
    status = ctypes.c_int32(0)
    for at, count in _pieces(day.size):
        c = ctypes.c_int32(count)
        host.sun(ctypes.byref(code), ctypes.byref(c), _address(day, at), _address(second, at),
                 *[_address(a, at) for a in orientation], _address(pos, at, 3),
                 ctypes.byref(status))
        if status.value != _host.OK:
            raise ValueError("the host library refused the Sun's position")
    return pos


def doppler(host, range_rate, frequency):
    """-frequency * range_rate / c (Hz) of an array of range rates (m/s),
    by Orv_tools_doppler: the bits of orv-tle's doppler column."""
    rate = np.ascontiguousarray(range_rate, dtype=np.float64)
    flat = rate.reshape(-1)
    out = np.empty(flat.size)
    f = ctypes.c_double(frequency)
    status = ctypes.c_int32(0)
    for at, count in _pieces(flat.size):
        c = ctypes.c_int32(count)
        host.doppler(ctypes.byref(c), ctypes.byref(f), _address(flat, at), _address(out, at),
                     ctypes.byref(status))
        if status.value != _host.OK:
            raise ValueError("the host library refused the Doppler shift")
    return out.reshape(rate.shape)[()]


def sun(times: TimeLike, frame: str = "teme", eop: EopLike = None,
        library: LibraryLike = None) -> np.ndarray:
    """The apparent geocentric position of the Sun at the UTC instants
    `times` (datetime64, datetime objects or ISO 8601 texts, any shape), m,
    shape times + (3,), in `frame` ("teme", "itrf", "j2000"; `eop` an
    EarthOrientation or a finals file, read for ITRF), by Orv_tools_sun:
    eraEpv00 with light time and aberration (docs/frames.md)."""
    from . import _library, _propagation, _time
    lib = _library.default_library(library)
    host = lib.host()
    code = _geometry.frame_code(frame)
    instants = _time.as_datetime64(times, host)
    day, second = _time.utc_pairs(instants.reshape(-1))
    table = _propagation.earth_orientation(eop, lib)
    handle = None if table is None or code != _geometry.ITRF else table.handle_for(host)
    orientation = _geometry.earth_orientation(host, handle, day, second)
    return sun_position(host, code, day, second, orientation).reshape(instants.shape + (3,))
