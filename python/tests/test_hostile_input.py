"""What a careless or hostile caller tries: arguments of the wrong kind,
shape or range, inputs without end, requests too large, dates far away,
points without a state, and Ctrl-C during long calls."""

import datetime
import os
import signal
import threading
import time

import numpy as np
import pytest

import orv_tle
from orv_tle import _library, _limits
from helpers import assert_same_bits

EPOCH = np.datetime64("2026-12-21T06:00:00", "s")   # of every set of the catalogue
PARIS = (48.85, 2.35, 35.0)
LEO = dict(epoch=28113.25, ecc=0.0006703, incl=0.9013, argp=2.2783, raan=4.3190,
           mean_anomaly=5.6728, mean_motion=0.0011432, bstar=1.027e-4)

# An orbit mean-element message of the low orbit at another epoch.
OMM_AT = """CCSDS_OMM_VERS = 2.0
OBJECT_NAME = ORV-LEO 1
OBJECT_ID = 2026-001A
EPOCH = {epoch}
MEAN_MOTION = 15.72125391
ECCENTRICITY = .0006703
INCLINATION = 51.6416
RA_OF_ASC_NODE = 247.4627
ARG_OF_PERICENTER = 130.5360
MEAN_ANOMALY = 325.0288
NORAD_CAT_ID = 90001
BSTAR = .10270E-3
"""

# A bound of inputs small enough to reach in a test.
BOUND = 2**20


@pytest.fixture(autouse=True)
def small_input_bound(monkeypatch):
    monkeypatch.setattr(_limits, "MAX_INPUT_BYTES", BOUND)


@pytest.fixture
def over_the_bound(tmp_path):
    path = tmp_path / "large.tle"
    path.write_bytes(b"\n" * (BOUND + 1))
    return str(path)


def sgp4(**changes):
    return orv_tle.sgp4(**{**LEO, "time": np.array([0.0]), **changes})


def eop_of(path):
    return orv_tle.EarthOrientation(path)


CASES = [
    # Times are instants, never numbers; minutes are durations, never instants.
    ("float times", lambda s, d: s.propagate(np.array([60.0])), TypeError,
     r"times: got an array of float64; expected numpy.datetime64"),
    ("integer times", lambda s, d: s.propagate([60]), TypeError, r"times: .*int64"),
    ("boolean time", lambda s, d: s.at(True), TypeError, "time: "),
    ("timedelta times", lambda s, d: s.propagate(np.array([60], "timedelta64[m]")), TypeError,
     r"times: .*timedelta64"),
    ("datetime64 minutes", lambda s, d: s.propagate(minutes=np.array([EPOCH])), TypeError,
     r"minutes: got an array of datetime64\[s\]; expected numbers"),
    ("text minutes", lambda s, d: s.propagate(minutes=["60"]), TypeError, "minutes: .*<U2"),
    ("boolean minutes", lambda s, d: s.propagate(minutes=[True]), TypeError, "minutes: .*bool"),
    ("months as minutes", lambda s, d: s.propagate(minutes=np.array([1], "timedelta64[M]")),
     TypeError, "no fixed length"),
    ("NaT minutes", lambda s, d: s.propagate(minutes=np.array(["NaT"], "timedelta64[s]")),
     ValueError, "minutes: NaT"),
    ("generic datetime64", lambda s, d: s.propagate(np.array(["NaT"], "datetime64")),
     TypeError, "without a unit"),
    # Dimensions.
    ("2-D times in sgp4", lambda s, d: sgp4(time=np.zeros((2, 2))), ValueError,
     r"time: expected a number or a 1-D sequence of numbers, got shape \(2, 2\)"),
    ("2-D elements in sgp4", lambda s, d: sgp4(ecc=[[0.1, 0.1]]), ValueError, r"ecc: .*\(1, 2\)"),
    ("2-D unkozai", lambda s, d: orv_tle.unkozai(mean_motion=np.zeros((2, 1)), ecc=0.0,
                                                incl=0.0), ValueError, "mean_motion"),
    ("text time in sgp4", lambda s, d: sgp4(time=np.array(["60"])), TypeError, "time: .*<U2"),
    ("date time in sgp4", lambda s, d: sgp4(time=np.array([EPOCH])), TypeError,
     r"time: .*datetime64\[s\]"),
    ("2-D times", lambda s, d: s.propagate(np.array([[EPOCH]])), ValueError,
     r"times: expected a 1-D array, got shape \(1, 1\)"),
    # Integers outside int32, and codes of the wrong kind.
    ("gravity 2**32 + 72", lambda s, d: sgp4(gravity=2**32 + 72), ValueError,
     r"gravity 4294967368: expected an integer in \[-2147483648, 2147483647\]"),
    ("gravity 2**32 + 72 in propagate", lambda s, d: s.propagate(EPOCH, gravity=2**32 + 72),
     ValueError, "gravity 4294967368"),
    ("mode 2**32 + 1", lambda s, d: sgp4(mode=2**32 + 1), ValueError, "mode 4294967297"),
    ("init_mode 2**32 + 1", lambda s, d: orv_tle.sgp4(**LEO, time=0.0, init_mode=2**32 + 1),
     ValueError, "init_mode 4294967297"),
    ("gravity 72.9", lambda s, d: s.propagate(EPOCH, gravity=72.9), TypeError,
     "gravity 72.9: expected an integer"),
    ("jobs 2**32", lambda s, d: s.propagate(minutes=[0.0], jobs=2**32), ValueError,
     "jobs 4294967296"),
    ("jobs 2**32 in passes", lambda s, d: s.passes(PARIS, EPOCH, EPOCH + 60, jobs=2**32),
     ValueError, "jobs 4294967296"),
    ("jobs 2.5", lambda s, d: s.propagate(minutes=[0.0], jobs=2.5), TypeError, "jobs 2.5"),
    # Dates outside the years the readers accept, and casts that overflow.
    ("10**15 years", lambda s, d: s.propagate(np.datetime64(10**15, "Y")), ValueError,
     r"times: 1000000000000000 ticks of datetime64\[Y\] is outside the years 0000 to 9999"),
    ("year 10000", lambda s, d: s.at(np.datetime64("10000-01-01", "D")), ValueError,
     "time: .*outside the years"),
    ("minutes beyond 9999", lambda s, d: s.propagate(minutes=[0.0, 1e15]), ValueError,
     r"minutes: 1000000000000000.0 minutes since the epoch of set \d \(catalogue 900\d\d\) "
     r"is outside"),
    ("NaT time", lambda s, d: s.at(np.datetime64("NaT", "s")), ValueError, "time: NaT"),
    # Minimum elevations.
    ("min_elevation 91", lambda s, d: s.passes(PARIS, EPOCH, EPOCH + 60, 91), ValueError,
     r"min_elevation 91: expected a number of degrees in \[-90, 90\]"),
    ("min_elevation -90.5", lambda s, d: s.passes(PARIS, EPOCH, EPOCH + 60, -90.5), ValueError,
     "min_elevation -90.5"),
    ("min_elevation nan", lambda s, d: s.passes(PARIS, EPOCH, EPOCH + 60, float("nan")),
     ValueError, "min_elevation nan"),
    ("min_elevation text", lambda s, d: s.passes(PARIS, EPOCH, EPOCH + 60, "10"), TypeError,
     "min_elevation '10'"),
    # Files: the exceptions Python gives, the same across the package.
    ("EOP file missing", lambda s, d: eop_of("/nonexistent/finals.all"), FileNotFoundError,
     "/nonexistent/finals.all"),
    ("EOP file missing in propagate",
     lambda s, d: s.propagate(EPOCH, frame="itrf", eop="/nonexistent/finals.all"),
     FileNotFoundError, "/nonexistent/finals.all"),
    ("EOP directory", lambda s, d: eop_of(d), IsADirectoryError, "Is a directory"),
    ("sets directory", lambda s, d: orv_tle.read(d), IsADirectoryError, "Is a directory"),
    ("sets of a number", lambda s, d: orv_tle.read(42), TypeError, "path_or_file 42"),
    ("text of a number", lambda s, d: orv_tle.parse(42), TypeError, "text: got int"),
    # Inputs without end, or over the bound.
    ("/dev/zero", lambda s, d: orv_tle.read("/dev/zero"), ValueError,
     "/dev/zero: more than 1048576 bytes"),
    ("/dev/zero as a file", lambda s, d: orv_tle.read(open("/dev/zero", "rb")), ValueError,
     "/dev/zero: more than"),
    ("EOP /dev/zero", lambda s, d: eop_of("/dev/zero"), ValueError, "/dev/zero: more than"),
    ("text over the bound", lambda s, d: orv_tle.parse("\n" * (BOUND + 1)), ValueError,
     "<text>: 1048577 bytes, more than 1048576"),
]


@pytest.mark.parametrize("call, error, message", [c[1:] for c in CASES],
                         ids=[c[0] for c in CASES])
def test_refused_with_a_message_naming_what_was_given(catalogue, tmp_path, call, error,
                                                       message):
    with pytest.raises(error, match=message):
        call(catalogue, str(tmp_path))


def test_a_file_over_the_bound_is_refused_before_it_is_read(over_the_bound):
    for call in (orv_tle.read, orv_tle.EarthOrientation):
        with pytest.raises(ValueError, match="large.tle: 1048577 bytes, more than 1048576"):
            call(over_the_bound)


def test_what_is_read_within_the_bound_from_a_device_is_read(catalogue_path):
    # A pipe or a device is read here, with the bound, and named in messages.
    with open(catalogue_path, "rb") as f:
        data = f.read()
    read_fd, write_fd = os.pipe()
    os.write(write_fd, data)
    os.close(write_fd)
    try:
        piped = orv_tle.read("/dev/fd/%d" % read_fd)
    finally:
        os.close(read_fd)
    assert_same_bits(piped.epoch, orv_tle.read(catalogue_path).epoch)


def test_times_of_every_kind_give_the_same_instants(catalogue):
    expected = catalogue.propagate(np.array([EPOCH, EPOCH + 5400]))
    paris = datetime.timezone(datetime.timedelta(hours=1))
    for times in ([datetime.datetime(2026, 12, 21, 6), datetime.datetime(2026, 12, 21, 7, 30)],
                  [datetime.datetime(2026, 12, 21, 7, tzinfo=paris),
                   datetime.datetime(2026, 12, 21, 8, 30, tzinfo=paris)],
                  ["2026-12-21T06:00Z", "2026-12-21T08:30+01:00"],
                  np.array([EPOCH, EPOCH + 5400]).astype("datetime64[m]")):
        assert_same_bits(catalogue.propagate(times).position, expected.position)


@pytest.mark.parametrize("minutes", [
    np.array([3600, -5400], "timedelta64[s]"),
    np.array([60, -90], "timedelta64[m]"),
    np.array([3600000, -5400000], "timedelta64[ms]"),
    [datetime.timedelta(hours=1), datetime.timedelta(minutes=-90)],
])
def test_minutes_are_taken_by_their_own_unit(catalogue, minutes):
    expected = catalogue.propagate(minutes=[60.0, -90.0])
    got = catalogue.propagate(minutes=minutes)
    assert_same_bits(got.minutes, np.array([60.0, -90.0]))
    assert_same_bits(got.position, expected.position)


def test_dates_beyond_2262_do_not_wrap(catalogue):
    far = orv_tle.parse(OMM_AT.format(epoch="2500-06-01T00:00:00"))
    assert far.epoch_utc[0] == np.datetime64("2500-06-01T00:00:00")
    assert far.epoch_utc.dtype == np.dtype("datetime64[us]")
    r = far.propagate(minutes=[0.0, 90.0])
    assert r.instants()[0, 1] == np.datetime64("2500-06-01T01:30:00")
    # A pass in 2300 is listed in 2300, as the set there is propagated.
    leo = orv_tle.parse(OMM_AT.format(epoch="2300-01-01T00:00:00"))
    passes = leo.passes(PARIS, "2300-01-01T00:00Z", "2300-01-02T00:00Z")
    assert len(passes) > 0
    assert (passes.culmination.astype("datetime64[D]") == np.datetime64("2300-01-01")).all()
    at = leo.at(passes.culmination[0])
    assert at.times == passes.culmination[0]
    # Before 1678 too.
    old = np.datetime64("1600-01-01T00:00:00", "s")
    assert catalogue.propagate([old]).times[0] == old


def test_a_set_without_a_state_is_nan_at_one_instant(catalogue):
    # The decaying set follows the low orbit: its point must not show the
    # low orbit's state.
    late = EPOCH + np.timedelta64(4000, "m")
    pair = catalogue[[0, 1]]
    at = pair.at(late)
    assert at.status[0] == 0 and 1 <= at.status[1] <= 4
    assert np.isnan(at.position[1]).all() and np.isnan(at.velocity[1]).all()
    assert np.isnan(at.elements[1]).all() and np.isfinite(at.position[0]).all()
    grid = pair.propagate(np.array([late]))
    for name in ("position", "velocity", "elements", "status"):
        assert_same_bits(getattr(at, name), getattr(grid, name)[:, 0])
    for frame in ("itrf", "j2000"):
        assert_same_bits(pair.at(late, frame=frame).position,
                         pair.propagate([late], frame=frame).position[:, 0])


def test_the_exports_give_nan_for_a_point_without_a_state(catalogue):
    decay = {c: float(getattr(catalogue, c)[1]) for c in orv_tle._sets.ELEMENT_COLUMNS}
    seconds = np.array([0.0, 4000 * 60.0])
    arrays = orv_tle.sgp4(**decay, time=seconds)
    assert arrays.status[0] == 0 and 1 <= arrays.status[1] <= 4
    assert np.isnan(arrays.position[1]).all() and np.isnan(arrays.velocity[1]).all()
    assert np.isnan(arrays.elements[1]).all() and np.isfinite(arrays.position[0]).all()
    one = orv_tle.sgp4(**decay, time=4000 * 60.0)        # the one-point path
    assert np.isnan(one.position[0]).all() and np.isnan(list(one.elements[0])).all()
    assert one.status == [arrays.status[1]]
    # Status -999: a state, but no elements.
    status = np.array([0, 1, 4, -999, 6], dtype=np.int32)
    pos, vel, el = np.ones((5, 3)), np.ones((5, 3)), np.ones((5, 6))
    _library._blank_points_without_state(status, pos, vel, el)
    assert np.isnan(pos[:, 0]).tolist() == [False, True, True, False, False]
    assert np.isnan(el[:, 0]).tolist() == [False, True, True, True, False]


def test_results_do_not_depend_on_how_the_times_or_calls_are_cut(catalogue, monkeypatch):
    minutes = np.arange(-60.0, 6000.0, 7.0)
    whole = catalogue.propagate(minutes=minutes)
    halves = [catalogue.propagate(minutes=m) for m in (minutes[:400], minutes[400:])]
    assert_same_bits(np.concatenate([h.position for h in halves], axis=1), whole.position)
    assert_same_bits(np.concatenate([h.elements for h in halves], axis=1), whole.elements)
    # Calls of a few points each, some of one set's row, others of whole
    # rows, through the thread beside the caller.
    monkeypatch.setattr(_limits, "INLINE_POINTS", 0)
    monkeypatch.setattr(_limits, "CALL_SECONDS", 1e-9)
    monkeypatch.setattr(_limits.Pacer, "FIRST", 3)
    many = catalogue[np.arange(12) % 4]
    for cut in (many.propagate(minutes=minutes),
                many.propagate(np.datetime64("2026-12-21T05:00") + minutes.astype("m8[m]"))):
        expected = catalogue.propagate(minutes=minutes) if cut.minutes is not None else \
            catalogue.propagate(cut.times)
        assert_same_bits(cut.position, expected.position[np.arange(12) % 4])
        assert_same_bits(cut.status, expected.status[np.arange(12) % 4])


def test_requests_over_the_limit_raise_memory_error_with_their_size(catalogue):
    huge = np.broadcast_to(np.float64(0.0), (10**9,))    # no memory of its own
    with pytest.raises(MemoryError, match="propagate: the result of 4000000000 points needs "
                                          "400000000000 bytes"):
        catalogue.propagate(minutes=huge)
    previous = orv_tle.set_max_bytes(10**6)
    try:
        assert orv_tle.max_bytes() == 10**6
        with pytest.raises(MemoryError, match="needs 4000000 bytes .* over the limit of "
                                              "1000000 bytes"):
            catalogue.propagate(minutes=np.zeros(10**4))
        with pytest.raises(MemoryError, match="sgp4: the result of 20000 points"):
            sgp4(time=np.zeros(20000))
        catalogue.propagate(minutes=np.zeros(10))
    finally:
        orv_tle.set_max_bytes(previous)
    with pytest.raises(ValueError, match="limit 0"):
        orv_tle.set_max_bytes(0)


def test_an_itrf_result_names_the_earth_orientation_it_was_made_with(catalogue, finals_path):
    eop = orv_tle.EarthOrientation(finals_path)
    itrf = catalogue.propagate(EPOCH, frame="itrf", eop=eop)
    other = orv_tle.EarthOrientation(finals_path)
    with pytest.raises(ValueError, match=r"made with eop=<EarthOrientation .*finals2000A_2026"
                                         r".* not with eop=<EarthOrientation"):
        itrf.in_frame("teme", eop=other)
    plain = catalogue.propagate(EPOCH, frame="itrf")
    with pytest.raises(ValueError, match=r"made with eop=None .* not with eop='.*finals"):
        plain.in_frame("teme", eop=finals_path)


def interrupted(call, after=0.3):
    """Seconds from a SIGINT sent to this thread `after` s into call() to
    its KeyboardInterrupt."""
    main = threading.get_ident()
    sent = []

    def send():
        sent.append(time.perf_counter())
        signal.pthread_kill(main, signal.SIGINT)

    timer = threading.Timer(after, send)
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            call()
            time.sleep(10)   # never reached unless the call ended before the signal
    finally:
        timer.cancel()
    return time.perf_counter() - sent[0]


def test_ctrl_c_stops_a_long_propagation(catalogue):
    # A resonant set at far times of alternating sign: every point is
    # integrated again from the epoch, some 5 ms each (about 10 s in all).
    geo = catalogue.select(90004)[np.zeros(4, dtype=int)]
    far = np.tile([5e7, -5e7], 250)
    assert interrupted(lambda: geo.propagate(minutes=far, jobs=1)) < 2.0


def test_ctrl_c_stops_a_long_pass_search(catalogue):
    leo = catalogue.select(90001)[np.zeros(8, dtype=int)]
    assert interrupted(lambda: leo.passes(PARIS, "2026-12-21T06:00Z", "2027-12-21T06:00Z",
                                          jobs=2)) < 2.0


@pytest.mark.parametrize("init_mode", [1, 2])
def test_the_exports_in_pieces_give_the_bits_of_one_call(monkeypatch, init_mode):
    seconds = np.linspace(-86400.0, 40 * 86400.0, 500)
    elements = {**LEO, "ecc": np.linspace(0.0006, 0.3, 500), "mean_motion": 0.0011432}
    whole = orv_tle.sgp4(**elements, time=seconds, init_mode=init_mode)
    monkeypatch.setattr(_limits, "INLINE_POINTS", 0)
    monkeypatch.setattr(_limits, "CALL_SECONDS", 1e-9)
    monkeypatch.setattr(_limits.Pacer, "FIRST", 7)
    cut = orv_tle.sgp4(**elements, time=seconds, init_mode=init_mode)
    for got, expected in zip(cut, whole):
        assert_same_bits(got, expected)
    with pytest.raises(ValueError, match="init_mode 3"):
        orv_tle.sgp4(**elements, time=seconds, init_mode=3)


def test_ctrl_c_stops_a_long_call_of_the_export(catalogue):
    geo = {c: float(getattr(catalogue, c)[3]) for c in orv_tle._sets.ELEMENT_COLUMNS}
    far = np.tile([3e9, -3e9], 1000)    # s, some 95 years: each point from the epoch
    assert interrupted(lambda: orv_tle.sgp4(**geo, time=far)) < 2.0
