"""Passes over an observer, and the parts of them in which the satellite is
seen, found by the host library (Orv_tools_find_visible_passes, which
searches as Orv_tools_find_passes)."""

from __future__ import annotations

import collections
import copy
import ctypes
from typing import Any, Iterator, Optional, Union

import numpy as np

from . import _angles, _events, _geometry, _host, _library, _pandas, _stale, _sun, _time
from ._types import Observer

Pass = collections.namedtuple(
    "Pass", "catalog name rise rise_az culmination culmination_el set set_az begins ends "
    "illumination")
VisiblePass = collections.namedtuple(
    "VisiblePass", Pass._fields + ("visible_start", "visible_end", "visible_el", "visible_az"))

# Rows asked for at the first call of a set's search; a set with more
# passes is searched again with room for them all.
FIRST_CAPACITY = 64

# Columns of a pass row (ORV_TOOLS_PASS_* of orv_tle_geometry.h).
PASS_FIELDS = 11
RISE_DAY, RISE_SECOND, RISE_AZ = 0, 1, 2
CULMINATION_DAY, CULMINATION_SECOND, CULMINATION_EL = 3, 4, 5
SET_DAY, SET_SECOND, SET_AZ = 6, 7, 8
BEGINS, ENDS = 9, 10
# ... and of Orv_tools_find_visible_passes's rows (ORV_TOOLS_VISIBLE_* of orv_tle_sun.h).
VISIBLE_FIELDS = 18
ILLUMINATION = 11
VISIBLE_START_DAY, VISIBLE_START_SECOND, VISIBLE_END_DAY, VISIBLE_END_SECOND = 12, 13, 14, 15
VISIBLE_TOP_EL, VISIBLE_TOP_AZ = 16, 17

# How a pass begins and ends (ORV_TOOLS_PASS_EDGE_* 0, 1, 2), in the words
# of orv-tle's begins and ends columns.
BEGIN_WORDS = np.array(["rise", "window", "failure"])
END_WORDS = np.array(["set", "window", "failure"])


class Passes:
    """Passes of element sets over an observer, one entry per pass: the
    sets' order, each set's passes in time order (orv-tle --passes's rows).

    index            int64 index of each pass's set in `sets`
    catalog, name    the set's catalogue number and name
    rise             datetime64[us] UTC when the elevation rises through the
                     minimum; NaT for a pass under way at the window's start
                     (or cut by points without a state)
    rise_az          its azimuth, degrees from north through east in [0, 360); NaN
    culmination      the highest point inside the window, datetime64[us]
    culmination_el   its elevation, degrees
    set, set_az      as rise, rise_az when the elevation falls through the
                     minimum; NaT and NaN for a pass under way at the stop
    begins, ends     how it begins: "rise", "window" (under way at the start)
                     or "failure" (where the set starts giving a state); how it
                     ends: "set", "window" or "failure" (where it stops)
    illumination     "sunlit", "penumbra" or "umbra" at the culmination
    sets, observer, start, stop, min_elevation   what was searched
    gravity, mode, eop                             the options of the search
    twilight         None; for visible passes (ElementSets.visible_passes)
                     "civil", "nautical" or "astronomical", and one entry per
                     part of a pass seen, with
    visible_start, visible_end   datetime64[us], to 1 ms
    visible_el, visible_az       the part's highest elevation and the
                                 azimuth there, degrees

    Rise and set are found to 1 ms, the culmination to 0.1 s (see
    docs/frames.md). len(passes), passes[k] (a Pass named tuple of the
    columns), iteration, and passes[2:5], passes[mask], passes[[0, 3]] (new
    Passes) behave as for a sequence; to_records() gives the columns as one
    record array, events() the rises, culminations and sets in time order,
    to_pandas() a DataFrame.
    """

    # The columns, in the order of to_records() (Pass holds them from catalog on),
    # and those of visible passes (VisiblePass holds them from catalog on).
    COLUMNS = ("index",) + Pass._fields
    VISIBLE_COLUMNS = ("index",) + VisiblePass._fields

    def __init__(self, sets: Any, index: np.ndarray, rows: np.ndarray, observer: Observer,
                 start: np.datetime64, stop: np.datetime64, min_elevation: float,
                 twilight: Optional[str] = None) -> None:
        self.sets = sets
        self.index = index
        self.catalog = sets.catalog[index]
        self.name = sets.name[index]
        self.rise = _instants(rows[:, RISE_DAY], rows[:, RISE_SECOND])
        host = sets._handle.host
        self.rise_az = _angles.degrees_0_360(host, rows[:, RISE_AZ])
        self.culmination = _instants(rows[:, CULMINATION_DAY], rows[:, CULMINATION_SECOND])
        self.culmination_el = _angles.degrees(host, rows[:, CULMINATION_EL])
        self.set = _instants(rows[:, SET_DAY], rows[:, SET_SECOND])
        self.set_az = _angles.degrees_0_360(host, rows[:, SET_AZ])
        self.begins = BEGIN_WORDS[rows[:, BEGINS].astype(np.int64)]
        self.ends = END_WORDS[rows[:, ENDS].astype(np.int64)]
        self.illumination = _sun.ILLUMINATION_WORDS[rows[:, ILLUMINATION].astype(np.int64)]
        self.twilight = twilight
        if twilight is not None:
            self.visible_start = _instants(rows[:, VISIBLE_START_DAY], rows[:, VISIBLE_START_SECOND])
            self.visible_end = _instants(rows[:, VISIBLE_END_DAY], rows[:, VISIBLE_END_SECOND])
            self.visible_el = _angles.degrees(host, rows[:, VISIBLE_TOP_EL])
            self.visible_az = _angles.degrees_0_360(host, rows[:, VISIBLE_TOP_AZ])
        self.observer = observer
        self.start = start
        self.stop = stop
        self.min_elevation = min_elevation

    def __len__(self) -> int:
        return len(self.index)

    def _row(self) -> Any:
        """The named tuple of one entry: Pass, or VisiblePass for visible passes."""
        return Pass if self.twilight is None else VisiblePass

    def _columns(self) -> tuple:
        return self.COLUMNS if self.twilight is None else self.VISIBLE_COLUMNS

    def __iter__(self) -> Iterator[Union[Pass, VisiblePass]]:
        row = self._row()
        return (row(*values) for values in zip(*[getattr(self, c) for c in row._fields]))

    def __getitem__(self, key: Any) -> Union[Pass, VisiblePass, Passes]:
        if isinstance(key, (int, np.integer)) and not isinstance(key, (bool, np.bool_)):
            k = int(key)
            if not -len(self) <= k < len(self):
                raise IndexError("pass %d of %d" % (k, len(self)))
            row = self._row()
            return row(*[getattr(self, c)[k] for c in row._fields])
        chosen = copy.copy(self)
        for column in self._columns():
            setattr(chosen, column, getattr(self, column)[np.arange(len(self))[key]])
        return chosen

    def to_records(self) -> np.recarray:
        """The passes as one numpy record array, a record per pass, of the
        fields index, catalog, name, rise, rise_az, culmination,
        culmination_el, set, set_az, begins, ends, illumination, and for
        visible passes visible_start, visible_end, visible_el, visible_az
        (units as the attributes)."""
        columns = self._columns()
        return np.rec.fromarrays([getattr(self, c) for c in columns], names=columns)

    def events(self) -> np.recarray:
        """The rises, culminations and sets of every pass in one list in time
        order (a numpy record array; see orv_tle._events.events)."""
        return _events.events(self)

    def to_pandas(self) -> Any:
        """The passes as a pandas DataFrame, a row per pass, the columns of
        to_records(). Needs pandas."""
        return _pandas.frame(self.to_records())

    def plot_sky(self, ax: Any = None, *, which: Any = None, samples: int = 181,
                 jobs: Optional[int] = None) -> Any:
        """Draws the passes on a sky chart with matplotlib (needed only
        here) and returns the polar axes: north at the top, azimuth
        clockwise (east to the right, as on a compass card), the elevation
        from the rim (0 deg, or min_elevation below 0) to the zenith at the
        centre, as orv-tle --format svg --passes draws each pass. Each
        pass's path is sampled at `samples` instants from its rise (or the
        window's start) to its set (or the stop) through the host library's
        look angles, with the rise (open circle), culmination (dot) and set
        (open square) marked. ax: polar axes to draw on (None: a new
        figure); which: the passes to draw (an index or several; None:
        every one)."""
        from . import _plot
        return _plot.sky(self, ax, which=which, samples=samples, jobs=jobs)

    def __repr__(self):
        return "<Passes: %d over %s from %d element sets>" % (len(self), self.observer,
                                                              len(self.sets))


def _instants(day, second):
    """datetime64[us] of pass instants, NaT where the row has none (NaN)."""
    present = ~np.isnan(day)
    out = np.full(day.shape, np.datetime64("NaT"), dtype="datetime64[%s]" % _time.UNIT)
    out[present] = _time.instants(day[present].astype(np.int64), second[present])
    return out


def _instant(time, host, what):
    instant = _time.as_datetime64(time, host, what)
    if instant.ndim != 0:
        raise ValueError("%s: expected one UTC instant, got shape %s" % (what, instant.shape))
    day, second = _time.utc_pairs(instant.reshape(1))
    return instant, int(day[0]), float(second[0])


def min_elevation_degrees(value):
    """The minimum elevation as a float in [-90, 90] degrees; TypeError for
    a value that is no real number, ValueError outside the range."""
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, (int, float, np.integer,
                                                                      np.floating)):
        raise TypeError("min_elevation %r: expected a number of degrees in [-90, 90]"
                        % (value,))
    if not -90.0 <= float(value) <= 90.0:
        raise ValueError("min_elevation %r: expected a number of degrees in [-90, 90]"
                         % (value,))
    return float(value)


def find(sets, observer, start, stop, min_elevation, gravity, mode, eop, jobs, twilight=None):
    """Passes of every set of the ElementSets `sets` (see ElementSets.passes),
    or with a `twilight` the parts of them seen (ElementSets.visible_passes)."""
    host = sets._handle.host
    _geometry.check_available(host)
    place = _geometry.observer_radians(host, observer)
    start, start_day, start_second = _instant(start, host, "start")
    stop, stop_day, stop_second = _instant(stop, host, "stop")
    _stale.warn_window(sets, start_day, start_second, stop_day, stop_second)
    gravity_code = _library._gravity_code(gravity)
    mode_code = _library._mode_code(mode)
    lowest_degrees = min_elevation_degrees(min_elevation)
    lowest = float(_angles.radians(host, lowest_degrees))
    eop_handle = None if eop is None else eop.handle_for(host)
    sun_limit = np.nan if twilight is None else _sun.twilight_limit(twilight)
    found = [None] * len(sets)

    def search(k, capacity):
        rows = np.empty((capacity, VISIBLE_FIELDS))
        count = ctypes.c_int64(0)
        message = ctypes.create_string_buffer(_host.MESSAGE_SIZE)
        if host.find_visible_passes(host.handle, sets._handle.address, k, gravity_code,
                                    mode_code, eop_handle, place.ctypes.data, lowest, sun_limit,
                                    start_day, start_second, stop_day, stop_second, capacity,
                                    rows.ctypes.data, ctypes.byref(count), message,
                                    _host.MESSAGE_SIZE) != _host.OK:
            raise ValueError(_host.text_of(message.value))
        return rows, count.value

    def work(first, stop_index, cancel):
        for k in range(first, stop_index):
            if cancel.is_set():
                return
            rows, count = search(k, FIRST_CAPACITY)
            if count > FIRST_CAPACITY:
                rows, count = search(k, count)
            found[k] = rows[:count]

    # Searches run beside the calling thread, which Ctrl-C reaches at once.
    _geometry.in_pieces(len(sets), _geometry.PIECE_POINTS, jobs, work, background=True)
    rows = np.concatenate(found) if found else np.empty((0, VISIBLE_FIELDS))
    index = np.repeat(np.arange(len(sets), dtype=np.int64), [len(r) for r in found])
    passes = Passes(sets, index, rows, tuple(observer), start, stop, lowest_degrees, twilight)
    passes.gravity, passes.mode, passes.eop = gravity, mode, eop
    return passes
