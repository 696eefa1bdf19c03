"""UTC instants between numpy.datetime64 and the host library's (day, second).

The host library writes a UTC instant as whole days since 1950 January 1
and seconds into that day, every day 86400 s long. The conversions here
work on the integer ticks of datetime64, so that no instant is rounded to
one floating-point sum: the day is an integer division, the second the
remainder (exact in a double) divided once by the ticks per second.
"""

import ctypes

import numpy as np

from . import _host

SECONDS_PER_DAY = 86400

# datetime64 units worked on as they are, with their ticks per second;
# coarser units are taken in seconds and finer ones in nanoseconds.
_TICKS_PER_SECOND = {"s": 1, "ms": 10**3, "us": 10**6, "ns": 10**9}
_COARSER = ("Y", "M", "W", "D", "h", "m")

# Epochs are given to the nanosecond: datetime64[ns] spans 1678 to 2262.
EPOCH_UNIT = "ns"
_NS_PER_DAY = SECONDS_PER_DAY * 10**9


def _origin(unit):
    """1950 January 1, 0 h in ticks of `unit` since 1970."""
    return np.datetime64("1950-01-01T00:00:00", unit).astype(np.int64)


def _parsed(texts, host):
    """datetime64[ns] of ISO 8601 texts, through the host library's parser."""
    day, second = ctypes.c_int64(), ctypes.c_double()
    days = np.empty(texts.shape, dtype=np.int64)
    seconds = np.empty(texts.shape)
    for k, text in np.ndenumerate(texts):
        if host.parse_utc(str(text).encode("utf-8"), ctypes.byref(day),
                          ctypes.byref(second)) != _host.OK:
            raise ValueError("%r is not an ISO 8601 UTC date-time" % (str(text),))
        days[k], seconds[k] = day.value, second.value
    return instants(days, seconds)


def as_datetime64(times, host):
    """`times` (datetime64, datetime objects or ISO 8601 texts) as datetime64."""
    t = np.asarray(times)
    if t.dtype.kind in "US" or (t.dtype == object and t.size and
                                all(isinstance(x, str) for x in t.flat)):
        return _parsed(t, host)
    if t.dtype.kind != "M":
        t = np.asarray(times, dtype="datetime64")
    if np.isnat(t).any():
        raise ValueError("a time is NaT (not a time)")
    return t


def utc_pairs(times):
    """(day, second): int64 days since 1950 January 1 and float64 seconds
    into the day of the datetime64 array `times`, same shape."""
    unit, step = np.datetime_data(times.dtype)
    if unit in _COARSER or (unit == "s" and step != 1):
        times, unit = times.astype("datetime64[s]"), "s"
    elif unit not in _TICKS_PER_SECOND or step != 1:
        times, unit = times.astype("datetime64[ns]"), "ns"
    per_second = _TICKS_PER_SECOND[unit]
    ticks = times.astype(np.int64) - _origin(unit)
    day, remainder = np.divmod(ticks, SECONDS_PER_DAY * per_second)
    return (np.ascontiguousarray(day, dtype=np.int64),
            np.ascontiguousarray(remainder / per_second, dtype=np.float64))


def instants(day, second):
    """datetime64[ns] of (day, second) pairs, rounded to the nanosecond."""
    ns = np.asarray(day, dtype=np.int64) * _NS_PER_DAY + \
        np.rint(np.asarray(second, dtype=np.float64) * 1e9).astype(np.int64)
    return (ns + _origin(EPOCH_UNIT)).astype("datetime64[%s]" % EPOCH_UNIT)


def epochs(day, fraction):
    """datetime64[ns] of epochs split into a day and a fraction of the day."""
    return instants(day, np.asarray(fraction) * SECONDS_PER_DAY)
