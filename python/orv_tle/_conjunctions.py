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
ENTER_DAY, ENTER_SECOND, EXIT_DAY, EXIT_SECOND, AGE_1, AGE_2, TCA_OFFSET = 6, 7, 8, 9, 10, 11, 12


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
                 gravity: Code = "wgs72", mode: Code = "i", client: Any = None,
                 parts: Optional[int] = None) -> Conjunctions:
    """The conjunctions of the ElementSets `sets` within a window of UTC.

    sets        ElementSets: the catalogue
    start       the window's start: numpy.datetime64, a datetime (UTC) or
                an ISO 8601 text
    stop        its end, the same kinds; None: one day after start
    threshold   m, positive
    primaries   None: every pair of `sets` once; ElementSets (read by the
                same library): each of them against every set of `sets`
    jobs        threads; None for every processor the process may use (with
                a client: the threads of the worker that screens a part)
    gravity, mode   as ElementSets.propagate
    client      None: screen here; a distributed.Client: screen on its
                cluster's workers, the window's blocks of steps cut into
                `parts` slabs, one task each (needs Dask: Debian's
                python3-dask and python3-distributed)
    parts       with a client, the number of slabs; None for one per worker

    Returns Conjunctions, the command's events with the same range bits,
    the same with a client as without, bit for bit.
    Raises ValueError for a window or threshold that is not positive, or
    what else the host library refuses (its message); ImportError for a
    client without Dask.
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
    if jobs is not None and int(jobs) < 0:
        raise ValueError("jobs %d: expected a positive number of threads, or None" % jobs)
    window = (_library._gravity_code(gravity), _library._mode_code(mode), start_day,
              start_second, duration, float(threshold))
    if client is None:
        if parts is not None:
            raise TypeError("parts: a number of tasks for client=, given without a client")
        rows, stops = screen_part(sets, primaries, window, 0, 1, 0 if jobs is None else int(jobs))
    else:
        from ._dask_screening import screen_on
        rows, stops = screen_on(client, sets, primaries, window, parts, jobs)
    _, last_day, last_second = _passes._instant(stop, host, "stop")
    for screened in (sets,) if primaries is None else (primaries, sets):
        _stale.warn_window(screened, start_day, start_second, last_day, last_second)
    stops = [Stop(bool(primary), index, _passes._instants(np.array([day]), np.array([second]))[0],
                  status) for primary, index, day, second, status in stops]
    return Conjunctions(sets, primaries, rows, stops, start, stop, float(threshold))


def screen_part(sets, primaries, window, part, parts, jobs):
    """Part `part` of `parts` of the screening of `window` (gravity and mode
    codes, start day and second, duration, threshold) by the host library
    (Orv_tools_screen_part): its event rows and its stops, each (primary,
    index, last day, last second, status). Part 0 of 1 is the whole."""
    host = sets._handle.host
    handle = ctypes.c_void_p()
    message = ctypes.create_string_buffer(_host.MESSAGE_SIZE)
    if host.screen_part(host.handle, sets._handle.address,
                        None if primaries is None else primaries._handle.address, *window, part,
                        parts, jobs, ctypes.byref(handle), message, _host.MESSAGE_SIZE) != _host.OK:
        raise ValueError(_host.text_of(message.value))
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
            stops.append((primary.value, index.value, day.value, second.value, status.value))
    finally:
        host.conjunctions_free(handle)
    return rows, stops


def merge_parts(results, sets_count, primaries_count):
    """The rows and stops of the whole screening from those of its parts in
    part order (Orv_tools_screen_part of orv_tle_conjunctions.h): each
    set's stop from its lowest part, no event of a set after its stop, the
    rows by tca, index 1, index 2. primaries_count is None without
    primaries."""
    stops = {}
    for _, part_stops in results:
        for stop in part_stops:
            stops.setdefault(stop[:2], stop)
    # Each set's last state, +inf when it has no stop, NaN when it has none at the start.
    last = {primary: (np.full(n, np.inf), np.full(n, np.inf))
            for primary, n in ((True, primaries_count or 0), (False, sets_count))}
    for primary, index, day, second, _ in stops.values():
        last[bool(primary)][0][index], last[bool(primary)][1][index] = day, second
    rows = np.concatenate([r for r, _ in results] + [np.empty((0, FIELDS))])
    tca_day, tca_second = rows[:, TCA_DAY], rows[:, TCA_SECOND]

    def after_stop(column, primary):
        day, second = (a[rows[:, column].astype(np.int64)] for a in last[primary])
        return np.isnan(day) | (tca_day > day) | ((tca_day == day) & (tca_second > second))

    rows = rows[~(after_stop(INDEX_1, primaries_count is not None) | after_stop(INDEX_2, False))]
    rows = rows[np.lexsort((rows[:, INDEX_2], rows[:, INDEX_1], rows[:, TCA_OFFSET]))]
    return rows, sorted(stops.values(), key=lambda s: (not s[0], s[1]))
