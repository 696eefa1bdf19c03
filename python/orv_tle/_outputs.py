"""Result arrays the caller allocated (the out= of propagate), checked
before the host library writes a byte into them."""

from __future__ import annotations

from typing import Any, Optional, Sequence, Tuple

import numpy as np

# The arrays of out=, in order, with their dtype and the length of their last axis.
FIELDS = (("position", np.float64, 3), ("velocity", np.float64, 3), ("elements", np.float64, 6),
          ("status", np.int32, None))


def checked(out: Any, shape: Tuple[int, ...], elements: bool
            ) -> Tuple[np.ndarray, np.ndarray, Optional[np.ndarray], np.ndarray]:
    """The arrays of `out` = (position, velocity, elements, status) for
    points of `shape` (sets, times): float64 (..., 3), (..., 3), (..., 6)
    and int32 (...), C-contiguous, writeable and apart from one another;
    elements is None when the elements are not wanted (and only then).
    TypeError or ValueError naming the array and what is wrong otherwise."""
    if not isinstance(out, Sequence) or isinstance(out, (str, bytes)) or len(out) != 4:
        raise TypeError("out: expected a tuple (position, velocity, elements, status) of "
                        "numpy arrays, elements None with elements=False")
    arrays = []
    for (name, dtype, last), array in zip(FIELDS, out):
        if name == "elements" and not elements:
            if array is not None:
                raise ValueError("out: elements must be None with elements=False")
            arrays.append(None)
            continue
        expected = shape + ((last,) if last else ())
        if not isinstance(array, np.ndarray):
            raise TypeError("out %s: got %s; expected a numpy array %s of %s"
                            % (name, type(array).__name__, expected, np.dtype(dtype)))
        problem = None
        if array.dtype != dtype:
            problem = "dtype %s, not %s" % (array.dtype, np.dtype(dtype))
        elif array.shape != expected:
            problem = "shape %s, not %s" % (array.shape, expected)
        elif not array.flags.c_contiguous:
            problem = "not C-contiguous"
        elif not array.flags.writeable:
            problem = "read-only"
        if problem:
            raise ValueError("out %s: %s" % (name, problem))
        arrays.append(array)
    given = [(name, a) for (name, _, _), a in zip(FIELDS, arrays) if a is not None and a.size]
    for k, (name, a) in enumerate(given):
        for other, b in given[k + 1:]:
            if np.may_share_memory(a, b):
                raise ValueError("out %s and %s share memory" % (name, other))
    return arrays[0], arrays[1], arrays[2], arrays[3]
