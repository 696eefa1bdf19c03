"""astropy's times and Earth-orientation tables as the host library takes
them. Nothing here imports astropy: its objects are recognised once the
user's code has imported it."""

from __future__ import annotations

import sys
import warnings
from typing import Any

import numpy as np

# datetime64[ns] holds the years 1678 to 2261 whole; others are made in us.
_NS_YEARS = (1678, 2261)


def is_time(value: Any) -> bool:
    """Whether `value` is an astropy.time.Time."""
    module = sys.modules.get("astropy.time")
    return module is not None and isinstance(value, module.Time)


def _days_since_1970(year: np.ndarray, month: np.ndarray, day: np.ndarray) -> np.ndarray:
    """Days of proleptic Gregorian dates since 1970 January 1 (integers)."""
    y = year - (month <= 2)
    era = np.floor_divide(y, 400)
    year_of_era = y - era * 400
    day_of_year = (153 * (month + np.where(month > 2, -3, 9)) + 2) // 5 + day - 1
    day_of_era = year_of_era * 365 + year_of_era // 4 - year_of_era // 100 + day_of_year
    return era * 146097 + day_of_era - 719468


def time_as_datetime64(value: Any, what: str) -> np.ndarray:
    """An astropy Time as datetime64 UTC of its shape: other scales are
    converted to UTC by astropy; the UTC date and time of day are then
    taken from its two-part Julian date by ERFA (eraD2dtf), to the
    nanosecond (datetime64[ns]) for the years 1678 to 2261, to the
    microsecond (datetime64[us]) outside them. ValueError for an instant
    inside a leap second (23:59:60: no instant of a day of 86400 s) or one
    astropy cannot give in UTC."""
    import erfa

    try:
        utc = value.utc
    except Exception as e:
        raise ValueError("%s: the astropy Time could not be converted to UTC: %s"
                         % (what, e)) from None
    jd1, jd2 = np.asarray(utc.jd1, dtype=np.float64), np.asarray(utc.jd2, dtype=np.float64)
    if not (np.isfinite(jd1).all() and np.isfinite(jd2).all()):
        raise ValueError("%s: the astropy Time holds instants without a value" % what)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", erfa.ErfaWarning)   # UTC before 1960 ("dubious")
        try:
            year = erfa.d2dtf("UTC", 0, jd1, jd2)[0]
            unit, digits = ("ns", 9) if (np.min(year, initial=_NS_YEARS[0]) >= _NS_YEARS[0] and
                                         np.max(year, initial=0) <= _NS_YEARS[1]) else ("us", 6)
            year, month, day, hmsf = erfa.d2dtf("UTC", digits, jd1, jd2)
        except erfa.ErfaError as e:
            raise ValueError("%s: the astropy Time is outside the dates ERFA gives (%s)"
                             % (what, e)) from None
    hour, minute, second, fraction = (hmsf[name].astype(np.int64) for name in "hmsf")
    if (second == 60).any():
        k = int(np.flatnonzero(np.ravel(second == 60))[0])
        raise ValueError("%s: %s is inside a leap second (23:59:60), which a UTC day of 86400 "
                         "s has no instant for" % (what, np.ravel(utc.isot)[k]))
    days = _days_since_1970(np.asarray(year, np.int64), np.asarray(month, np.int64),
                            np.asarray(day, np.int64))
    seconds = days * 86400 + (hour * 60 + minute) * 60 + second
    ticks = seconds * 10**digits + fraction
    return np.asarray(ticks, dtype=np.int64).astype("datetime64[%s]" % unit)


def _column(table: Any, names: Any, unit: str) -> np.ndarray:
    """The first column of `names` the table has, in `unit` (a unit name of
    astropy), NaN where it is masked."""
    for name in names:
        if name in table.colnames:
            column = table[name]
            values = np.array(getattr(column, "value", np.ma.getdata(column)), dtype=np.float64)
            given = getattr(column, "unit", None)
            if given is not None and given != unit:
                values = values * given.to(unit)
            values[np.ma.getmaskarray(column)] = np.nan
            return values
    raise ValueError("the Earth orientation table has no column %s (an astropy IERS table "
                     "has MJD, UT1_UTC, PM_x and PM_y)" % " or ".join(names))


def finals_text(table: Any) -> bytes:
    """The rows of an astropy IERS table (IERS_A, IERS_B, IERS_Auto, or a
    table of the same columns) as rows of an IERS finals file, the columns
    the host library reads in their places: the MJD, Bulletin A's pole x,
    y (arcsec) and UT1 - UTC (s) where the table has them (IERS_A's _A
    columns), else its PM_x, PM_y, UT1_UTC, written with the decimals of
    the files (6 for the pole, 7 for UT1 - UTC), so that the values of a
    table read from a finals file are read back exactly. A row without a
    value gets blank fields: the host library takes those at the end of the
    table as days without values, and refuses them among the others."""
    mjd = _column(table, ["MJD"], "d")
    pole_x = _column(table, ["PM_x_A", "PM_x"], "arcsec")
    pole_y = _column(table, ["PM_y_A", "PM_y"], "arcsec")
    ut1_utc = _column(table, ["UT1_UTC_A", "UT1_UTC"], "s")
    lines = []
    for m, x, y, u in zip(mjd.tolist(), pole_x.tolist(), pole_y.tolist(), ut1_utc.tolist()):
        if np.isnan(m):
            raise ValueError("the Earth orientation table has a row without its MJD")
        if np.isnan(x) or np.isnan(y) or np.isnan(u):
            lines.append("%15.2f" % m)
            continue
        # Columns 8-15 MJD, 19-27 pole x, 38-46 pole y, 58 flag, 59-68 UT1 - UTC.
        lines.append("%15.2f   %9.6f%10s%9.6f%11s %10.7f" % (m, x, "", y, "", u))
    return ("\n".join(lines) + "\n").encode("ascii") if lines else b""
