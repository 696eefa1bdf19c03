"""libOrv_tle's four exports, and where the libraries are found.

    import orv_tle
    lib = orv_tle.Library()                   # or orv_tle.Library("/path/libOrv_tle.so")
    r = lib.sgp4(epoch=28113.25, ecc=0.0006703, incl=0.9013, argp=2.2783,
                 raan=4.3190, mean_anomaly=5.6728, mean_motion=0.0011432,
                 bstar=1.027e-4, time=[0.0, 60.0, 120.0])
    r.position[1]                             # (x, y, z) in m, 60 s after epoch

Where the libraries are looked for:
  libOrv_tle        the `path` argument, else the environment variable
                    ORV_TLE_LIBRARY, else the copy installed in this package,
                    else (the package used from its source tree, python/)
                    build/src/ of that tree;
  libOrv_tle_tools  the `tools` argument, else the environment variable
                    ORV_TLE_TOOLS_LIBRARY, else beside the libOrv_tle chosen
                    (in its folder, or in host/ of the CMake build tree
                    whose src/ holds it), else the copy installed in this
                    package. It is loaded on first use (reading, propagating
                    element sets), so that the four exports need libOrv_tle
                    alone.

Units are those of the library: m, m/s, rad, rad/s, s, epochs in days since
1950 January 1, 0 h; B* per Earth radius. A status of -1 (a code argument
outside its table) raises ValueError. Sequences stand for arrays; numpy
arrays in give numpy arrays out.
"""

from __future__ import annotations

import collections
import ctypes
from typing import Optional
import os
import struct
import sys
import threading

import numpy as np

from . import _codes, _host, _limits
from ._types import Code, LibraryLike, Numbers, Path

Constants = collections.namedtuple("Constants", "radius mu j2 j3 j4")
Elements = collections.namedtuple("Elements", "a e i argp raan m")
Sgp4Result = collections.namedtuple("Sgp4Result", "position velocity elements status")
UnkozaiResult = collections.namedtuple("UnkozaiResult", "semi_major_axis brouwer_mean_motion")

_int = ctypes.c_int32
_dbl = ctypes.c_double
_pd = ctypes.POINTER(_dbl)
_pi = ctypes.POINTER(_int)

# Types of the arguments that make a call of one point (bool is an int too).
_NUMBERS = {float, int, bool, np.float64}

# What a point without a state shows: NaN in position, velocity, elements.
_NO_STATE = (float("nan"),) * 12
# The kinds of code arguments whose codes a one-point call keeps, and how many it keeps.
_CODE_KINDS = {int, str}
_CODES_KEPT = 64
_ONE_STATUS = np.zeros(1, dtype=np.int32)

# Names of the Orv_tle_sgp4 arguments that are element arrays, in order.
_ELEMENT_NAMES = ("epoch", "ecc", "incl", "argp", "raan", "mean_anomaly", "mean_motion",
                  "bstar")


def _file_names():
    """File names of libOrv_tle and libOrv_tle_tools on this platform."""
    if sys.platform.startswith("win"):
        return "libOrv_tle.dll", "libOrv_tle_tools.dll"
    if sys.platform == "darwin":
        return "libOrv_tle.dylib", "libOrv_tle_tools.dylib"
    return "libOrv_tle.so", "libOrv_tle_tools.so"


LIBRARY_FILE, TOOLS_FILE = _file_names()
PACKAGE_FOLDER = os.path.dirname(os.path.abspath(__file__))


def _library_path(path):
    if path is not None:
        return os.fspath(path)
    chosen = os.environ.get("ORV_TLE_LIBRARY")
    if chosen:
        return chosen
    own = os.path.join(PACKAGE_FOLDER, LIBRARY_FILE)
    if os.path.exists(own):
        return own
    source_tree = os.path.join(os.path.dirname(os.path.dirname(PACKAGE_FOLDER)), "build", "src",
                               LIBRARY_FILE)
    if os.path.exists(source_tree):
        return source_tree
    raise OSError("libOrv_tle not found (tried %s, %s): install the package (pip install "
                  "./python), or give the library with ORV_TLE_LIBRARY or library=PATH"
                  % (own, source_tree))


def _tools_path(tools, library_path):
    if tools is not None:
        return os.fspath(tools)
    chosen = os.environ.get("ORV_TLE_TOOLS_LIBRARY")
    if chosen:
        return chosen
    folder = os.path.dirname(os.path.abspath(library_path))
    candidates = [os.path.join(folder, TOOLS_FILE),
                  os.path.join(os.path.dirname(folder), "host", TOOLS_FILE),
                  os.path.join(PACKAGE_FOLDER, TOOLS_FILE)]
    for candidate in candidates:
        if os.path.exists(candidate):
            return candidate
    raise OSError("libOrv_tle_tools not found (tried %s): give it with ORV_TLE_TOOLS_LIBRARY "
                  "or tools=PATH" % ", ".join(candidates))


def _code(name, value):
    return _limits.integer(name, value, -2**31, _limits.INT32_MAX)


def __getattr__(name):
    return _codes.module_attribute(__name__, name)


def _gravity_code(gravity):
    if isinstance(gravity, str):
        table = _codes.tables()["GRAVITY_CODES"]
        try:
            return table[gravity.lower()]
        except KeyError:
            raise ValueError("gravity %r: expected %s or a code %s"
                             % (gravity, ", ".join(table), ", ".join(map(str, table.values())))
                             ) from None
    return _code("gravity", gravity)


def _mode_code(mode):
    if isinstance(mode, str):
        table = _codes.tables()["MODE_CODES"]
        try:
            return table[mode]
        except KeyError:
            raise ValueError("mode %r: expected %s (or a code %s)"
                             % (mode, " or ".join("'%s'" % name for name in table),
                                ", ".join(map(str, table.values())))) from None
    return _code("mode", mode)


def _length(name, value):
    """None for a number, else the number of entries of a 1-D sequence."""
    if isinstance(value, (str, bytes)):
        raise TypeError("%s %r: expected a number or a 1-D sequence of numbers" % (name, value))
    if not isinstance(value, np.ndarray) and not hasattr(value, "__len__"):
        return None
    shape = np.shape(value)
    if len(shape) > 1:
        raise ValueError("%s: expected a number or a 1-D sequence of numbers, got shape %s"
                         % (name, shape))
    return shape[0] if shape else None


def _double_array(name, value, n):
    """A contiguous float64 array of n entries for a library argument."""
    array = np.asarray(value)
    if array.dtype.kind not in "biuf":
        raise TypeError("%s: got %s; expected real numbers (in the library's units)"
                        % (name, "an array of %s" % array.dtype if array.ndim else repr(value)))
    if array.ndim == 0:
        return np.full(n, float(array))
    return np.ascontiguousarray(array, dtype=np.float64)


def _one_element_values(values):
    """The nine numbers of a call of numbers and numpy arrays of one real
    entry each (not all numbers), or None for any other call."""
    numbers = []
    for value in values:
        kind = type(value)
        if kind is np.ndarray:
            if value.shape != (1,) or value.dtype.kind not in "biuf":
                return None
            value = value.item()
        elif kind not in _NUMBERS:
            return None
        numbers.append(value)
    return numbers


def _blank_points_without_state(status, pos, vel, elements):
    """NaN in the position, velocity and elements of points of status 1 to
    4, and in the elements of status -999: those hold no value of the point."""
    no_state = (status >= 1) & (status <= 4)
    pos[no_state] = np.nan
    vel[no_state] = np.nan
    elements[no_state | (status == -999)] = np.nan


def _check_status(status, what):
    if status.value == -1:
        raise ValueError(what)


class _OnePoint:
    """The arguments of a one-point Orv_tle_sgp4 call, made once.

    A call packs the nine numbers into `inputs`, passes the same addresses
    every time and unpacks position, velocity and elements from `outputs`;
    the lock keeps two threads from sharing the storage (a thread that
    finds it taken takes the general path).
    """

    def __init__(self, dll):
        self.lock = threading.Lock()
        self.function = dll["Orv_tle_sgp4"]
        self.function.restype = None
        self.inputs = (_dbl * 9)()      # the eight elements, then the time
        self.outputs = (_dbl * 12)()    # position, velocity, elements
        self.init, self.gravity, self.mode = _int(), _int(), _int()
        self.count, self.point_status, self.status = _int(1), _int(), _int()
        self.codes = {}                 # (gravity, mode, init_mode) given: their codes
        ref, size = ctypes.byref, ctypes.sizeof(_dbl)
        self.arguments = (ref(self.init), *[ref(self.inputs, size * k) for k in range(8)],
                          ref(self.gravity), ref(self.mode), ref(self.inputs, size * 8),
                          ref(self.count), ref(self.outputs, 0), ref(self.outputs, size * 3),
                          ref(self.outputs, size * 6), ref(self.point_status), ref(self.status))


class Library:
    """One loaded libOrv_tle, and the host library that reads and propagates
    element sets with it. `path` and `tools` as for the module (see its help).
    """

    def __init__(self, path: Optional[Path] = None, tools: Optional[Path] = None) -> None:
        self.path = _library_path(path)
        try:
            self._dll = ctypes.CDLL(self.path)
        except OSError as e:
            raise OSError("libOrv_tle could not be loaded from %s: %s" % (self.path, e)) from None
        self._installed = self._function("Orv_installed", [])
        self._getconst = self._function("Orv_tle_getconst", [_pi] + [_pd] * 5 + [_pi])
        self._sgp4 = self._function(
            "Orv_tle_sgp4", [_pi] + [_pd] * 8 + [_pi, _pi, _pd, _pi, _pd, _pd, _pd, _pi, _pi])
        self._unkozai = self._function("Orv_tle_unkozai", [_pd, _pd, _pd, _pi, _pi, _pd, _pd, _pi])
        # Orv_tle_sgp4 with every argument an address given as a number.
        self._sgp4_at = self._dll["Orv_tle_sgp4"]
        self._sgp4_at.argtypes = [ctypes.c_void_p] * 18
        self._sgp4_at.restype = None
        self._one_point = _OnePoint(self._dll)
        self._tools = tools
        self._host_library = None

    def __repr__(self):
        return "orv_tle.Library(%r)" % (self.path,)

    def _function(self, name, argtypes):
        try:
            f = getattr(self._dll, name)
        except AttributeError:
            raise OSError("%s has no function %s" % (self.path, name)) from None
        f.argtypes = argtypes
        f.restype = None
        return f

    def host(self) -> _host.HostLibrary:
        """The host library (an orv_tle._host.HostLibrary), loaded on first use."""
        if self._host_library is None:
            self._host_library = _host.HostLibrary(_tools_path(self._tools, self.path), self.path)
        return self._host_library

    @property
    def tools_path(self) -> str:
        """Path of the host library libOrv_tle_tools in use."""
        return self.host().path

    def installed(self) -> bool:
        """Calls the presence probe; True once the library answers."""
        self._installed()
        return True

    def getconst(self, gravity: Code = 72) -> Constants:
        """Constants of a gravity model: radius (m), mu (m^3/s^2), j2, j3, j4."""
        code = _int(_gravity_code(gravity))
        out = [_dbl() for _ in range(5)]
        status = _int(0)
        self._getconst(ctypes.byref(code), *[ctypes.byref(v) for v in out], ctypes.byref(status))
        _check_status(status, "gravity code %d is not 72, 84 or 721" % code.value)
        return Constants(*[v.value for v in out])

    def sgp4(self, *, epoch: Numbers, ecc: Numbers, incl: Numbers, argp: Numbers,
             raan: Numbers, mean_anomaly: Numbers, mean_motion: Numbers, bstar: Numbers,
             time: Numbers, gravity: Code = 72, mode: Code = "i",
             init_mode: int = 1) -> Sgp4Result:
        """Propagates mean elements to the given times (s since epoch).

        Element arguments are numbers or sequences; every sequence
        argument, time included, must have the same length n (numbers stand
        for n equal entries). init_mode 1 initialises once from entry 0 of
        the elements, init_mode 2 from entry k at every point k.

        Returns Sgp4Result(position, velocity, elements, status): lists of n
        (x, y, z) tuples in m and m/s, of n Elements(a, e, i, argp, raan, m)
        in m and rad, and of n statuses (see STATUS_TEXT); numpy arrays of
        shape (n, 3), (n, 3), (n, 6) and (n,) when an input was a numpy
        array. A point without a state is NaN: position, velocity and
        elements for status 1 to 4, elements for -999. Arguments of another
        kind (texts, dates) raise TypeError, arrays of more than one
        dimension ValueError, integer codes outside int32 ValueError.
        """
        return self._sgp4_values((epoch, ecc, incl, argp, raan, mean_anomaly, mean_motion, bstar,
                                  time), gravity, mode, init_mode)

    def _sgp4_values(self, values, gravity, mode, init_mode):
        one = self._one_point
        kinds = set(map(type, values))
        if kinds <= _NUMBERS and one.lock.acquire(False):
            try:
                point_status = self._sgp4_one_point(one, values, gravity, mode, init_mode)
                out = struct.unpack_from("12d", one.outputs)
            finally:
                one.lock.release()
            if point_status != 0 and (1 <= point_status <= 4 or point_status == -999):
                out = _NO_STATE if point_status <= 4 else out[:6] + _NO_STATE[6:]
            return Sgp4Result([out[0:3]], [out[3:6]], [Elements._make(out[6:12])],
                              [point_status])
        numbers = _one_element_values(values) if np.ndarray in kinds else None
        if numbers is not None and one.lock.acquire(False):
            try:
                point_status = self._sgp4_one_point(one, numbers, gravity, mode, init_mode)
                row = np.frombuffer(one.outputs).copy()
            finally:
                one.lock.release()
            # The general path's arrays of one point, as views of one buffer.
            row.shape = (1, 12)
            status = _ONE_STATUS.copy()
            status[0] = point_status
            if point_status != 0:
                _blank_points_without_state(status, row[:, 0:3], row[:, 3:6], row[:, 6:12])
            return Sgp4Result(row[:, 0:3], row[:, 3:6], row[:, 6:12], status)
        return self._sgp4_arrays(values, gravity, mode, init_mode)

    def _sgp4_one_point(self, one, values, gravity, mode, init_mode):
        """Orv_tle_sgp4 for the point of `values` (nine numbers) into
        one.outputs (position, velocity, elements); returns its status."""
        struct.pack_into("9d", one.inputs, 0, *values)
        key = (type(gravity), gravity, type(mode), mode, type(init_mode), init_mode)
        codes = one.codes.get(key) if type(gravity) in _CODE_KINDS and \
            type(mode) in _CODE_KINDS and type(init_mode) in _CODE_KINDS else None
        if codes is None:
            codes = (_gravity_code(gravity), _mode_code(mode), _code("init_mode", init_mode))
            if len(one.codes) < _CODES_KEPT:
                one.codes[key] = codes
        one.gravity.value, one.mode.value, one.init.value = codes
        one.function(*one.arguments)
        if one.status.value == -1:
            raise ValueError(self._codes_message(one.gravity, one.mode, one.init))
        return one.point_status.value

    def _sgp4_arrays(self, values, gravity, mode, init_mode):
        names = _ELEMENT_NAMES + ("time",)
        n = self._common_length(list(zip(names, values)))
        gravity_code = _int(_gravity_code(gravity))
        mode_code = _int(_mode_code(mode))
        init = _int(_code("init_mode", init_mode))
        arrays = [_double_array(name, v, n) for name, v in zip(names, values)]
        _limits.check_size("sgp4", n, 12 * 8 + 4)
        size = max(n, 1)
        pos, vel, el = np.empty(3 * size), np.empty(3 * size), np.empty(6 * size)
        st = np.empty(size, dtype=np.int32)
        ref = ctypes.byref

        def call(first, points):
            # init_mode 1 initialises from entry 0 at every call; 2 from each entry.
            at = first if init.value != 1 else 0
            count, status = _int(points), _int(0)
            self._sgp4_at(ref(init), *[a.ctypes.data + 8 * at for a in arrays[:8]],
                          ref(gravity_code), ref(mode_code), arrays[8].ctypes.data + 8 * first,
                          ref(count), pos.ctypes.data + 24 * first, vel.ctypes.data + 24 * first,
                          el.ctypes.data + 48 * first, st.ctypes.data + 4 * first, ref(status))
            if status.value == -1:
                raise ValueError(self._codes_message(gravity_code, mode_code, init))

        # In paced pieces, beside the caller when long, for Ctrl-C; a point's
        # bits do not depend on its piece.
        if n == 0:
            call(0, 0)
        elif n <= _limits.INLINE_POINTS:
            _limits.paced(n, call, None)
        else:
            _limits.beside(lambda cancel: _limits.paced(n, call, cancel))
        _blank_points_without_state(st[:n], pos[:3 * n].reshape(n, 3), vel[:3 * n].reshape(n, 3),
                                    el[:6 * n].reshape(n, 6))
        if any(isinstance(v, np.ndarray) for v in values):
            return Sgp4Result(pos[:3 * n].reshape(n, 3), vel[:3 * n].reshape(n, 3),
                              el[:6 * n].reshape(n, 6), st[:n])
        return Sgp4Result([tuple(p) for p in pos[:3 * n].reshape(n, 3).tolist()],
                          [tuple(v) for v in vel[:3 * n].reshape(n, 3).tolist()],
                          [Elements(*e) for e in el[:6 * n].reshape(n, 6).tolist()],
                          st[:n].tolist())

    @staticmethod
    def _codes_message(gravity_code, mode_code, init):
        return ("invalid code: gravity %d (72, 84 or 721), mode %d (0 or 1), init_mode %d "
                "(1 or 2)" % (gravity_code.value, mode_code.value, init.value))

    def unkozai(self, *, mean_motion: Numbers, ecc: Numbers, incl: Numbers,
                gravity: Code = 72) -> UnkozaiResult:
        """Kozai to Brouwer mean motion (rad/s) and its semi-major axis (m)."""
        inputs = [("mean_motion", mean_motion), ("ecc", ecc), ("incl", incl)]
        n = self._common_length(inputs)
        code = _int(_gravity_code(gravity))
        arrays = [_double_array(name, v, n) for name, v in inputs]
        _limits.check_size("unkozai", n, 2 * 8)
        count = _int(n)
        size = max(n, 1)
        a, nb = np.empty(size), np.empty(size)
        status = _int(0)
        self._unkozai(*[x.ctypes.data_as(_pd) for x in arrays], ctypes.byref(code),
                      ctypes.byref(count), a.ctypes.data_as(_pd), nb.ctypes.data_as(_pd),
                      ctypes.byref(status))
        _check_status(status, "gravity code %d is not 72, 84 or 721" % code.value)
        if any(isinstance(v, np.ndarray) for _, v in inputs):
            return UnkozaiResult(a[:n], nb[:n])
        return UnkozaiResult(a[:n].tolist(), nb[:n].tolist())

    @staticmethod
    def _common_length(inputs):
        lengths = {name: _length(name, value) for name, value in inputs}
        sized = {name: k for name, k in lengths.items() if k is not None}
        if not sized:
            return 1
        values = set(sized.values())
        if len(values) != 1:
            raise ValueError("sequence arguments differ in length: " + ", ".join(
                "%s %d" % (name, k) for name, k in sorted(sized.items())))
        n = values.pop()
        if n > _limits.INT32_MAX:
            raise ValueError("%d points: at most 2**31 - 1 per call" % n)
        return n


_default = None


def default_library(library: LibraryLike = None) -> Library:
    """The Library for `library` (a path or a Library), else the default one."""
    global _default
    if isinstance(library, Library):
        return library
    if library is not None:
        return Library(library)
    if _default is None:
        _default = Library()
    return _default


def installed(library: LibraryLike = None) -> bool:
    return default_library(library).installed()


def getconst(gravity: Code = 72, library: LibraryLike = None) -> Constants:
    return default_library(library).getconst(gravity)


def sgp4(library: LibraryLike = None, *, epoch: Numbers, ecc: Numbers, incl: Numbers,
         argp: Numbers, raan: Numbers, mean_anomaly: Numbers, mean_motion: Numbers,
         bstar: Numbers, time: Numbers, gravity: Code = 72, mode: Code = "i",
         init_mode: int = 1) -> Sgp4Result:
    lib = _default if library is None and _default is not None else default_library(library)
    return lib._sgp4_values((epoch, ecc, incl, argp, raan, mean_anomaly, mean_motion, bstar,
                             time), gravity, mode, init_mode)


def unkozai(library: LibraryLike = None, **kwargs: Numbers) -> UnkozaiResult:
    return default_library(library).unkozai(**kwargs)


installed.__doc__ = Library.installed.__doc__
getconst.__doc__ = Library.getconst.__doc__
sgp4.__doc__ = Library.sgp4.__doc__
unkozai.__doc__ = Library.unkozai.__doc__
