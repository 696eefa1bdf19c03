"""Element sets read by the host library: read(), parse(), ElementSets."""

from __future__ import annotations

import ctypes
import os
from typing import IO, Any, Iterator, Mapping, Optional, Sequence, Union

import numpy as np

from . import (_geometry, _host, _library, _limits, _lookup, _outputs, _pandas, _passes, _stale,
               _sun, _time, _transport)
from ._passes import Passes
from ._propagation import Propagation, earth_orientation
from ._types import (Code, EopLike, LibraryLike, MinutesLike, Observer, Outputs, Path,
                     TimeLike)

# Input forms and their ORV_TOOLS_FORMAT_* codes.
FORMAT_CODES = {None: 0, "auto": 0, "tle": 1, "json": 2, "csv": 3, "xml": 4, "kvn": 5}

# The arrays of ElementSets (and the scalars of ElementSet), in the order
# Orv_tools_sets_elements writes them.
ELEMENT_COLUMNS = ("epoch", "ecc", "incl", "argp", "raan", "mean_anomaly", "mean_motion", "bstar")
# Points below which a call runs on one thread: threads cost more to start.
THREAD_POINTS = 2**15


# The span of the instants accepted, in days since 1950 January 1.
MINUTES_PER_DAY = 1440.0
FIRST_DAY = (_time._FIRST_SECOND + 631152000) / 86400.0
END_DAY = (_time._END_SECOND + 631152000) / 86400.0

COLUMNS = ("catalog", "name", "designator", "epoch_utc", "epoch_day", "epoch_fraction") + \
    ELEMENT_COLUMNS + ("line",)


class ReadError(ValueError):
    """Element sets that could not be read.

    `messages` holds one line per rejected record, as orv-tle prints them,
    or the one reason why nothing was read.
    """

    def __init__(self, messages: Sequence[str]) -> None:
        self.messages = list(messages)
        super().__init__(self.messages)

    def __str__(self):
        return "\n".join(self.messages)


def _format_code(format):
    key = format.lower() if isinstance(format, str) else format
    try:
        return FORMAT_CODES[key]
    except (KeyError, TypeError):
        raise ValueError("format %r: expected None, 'auto', 'tle', 'json', 'csv', 'xml' or "
                         "'kvn'" % (format,)) from None


def _check_errors(errors):
    if errors not in ("raise", "collect"):
        raise ValueError("errors %r: expected 'raise' or 'collect'" % (errors,))


def read(path_or_file: Union[Path, IO], format: Optional[str] = None, strict: bool = False,
         errors: str = "raise", library: LibraryLike = None) -> ElementSets:
    """Reads every element set of a file.

    path_or_file  a path, or an open file (its whole content is read; its
                  name, when it has one, stands in messages)
    format        None or "auto" (recognised from the content), "tle",
                  "json", "csv", "xml" or "kvn"
    strict        stop at the first rejected record
    errors        "raise": a rejected record raises ReadError listing every
                  message; "collect": the good sets are returned, the
                  messages kept in their `errors`
    library       a Library or a path to libOrv_tle (see orv_tle.Library)

    Returns ElementSets. Raises ReadError (a ValueError) for rejected
    records or an input that cannot be parsed, OSError for a file that
    cannot be opened.
    """
    if hasattr(path_or_file, "read"):
        name = getattr(path_or_file, "name", None)
        name = name if isinstance(name, str) else None
        return parse(_limits.read_bounded(path_or_file, name or "<file>"), format, strict,
                     errors, source=name, library=library)
    code = _format_code(format)
    _check_errors(errors)
    path = _limits.input_path("path_or_file", path_or_file)
    content = _limits.open_input(path)
    if content is not None:  # not a regular file: read here, with the bound
        return parse(content, format, strict, errors, source=path, library=library)
    lib = _library.default_library(library)
    host = lib.host()
    handle = ctypes.c_void_p()
    message = ctypes.create_string_buffer(_host.MESSAGE_SIZE)
    status = host.read_file(os.fsencode(path), code, 1 if strict else 0, ctypes.byref(handle),
                            message, _host.MESSAGE_SIZE)
    return _outcome(lib, status, handle, message, errors)


def parse(text: Union[str, bytes], format: Optional[str] = None, strict: bool = False,
          errors: str = "raise", source: Optional[str] = None,
          library: LibraryLike = None) -> ElementSets:
    """Reads every element set of `text` (str, or bytes in UTF-8); `source`
    names it in messages ("<text>" when None). Otherwise as read()."""
    code = _format_code(format)
    _check_errors(errors)
    lib = _library.default_library(library)
    host = lib.host()
    if isinstance(text, str):
        data = text.encode("utf-8")
    elif isinstance(text, (bytes, bytearray, memoryview)):
        data = bytes(text)
    else:
        raise TypeError("text: got %s; expected str or bytes" % type(text).__name__)
    if len(data) > _limits.MAX_INPUT_BYTES:
        raise ValueError("%s: %d bytes, more than %d (the bound of an input; "
                         "orv_tle._limits.MAX_INPUT_BYTES)"
                         % (source or "<text>", len(data), _limits.MAX_INPUT_BYTES))
    handle = ctypes.c_void_p()
    message = ctypes.create_string_buffer(_host.MESSAGE_SIZE)
    status = host.read_text(data, len(data), None if source is None else source.encode("utf-8"),
                            code, 1 if strict else 0, ctypes.byref(handle), message,
                            _host.MESSAGE_SIZE)
    return _outcome(lib, status, handle, message, errors)


def _outcome(lib, status, handle, message, errors):
    if status == _host.FAILED:
        raise ReadError([_host.text_of(message.value)])
    sets = ElementSets(lib, _host.SetsHandle(lib.host(), handle.value))
    if sets.errors and errors == "raise":
        raise ReadError(sets.errors)
    return sets


def _read_only(array):
    array.flags.writeable = False
    return array


class ElementSets:
    """Element sets in the library's units, as the host library read them.

    Arrays, one entry per set (read-only; the host library keeps the sets
    it propagates):
      catalog         int64 catalogue numbers
      name            str object names ("" when the input gives none)
      designator      str international designators, YYYY-NNNP... ("" when none)
      epoch_utc       datetime64[us] epochs, UTC, rounded to the microsecond
      epoch_day, epoch_fraction   the epoch as read: int64 whole days since
                      1950 January 1 and float64 fraction of the day in [0, 1)
      epoch           float64 days since 1950 January 1, 0 h UTC (the sum)
      ecc             mean eccentricity
      incl, argp, raan, mean_anomaly   rad
      mean_motion     Kozai mean motion, rad/s
      bstar           B*, per Earth radius
      line            int64 line of the input where the set starts
    `errors` lists the messages of rejected records (errors="collect").

    len(sets), sets[k] (an ElementSet), sets[1:5], sets[mask], sets[[0, 3]]
    and iteration behave as for a sequence; select(catalog) picks sets by
    catalogue number; sets["NAME"], by_name and by_catalog select one set
    by name or number; sets + others (or orv_tle.concatenate) joins them.
    """

    def __init__(self, library: _library.Library, handle: _host.SetsHandle) -> None:
        self._library = library
        self._handle = handle
        host, address = handle.host, handle.address
        n = host.sets_count(address)
        elements = [np.empty(n) for _ in ELEMENT_COLUMNS]
        host.sets_elements(address, *[a.ctypes.data for a in elements])
        day, fraction = np.empty(n, dtype=np.int64), np.empty(n)
        host.sets_epochs(address, day.ctypes.data, fraction.ctypes.data)
        catalog = np.empty(n, dtype=np.int64)
        host.sets_catalogs(address, catalog.ctypes.data)
        columns = dict(zip(ELEMENT_COLUMNS, elements))
        columns.update(
            catalog=catalog, epoch_day=day, epoch_fraction=fraction,
            epoch_utc=_time.epochs(day, fraction),
            name=np.array([_host.text_of(host.sets_name(address, k)) for k in range(n)],
                          dtype=str),
            designator=np.array([_host.text_of(host.sets_designator(address, k))
                                 for k in range(n)], dtype=str),
            line=np.array([host.sets_line(address, k) for k in range(n)], dtype=np.int64))
        for key, array in columns.items():
            setattr(self, key, _read_only(array))
        self.errors = [_host.text_of(host.sets_error(address, k))
                       for k in range(host.sets_error_count(address))]
        self._by_name = self._by_catalog = None

    def __reduce__(self):
        # Pickled as its arrays, rebuilt by the host library where unpickled.
        return _transport.element_sets, (_transport.sets_state(self),)

    def __len__(self) -> int:
        return len(self.catalog)

    def __iter__(self) -> Iterator[ElementSet]:
        return (ElementSet(self, k) for k in range(len(self)))

    def __repr__(self):
        shown = ", ".join("%d %s" % (c, n) if n else str(c)
                          for c, n in zip(self.catalog[:3], self.name[:3]))
        more = ", ..." if len(self) > 3 else ""
        return "<ElementSets: %d sets (%s%s)>" % (len(self), shown, more)

    def __getitem__(self, key: Any) -> Union[ElementSet, ElementSets]:
        if isinstance(key, str):
            return self.by_name[key]
        if isinstance(key, (int, np.integer)) and not isinstance(key, (bool, np.bool_)):
            k = int(key)
            if not -len(self) <= k < len(self):
                raise IndexError("element set %d of %d" % (k, len(self)))
            return ElementSet(self, k % len(self))
        return self._select(np.arange(len(self))[key])

    @property
    def by_name(self) -> Mapping[str, ElementSet]:
        """The sets by object name: by_name["ORV-LEO 1"] (also sets["ORV-LEO 1"])
        is the ElementSet of the first set of that name; KeyError naming a
        name no set has."""
        if self._by_name is None:
            self._by_name = _lookup.SetsByKey(self, "name", "name")
        return self._by_name

    @property
    def by_catalog(self) -> Mapping[int, ElementSet]:
        """The sets by catalogue number: by_catalog[25544] is the ElementSet
        of the first set of that number; KeyError naming a number no set
        has."""
        if self._by_catalog is None:
            self._by_catalog = _lookup.SetsByKey(self, "catalog", "catalogue number")
        return self._by_catalog

    def __add__(self, other: Union[ElementSets, ElementSet]) -> ElementSets:
        if not isinstance(other, (ElementSets, ElementSet)):
            return NotImplemented
        return _lookup.concatenate([self, other])

    def to_pandas(self) -> Any:
        """The sets as a pandas DataFrame, a row per set, of the columns
        catalog, name, designator, epoch_utc, epoch_day, epoch_fraction,
        epoch, ecc, incl, argp, raan, mean_anomaly, mean_motion, bstar,
        line (units as the attributes). Needs pandas."""
        return _pandas.of_sets(self, COLUMNS)

    def select(self, catalog: Union[int, Sequence[int], np.ndarray]) -> ElementSets:
        """The sets whose catalogue number is `catalog` (a number or
        several), in input order."""
        wanted = np.atleast_1d(np.asarray(catalog, dtype=np.int64))
        return self[np.isin(self.catalog, wanted)]

    def _select(self, index):
        index = np.ascontiguousarray(np.atleast_1d(index), dtype=np.int64)
        host = self._handle.host
        selected = ctypes.c_void_p()
        if host.sets_select(self._handle.address, index.ctypes.data, index.size,
                            ctypes.byref(selected)) != _host.OK:
            raise MemoryError("the host library could not select %d element sets" % index.size)
        return ElementSets(self._library, _host.SetsHandle(host, selected.value))

    def propagate(self, times: Optional[TimeLike] = None, *,
                  minutes: Optional[MinutesLike] = None, gravity: Code = "wgs72",
                  mode: Code = "i", jobs: Optional[int] = None, frame: str = "teme",
                  eop: EopLike = None, elements: bool = True,
                  out: Optional[Outputs] = None) -> Propagation:
        """Every set at the same times, through the host library's threads.

        times     UTC instants shared by every set, 1-D: numpy.datetime64
                  (any unit), datetime.datetime (naive: UTC; aware:
                  converted) or ISO 8601 texts; numbers are refused
        minutes   instead of times: offsets since each set's own epoch, 1-D:
                  numbers in minutes, or numpy.timedelta64 /
                  datetime.timedelta taken by their own unit
        gravity   "wgs72old", "wgs72" or "wgs84" (or a code 721, 72, 84)
        mode      "i" (improved) or "a" (legacy)
        jobs      threads; None for every processor the process may use
        frame     "teme" (the model's), "itrf" (Earth-fixed) or "j2000":
                  the frame of position and velocity, converted from TEME
                  by the host library (Orv_tools_convert_frame)
        eop       Earth orientation for ITRF: an EarthOrientation, or the
                  path of an IERS finals file; None: UT1 = UTC and no
                  polar motion (some 400 m on the ground)
        elements  False: leave out the osculating elements (half of the
                  memory of a result): its elements are None
        out       arrays the caller allocated, written in place and held
                  by the result: a tuple (position, velocity, elements,
                  status) of float64 (sets, times, 3), (sets, times, 3),
                  (sets, times, 6) and int32 (sets, times), C-contiguous,
                  writeable, apart from one another; elements None with
                  elements=False. Other arrays raise TypeError or
                  ValueError before anything is written. A J2000 result
                  still allocates its TEME states (it keeps them).

        Returns a Propagation with position and velocity (sets, times, 3) in
        m and m/s, elements (sets, times, 6) and status (sets, times); a
        point without a state is NaN (position, velocity and elements for
        status 1 to 4, elements for -999). Raises TypeError for times or
        minutes of another kind (numbers as times, dates as minutes),
        ValueError for an unknown frame, an instant outside the years 0000
        to 9999, an Earth orientation that cannot be read or does not cover
        the instants (the host library's message), MemoryError for a result
        over orv_tle.max_bytes(). The work runs in short calls, so that
        Ctrl-C raises KeyboardInterrupt promptly.
        """
        if (times is None) == (minutes is None):
            raise TypeError("give times (UTC instants) or minutes (since each epoch)")
        frame_code = _geometry.frame_code(frame)
        eop = earth_orientation(eop, self._library)
        jobs = 0 if jobs is None else _limits.integer("jobs", jobs, 0, _limits.INT32_MAX)
        gravity_code = _library._gravity_code(gravity)
        mode_code = _library._mode_code(mode)
        host = self._handle.host
        if not isinstance(elements, (bool, np.bool_)):
            raise TypeError("elements %r: expected True or False" % (elements,))
        # Position, velocity, elements and status allocated; J2000 keeps the TEME states too.
        point_bytes = (0 if out is not None else 6 * 8 + 4 + (6 * 8 if elements else 0)) + \
            (6 * 8 if frame_code == _geometry.J2000 else 0)
        given = np.shape(times if minutes is None else minutes)
        if len(given) == 1:  # sized before the times are converted
            _limits.check_size("propagate", len(self) * given[0], point_bytes)
        if minutes is not None:
            offsets = _time.as_minutes(minutes)
            count, instants = self._times_count("minutes", offsets), None
            self._check_minutes_span(offsets)
            _stale.warn_minutes(self, offsets)
        else:
            instants = np.atleast_1d(_time.as_datetime64(times, host))
            count = self._times_count("times", instants)
            day, second = _time.utc_pairs(instants)
            if count:
                first, last = np.argmin(instants), np.argmax(instants)
                _stale.warn_window(self, day[first], second[first], day[last], second[last])
        shape = (len(self), count)
        _limits.check_size("propagate", len(self) * count, point_bytes)
        if out is not None:
            pos, vel, osculating, status = _outputs.checked(out, shape, bool(elements))
        else:
            pos, vel = np.empty(shape + (3,)), np.empty(shape + (3,))
            osculating = np.empty(shape + (6,)) if elements else None
            status = np.empty(shape, dtype=np.int32)
        message = ctypes.create_string_buffer(_host.MESSAGE_SIZE)

        def call(sets, first_time, time_count, first_point, points):
            threads = jobs if points >= THREAD_POINTS else 1
            outputs = (pos.ctypes.data + 24 * first_point, vel.ctypes.data + 24 * first_point,
                       None if osculating is None else osculating.ctypes.data + 48 * first_point,
                       status.ctypes.data + 4 * first_point)
            if instants is None:
                result = host.propagate_minutes(
                    host.handle, sets, gravity_code, mode_code,
                    offsets.ctypes.data + 8 * first_time, time_count, threads, *outputs, message,
                    _host.MESSAGE_SIZE)
            else:
                result = host.propagate_utc(
                    host.handle, sets, gravity_code, mode_code, day.ctypes.data + 8 * first_time,
                    second.ctypes.data + 8 * first_time, time_count, threads, *outputs, message,
                    _host.MESSAGE_SIZE)
            if result != _host.OK:
                raise ValueError(_host.text_of(message.value))

        if len(self) * count <= _limits.INLINE_POINTS:
            self._in_short_calls(count, call, None)
        else:
            _limits.beside(lambda cancel: self._in_short_calls(count, call, cancel))
        teme = Propagation(self, instants, None if minutes is None else offsets, pos, vel,
                           osculating, status, gravity, mode, "teme", eop)
        jobs = None if jobs == 0 else jobs
        if out is not None and frame_code == _geometry.J2000:
            # The caller's arrays get the J2000 states, the result keeps the TEME ones.
            teme = teme._copy(pos.copy(), vel.copy(), "teme", eop)
            return teme._converted(frame_code, eop, jobs, in_place=False, target=(pos, vel))
        return teme._converted(frame_code, eop, jobs, in_place=True)

    def _in_short_calls(self, count, call, cancel):
        """call(sets handle, first time, time count, first point, points) over every
        set and each of `count` times, in calls sized by a Pacer: whole rows
        of consecutive sets, or pieces of one set's row when a row alone is
        more than a call. Each point's values do not depend on the call that
        computes it. Stops between two calls once `cancel` (a
        threading.Event, or None) is set."""
        n = len(self)
        if n == 0 or count == 0:
            return
        pacer = _limits.Pacer(cancel)
        s = 0
        while s < n:
            if cancel is not None and cancel.is_set():
                return
            rows = pacer.size // count
            if rows >= 1:
                stop = min(n, s + rows)
                part = self._part(s, stop)  # held until its call returns
                pacer.start()
                call(part.address, 0, count, s * count, (stop - s) * count)
                pacer.done((stop - s) * count)
                s = stop
                continue
            one, t = self._part(s, s + 1), 0
            while t < count and not (cancel is not None and cancel.is_set()):
                piece = min(count - t, pacer.size)
                pacer.start()
                call(one.address, t, piece, s * count + t, piece)
                pacer.done(piece)
                t += piece
            s += 1

    def _part(self, first, stop):
        """The SetsHandle of sets first to stop - 1: a copy made by the host
        library, or this one's own for all of them."""
        if first == 0 and stop == len(self):
            return self._handle
        host = self._handle.host
        index = np.arange(first, stop, dtype=np.int64)
        selected = ctypes.c_void_p()
        if host.sets_select(self._handle.address, index.ctypes.data, index.size,
                            ctypes.byref(selected)) != _host.OK:
            raise MemoryError("the host library could not select %d element sets" % index.size)
        return _host.SetsHandle(host, selected.value)

    def _check_minutes_span(self, minutes):
        """ValueError when a point of the grid falls outside the years 0000
        to 9999 (non-finite minutes are left to the library: status -999)."""
        finite = minutes[np.isfinite(minutes)]
        if not finite.size or not len(self):
            return
        epoch = self.epoch_day + self.epoch_fraction
        for k, m in ((int(np.argmin(epoch)), finite.min()), (int(np.argmax(epoch)), finite.max())):
            day = epoch[k] + m / MINUTES_PER_DAY
            if not FIRST_DAY <= day < END_DAY:
                raise ValueError("minutes: %r minutes since the epoch of set %d (catalogue %d) "
                                 "is outside the years %04d to %d"
                                 % (float(m), k, self.catalog[k], _time.FIRST_YEAR,
                                    _time.LAST_YEAR))

    @staticmethod
    def _times_count(what, times):
        if times.ndim != 1:
            raise ValueError("%s: expected a 1-D array, got shape %s" % (what, times.shape))
        return times.size

    def at(self, time: TimeLike, *, gravity: Code = "wgs72", mode: Code = "i",
           frame: str = "teme", eop: EopLike = None) -> Propagation:
        """Every set at one UTC instant `time` (as for propagate): the
        states of propagate([time]), bit for bit, without the time axis;
        frame and eop as for propagate.

        Returns a Propagation with position and velocity (sets, 3),
        elements (sets, 6) and status (sets,).
        """
        instant = _time.as_datetime64(time, self._handle.host, "time")
        if instant.ndim != 0:
            raise ValueError("time: expected one instant, got shape %s (see propagate)"
                             % (instant.shape,))
        grid = self.propagate(instant.reshape(1), gravity=gravity, mode=mode, frame=frame,
                              eop=eop)
        return grid.of_time(0, instant)

    def passes(self, observer: Observer, start: TimeLike, stop: TimeLike,
               min_elevation: float = 0.0, *, gravity: Code = "wgs72", mode: Code = "i",
               eop: EopLike = None, jobs: Optional[int] = None) -> Passes:
        """Every pass of every set over `observer` between the UTC instants
        `start` and `stop` (as for propagate), as orv-tle --passes lists
        them, through the host library's search (Orv_tools_find_passes).

        observer       (latitude deg, longitude deg east, height m above
                       WGS-84)
        min_elevation  the elevation a pass exceeds, degrees
        gravity, mode  as for propagate
        eop            as for propagate; it must cover the window
        jobs           threads (sets searched at once); None for every
                       processor the process may use

        Returns Passes (orv_tle.Passes), in set order, each set's in time
        order. Raises ValueError with the host library's message (a
        reversed window, an Earth orientation not covering it, refused
        codes, an observer that is no place on the Earth).
        """
        return _passes.find(self, observer, start, stop, min_elevation, gravity, mode,
                            earth_orientation(eop, self._library), jobs)

    def events(self, observer: Observer, start: TimeLike, stop: TimeLike,
               min_elevation: float = 0.0, *, gravity: Code = "wgs72", mode: Code = "i",
               eop: EopLike = None, jobs: Optional[int] = None) -> np.recarray:
        """The rises, culminations and sets of every pass (arguments as for
        passes) in one list in time order: passes(...).events()."""
        return self.passes(observer, start, stop, min_elevation, gravity=gravity, mode=mode,
                           eop=eop, jobs=jobs).events()

    def visible_passes(self, observer: Observer, start: TimeLike, stop: TimeLike,
                       min_elevation: float = 0.0, twilight: str = "nautical", *,
                       gravity: Code = "wgs72", mode: Code = "i", eop: EopLike = None,
                       jobs: Optional[int] = None) -> Passes:
        """The parts of the passes (as passes()) in which the satellite is
        seen: above min_elevation, at least partly sunlit, the Sun's centre
        at the observer below the end of `twilight` ("civil" -6 deg,
        "nautical" -12 deg, "astronomical" -18 deg), as orv-tle --passes
        --visible=TWILIGHT lists them (Orv_tools_find_visible_passes).

        Returns Passes with one entry per part seen (a pass may have
        several, or none) and the fields visible_start, visible_end,
        visible_el, visible_az. Raises ValueError as passes(), and for
        another twilight.
        """
        _sun.twilight_limit(twilight)
        return _passes.find(self, observer, start, stop, min_elevation, gravity, mode,
                            earth_orientation(eop, self._library), jobs, twilight)


class ElementSet:
    """Element set k of an ElementSets: the same names, as scalars (see
    ElementSets); propagate() and at() give its arrays without the set axis."""

    __slots__ = ("_sets", "_index")

    def __init__(self, sets: ElementSets, index: int) -> None:
        self._sets = sets
        self._index = index

    def __repr__(self):
        return "<ElementSet %d %r, epoch %s>" % (self.catalog, str(self.name),
                                                 np.datetime_as_string(self.epoch_utc) + "Z")

    def _alone(self):
        return self._sets[self._index:self._index + 1]

    def propagate(self, times: Optional[TimeLike] = None, *,
                  minutes: Optional[MinutesLike] = None, gravity: Code = "wgs72",
                  mode: Code = "i", frame: str = "teme", eop: EopLike = None,
                  elements: bool = True, out: Optional[Outputs] = None) -> Propagation:
        """As ElementSets.propagate: position (times, 3) and so on (and the
        arrays of out= without the set axis)."""
        given = out
        if isinstance(out, (tuple, list)):
            out = tuple(a[None] if isinstance(a, np.ndarray) else a for a in out)
        alone = self._alone().propagate(times, minutes=minutes, gravity=gravity, mode=mode,
                                        jobs=1, frame=frame, eop=eop, elements=elements,
                                        out=out).of_set(0)
        if given is not None:  # the caller's own arrays, which hold the states
            alone.position, alone.velocity, alone.elements, alone.status = given
        return alone

    def at(self, time: TimeLike, *, gravity: Code = "wgs72", mode: Code = "i",
           frame: str = "teme", eop: EopLike = None) -> Propagation:
        """As ElementSets.at: position (3,) and so on."""
        return self._alone().at(time, gravity=gravity, mode=mode, frame=frame,
                                eop=eop).of_set(0)

    def passes(self, observer: Observer, start: TimeLike, stop: TimeLike,
               min_elevation: float = 0.0, *, gravity: Code = "wgs72", mode: Code = "i",
               eop: EopLike = None) -> Passes:
        """As ElementSets.passes, for this set."""
        return self._alone().passes(observer, start, stop, min_elevation, gravity=gravity,
                                    mode=mode, eop=eop, jobs=1)

    def visible_passes(self, observer: Observer, start: TimeLike, stop: TimeLike,
                       min_elevation: float = 0.0, twilight: str = "nautical", *,
                       gravity: Code = "wgs72", mode: Code = "i",
                       eop: EopLike = None) -> Passes:
        """As ElementSets.visible_passes, for this set."""
        return self._alone().visible_passes(observer, start, stop, min_elevation, twilight,
                                            gravity=gravity, mode=mode, eop=eop, jobs=1)


def _column(name):
    def value(self) -> Any:
        return getattr(self._sets, name)[self._index]
    return property(value)


for _name in COLUMNS:
    setattr(ElementSet, _name, _column(_name))
