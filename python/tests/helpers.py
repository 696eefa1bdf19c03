"""Comparisons and fixtures shared by the tests."""

import numpy as np

# Three sets at different epochs, the last one far from the others.
EPOCHS_JSON = """[
{"OBJECT_NAME": "ORV-LEO 1", "NORAD_CAT_ID": 90001, "EPOCH": "2026-12-21T02:57:46.665792",
 "MEAN_MOTION": 15.72125391, "ECCENTRICITY": 0.0006703, "INCLINATION": 51.6416,
 "RA_OF_ASC_NODE": 247.4627, "ARG_OF_PERICENTER": 130.536, "MEAN_ANOMALY": 325.0288,
 "BSTAR": 1.027e-4},
{"OBJECT_NAME": "ORV-HEO 3", "NORAD_CAT_ID": 90003, "EPOCH": "2026-12-20T12:00:00.5",
 "MEAN_MOTION": 2.006, "ECCENTRICITY": 0.7, "INCLINATION": 63.4, "RA_OF_ASC_NODE": 300,
 "ARG_OF_PERICENTER": 270, "MEAN_ANOMALY": 10, "BSTAR": 0.00002},
{"OBJECT_NAME": "ORV-GEO 4", "NORAD_CAT_ID": 90004, "EPOCH": "2024-02-29T18:00:00",
 "MEAN_MOTION": 1.00272, "ECCENTRICITY": 0.0002, "INCLINATION": 0.05, "RA_OF_ASC_NODE": 95,
 "ARG_OF_PERICENTER": 180, "MEAN_ANOMALY": 270, "BSTAR": 0}]
"""


def assert_same_bits(actual, expected):
    """Same shape, dtype and bytes: NaNs and signed zeros included."""
    actual, expected = np.ascontiguousarray(actual), np.ascontiguousarray(expected)
    assert actual.shape == expected.shape
    assert actual.dtype == expected.dtype
    if actual.tobytes() != expected.tobytes():
        where = np.argwhere(actual.view(np.uint8).reshape(actual.size, -1) !=
                            expected.view(np.uint8).reshape(expected.size, -1))
        raise AssertionError("values differ, first at flat index %d: %r != %r"
                             % (where[0, 0], actual.flat[where[0, 0]],
                                expected.flat[where[0, 0]]))
