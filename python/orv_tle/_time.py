"""UTC instants between numpy.datetime64 and the host library's (day, second),
and minutes since an epoch from numbers or timedelta64.

The host library writes a UTC instant as whole days since 1950 January 1
and seconds into that day, every day 86400 s long. The conversions here
work on the integer ticks of datetime64, so that no instant is rounded to
one floating-point sum: the day is an integer division, the second the
remainder (exact in a double) divided once by the ticks per second.

Instants lie in the years the readers accept, 0000 to 9999: an instant
outside them is refused before any cast, so that none wraps through a unit
too narrow for it. The instants the package makes (epochs, texts, the
points of a minutes grid, passes) are datetime64[us], which spans those
years (datetime64[ns] spans 1678 to 2262 only).
"""

import ctypes
import datetime

import numpy as np

from . import _astropy, _host

SECONDS_PER_DAY = 86400

# The unit of the instants the package makes.
UNIT = "us"
_TICKS_PER_DAY = SECONDS_PER_DAY * 10**6

# datetime64 units worked on as they are, with their ticks per second;
# coarser units are taken in seconds and finer ones in nanoseconds.
_TICKS_PER_SECOND = {"s": 1, "ms": 10**3, "us": 10**6, "ns": 10**9, "ps": 10**12,
                     "fs": 10**15, "as": 10**18}
_SECONDS_PER_TICK = {"W": 7 * SECONDS_PER_DAY, "D": SECONDS_PER_DAY, "h": 3600, "m": 60,
                     "s": 1}

# The years accepted, as seconds since 1970 of 0000-01-01 and 10000-01-01.
FIRST_YEAR, LAST_YEAR = 0, 9999
_FIRST_SECOND = -62167219200
_END_SECOND = 253402300800

TIME_KINDS = ("numpy.datetime64 (any unit), datetime.datetime (naive: UTC), ISO 8601 text or "
              "astropy.time.Time")
MINUTE_KINDS = "numbers (minutes) or numpy.timedelta64 / datetime.timedelta (by their own unit)"

_I64 = np.iinfo(np.int64)


def _origin(unit):
    """1950 January 1, 0 h in ticks of `unit` since 1970."""
    return np.datetime64("1950-01-01T00:00:00", unit).astype(np.int64)


def _tick_bounds(unit, step):
    """The first and last ticks (of datetime64[step unit]) inside the years
    accepted, clipped to int64."""
    if unit == "Y":
        first, last = (FIRST_YEAR - 1970), (LAST_YEAR - 1970)
    elif unit == "M":
        first, last = (FIRST_YEAR - 1970) * 12, (LAST_YEAR - 1970) * 12 + 11
    elif unit in _SECONDS_PER_TICK:
        span = _SECONDS_PER_TICK[unit]
        first, last = -(-_FIRST_SECOND // span), (_END_SECOND - 1) // span
    else:
        per_second = _TICKS_PER_SECOND[unit]
        first, last = _FIRST_SECOND * per_second, _END_SECOND * per_second - 1
    first, last = -(-first // step), last // step
    return max(first, _I64.min + 1), min(last, _I64.max)


def _checked(times, what):
    """`times` (datetime64) when every instant is a time of the years
    accepted; ValueError naming the first one that is not."""
    unit, step = np.datetime_data(times.dtype)
    if unit == "generic":
        raise TypeError("%s: a datetime64 without a unit; expected %s" % (what, TIME_KINDS))
    ticks = times.astype(np.int64)
    first, last = _tick_bounds(unit, step)
    bad = np.isnat(times) | (ticks < first) | (ticks > last)
    if bad.any():
        k = np.argwhere(bad)[0]
        given = times[tuple(k)]
        where = "" if times.ndim == 0 else " (index %s)" % ", ".join(map(str, k))
        if np.isnat(given):
            raise ValueError("%s: NaT (not a time)%s" % (what, where))
        raise ValueError("%s: %s ticks of datetime64[%s%s]%s is outside the years %04d to %d"
                         % (what, int(ticks[tuple(k)]), "" if step == 1 else step, unit, where,
                            FIRST_YEAR, LAST_YEAR))
    return times


def _parsed(texts, host, what):
    """datetime64[us] of ISO 8601 texts, through the host library's parser."""
    day, second = ctypes.c_int64(), ctypes.c_double()
    days = np.empty(texts.shape, dtype=np.int64)
    seconds = np.empty(texts.shape)
    for k, text in np.ndenumerate(texts):
        if host.parse_utc(str(text).encode("utf-8"), ctypes.byref(day),
                          ctypes.byref(second)) != _host.OK:
            raise ValueError("%s: %r is not an ISO 8601 UTC date-time" % (what, str(text)))
        days[k], seconds[k] = day.value, second.value
    return instants(days, seconds)


def _of_datetime(value):
    """A datetime.datetime as datetime64[us] UTC (naive: taken as UTC)."""
    if value.tzinfo is not None and value.utcoffset() is not None:
        value = value.astimezone(datetime.timezone.utc).replace(tzinfo=None)
    return np.datetime64(value.replace(tzinfo=None), "us")


def as_datetime64(times, host, what="times"):
    """`times` (datetime64, datetime objects or ISO 8601 texts, any shape) as
    a datetime64 array; TypeError for any other kind (numbers among them),
    ValueError for NaT, a text that is no date-time or an instant outside
    the years 0000 to 9999. `what` names the argument in messages."""
    if _astropy.is_time(times):
        return _checked(_astropy.time_as_datetime64(times, what), what)
    if isinstance(times, (str, bytes, datetime.datetime, np.datetime64)):
        t = np.array(times, dtype=object if isinstance(times, datetime.datetime) else None)
    else:
        try:
            t = np.asarray(times)
        except (TypeError, ValueError) as e:
            raise TypeError("%s: %s; expected %s" % (what, e, TIME_KINDS)) from None
    if t.dtype.kind == "M":
        return _checked(t, what)
    if t.dtype.kind in "US":
        return _parsed(t, host, what)
    if t.dtype == object and t.size:
        kinds = {type(x) for x in t.flat}
        if all(issubclass(k, str) for k in kinds):
            return _parsed(t, host, what)
        if all(issubclass(k, datetime.datetime) for k in kinds):
            out = np.empty(t.shape, dtype="datetime64[us]")
            for k, x in np.ndenumerate(t):
                out[k] = _of_datetime(x)
            return _checked(out, what)
        kind = ", ".join(sorted(k.__name__ for k in kinds))
    else:
        kind = "an array of %s" % t.dtype
    raise TypeError("%s: got %s; expected %s" % (what, kind, TIME_KINDS))


def as_minutes(minutes, what="minutes"):
    """`minutes` (numbers in minutes, or timedelta64 / datetime.timedelta
    taken by their own unit) as a float64 array of minutes; TypeError for
    any other kind (datetime64, texts, booleans among them)."""
    try:
        m = np.asarray(minutes)
    except (TypeError, ValueError) as e:
        raise TypeError("%s: %s; expected %s" % (what, e, MINUTE_KINDS)) from None
    if m.dtype == object and m.size and all(isinstance(x, datetime.timedelta) for x in m.flat):
        m = m.astype("timedelta64[us]")
    if m.dtype.kind in "iuf":
        return np.ascontiguousarray(m, dtype=np.float64)
    if m.dtype.kind == "m":
        unit, step = np.datetime_data(m.dtype)
        if unit in ("Y", "M", "generic"):
            raise TypeError("%s: timedelta64[%s] has no fixed length; expected %s"
                            % (what, unit, MINUTE_KINDS))
        if np.isnat(m).any():
            raise ValueError("%s: NaT (not a time)" % what)
        ticks = m.astype(np.int64).astype(np.float64) * step
        if unit in _SECONDS_PER_TICK:
            seconds = ticks * _SECONDS_PER_TICK[unit]
        else:
            seconds = ticks / _TICKS_PER_SECOND[unit]
        return np.ascontiguousarray(seconds / 60.0)
    raise TypeError("%s: got an array of %s; expected %s" % (what, m.dtype, MINUTE_KINDS))


def utc_pairs(times):
    """(day, second): int64 days since 1950 January 1 and float64 seconds
    into the day of the datetime64 array `times` (inside the years
    accepted), same shape."""
    unit, step = np.datetime_data(times.dtype)
    if unit in ("Y", "M", "W", "D", "h", "m") or (unit == "s" and step != 1):
        times, unit = times.astype("datetime64[s]"), "s"
    elif unit in ("ps", "fs", "as"):
        times, unit = times.astype("datetime64[ns]"), "ns"   # such units span < 300 years
    elif step != 1:
        # A multiple of ms, us or ns: in its unit, or in us for a multiple of
        # ns outside the span of datetime64[ns].
        ticks = times.astype(np.int64)
        fits = unit != "ns" or not (np.abs(ticks) > _I64.max // step).any()
        unit = unit if fits else "us"
        times = times.astype("datetime64[%s]" % unit)
    per_second = _TICKS_PER_SECOND[unit]
    ticks = times.astype(np.int64) - _origin(unit)
    day, remainder = np.divmod(ticks, SECONDS_PER_DAY * per_second)
    return (np.ascontiguousarray(day, dtype=np.int64),
            np.ascontiguousarray(remainder / per_second, dtype=np.float64))


def instants(day, second):
    """datetime64[us] of (day, second) pairs, rounded to the microsecond."""
    us = np.asarray(day, dtype=np.int64) * _TICKS_PER_DAY + \
        np.rint(np.asarray(second, dtype=np.float64) * 1e6).astype(np.int64)
    return (us + _origin(UNIT)).astype("datetime64[%s]" % UNIT)


def epochs(day, fraction):
    """datetime64[us] of epochs split into a day and a fraction of the day."""
    return instants(day, np.asarray(fraction) * SECONDS_PER_DAY)
