"""libOrv_tle from Python, with the standard library only (ctypes).

The library is loaded at run time by file name, as every host does:

    import orv_tle
    lib = orv_tle.Library()                   # or orv_tle.Library("/path/libOrv_tle.so")
    r = lib.sgp4(epoch=28113.25, ecc=0.0006703, incl=0.9013, argp=2.2783,
                 raan=4.3190, mean_anomaly=5.6728, mean_motion=0.0011432,
                 bstar=1.027e-4, time=[0.0, 60.0, 120.0])
    r.position[1]                             # (x, y, z) in m, 60 s after epoch

The module-level functions installed(), getconst(), sgp4() and unkozai()
use one default library. Where it is looked for: the `library` argument,
then the environment variable ORV_TLE_LIBRARY, then the build folder of
this source tree (build/src beside python/).

Units are those of the library: m, m/s, rad, rad/s, s, epochs in days since
1950 January 1, 0 h; B* per Earth radius. A status of -1 (a code argument
outside its table) raises ValueError. Sequences stand for arrays; when
numpy is installed, numpy arrays are accepted and numpy arrays returned.
"""

import collections
import ctypes
import os
import sys

__all__ = [
    "Library", "Constants", "Elements", "Sgp4Result", "UnkozaiResult",
    "installed", "getconst", "sgp4", "unkozai", "default_library",
    "GRAVITY_CODES", "MODE_CODES", "STATUS_TEXT",
]

GRAVITY_CODES = {"wgs72old": 721, "wgs72": 72, "wgs84": 84}
MODE_CODES = {"a": 0, "i": 1}
STATUS_TEXT = {
    0: "success",
    1: "mean eccentricity out of range",
    2: "mean motion not positive",
    3: "perturbed eccentricity out of range",
    4: "semi-latus rectum negative",
    6: "decayed",
    -999: "osculating elements not defined",
}

Constants = collections.namedtuple("Constants", "radius mu j2 j3 j4")
Elements = collections.namedtuple("Elements", "a e i argp raan m")
Sgp4Result = collections.namedtuple("Sgp4Result", "position velocity elements status")
UnkozaiResult = collections.namedtuple("UnkozaiResult", "semi_major_axis brouwer_mean_motion")

try:  # optional: numpy arrays in and out when numpy happens to be there
    import numpy as _np
except ImportError:  # pragma: no cover - depends on the machine
    _np = None

_int = ctypes.c_int32
_dbl = ctypes.c_double
_pd = ctypes.POINTER(_dbl)
_pi = ctypes.POINTER(_int)


def _library_file_name():
    if sys.platform.startswith("win"):
        return "libOrv_tle.dll"
    if sys.platform == "darwin":
        return "libOrv_tle.dylib"
    return "libOrv_tle.so"


def _build_tree_library():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    name = _library_file_name()
    for sub in (("build", "src"), ("build", "bin"), ("build",)):
        path = os.path.join(root, *sub, name)
        if os.path.exists(path):
            return path
    return os.path.join(root, "build", "src", name)


def _gravity_code(gravity):
    if isinstance(gravity, str):
        try:
            return GRAVITY_CODES[gravity.lower()]
        except KeyError:
            raise ValueError("gravity %r: expected wgs72old, wgs72, wgs84 or a code 721, 72, 84"
                             % (gravity,)) from None
    return int(gravity)


def _mode_code(mode):
    if isinstance(mode, str):
        try:
            return MODE_CODES[mode]
        except KeyError:
            raise ValueError("mode %r: expected 'a' or 'i' (or a code 0, 1)" % (mode,)) from None
    return int(mode)


def _is_numpy(value):
    return _np is not None and isinstance(value, _np.ndarray)


def _length(value):
    """None for a scalar, else the number of entries."""
    if _is_numpy(value):
        return None if value.ndim == 0 else len(value)
    if isinstance(value, (str, bytes)):
        raise TypeError("expected a number or a sequence of numbers, got %r" % (value,))
    try:
        return len(value)
    except TypeError:
        return None


class _DoubleArray:
    """A contiguous array of doubles for the library, and its keeper."""

    def __init__(self, value, n):
        if _is_numpy(value) and value.ndim == 1:
            self.keep = _np.ascontiguousarray(value, dtype=_np.float64)
            self.pointer = self.keep.ctypes.data_as(_pd)
        elif _length(value) is None:
            self.keep = (_dbl * n)(*([float(value)] * n))
            self.pointer = ctypes.cast(self.keep, _pd)
        else:
            self.keep = (_dbl * n)(*[float(v) for v in value])
            self.pointer = ctypes.cast(self.keep, _pd)


def _check_status(status, what):
    if status.value == -1:
        raise ValueError(what)


class Library:
    """One loaded libOrv_tle. `path` as for the module (see its help)."""

    def __init__(self, path=None):
        if path is None:
            path = os.environ.get("ORV_TLE_LIBRARY") or _build_tree_library()
        self.path = os.fspath(path)
        try:
            self._dll = ctypes.CDLL(self.path)
        except OSError as e:
            raise OSError("libOrv_tle could not be loaded from %s: %s" % (self.path, e)) from None
        self._installed = self._function("Orv_installed", [])
        self._getconst = self._function("Orv_tle_getconst", [_pi] + [_pd] * 5 + [_pi])
        self._sgp4 = self._function(
            "Orv_tle_sgp4", [_pi] + [_pd] * 8 + [_pi, _pi, _pd, _pi, _pd, _pd, _pd, _pi, _pi])
        self._unkozai = self._function("Orv_tle_unkozai", [_pd, _pd, _pd, _pi, _pi, _pd, _pd, _pi])

    def _function(self, name, argtypes):
        try:
            f = getattr(self._dll, name)
        except AttributeError:
            raise OSError("%s has no function %s" % (self.path, name)) from None
        f.argtypes = argtypes
        f.restype = None
        return f

    def installed(self):
        """Calls the presence probe; True once the library answers."""
        self._installed()
        return True

    def getconst(self, gravity=72):
        """Constants of a gravity model: radius (m), mu (m^3/s^2), j2, j3, j4."""
        code = _int(_gravity_code(gravity))
        out = [_dbl() for _ in range(5)]
        status = _int(0)
        self._getconst(ctypes.byref(code), *[ctypes.byref(v) for v in out], ctypes.byref(status))
        _check_status(status, "gravity code %d is not 72, 84 or 721" % code.value)
        return Constants(*[v.value for v in out])

    def sgp4(self, *, epoch, ecc, incl, argp, raan, mean_anomaly, mean_motion, bstar, time,
             gravity=72, mode="i", init_mode=1):
        """Propagates mean elements to the given times (s since epoch).

        Element arguments are numbers or sequences; every sequence
        argument, time included, must have the same length n (numbers stand
        for n equal entries). init_mode 1 initialises once from entry 0 of
        the elements, init_mode 2 from entry k at every point k.

        Returns Sgp4Result(position, velocity, elements, status): lists of n
        (x, y, z) tuples in m and m/s, of n Elements(a, e, i, argp, raan, m)
        in m and rad, and of n statuses (see STATUS_TEXT); numpy arrays of
        shape (n, 3), (n, 3), (n, 6) and (n,) when an input was a numpy
        array. Slots of points with status 1 to 4 (elements also for -999)
        describe no state of that point; see the library's header.
        """
        inputs = [("epoch", epoch), ("ecc", ecc), ("incl", incl), ("argp", argp),
                  ("raan", raan), ("mean_anomaly", mean_anomaly),
                  ("mean_motion", mean_motion), ("bstar", bstar), ("time", time)]
        n = self._common_length(inputs)
        gravity_code = _int(_gravity_code(gravity))
        mode_code = _int(_mode_code(mode))
        init = _int(int(init_mode))
        arrays = [_DoubleArray(v, n) for _, v in inputs]
        count = _int(n)
        numpy_out = any(_is_numpy(v) for _, v in inputs)
        size = max(n, 1)
        if numpy_out:
            pos = _np.empty(3 * size)
            vel = _np.empty(3 * size)
            el = _np.empty(6 * size)
            st = _np.empty(size, dtype=_np.int32)
            pointers = [a.ctypes.data_as(_pd) for a in (pos, vel, el)] + [st.ctypes.data_as(_pi)]
        else:
            pos, vel, el, st = (_dbl * (3 * size))(), (_dbl * (3 * size))(), \
                (_dbl * (6 * size))(), (_int * size)()
            pointers = [ctypes.cast(a, _pd) for a in (pos, vel, el)] + [ctypes.cast(st, _pi)]
        status = _int(0)
        self._sgp4(ctypes.byref(init), *[a.pointer for a in arrays[:8]],
                   ctypes.byref(gravity_code), ctypes.byref(mode_code), arrays[8].pointer,
                   ctypes.byref(count), *pointers, ctypes.byref(status))
        _check_status(status, "invalid code: gravity %d (72, 84 or 721), mode %d (0 or 1), "
                      "init_mode %d (1 or 2)" % (gravity_code.value, mode_code.value, init.value))
        if numpy_out:
            return Sgp4Result(pos[:3 * n].reshape(n, 3), vel[:3 * n].reshape(n, 3),
                              el[:6 * n].reshape(n, 6), st[:n])
        return Sgp4Result([tuple(pos[3 * k:3 * k + 3]) for k in range(n)],
                          [tuple(vel[3 * k:3 * k + 3]) for k in range(n)],
                          [Elements(*el[6 * k:6 * k + 6]) for k in range(n)],
                          list(st[:n]))

    def unkozai(self, *, mean_motion, ecc, incl, gravity=72):
        """Kozai to Brouwer mean motion (rad/s) and its semi-major axis (m)."""
        inputs = [("mean_motion", mean_motion), ("ecc", ecc), ("incl", incl)]
        n = self._common_length(inputs)
        code = _int(_gravity_code(gravity))
        arrays = [_DoubleArray(v, n) for _, v in inputs]
        count = _int(n)
        numpy_out = any(_is_numpy(v) for _, v in inputs)
        size = max(n, 1)
        if numpy_out:
            a, nb = _np.empty(size), _np.empty(size)
            pointers = [a.ctypes.data_as(_pd), nb.ctypes.data_as(_pd)]
        else:
            a, nb = (_dbl * size)(), (_dbl * size)()
            pointers = [ctypes.cast(a, _pd), ctypes.cast(nb, _pd)]
        status = _int(0)
        self._unkozai(*[x.pointer for x in arrays], ctypes.byref(code), ctypes.byref(count),
                      *pointers, ctypes.byref(status))
        _check_status(status, "gravity code %d is not 72, 84 or 721" % code.value)
        if numpy_out:
            return UnkozaiResult(a[:n], nb[:n])
        return UnkozaiResult(list(a[:n]), list(nb[:n]))

    @staticmethod
    def _common_length(inputs):
        lengths = {name: _length(value) for name, value in inputs}
        sized = {name: k for name, k in lengths.items() if k is not None}
        if not sized:
            return 1
        values = set(sized.values())
        if len(values) != 1:
            raise ValueError("sequence arguments differ in length: " + ", ".join(
                "%s %d" % (name, k) for name, k in sorted(sized.items())))
        n = values.pop()
        if n > 2**31 - 1:
            raise ValueError("at most 2**31 - 1 points per call")
        return n


_default = None


def default_library(library=None):
    """The Library for `library` (a path or a Library), else the default one."""
    global _default
    if isinstance(library, Library):
        return library
    if library is not None:
        return Library(library)
    if _default is None:
        _default = Library()
    return _default


def installed(library=None):
    return default_library(library).installed()


def getconst(gravity=72, library=None):
    return default_library(library).getconst(gravity)


def sgp4(library=None, **kwargs):
    return default_library(library).sgp4(**kwargs)


def unkozai(library=None, **kwargs):
    return default_library(library).unkozai(**kwargs)


installed.__doc__ = Library.installed.__doc__
getconst.__doc__ = Library.getconst.__doc__
sgp4.__doc__ = Library.sgp4.__doc__
unkozai.__doc__ = Library.unkozai.__doc__
