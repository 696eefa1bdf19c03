"""Frames, the ground point and an observer's sky through the host library
(include/orv_tle_geometry.h): Orv_tools_convert_frame, Orv_tools_geodetic
and Orv_tools_look_angles over numpy arrays, on threads.

States are arrays (sets, times, 3), C-contiguous, as the propagation
writes them. Their UTC instants are (day, second) pairs: shape (times,)
when every set shares them, (sets, times) when each set has its own (a
grid of minutes since each epoch). ctypes lets the interpreter go during
each call, so that the pieces of one conversion run on threads at once.
"""

import ctypes
import os
import threading

import numpy as np

from . import _angles, _codes, _earth_orientation, _host, _limits

# ORV_TOOLS_FRAME_* of the frames the package converts to and from itself;
# FRAME_CODES, every frame by name, is the host library's table.
ITRF = 1
J2000 = 2

# Points a piece of a threaded conversion holds at least.
PIECE_POINTS = 65536

# Points per call of the per-point functions: a few ms of work, so that a
# call given up (Ctrl-C, an error) stops soon.
CALL_POINTS = 2**18



def frame_code(frame):
    """The code of a frame name; ValueError for another name."""
    table = _codes.tables()["FRAME_CODES"]
    try:
        return table[frame.lower()]
    except (KeyError, AttributeError):
        names = ["'%s'" % name for name in table]
        raise ValueError("frame %r: expected %s or %s"
                         % (frame, ", ".join(names[:-1]), names[-1])) from None


def __getattr__(name):
    return _codes.module_attribute(__name__, name)


def check_available(host):
    """ValueError when `host` was built without ERFA (the geometry functions
    then all fail)."""
    if not host.geometry_available():
        raise ValueError("%s was built without ERFA: frames, Earth orientation, geodetic "
                         "coordinates, look angles and passes are not available" % host.path)


def thread_count(jobs):
    """Threads for `jobs` (None: every processor this process may use)."""
    if jobs is not None:
        return max(1, _limits.integer("jobs", jobs, 0, _limits.INT32_MAX))
    try:
        return len(os.sched_getaffinity(0))
    except AttributeError:
        return os.cpu_count() or 1


def in_pieces(count, points_each, jobs, work, background=False):
    """work(first, stop, cancel) over [0, count) in consecutive pieces, on up
    to `jobs` threads (a piece holds at least PIECE_POINTS points of
    `points_each` each); the first exception is raised.

    The calling thread waits in short sleeps, so that Ctrl-C raises
    KeyboardInterrupt at once; `cancel` (a threading.Event) is then set,
    and each piece returns at its next look at it, between its calls into
    the host library. One piece runs on the calling thread, its calls short
    enough for Ctrl-C, unless `background` (for calls that may be long)."""
    pieces = min(thread_count(jobs), max(1, count * points_each // PIECE_POINTS), max(count, 1))
    cancel = threading.Event()
    if pieces <= 1 and not background:
        work(0, count, cancel)
        return
    bounds = np.linspace(0, count, pieces + 1).astype(np.int64)
    _limits.waited(pieces, cancel, [(work, int(a), int(b), cancel)
                                    for a, b in zip(bounds, bounds[1:])])


def earth_orientation(host, eop_handle, day, second):
    """The four arrays of Earth orientation at the instants, or four Nones
    (read as zeros by the conversion) without a table."""
    if not eop_handle:
        return (None,) * 4
    return _earth_orientation.values_at(host, eop_handle, day, second)


def _address(array, offset=0):
    return None if array is None else array.ctypes.data + 8 * offset


def convert(host, from_code, to_code, pos, vel, pos_out, vel_out, day, second, eop_handle,
            jobs):
    """States pos, vel (sets, times, 3) from frame `from_code` into
    `to_code`, written to pos_out, vel_out (which may be pos, vel)."""
    check_available(host)
    sets, times = pos.shape[0], pos.shape[1]
    shared = day.ndim == 1
    day = np.ascontiguousarray(day, dtype=np.float64)
    second = np.ascontiguousarray(second, dtype=np.float64)
    orientation = (earth_orientation(host, eop_handle, day.astype(np.int64), second)
                   if ITRF in (from_code, to_code) else (None,) * 4)
    codes = ctypes.c_int32(from_code), ctypes.c_int32(to_code)
    ref = ctypes.byref

    def work(first, stop, cancel):
        status = ctypes.c_int32(0)
        # Shared instants: calls of sets holding some CALL_POINTS points
        # together; else one call per set.
        step = max(1, CALL_POINTS // max(times, 1))
        groups = [(s, min(step, stop - s), 0) for s in range(first, stop, step)] if shared else \
            [(s, 1, s * times) for s in range(first, stop)]
        for s, count, at in groups:
            if cancel.is_set():
                return
            set_count, time_count = ctypes.c_int32(count), ctypes.c_int32(times)
            states = [_address(a, 3 * s * times) for a in (pos, vel, pos_out, vel_out)]
            host.convert_frame(ref(codes[0]), ref(codes[1]), ref(set_count), ref(time_count),
                               _address(day, at), _address(second, at),
                               *[_address(a, at) for a in orientation], *states, ref(status))
            if status.value != _host.OK:
                raise ValueError("the host library refused the frame conversion of %d sets "
                                 "and %d instants" % (count, times))

    in_pieces(sets, times, jobs, work)


def _per_point(host, jobs, points, arrays, outputs, call):
    """call(count, *addresses) over `points` points in pieces on threads:
    the addresses of `arrays` (3 doubles a point) and `outputs` (one) at
    each piece's first point; ValueError when a call fails."""
    def work(first, stop, cancel):
        status = ctypes.c_int32(0)
        for at in range(first, stop, CALL_POINTS):
            if cancel.is_set():
                return
            count = ctypes.c_int32(min(CALL_POINTS, stop - at))
            call(ctypes.byref(count), *[_address(a, 3 * at) for a in arrays],
                 *[_address(a, at) for a in outputs], ctypes.byref(status))
            if status.value != _host.OK:
                raise ValueError("the host library refused the call")

    in_pieces(points, 1, jobs, work)


def geodetic(host, pos, jobs):
    """Latitude, longitude east (rad) and height (m) on WGS-84 of the ITRF
    positions pos (..., 3), arrays of their shape."""
    check_available(host)
    pos = np.ascontiguousarray(pos, dtype=np.float64)
    count = pos.size // 3
    out = [np.empty(count) for _ in range(3)]
    _per_point(host, jobs, count, [pos], out, host.geodetic)
    return tuple(a.reshape(pos.shape[:-1]) for a in out)


def observer_radians(host, observer):
    """An observer (latitude deg, longitude deg east, height m) as the host
    library takes it: rad, rad, m, converted by `host` as orv-tle does."""
    try:
        place = np.array(observer, dtype=np.float64).reshape(3)
    except (TypeError, ValueError):
        raise ValueError("observer %r: expected (latitude deg, longitude deg east, height m)"
                         % (observer,)) from None
    if not (np.isfinite(place).all() and -90.0 <= place[0] <= 90.0):
        raise ValueError("observer %r: the latitude, longitude and height are not a place on "
                         "the Earth" % (observer,))
    place[:2] = _angles.radians(host, place[:2])
    return place


def look_angles(host, observer, pos, vel, jobs):
    """Azimuth, elevation (rad), range (m) and range rate (m/s) of ITRF
    states pos, vel (..., 3) seen from `observer` (rad, rad, m), arrays of
    their shape."""
    check_available(host)
    pos = np.ascontiguousarray(pos, dtype=np.float64)
    vel = np.ascontiguousarray(vel, dtype=np.float64)
    place = np.ascontiguousarray(observer, dtype=np.float64)
    count = pos.size // 3
    out = [np.empty(count) for _ in range(4)]
    _per_point(host, jobs, count, [pos, vel], out,
               lambda n, *addresses: host.look_angles(place.ctypes.data, n, *addresses))
    return tuple(a.reshape(pos.shape[:-1]) for a in out)
