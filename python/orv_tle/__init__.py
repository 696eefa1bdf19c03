"""orv_tle: Earth satellites propagated with libOrv_tle, from Python.

    import orv_tle, numpy as np
    sets = orv_tle.read("catalogue.tle")          # two-line sets or OMM (JSON, CSV, XML, KVN)
    times = np.datetime64("2026-12-21T06:00") + np.arange(1440) * np.timedelta64(1, "m")
    r = sets.propagate(times)                     # every set at every time, on threads
    r.position                                    # (sets, times, 3), m, TEME
    lat, lon, height = r.geodetic()               # degrees, degrees east, m
    passes = sets.passes((48.85, 2.35, 35.0), "2026-12-21T06:00Z", "2026-12-22T06:00Z")
    close = orv_tle.conjunctions(sets, "2026-12-21T06:00Z", threshold=5000.0)
    seen = sets.visible_passes((48.85, 2.35, 35.0), "2026-12-21T06:00Z", "2026-12-22T06:00Z")
    fraction, illumination = r.sunlight()         # of the Sun's disc seen; sunlit|penumbra|umbra
    hz = r.doppler((48.85, 2.35, 35.0), 437.1e6)  # received - transmitted, Hz

Reading and propagating go through the host library libOrv_tle_tools, so
that the values are those of the command orv-tle for the same input; so do
frames (propagate(..., frame="itrf", eop=...)), geodetic coordinates, look
angles and passes, through its geometry functions, and conjunction
screening (conjunctions()). The four exports of
libOrv_tle are here too: installed(), getconst(), sgp4(), unkozai(), and
Library for a library of your choice (see its help for where the libraries
are found). Units are the library's: m, m/s, rad, rad/s, s; epochs in days
since 1950 January 1, 0 h UTC; B* per Earth radius; but geodetic
coordinates, look angles and passes are in degrees, as orv-tle prints them.
A point without a state is NaN in every array. Result arrays are sized
before they are allocated (max_bytes(), set_max_bytes()).
"""

from ._library import (Constants, Elements, Library, Sgp4Result, UnkozaiResult, default_library,
                       getconst, installed, sgp4, unkozai)
from ._conjunctions import Conjunctions, Stop, conjunctions
from ._earth_orientation import EarthOrientation
from ._limits import max_bytes, set_max_bytes
from ._passes import Pass, Passes, VisiblePass
from ._propagation import Geodetic, LookAngles, Propagation, Sunlight
from ._sun import TWILIGHT_LIMITS, sun
from ._sets import ElementSet, ElementSets, ReadError, parse, read
from ._lookup import concatenate
from ._satellite import Satellite
from ._stale import StaleElementsWarning, stale_days
from . import _codes

__version__ = "1.0.0"

__all__ = [
    "read", "parse", "ElementSets", "ElementSet", "Satellite", "concatenate", "ReadError",
    "Propagation",
    "EarthOrientation", "Geodetic", "LookAngles", "Passes", "Pass", "FRAME_CODES",
    "conjunctions", "Conjunctions", "Stop", "Sunlight", "VisiblePass", "TWILIGHT_LIMITS", "sun",
    "Library", "Constants", "Elements", "Sgp4Result", "UnkozaiResult",
    "installed", "getconst", "sgp4", "unkozai", "default_library",
    "GRAVITY_CODES", "MODE_CODES", "STATUS_TEXT", "max_bytes", "set_max_bytes",
    "StaleElementsWarning", "stale_days",
]


def __getattr__(name):
    """GRAVITY_CODES, MODE_CODES, FRAME_CODES and STATUS_TEXT: the host
    library's code tables, read when first asked for."""
    return _codes.module_attribute(__name__, name)
