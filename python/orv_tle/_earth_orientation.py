"""EarthOrientation: an IERS finals table read once by the host library."""

from __future__ import annotations

import ctypes
import os
import weakref
from typing import Any, Optional, Tuple, Union

import numpy as np

from . import _astropy, _host, _library, _limits, _time, _transport
from ._types import LibraryLike, Path, TimeLike


class EarthOrientation:
    """The Earth's orientation of an IERS finals file (finals.all,
    finals.daily, finals2000A.all, finals2000A.daily, finals2000A.data),
    read by the host library (Orv_tools_eop_read_file).

    path     the file (its name stands in messages)
    library  a Library or a path to libOrv_tle (see orv_tle.Library)

    Give it as `eop=` to propagate, at, in_frame and passes to read the file
    once for many calls; those also take the path itself. Bulletin A's
    values are used, predictions included, linear between days; an instant
    outside the table is an error, not a fallback (docs/frames.md).

    first, last   the table's first and last days (datetime64[D], 0 h UTC)

    Raises the OSError Python gives for a file that cannot be opened
    (FileNotFoundError, IsADirectoryError, PermissionError), as read() does;
    ValueError with the host library's message for a malformed row
    ("<file>:<line>: <what>"), and for a file over the bound of an input.
    """

    def __init__(self, path: Path, library: LibraryLike = None) -> None:
        self.path = _limits.input_path("path", path)
        content = _limits.open_input(self.path)
        self._text = None if content is None else content
        self._open(_library.default_library(library).host())

    @classmethod
    def from_text(cls, text: Union[str, bytes], source: Optional[str] = None,
                  library: LibraryLike = None) -> EarthOrientation:
        """The table of finals rows in `text` (str, or bytes in ASCII);
        `source` names it in messages ("<text>" when None)."""
        table = cls.__new__(cls)
        table.path = source
        if isinstance(text, str):
            table._text = text.encode("ascii")
        elif isinstance(text, (bytes, bytearray, memoryview)):
            table._text = bytes(text)
        else:
            raise TypeError("text: got %s; expected str or bytes" % type(text).__name__)
        if len(table._text) > _limits.MAX_INPUT_BYTES:
            raise ValueError("%s: %d bytes, more than %d (the bound of an input)"
                             % (source or "<text>", len(table._text), _limits.MAX_INPUT_BYTES))
        table._open(_library.default_library(library).host())
        return table

    @classmethod
    def from_astropy(cls, table: Any, source: str = "<astropy IERS table>",
                     library: LibraryLike = None) -> EarthOrientation:
        """The Earth orientation of an astropy IERS table the caller has
        loaded (astropy.utils.iers.IERS_A, IERS_B, IERS_Auto, or a table of
        their columns MJD, PM_x, PM_y, UT1_UTC with units): Bulletin A's
        pole (arcsec) and UT1 - UTC (s) where the table has them (IERS_A's
        _A columns), else its PM_x, PM_y, UT1_UTC, given to the host
        library as the rows of a finals file with the files' decimals (a
        table read from a finals file gives that file's values exactly).
        `source` names it in messages. Raises ValueError for a table
        without those columns, and with the host library's message for
        days that do not follow each other or values out of range."""
        return cls.from_text(_astropy.finals_text(table), source, library)

    def _open(self, host):
        self._host = host
        self._others = {}
        handle = ctypes.c_void_p()
        message = ctypes.create_string_buffer(_host.MESSAGE_SIZE)
        if self._text is None:
            status = host.eop_read_file(os.fsencode(self.path), ctypes.byref(handle), message,
                                        _host.MESSAGE_SIZE)
        else:
            status = host.eop_read_text(
                self._text, len(self._text),
                None if self.path is None else self.path.encode("utf-8"),
                ctypes.byref(handle), message, _host.MESSAGE_SIZE)
        if status != _host.OK:
            raise ValueError(_host.text_of(message.value))
        self._handle = handle.value
        weakref.finalize(self, host.eop_free, self._handle)
        first, last = ctypes.c_int64(), ctypes.c_int64()
        host.eop_days(self._handle, ctypes.byref(first), ctypes.byref(last))
        origin = np.datetime64("1950-01-01", "D")
        self.first = origin + np.timedelta64(first.value, "D")
        self.last = origin + np.timedelta64(last.value, "D")

    def __reduce__(self):
        # Pickled as the rows of its file (read now) and read again where unpickled.
        return _transport.earth_orientation, _transport.eop_state(self)

    def __repr__(self):
        return "<EarthOrientation %s: %s to %s>" % (self.path or "<text>", self.first, self.last)

    def handle_for(self, host: _host.HostLibrary) -> int:
        """The table's handle in the host library `host`: its own, or, for
        another host library, a table read again by that one."""
        if host is self._host:
            return self._handle
        if host not in self._others:
            again = self.__new__(type(self))
            again.path, again._text = self.path, self._text
            again._open(host)
            self._others[host] = again
        return self._others[host]._handle

    def values(self, times: TimeLike) -> Tuple[np.ndarray, np.ndarray, np.ndarray, np.ndarray]:
        """UT1 - UTC (s), the pole's x and y (rad) and the excess length of
        day (s) at UTC instants `times` (as for ElementSets.propagate), each
        an array of their shape (Orv_tools_eop_values)."""
        instants = np.asarray(_time.as_datetime64(times, self._host))
        day, second = _time.utc_pairs(instants)
        return values_at(self._host, self._handle, day, second)


def values_at(host, handle, day, second):
    """(ut1_utc, xp, yp, lod) at the UTC instants (day, second), arrays of
    their shape; handle 0 or None for no table (zeros). Raises ValueError
    with the host library's message for an instant outside the table."""
    day = np.ascontiguousarray(day, dtype=np.int64)
    second = np.ascontiguousarray(np.broadcast_to(second, day.shape), dtype=np.float64)
    out = [np.empty(day.shape) for _ in range(4)]
    message = ctypes.create_string_buffer(_host.MESSAGE_SIZE)
    if host.eop_values(handle, day.size, day.ctypes.data, second.ctypes.data,
                       *[a.ctypes.data for a in out], message, _host.MESSAGE_SIZE) != _host.OK:
        raise ValueError(_host.text_of(message.value))
    return tuple(out)

