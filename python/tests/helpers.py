"""Comparisons shared by the tests."""

import numpy as np


def assert_same_bits(actual, expected):
    """Same shape, dtype and bytes: NaNs and signed zeros included."""
    actual, expected = np.asarray(actual), np.asarray(expected)
    assert actual.shape == expected.shape
    assert actual.dtype == expected.dtype
    if actual.tobytes() != expected.tobytes():
        where = np.argwhere(actual.view(np.uint8).reshape(actual.size, -1) !=
                            expected.view(np.uint8).reshape(expected.size, -1))
        raise AssertionError("values differ, first at flat index %d: %r != %r"
                             % (where[0, 0], actual.flat[where[0, 0]],
                                expected.flat[where[0, 0]]))
