"""Conjunctions of element sets, screened by the host library (Orv_tools_screen)."""

from __future__ import annotations

import collections
import ctypes
from typing import Any, Iterator, Optional

import numpy as np

from . import _host, _library, _passes, _stale, _time
from ._types import Code, TimeLike

Stop = collections.namedtuple("Stop", "primary index last_state status")

# Columns of an event row (ORV_TOOLS_CONJUNCTION_* of orv_tle_conjunctions.h).
FIELDS = 13
INDEX_1, INDEX_2, TCA_DAY, TCA_SECOND, RANGE, SPEED = 0, 1, 2, 3, 4, 5
ENTER_DAY, ENTER_SECOND, EXIT_DAY, EXIT_SECOND, AGE_1, AGE_2 = 6, 7, 8, 9, 10, 11


class Conjunctions:
    """Every local minimum of the range between two element sets below the
    threshold within the window (orv-tle --conjunctions's rows), by tca,
    then by the pair.

    index_1, index_2     int64 indices of the two sets: index_1 into
                         `primaries` (or into `sets` without primaries,
                         then index_1 < index_2), index_2 into `sets`
    catalog_1, catalog_2, name_1, name_2   their catalogue numbers and names
    days_since_epoch_1, days_since_epoch_2   each set's age at tca, days
    tca                  datetime64[us] UTC of the least range of the
                         library's positions (found to 0.25 ms)
    range                m, |r1 - r2| at tca, from the library's states
    relative_speed       m/s, |v1 - v2| at tca
    enter, exit          datetime64[us] UTC when the range falls through and
                         rises through the threshold; NaT when that lies
                         outside the window or after a set's last state
    stops                Stop(primary, index, last_state, status) of each
                         set whose propagation stops inside the window:
                         screened up to last_state (NaT: none at the start)
    sets, primaries, start, stop, threshold   what was screened

    len() and iteration over event rows behave as for a sequence. There is
    no covariance here, so no probability of collision: the events are as
    good as the element sets (docs/conjunctions.md).
    """

    def __init__(self, sets: Any, primaries: Any, rows: np.ndarray, stops: list,
                 start: np.datetime64, stop: np.datetime64, threshold: float) -> None:
        first = sets if primaries is None else primaries
        self.sets, self.primaries = sets, primaries
        self.index_1 = rows[:, INDEX_1].astype(np.int64)
        self.index_2 = rows[:, INDEX_2].astype(np.int64)
        self.catalog_1, self.name_1 = first.catalog[self.index_1], first.name[self.index_1]
        self.catalog_2, self.name_2 = sets.catalog[self.index_2], sets.name[self.index_2]
        self.days_since_epoch_1 = rows[:, AGE_1].copy()
        self.days_since_epoch_2 = rows[:, AGE_2].copy()
        self.tca = _passes._instants(rows[:, TCA_DAY], rows[:, TCA_SECOND])
        self.range = rows[:, RANGE].copy()
        self.relative_speed = rows[:, SPEED].copy()
        self.enter = _passes._instants(rows[:, ENTER_DAY], rows[:, ENTER_SECOND])
        self.exit = _passes._instants(rows[:, EXIT_DAY], rows[:, EXIT_SECOND])
        self.stops = stops
        self.start, self.stop, self.threshold = start, stop, threshold

    def __len__(self) -> int:
        return len(self.index_1)

    def __iter__(self) -> Iterator[tuple]:
        return iter(zip(self.catalog_1, self.name_1, self.catalog_2, self.name_2, self.tca,
                        self.range, self.relative_speed, self.enter, self.exit))

    def plot(self, ax: Any = None) -> Any:
        """Draws the events with matplotlib (needed only here) and returns
        the axes: each event a dot at its tca (hours after the window's
        start, which spans the axis) and its range (km), under a line at
        the threshold. ax: axes to draw on (None: a new figure)."""
        from . import _plot
        return _plot.conjunction_events(self, ax)

    def __repr__(self):
        return "<Conjunctions: %d below %g m from %d element sets>" % (
            len(self), self.threshold, len(self.sets))


def conjunctions(sets: Any, start: TimeLike, stop: Optional[TimeLike] = None,
                 threshold: float = 5000.0, primaries: Any = None, jobs: Optional[int] = None, *,
                 gravity: Code = "wgs72", mode: Code = "i") -> Conjunctions:
    """The conjunctions of the ElementSets `sets` within a window of UTC.

    sets        ElementSets: the catalogue
    start       the window's start: numpy.datetime64, a datetime (UTC) or
                an ISO 8601 text
    stop        its end, the same kinds; None: one day after start
    threshold   m, positive
    primaries   None: every pair of `sets` once; ElementSets (read by the
                same library): each of them against every set of `sets`
    jobs        threads; None for every processor the process may use
    gravity, mode   as ElementSets.propagate

    Returns Conjunctions, the command's events with the same range bits.
    Raises ValueError for a window or threshold that is not positive, or
    what else the host library refuses (its message).
    """
    host = sets._handle.host
    if primaries is not None and primaries._handle.host is not host:
        raise ValueError("primaries must be read by the same library as sets")
    start, start_day, start_second = _passes._instant(start, host, "start")
    if stop is None:
        duration = 86400.0
        stop = start + np.timedelta64(1, "D")
    else:
        stop, stop_day, stop_second = _passes._instant(stop, host, "stop")
        duration = (stop_day - start_day) * 86400.0 + (stop_second - start_second)
    jobs = 0 if jobs is None else int(jobs)
    if jobs < 0:
        raise ValueError("jobs %d: expected a positive number of threads, or None" % jobs)
    handle = ctypes.c_void_p()
    message = ctypes.create_string_buffer(_host.MESSAGE_SIZE)
    if host.screen(host.handle, sets._handle.address,
                   None if primaries is None else primaries._handle.address,
                   _library._gravity_code(gravity), _library._mode_code(mode), start_day,
                   start_second, duration, float(threshold), jobs, ctypes.byref(handle), message,
                   _host.MESSAGE_SIZE) != _host.OK:
        raise ValueError(_host.text_of(message.value))
    _, last_day, last_second = _passes._instant(stop, host, "stop")
    for screened in (sets,) if primaries is None else (primaries, sets):
        _stale.warn_window(screened, start_day, start_second, last_day, last_second)
    try:
        count = host.conjunctions_count(handle)
        rows = np.empty((count, FIELDS))
        host.conjunctions_rows(handle, rows.ctypes.data)
        stops = []
        primary, index, status = ctypes.c_int32(), ctypes.c_int64(), ctypes.c_int32()
        day, second = ctypes.c_double(), ctypes.c_double()
        for k in range(host.conjunctions_stop_count(handle)):
            host.conjunctions_stop(handle, k, ctypes.byref(primary), ctypes.byref(index),
                                   ctypes.byref(day), ctypes.byref(second), ctypes.byref(status))
            last = _passes._instants(np.array([day.value]), np.array([second.value]))[0]
            stops.append(Stop(bool(primary.value), index.value, last, status.value))
    finally:
        host.conjunctions_free(handle)
    return Conjunctions(sets, primaries, rows, stops, start, stop, float(threshold))
