"""The one-point sgp4 call with arrays of one entry: the values, statuses,
shapes and errors of the general array path, in arrays of its own."""

import numpy as np
import pytest

import orv_tle
from helpers import assert_same_bits
from test_exports import LEO


def one_entry(**given):
    return {k: np.array([v]) for k, v in given.items()}


def general(time, options, **elements):
    """The same point through the general path: row 0 of a call of two points."""
    r = orv_tle.sgp4(time=np.array([time, time]), **{k: np.array([v, v]) for k, v in
                                                     elements.items()}, **options)
    return [a[:1] for a in r]


@pytest.mark.parametrize("elements, time, options", [
    (LEO, 5400.0, {}),
    (LEO, -86400.0, dict(gravity="wgs84", mode="a")),
    (LEO, 60.0, dict(init_mode=2, gravity=721)),
    (dict(LEO, mean_motion=0.0), 0.0, {}),            # status 2: no state
    (dict(LEO, ecc=1.5), 0.0, {}),                    # status 1: no state
    (dict(LEO, epoch=28113), 3600, {}),               # integers
])
def test_one_entry_arrays_give_the_general_paths_point(elements, time, options):
    r = orv_tle.sgp4(time=np.array([time]), **one_entry(**elements), **options)
    expected = general(time, options, **elements)
    for got, want, shape in zip(r, expected, [(1, 3), (1, 3), (1, 6), (1,)]):
        assert got.shape == shape and got.flags.writeable
        assert_same_bits(got, want)
    # Numbers beside arrays of one entry stand for that entry, as in the general path.
    mixed = orv_tle.sgp4(time=time, **dict(one_entry(**elements), ecc=elements["ecc"]),
                         **options)
    for got, want in zip(mixed, expected):
        assert_same_bits(got, want)


def test_results_are_arrays_of_their_own():
    first = orv_tle.sgp4(time=np.array([0.0]), **one_entry(**LEO))
    kept = [a.copy() for a in first]
    orv_tle.sgp4(time=np.array([7200.0]), **one_entry(**LEO))
    for a, b in zip(first, kept):
        assert_same_bits(a, b)
    first.position[0, 0] = 1.0
    assert orv_tle.sgp4(time=np.array([0.0]), **one_entry(**LEO)).position[0, 0] == kept[0][0, 0]


@pytest.mark.parametrize("change, error, words", [
    (dict(time=np.array([[0.0]])), ValueError, "time: expected a number or a 1-D sequence"),
    (dict(ecc=np.array(["0.1"])), TypeError, "ecc: got an array of <U3"),
    (dict(time=np.array([0.0], dtype=object)), TypeError, "time: got an array of object"),
    (dict(gravity=73), ValueError, "gravity 73"),
    (dict(mode="x"), ValueError, "mode 'x'"),
    (dict(init_mode=1.0), TypeError, "init_mode 1.0"),
])
def test_one_entry_calls_refuse_what_the_general_path_refuses(change, error, words):
    given = dict(one_entry(**LEO), time=np.array([0.0]))
    given.update(change)
    with pytest.raises(error, match=words):
        orv_tle.sgp4(**given)
