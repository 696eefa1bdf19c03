"""orv_tle.dask on Dask's own schedulers (one thread, threads, processes),
bit for bit against sets.propagate; what the package pickles to send to
other processes; the package without Dask. The cluster is test_dask_cluster.py."""

import os
import pickle
import subprocess
import sys

import numpy as np
import pytest

import orv_tle
from helpers import EPOCHS_JSON, assert_same_bits

START = np.datetime64("2026-12-21T06:00")
TIMES = START + np.arange(0, 1441, 13) * np.timedelta64(1, "m")   # 111 instants over a day
MINUTES = np.arange(-60.0, 6000.0, 47.5)                          # the decaying set ends inside
OUTPUTS = ("position", "velocity", "elements", "status")

# The low orbit of the catalogue, then a set whose checksum is wrong.
WITH_A_BAD_SET = """ORV-LEO 1
1 90001U 26001A   26355.25000000  .00002182  00000-0  10270-3 0  9993
2 90001  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391 12345
BROKEN
1 90002U 26002A   26355.25000000  .01250000  12345-4  50000-2 0  9981
2 90002  65.1000 120.2500 0185000  45.0000 315.0000 16.05000000  8120
"""


@pytest.fixture(scope="module")
def orv_dask():
    return pytest.importorskip("orv_tle.dask")


@pytest.fixture(scope="module")
def sets(catalogue):
    """The catalogue's four orbits in turn, 11 sets, and the sets of epochs
    years apart: blocks of every kind of set."""
    epochs = orv_tle.parse(EPOCHS_JSON)
    return orv_tle._transport.element_sets({
        **{key: np.concatenate([getattr(catalogue, key)[[0, 1, 2, 3, 0, 1, 2, 3, 2, 3, 1]],
                                getattr(epochs, key)]) for key in
           orv_tle._transport.INTEGERS + orv_tle._transport.NUMBERS + orv_tle._transport.TEXTS},
        "errors": []})


def assert_same_result(actual, expected):
    for key in OUTPUTS:
        assert_same_bits(getattr(actual, key), getattr(expected, key))
    assert actual.frame == expected.frame
    assert getattr(actual.eop, "path", None) == getattr(expected.eop, "path", None)
    # Ground points: from the TEME states a J2000 result keeps, as the local one.
    for a, b in zip(actual.geodetic(), expected.geodetic()):
        assert_same_bits(a, b)


# Pickling: what a task is sent.

def assert_same_sets(actual, expected):
    for column in orv_tle._sets.COLUMNS:
        assert_same_bits(getattr(actual, column), getattr(expected, column))
    assert actual.errors == expected.errors


@pytest.mark.parametrize("make", [
    lambda c: c,
    lambda c: c[[3, 0, 3]],
    lambda c: c[:0],
    lambda c: orv_tle.parse(EPOCHS_JSON),
    lambda c: orv_tle.parse(WITH_A_BAD_SET, source="t.tle", errors="collect"),
], ids=["catalogue", "selection", "none", "epochs", "with-errors"])
def test_element_sets_pickle_as_the_same_sets(catalogue, make):
    sets = make(catalogue)
    again = pickle.loads(pickle.dumps(sets))
    assert again is not sets and again._handle.address != sets._handle.address
    assert_same_sets(again, sets)
    if len(sets):
        assert_same_result(again.propagate(TIMES), sets.propagate(TIMES))
        assert_same_result(again.propagate(minutes=MINUTES), sets.propagate(minutes=MINUTES))
        one = pickle.loads(pickle.dumps(sets[-1]))
        assert (one.catalog, one.name, one.line) == (sets.catalog[-1], sets.name[-1],
                                                     sets.line[-1])


def test_earth_orientation_pickles_as_its_rows(finals_path):
    with open(finals_path) as f:
        text = f.read()
    for eop in (orv_tle.EarthOrientation(finals_path),
                orv_tle.EarthOrientation.from_text(text, source="rows")):
        again = pickle.loads(pickle.dumps(eop))
        assert (again.path, again.first, again.last) == (eop.path, eop.first, eop.last)
        for a, b in zip(again.values(TIMES), eop.values(TIMES)):
            assert_same_bits(a, b)
        # Its messages still name the file.
        with pytest.raises(ValueError, match=r"outside the Earth orientation of .*%s"
                           % os.path.basename(eop.path)):
            again.values(np.datetime64("2030-01-01"))


def test_a_result_pickles(catalogue, finals_path):
    r = catalogue.propagate(TIMES, frame="itrf", eop=finals_path)
    again = pickle.loads(pickle.dumps(r))
    assert_same_result(again, r)


# Dask's schedulers.

CASES = {
    "utc-teme": (dict(times=TIMES), (5, 17)),
    "utc-itrf-eop": (dict(times=TIMES, frame="itrf", eop="finals"), (4, 50)),
    "utc-j2000": (dict(times=TIMES, frame="j2000"), (9, 30)),
    "minutes-teme": (dict(minutes=MINUTES, gravity="wgs84", mode="a"), (3, 200)),
    "minutes-itrf": (dict(minutes=MINUTES, frame="itrf"), ((6, 8), (1, 100, 27))),
}


def options_of(case, finals_path):
    options, chunks = CASES[case]
    options = dict(options)
    if options.get("eop") == "finals":
        options["eop"] = orv_tle.EarthOrientation(finals_path)
    return options, chunks


@pytest.mark.parametrize("case", sorted(CASES))
@pytest.mark.parametrize("scheduler", ["synchronous", "threads"])
def test_blocks_give_the_bits_of_one_call(orv_dask, sets, finals_path, case, scheduler):
    options, chunks = options_of(case, finals_path)
    expected = sets.propagate(**options)
    r = orv_dask.propagate(sets, **options, chunks=chunks)
    assert r.position.shape == expected.position.shape and r.position.dtype == np.float64
    assert r.elements.shape == expected.elements.shape and r.status.dtype == np.int32
    assert r.position.numblocks[:2] == r.status.numblocks and r.status.numblocks[0] > 1
    assert (r.frame, r.gravity, r.mode, r.eop) == (expected.frame, expected.gravity,
                                                   expected.mode, expected.eop)
    assert_same_result(r.compute(scheduler=scheduler), expected)
    # Any part of the arrays, computed from the blocks it covers.
    assert_same_bits(r.velocity[2:9, 40:90].compute(scheduler=scheduler),
                     expected.velocity[2:9, 40:90])
    assert_same_bits(r.status[-1].compute(scheduler=scheduler), expected.status[-1])


@pytest.mark.parametrize("case", ["utc-itrf-eop", "minutes-teme", "utc-j2000"])
def test_processes_give_the_bits_of_one_call(orv_dask, sets, finals_path, case):
    # Every block's sets and Earth orientation go to another process by pickle.
    options, chunks = options_of(case, finals_path)
    r = orv_dask.propagate(sets, **options, chunks=chunks)
    assert_same_result(r.compute(scheduler="processes", num_workers=2),
                       sets.propagate(**options))


def test_one_block_and_blocks_of_one(orv_dask, catalogue):
    expected = catalogue.propagate(TIMES)
    for chunks in [(100, 1000), (1, 1), (-1, -1)]:
        assert_same_result(orv_dask.propagate(catalogue, TIMES, chunks=chunks).compute(),
                           expected)
    # No sets, no times: empty arrays of their shapes.
    assert orv_dask.propagate(catalogue[:0], TIMES).compute().position.shape == (0, 111, 3)
    assert orv_dask.propagate(catalogue, TIMES[:0]).compute().status.shape == (4, 0)


@pytest.mark.parametrize("call, error, match", [
    (dict(frame="gcrs"), ValueError, "gcrs"),
    (dict(gravity="wgs60"), ValueError, "wgs60"),
    (dict(mode="x"), ValueError, "x"),
    (dict(chunks=(0, 5)), ValueError, "chunks"),
    (dict(chunks=(5,)), ValueError, "chunks"),
    (dict(chunks="many"), ValueError, "chunks"),
    (dict(chunks=((3, 2), (111,))), ValueError, "chunks"),  # sizes that do not add up
    (dict(jobs=0), ValueError, "jobs"),
    (dict(jobs=1.5), TypeError, "jobs"),
    (dict(times=None, minutes=TIMES), TypeError, "minutes"),
    (dict(times=None, minutes=[0.0, 6e9]), ValueError, "years"),
    (dict(times=TIMES.reshape(3, 37)), ValueError, "1-D"),
    (dict(times=np.array(["NaT"], dtype="datetime64[s]")), ValueError, "NaT"),
    (dict(minutes=MINUTES), TypeError, "times"),
    (dict(times=None), TypeError, "times"),
], ids=lambda v: str(v)[:30])
def test_arguments_are_checked_at_the_call(orv_dask, catalogue, call, error, match):
    arguments = dict(dict(times=TIMES), **call)
    with pytest.raises(error, match=match):
        orv_dask.propagate(catalogue, **arguments)


def test_errors_of_a_block_are_raised_at_compute(orv_dask, catalogue, finals_path):
    with pytest.raises(TypeError, match="ElementSets"):
        orv_dask.propagate(list(catalogue), TIMES)
    late = np.datetime64("2027-03-01") + np.arange(3) * np.timedelta64(1, "h")
    with pytest.raises(ValueError) as local:
        catalogue.propagate(late, frame="itrf", eop=finals_path)
    r = orv_dask.propagate(catalogue, late, frame="itrf", eop=finals_path, chunks=(2, 3))
    with pytest.raises(ValueError) as blocks:
        r.compute(scheduler="threads")
    assert str(blocks.value) == str(local.value)


def test_a_worker_of_another_version_refuses_its_block(orv_dask, catalogue):
    with pytest.raises(RuntimeError, match="the client 0.1: install the same version"):
        orv_dask._block(catalogue, TIMES, None, (False, "wgs72", "i", "teme", 1, "0.1"))


# Without Dask.

def run_python(code):
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                          timeout=60)
    assert done.returncode == 0, done.stderr
    return done.stdout


def test_importing_the_package_imports_no_dask(catalogue_path):
    out = run_python(
        "import sys, orv_tle\n"
        "sets = orv_tle.read(%r)\n"
        "sets.propagate(['2026-12-21T06:00Z'])\n"
        "orv_tle.conjunctions(sets, '2026-12-21T06:00Z')\n"
        "print(sorted(m for m in sys.modules if m.split('.')[0] in ('dask', 'distributed')))\n"
        % catalogue_path)
    assert out.strip() == "[]"


def test_without_dask_the_package_works_and_orv_tle_dask_names_the_packages(catalogue_path):
    out = run_python(
        "import sys\n"
        "class NoDask:\n"
        "    def find_spec(self, name, path=None, target=None):\n"
        "        if name.split('.')[0] in ('dask', 'distributed'):\n"
        "            raise ModuleNotFoundError('No module named %%r' %% name, name=name)\n"
        "sys.meta_path.insert(0, NoDask())\n"
        "import orv_tle\n"
        "print(orv_tle.read(%r).propagate(['2026-12-21T06:00Z']).status.tolist())\n"
        "try:\n"
        "    import orv_tle.dask\n"
        "except ImportError as e:\n"
        "    print(e)\n"
        "sets = orv_tle.read(%r)\n"
        "print(len(orv_tle.conjunctions(sets, '2026-12-21T06:00Z', threshold=5e6)))\n"
        "try:\n"
        "    orv_tle.conjunctions(sets, '2026-12-21T06:00Z', client=object())\n"
        "except ImportError as e:\n"
        "    print(e)\n" % (catalogue_path, catalogue_path))
    status, message, events, screening = out.strip().split("\n")
    assert status == "[[0], [0], [0], [0]]"
    assert "python3-dask" in message and "python3-distributed" in message
    assert events == "2"
    assert "client" in screening
    assert "python3-dask" in screening and "python3-distributed" in screening
