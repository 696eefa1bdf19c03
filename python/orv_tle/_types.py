"""The kinds of the public API's arguments, for type hints."""

from __future__ import annotations

import datetime
import os
from typing import TYPE_CHECKING, Any, Sequence, Tuple, Union

import numpy as np

if TYPE_CHECKING:
    from ._earth_orientation import EarthOrientation
    from ._library import Library

# UTC instants: datetime64, datetime, ISO 8601 texts, astropy Time, or sequences of them.
TimeLike = Union[np.datetime64, datetime.datetime, str, np.ndarray, Sequence[Any], Any]
# Minutes since an epoch: numbers, timedelta64, timedelta, or sequences of them.
MinutesLike = Union[float, np.timedelta64, datetime.timedelta, np.ndarray, Sequence[Any]]
# Real numbers in the library's units, or a 1-D sequence of them.
Numbers = Union[float, Sequence[float], np.ndarray]
# A place on the Earth: latitude (deg), longitude east (deg), height above WGS-84 (m).
Observer = Union[Tuple[float, float, float], Sequence[float], np.ndarray]
Path = Union[str, bytes, os.PathLike]
LibraryLike = Union["Library", Path, None]
EopLike = Union["EarthOrientation", Path, None]
Code = Union[str, int]
# The arrays of out=: position, velocity, elements (or None), status.
Outputs = Tuple[np.ndarray, np.ndarray, Union[np.ndarray, None], np.ndarray]
