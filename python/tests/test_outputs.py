"""propagate(..., elements=False) and out=: the same states without the
osculating elements, in arrays the caller allocated, and every unfit array
refused before a byte is written."""

import numpy as np
import pytest

import orv_tle
from helpers import EPOCHS_JSON, assert_same_bits

TIMES = np.datetime64("2026-12-21T06:00") + np.arange(0, 2880, 37) * np.timedelta64(1, "m")
MINUTES = np.arange(0.0, 3000.0, 41.0)


def allocated(sets, count, elements=True):
    shape = (sets, count)
    return (np.full(shape + (3,), 7.0), np.full(shape + (3,), 7.0),
            np.full(shape + (6,), 7.0) if elements else None, np.full(shape, 7, np.int32))


@pytest.mark.parametrize("frame", ["teme", "itrf", "j2000"])
@pytest.mark.parametrize("grid", ["times", "minutes"])
def test_the_states_are_the_same_without_elements_and_in_given_arrays(catalogue, frame, grid,
                                                                       finals_path):
    sets = catalogue + orv_tle.parse(EPOCHS_JSON)
    given = dict(times=TIMES) if grid == "times" else dict(minutes=MINUTES)
    eop = finals_path if frame == "itrf" and grid == "times" else None
    full = sets.propagate(**given, frame=frame, eop=eop)
    assert (full.status != 0).any()          # the decaying set's points without a state
    bare = sets.propagate(**given, frame=frame, eop=eop, elements=False)
    assert bare.elements is None
    for elements in (True, False):
        out = allocated(len(sets), full.status.shape[1], elements)
        into = sets.propagate(**given, frame=frame, eop=eop, elements=elements, out=out)
        assert into.position is out[0] and into.velocity is out[1] and into.status is out[3]
        assert into.elements is out[2]
        for r in (bare, into):
            assert_same_bits(r.position, full.position)
            assert_same_bits(r.velocity, full.velocity)
            assert_same_bits(r.status, full.status)
        if elements:
            assert_same_bits(into.elements, full.elements)
    # What is made from a result without elements is that of the full one.
    assert_same_bits(bare.geodetic().lat, full.geodetic().lat)
    assert_same_bits(bare.of_set(2).position, full.of_set(2).position)
    assert bare.of_set(2).elements is None


def test_one_set_fills_arrays_without_the_set_axis(catalogue):
    out = (np.empty((len(MINUTES), 3)), np.empty((len(MINUTES), 3)), None,
           np.empty(len(MINUTES), np.int32))
    r = catalogue[1].propagate(minutes=MINUTES, elements=False, out=out)
    assert r.position is out[0]
    assert_same_bits(out[0], catalogue.propagate(minutes=MINUTES).position[1])
    assert_same_bits(out[3], catalogue.propagate(minutes=MINUTES).status[1])


def test_leaving_out_elements_and_giving_arrays_bound_the_memory(catalogue):
    points = len(catalogue) * len(TIMES)
    previous = orv_tle.set_max_bytes(points * 60)     # over 52 bytes a point, under 100
    try:
        with pytest.raises(MemoryError):
            catalogue.propagate(TIMES)
        catalogue.propagate(TIMES, elements=False)
        orv_tle.set_max_bytes(1)
        catalogue.propagate(TIMES, out=allocated(len(catalogue), len(TIMES)))
        with pytest.raises(MemoryError):     # J2000 keeps its TEME states beside
            catalogue.propagate(TIMES, frame="j2000", out=allocated(len(catalogue), len(TIMES)))
    finally:
        orv_tle.set_max_bytes(previous)


def _fortran(out):
    return (np.asfortranarray(out[0]),) + out[1:]


@pytest.mark.parametrize("change, elements, error, words", [
    (lambda o: (o[0].astype(np.float32),) + o[1:], True, ValueError,
     "out position: dtype float32, not float64"),
    (lambda o: o[:3] + (o[3].astype(np.int64),), True, ValueError, "out status: dtype int64"),
    (lambda o: (o[0], o[1][:, :-1]) + o[2:], True, ValueError, "out velocity: shape (4, 77, 3), "
     "not (4, 78, 3)"),
    (_fortran, True, ValueError, "out position: not C-contiguous"),
    (lambda o: (o[0], np.empty((4, 78, 6))[..., ::2]) + o[2:], True, ValueError,
     "out velocity: not C-contiguous"),
    (lambda o: (o[0], o[0]) + o[2:], True, ValueError, "position and velocity share memory"),
    (lambda o: o[:2] + (None,) + o[3:], True, TypeError, "out elements: got NoneType"),
    (lambda o: o, False, ValueError, "elements must be None with elements=False"),
    (lambda o: o[:3], True, TypeError, "expected a tuple (position, velocity, elements"),
    (lambda o: o[:3] + (o[3].tolist(),), True, TypeError, "out status: got list"),
    (lambda o: None if o[0].setflags(write=False) else o, True, ValueError,
     "out position: read-only"),
])
def test_unfit_arrays_are_refused_before_anything_is_written(catalogue, change, elements,
                                                             error, words):
    out = change(allocated(len(catalogue), len(TIMES)))
    arrays = [a for a in out if isinstance(a, np.ndarray)]
    before = [a.copy() for a in arrays]
    with pytest.raises(error) as raised:
        catalogue.propagate(TIMES, elements=elements, out=out)
    assert words in str(raised.value)
    for a, b in zip(arrays, before):
        assert_same_bits(a, b)


def test_elements_is_true_or_false(catalogue):
    with pytest.raises(TypeError, match="elements 'no'"):
        catalogue.propagate(TIMES, elements="no")
