"""Propagation into arrays: against direct calls of the export and against
the command, bit for bit; UTC instants to the host library's (day, second)."""

import csv
import io
import subprocess

import numpy as np
import pytest

import orv_tle
from orv_tle import _time
from helpers import EPOCHS_JSON, assert_same_bits

MINUTES = np.array([-30.0, 0.0, 0.5, 90.0, 1440.0, 4000.0])
EPOCH = np.datetime64("2026-12-21T06:00:00", "ns")  # of every set of the catalogue


def direct(sets, k, seconds, **options):
    """Set k at `seconds` by one direct call of the export (init_mode 1)."""
    elements = {c: getattr(sets, c)[k] for c in orv_tle._sets.ELEMENT_COLUMNS}
    return orv_tle.sgp4(time=np.asarray(seconds, dtype=np.float64), **options, **elements)


def assert_set_equals_direct(result, k, expected):
    assert_same_bits(result.position[k], expected.position)
    assert_same_bits(result.velocity[k], expected.velocity)
    assert_same_bits(result.elements[k], expected.elements)
    assert_same_bits(result.status[k], expected.status)


@pytest.mark.parametrize("gravity, mode", [("wgs72", "i"), ("wgs84", "a"), ("wgs72old", "i")])
@pytest.mark.parametrize("jobs", [1, 3, None])
def test_minutes_equal_direct_calls(catalogue, gravity, mode, jobs):
    r = catalogue.propagate(minutes=MINUTES, gravity=gravity, mode=mode, jobs=jobs)
    assert r.position.shape == (4, 6, 3) and r.elements.shape == (4, 6, 6)
    assert r.status.shape == (4, 6) and r.status.dtype == np.int32
    assert r.times is None
    assert_same_bits(r.minutes, MINUTES)
    for k in range(len(catalogue)):
        assert_set_equals_direct(r, k, direct(catalogue, k, MINUTES * 60.0, gravity=gravity,
                                              mode=mode))
    # The decaying set fails late: the rule of the library's slots is kept too.
    assert r.status[1, 1] == 0 and r.status[1, -1] != 0


@pytest.mark.parametrize("unit", ["s", "ms", "us", "ns"])
def test_utc_times_equal_direct_calls(catalogue, unit):
    times = (EPOCH + (MINUTES * 60).astype("timedelta64[s]")).astype("datetime64[%s]" % unit)
    r = catalogue.propagate(times, gravity="wgs84")
    assert_same_bits(r.times, times)
    assert r.minutes is None
    for k in range(len(catalogue)):
        assert_set_equals_direct(r, k, direct(catalogue, k, MINUTES * 60.0, gravity="wgs84"))


def test_utc_times_as_text_and_datetime(catalogue):
    import datetime
    expected = catalogue.propagate(np.array(["2026-12-21T05:30", "2026-12-21T07:00"],
                                            dtype="datetime64[ns]"))
    texts = catalogue.propagate(["2026-12-21T05:30:00Z", "2026-12-21T09:00+02:00"])
    objects = catalogue.propagate([datetime.datetime(2026, 12, 21, 5, 30),
                                   datetime.datetime(2026, 12, 21, 7)])
    for r in (texts, objects):
        assert_same_bits(r.position, expected.position)
    with pytest.raises(ValueError, match="ISO 8601"):
        catalogue.propagate(["2026-12-21T25:00"])


def grid_of_the_command(command, path, *arguments):
    """The rows orv-tle writes, and a function giving columns of those rows
    that hold a state (the command leaves the cells of points with status
    1 to 4 empty)."""
    run = subprocess.run([command, *arguments, str(path)], capture_output=True, text=True,
                         check=True)
    rows = list(csv.DictReader(io.StringIO(run.stdout)))
    with_state = np.array([not 1 <= int(row["status"]) <= 4 for row in rows])

    def column(*names):
        return np.array([[float(row[n]) for n in names] for row in rows if
                         not 1 <= int(row["status"]) <= 4])

    return rows, with_state, column


@pytest.mark.parametrize("gravity, mode", [("wgs72", "i"), ("wgs84", "a")])
def test_utc_grid_equals_the_command(command, tmp_path, gravity, mode):
    path = tmp_path / "epochs.json"
    path.write_text(EPOCHS_JSON)
    rows, with_state, column = grid_of_the_command(
        command, path, "--start", "2026-12-21T05:00:00Z", "--stop", "2026-12-22T05:00:00Z",
        "--step", "PT10M", "--gravity", gravity, "--mode", mode)
    sets = orv_tle.read(path)
    times = np.datetime64("2026-12-21T05:00:00") + np.arange(145) * np.timedelta64(10, "m")
    r = sets.propagate(times, gravity=gravity, mode=mode)
    assert len(rows) == 3 * 145
    assert [int(row["catalog"]) for row in rows[::145]] == sets.catalog.tolist()
    assert r.status.ravel().tolist() == [int(row["status"]) for row in rows]
    assert_same_bits(r.position.reshape(-1, 3)[with_state], column("x", "y", "z"))
    assert_same_bits(r.velocity.reshape(-1, 3)[with_state], column("vx", "vy", "vz"))
    assert_same_bits(r.elements.reshape(-1, 6)[with_state],
                     column("a", "e", "i", "argp", "raan", "m"))


def test_minutes_grid_equals_the_command(command, catalogue_path, catalogue):
    rows, with_state, column = grid_of_the_command(command, catalogue_path, "--start", "-60",
                                                   "--stop", "1440", "--step", "30")
    r = catalogue.propagate(minutes=np.arange(-60.0, 1441.0, 30.0))
    assert r.status.ravel().tolist() == [int(row["status"]) for row in rows]
    assert not with_state.all()
    assert_same_bits(r.position.reshape(-1, 3)[with_state], column("x", "y", "z"))
    assert_same_bits(r.elements.reshape(-1, 6)[with_state],
                     column("a", "e", "i", "argp", "raan", "m"))


@pytest.mark.parametrize("time", ["2026-12-21T05:00:00.123456789", "2026-12-23T00:00:00",
                                  "2024-02-29T18:00:00"])
def test_at_equals_propagate(time):
    sets = orv_tle.parse(EPOCHS_JSON)
    instant = np.datetime64(time, "ns")
    at = sets.at(instant, gravity="wgs84", mode="a")
    grid = sets.propagate(np.array([instant]), gravity="wgs84", mode="a")
    assert at.position.shape == (3, 3) and at.status.shape == (3,)
    assert at.times == instant
    assert_same_bits(at.position, grid.position[:, 0])
    assert_same_bits(at.velocity, grid.velocity[:, 0])
    assert_same_bits(at.elements, grid.elements[:, 0])
    assert_same_bits(at.status, grid.status[:, 0])


def test_one_set_and_a_part_of_the_sets_give_their_rows(catalogue):
    times = EPOCH + np.arange(0, 1440, 90) * np.timedelta64(1, "m")
    whole = catalogue.propagate(times)
    one = catalogue[2].propagate(times)
    assert one.position.shape == (16, 3) and one.status.shape == (16,)
    assert_same_bits(one.position, whole.position[2])
    assert one.sets.catalog == 90003
    part = catalogue[[3, 1]].propagate(times)
    assert_same_bits(part.position, whole.position[[3, 1]])
    assert_same_bits(part.elements, whole.elements[[3, 1]])
    alone = catalogue[3].at(times[5])
    assert_same_bits(alone.position, whole.position[3, 5])
    assert_same_bits(whole.of_set(1).velocity, whole.velocity[1])


@pytest.mark.parametrize("call, error", [
    (lambda s: s.propagate(), TypeError),
    (lambda s: s.propagate(EPOCH, minutes=[0.0]), TypeError),
    (lambda s: s.propagate(minutes=[[0.0]]), ValueError),
    (lambda s: s.propagate(minutes=[0.0], gravity=73), ValueError),
    (lambda s: s.propagate(minutes=[0.0], mode="x"), ValueError),
    (lambda s: s.propagate(minutes=[0.0], jobs=-1), ValueError),
    (lambda s: s.propagate(np.array(["NaT"], dtype="datetime64[s]")), ValueError),
    (lambda s: s.propagate([1.5]), TypeError),
    (lambda s: s.at(EPOCH, gravity=73), ValueError),
    (lambda s: s.at([EPOCH, EPOCH]), ValueError),
])
def test_invalid_arguments_raise(catalogue, call, error):
    with pytest.raises(error):
        call(catalogue)


@pytest.mark.parametrize("time, day, second", [
    (np.datetime64("1950-01-01T00:00:00", "s"), 0, 0.0),
    (np.datetime64("2026-12-21T06:00:00", "s"), 28113, 21600.0),
    (np.datetime64("2026-12-21T06:00:00.5", "ms"), 28113, 21600.5),
    (np.datetime64("2026-12-21T23:59:59.999999999", "ns"), 28113, 86399.999999999),
    (np.datetime64("1949-12-31T12:00:00.000001", "us"), -1, 43200.000001),
    (np.datetime64("1900-01-01T00:00:00.25", "ms"), -18262, 0.25),
    (np.datetime64("2026-12-21", "D"), 28113, 0.0),
    (np.datetime64("2026-12-21T06:07", "m"), 28113, 22020.0),
    (np.datetime64("1970-01-01T00:00:01.000000000999", "ps"), 7305, 1.0),
])
def test_instants_to_day_and_second(time, day, second):
    d, s = _time.utc_pairs(np.array([time]))
    assert d.tolist() == [day] and s.tolist() == [second]
    assert d.dtype == np.int64 and s.dtype == np.float64


def test_day_and_second_to_instants():
    # Rounded to the microsecond, in years datetime64[ns] does not span too.
    got = _time.instants([28113, -1, 200000, -700000],
                         [21600.1234564, 43200.5, 0.25, 86399.9999996])
    expected = np.array(["2026-12-21T06:00:00.123456", "1949-12-31T12:00:00.5",
                         "2497-07-31T00:00:00.25", "0033-06-20T00:00"], dtype="datetime64[us]")
    assert_same_bits(got, expected)
