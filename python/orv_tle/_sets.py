"""Element sets read by the host library: read(), parse(), ElementSets."""

import ctypes
import os

import numpy as np

from . import _geometry, _host, _library, _passes, _time, _transport
from ._propagation import Propagation, earth_orientation

# Input forms and their ORV_TOOLS_FORMAT_* codes.
FORMAT_CODES = {None: 0, "auto": 0, "tle": 1, "json": 2, "csv": 3, "xml": 4, "kvn": 5}

# The arrays of ElementSets (and the scalars of ElementSet), in the order
# Orv_tools_sets_elements writes them.
ELEMENT_COLUMNS = ("epoch", "ecc", "incl", "argp", "raan", "mean_anomaly", "mean_motion", "bstar")
COLUMNS = ("catalog", "name", "designator", "epoch_utc", "epoch_day", "epoch_fraction") + \
    ELEMENT_COLUMNS + ("line",)


class ReadError(ValueError):
    """Element sets that could not be read.

    `messages` holds one line per rejected record, as orv-tle prints them,
    or the one reason why nothing was read.
    """

    def __init__(self, messages):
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


def read(path_or_file, format=None, strict=False, errors="raise", library=None):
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
        return parse(path_or_file.read(), format, strict, errors,
                     source=name if isinstance(name, str) else None, library=library)
    code = _format_code(format)
    _check_errors(errors)
    lib = _library.default_library(library)
    host = lib.host()
    path = os.fspath(path_or_file)
    with open(path, "rb"):
        pass  # the error of a file that cannot be opened, as Python gives it
    handle = ctypes.c_void_p()
    message = ctypes.create_string_buffer(_host.MESSAGE_SIZE)
    status = host.read_file(os.fsencode(path), code, 1 if strict else 0, ctypes.byref(handle),
                            message, _host.MESSAGE_SIZE)
    return _outcome(lib, status, handle, message, errors)


def parse(text, format=None, strict=False, errors="raise", source=None, library=None):
    """Reads every element set of `text` (str, or bytes in UTF-8); `source`
    names it in messages ("<text>" when None). Otherwise as read()."""
    code = _format_code(format)
    _check_errors(errors)
    lib = _library.default_library(library)
    host = lib.host()
    data = text.encode("utf-8") if isinstance(text, str) else bytes(text)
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
      epoch_utc       datetime64[ns] epochs, UTC, rounded to the nanosecond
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
    catalogue number.
    """

    def __init__(self, library, handle):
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

    def __reduce__(self):
        # Pickled as its arrays, rebuilt by the host library where unpickled.
        return _transport.element_sets, (_transport.sets_state(self),)

    def __len__(self):
        return len(self.catalog)

    def __iter__(self):
        return (ElementSet(self, k) for k in range(len(self)))

    def __repr__(self):
        shown = ", ".join("%d %s" % (c, n) if n else str(c)
                          for c, n in zip(self.catalog[:3], self.name[:3]))
        more = ", ..." if len(self) > 3 else ""
        return "<ElementSets: %d sets (%s%s)>" % (len(self), shown, more)

    def __getitem__(self, key):
        if isinstance(key, (int, np.integer)) and not isinstance(key, (bool, np.bool_)):
            k = int(key)
            if not -len(self) <= k < len(self):
                raise IndexError("element set %d of %d" % (k, len(self)))
            return ElementSet(self, k % len(self))
        return self._select(np.arange(len(self))[key])

    def select(self, catalog):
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

    def propagate(self, times=None, *, minutes=None, gravity="wgs72", mode="i", jobs=None,
                  frame="teme", eop=None):
        """Every set at the same times, through the host library's threads.

        times     UTC instants shared by every set: numpy.datetime64 (any
                  unit), datetime objects (UTC) or ISO 8601 texts, 1-D
        minutes   instead of times: offsets since each set's own epoch, min
        gravity   "wgs72old", "wgs72" or "wgs84" (or a code 721, 72, 84)
        mode      "i" (improved) or "a" (legacy)
        jobs      threads; None for every processor the process may use
        frame     "teme" (the model's), "itrf" (Earth-fixed) or "j2000":
                  the frame of position and velocity, converted from TEME
                  by the host library (Orv_tools_convert_frame)
        eop       Earth orientation for ITRF: an EarthOrientation, or the
                  path of an IERS finals file; None: UT1 = UTC and no
                  polar motion (some 400 m on the ground)

        Returns a Propagation with position and velocity (sets, times, 3) in
        m and m/s, elements (sets, times, 6) and status (sets, times).
        Raises ValueError for an unknown frame, an Earth orientation that
        cannot be read or does not cover the instants (the host library's
        message).
        """
        if (times is None) == (minutes is None):
            raise TypeError("give times (UTC instants) or minutes (since each epoch)")
        frame_code = _geometry.frame_code(frame)
        eop = earth_orientation(eop, self._library)
        jobs = 0 if jobs is None else int(jobs)
        if jobs < 0:
            raise ValueError("jobs %d: expected a positive number of threads, or None" % jobs)
        gravity_code = _library._gravity_code(gravity)
        mode_code = _library._mode_code(mode)
        if minutes is not None:
            offsets = np.ascontiguousarray(minutes, dtype=np.float64)
            count, instants = self._times_count(offsets), None
        else:
            instants = np.atleast_1d(_time.as_datetime64(times, self._handle.host))
            count = self._times_count(instants)
            day, second = _time.utc_pairs(instants)
        shape = (len(self), count)
        pos, vel = np.empty(shape + (3,)), np.empty(shape + (3,))
        elements = np.empty(shape + (6,))
        status = np.empty(shape, dtype=np.int32)
        outputs = (pos.ctypes.data, vel.ctypes.data, elements.ctypes.data, status.ctypes.data)
        host = self._handle.host
        message = ctypes.create_string_buffer(_host.MESSAGE_SIZE)
        if instants is None:
            result = host.propagate_minutes(
                host.handle, self._handle.address, gravity_code, mode_code, offsets.ctypes.data,
                count, jobs, *outputs, message, _host.MESSAGE_SIZE)
        else:
            result = host.propagate_utc(
                host.handle, self._handle.address, gravity_code, mode_code, day.ctypes.data,
                second.ctypes.data, count, jobs, *outputs, message, _host.MESSAGE_SIZE)
        if result != _host.OK:
            raise ValueError(_host.text_of(message.value))
        teme = Propagation(self, instants, None if minutes is None else offsets, pos, vel,
                           elements, status, gravity, mode, "teme", eop)
        return teme._converted(frame_code, eop, None if jobs == 0 else jobs, in_place=True)

    @staticmethod
    def _times_count(times):
        if times.ndim != 1:
            raise ValueError("times: expected a 1-D array, got shape %s" % (times.shape,))
        return times.size

    def at(self, time, *, gravity="wgs72", mode="i", frame="teme", eop=None):
        """Every set at one UTC instant `time` (as for propagate), in one
        call of the library that initialises from each set; frame and eop
        as for propagate.

        Returns a Propagation with position and velocity (sets, 3),
        elements (sets, 6) and status (sets,).
        """
        frame_code = _geometry.frame_code(frame)
        eop = earth_orientation(eop, self._library)
        host = self._handle.host
        instant = _time.as_datetime64(time, host)
        if instant.ndim != 0:
            raise ValueError("at: expected one instant, got shape %s (see propagate)"
                             % (instant.shape,))
        day, second = _time.utc_pairs(instant.reshape(1))
        n = len(self)
        if n > 2**31 - 1:
            raise ValueError("at most 2**31 - 1 element sets per call")
        seconds = np.empty(n)
        for k in range(n):
            host.seconds_since_epoch(self._handle.address, k, day.ctypes.data,
                                     second.ctypes.data, 1, seconds.ctypes.data + 8 * k)
        gravity_code = ctypes.c_int32(_library._gravity_code(gravity))
        mode_code = ctypes.c_int32(_library._mode_code(mode))
        init, count, status = ctypes.c_int32(2), ctypes.c_int32(n), ctypes.c_int32(0)
        pos, vel = np.empty((n, 3)), np.empty((n, 3))
        elements, point_status = np.empty((n, 6)), np.empty(n, dtype=np.int32)
        ref = ctypes.byref
        self._library._sgp4_at(
            ref(init), *[getattr(self, c).ctypes.data for c in ELEMENT_COLUMNS],
            ref(gravity_code), ref(mode_code), seconds.ctypes.data, ref(count), pos.ctypes.data,
            vel.ctypes.data, elements.ctypes.data, point_status.ctypes.data, ref(status))
        if status.value != 0:
            raise ValueError("invalid code: gravity %d (72, 84 or 721), mode %d (0 or 1)"
                             % (gravity_code.value, mode_code.value))
        teme = Propagation(self, instant, None, pos, vel, elements, point_status, gravity, mode,
                           "teme", eop)
        return teme._converted(frame_code, eop, 1, in_place=True)

    def passes(self, observer, start, stop, min_elevation=0.0, *, gravity="wgs72", mode="i",
               eop=None, jobs=None):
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


class ElementSet:
    """Element set k of an ElementSets: the same names, as scalars (see
    ElementSets); propagate() and at() give its arrays without the set axis."""

    __slots__ = ("_sets", "_index")

    def __init__(self, sets, index):
        self._sets = sets
        self._index = index

    def __repr__(self):
        return "<ElementSet %d %r, epoch %s>" % (self.catalog, str(self.name),
                                                 np.datetime_as_string(self.epoch_utc) + "Z")

    def _alone(self):
        return self._sets[self._index:self._index + 1]

    def propagate(self, times=None, *, minutes=None, gravity="wgs72", mode="i", frame="teme",
                  eop=None):
        """As ElementSets.propagate: position (times, 3) and so on."""
        return self._alone().propagate(times, minutes=minutes, gravity=gravity, mode=mode,
                                       jobs=1, frame=frame, eop=eop).of_set(0)

    def at(self, time, *, gravity="wgs72", mode="i", frame="teme", eop=None):
        """As ElementSets.at: position (3,) and so on."""
        return self._alone().at(time, gravity=gravity, mode=mode, frame=frame,
                                eop=eop).of_set(0)

    def passes(self, observer, start, stop, min_elevation=0.0, *, gravity="wgs72", mode="i",
               eop=None):
        """As ElementSets.passes, for this set."""
        return self._alone().passes(observer, start, stop, min_elevation, gravity=gravity,
                                    mode=mode, eop=eop, jobs=1)


def _column(name):
    return property(lambda self: getattr(self._sets, name)[self._index])


for _name in COLUMNS:
    setattr(ElementSet, _name, _column(_name))
