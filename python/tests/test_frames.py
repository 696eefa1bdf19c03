"""Frames, Earth orientation, the ground point and the observer's sky:
against orv-tle's columns and the host library's C functions bit for bit,
round trips, and the geometry they must obey."""

import csv
import ctypes
import io
import subprocess

import numpy as np
import pytest

import orv_tle
from helpers import EPOCHS_JSON, assert_same_bits

STATE = ("x", "y", "z", "vx", "vy", "vz")
GEODETIC = ("lat", "lon", "height")
SKY = ("az", "el", "range", "range_rate")
PARIS = (48.85, 2.35, 35.0)
DAY_GRID = np.datetime64("2026-12-21T05:00:00") + np.arange(145) * np.timedelta64(10, "m")
ARCSEC = np.pi / 648000.0


def rows_of_the_command(command, path, *arguments):
    run = subprocess.run([command, *arguments, str(path)], capture_output=True, text=True,
                         check=True)
    return list(csv.DictReader(io.StringIO(run.stdout)))


def columns(rows, names):
    """The cells as doubles, NaN for the empty cells of points without a state."""
    return np.array([[float(row[n]) if row[n] else np.nan for n in names] for row in rows])


def assert_rows_equal(r, rows, geodetic, sky):
    """State, ground point and sky of a result equal the command's rows."""
    has_state = ~np.isnan(columns(rows, ["x"])[:, 0])
    assert r.status.ravel().tolist() == [int(row["status"]) for row in rows]
    state = np.concatenate([r.position, r.velocity], axis=-1).reshape(-1, 6)
    assert_same_bits(state[has_state], columns(rows, STATE)[has_state])
    assert_same_bits(np.stack(geodetic, axis=-1).reshape(-1, 3), columns(rows, GEODETIC))
    assert_same_bits(np.stack(sky, axis=-1).reshape(-1, 4), columns(rows, SKY))


@pytest.fixture
def epochs_path(tmp_path):
    path = tmp_path / "epochs.json"
    path.write_text(EPOCHS_JSON)
    return path


@pytest.mark.parametrize("frame", ["teme", "itrf", "j2000"])
@pytest.mark.parametrize("with_eop", [False, True])
def test_utc_grid_in_each_frame_equals_the_command(command, epochs_path, finals_path, frame,
                                                   with_eop):
    eop = ["--eop", finals_path] if with_eop else []
    observer = "--observer=%r,%r,%r" % PARIS
    rows = rows_of_the_command(command, epochs_path, "--start", "2026-12-21T05:00:00Z", "--stop",
                               "2026-12-22T05:00:00Z", "--step", "PT10M", "--frame", frame,
                               "--geodetic", observer, *eop)
    r = orv_tle.read(epochs_path).propagate(DAY_GRID, frame=frame,
                                            eop=finals_path if with_eop else None)
    assert r.frame == frame and r.position.shape == (3, 145, 3)
    assert_rows_equal(r, rows, r.geodetic(), r.look_angles(PARIS))


@pytest.mark.parametrize("frame", ["itrf", "j2000"])
def test_minutes_grid_with_points_without_a_state_equals_the_command(
        command, catalogue_path, finals_path, frame):
    # Minutes since each epoch: the decaying set has no state after a while.
    rows = rows_of_the_command(command, catalogue_path, "--start", "-60", "--stop", "1440",
                               "--step", "30", "--frame", frame, "--eop", finals_path,
                               "--geodetic", "--observer=-33.9,151.2,1200")
    r = orv_tle.read(catalogue_path).propagate(minutes=np.arange(-60.0, 1441.0, 30.0),
                                               frame=frame, eop=finals_path)
    assert ((r.status >= 1) & (r.status <= 4)).any()
    assert_rows_equal(r, rows, r.geodetic(), r.look_angles((-33.9, 151.2, 1200.0)))


def test_sets_of_other_epochs_on_minutes_grid_equal_the_command(command, epochs_path):
    # Each set has its own instants, two years apart for the last one.
    rows = rows_of_the_command(command, epochs_path, "--start", "0", "--stop", "720", "--step",
                               "45", "--frame", "itrf", "--geodetic", "--observer=10,-75,0")
    r = orv_tle.read(epochs_path).propagate(minutes=np.arange(0.0, 721.0, 45.0), frame="itrf")
    assert_rows_equal(r, rows, r.geodetic(), r.look_angles((10, -75, 0)))


def host_functions():
    """Orv_tools_eop_file_values and Orv_tools_convert_frame of the host
    library in use, by address as the header declares them."""
    dll = ctypes.CDLL(orv_tle.default_library().tools_path)
    eop_values, convert = dll.Orv_tools_eop_file_values, dll.Orv_tools_convert_frame
    eop_values.restype = convert.restype = None
    return eop_values, convert


@pytest.mark.parametrize("frame, code", [("itrf", 1), ("j2000", 2)])
def test_each_set_at_one_instant_equals_the_c_functions_point_by_point(finals_path, frame,
                                                                       code):
    sets = orv_tle.parse(EPOCHS_JSON)
    instant = np.datetime64("2026-12-24T17:45:12.25")
    teme = sets.at(instant)
    r = sets.at(instant, frame=frame, eop=orv_tle.EarthOrientation(finals_path))
    eop_values, convert = host_functions()
    d, i = ctypes.c_double, ctypes.c_int32
    day, second = d(28116.0), d(17 * 3600 + 45 * 60 + 12.25)
    eop = [d() for _ in range(4)]
    status, message = i(-1), ctypes.create_string_buffer(256)
    eop_values(finals_path.encode(), ctypes.byref(i(1)), ctypes.byref(day), ctypes.byref(second),
               *[ctypes.byref(v) for v in eop], ctypes.byref(status), message,
               ctypes.byref(i(256)))
    assert status.value == 0, message.value
    for k in range(len(sets)):
        pos, vel = (d * 3)(*teme.position[k]), (d * 3)(*teme.velocity[k])
        pos_out, vel_out = (d * 3)(), (d * 3)()
        convert(ctypes.byref(i(0)), ctypes.byref(i(code)), ctypes.byref(i(1)),
                ctypes.byref(i(1)), ctypes.byref(day), ctypes.byref(second),
                *[ctypes.byref(v) for v in eop], pos, vel, pos_out, vel_out,
                ctypes.byref(status))
        assert status.value == 0
        assert_same_bits(r.position[k], np.array(pos_out[:]))
        assert_same_bits(r.velocity[k], np.array(vel_out[:]))


@pytest.mark.parametrize("frame", ["itrf", "j2000"])
def test_round_trips_through_a_frame_return_the_states(catalogue, finals_path, frame):
    teme = catalogue.propagate(DAY_GRID, eop=finals_path)
    back = teme.in_frame(frame).in_frame("teme")
    assert back.frame == "teme" and back.eop is teme.eop
    # Points without a state stay NaN; every other state comes back.
    assert (np.isnan(back.position) == np.isnan(teme.position)).all()
    assert np.nanmax(np.abs(back.position - teme.position)) < 1e-6
    assert np.nanmax(np.abs(back.velocity - teme.velocity)) < 1e-9
    again = teme.in_frame("TEME")
    assert_same_bits(again.position, teme.position)
    assert again.position is not teme.position


def test_frames_on_threads_give_the_bits_of_one_thread(catalogue, finals_path):
    many = catalogue[np.arange(200) % 4]
    minutes = np.arange(0.0, 600.0, 1.5)   # 80,000 points: the work is cut into pieces
    one = many.propagate(minutes=minutes, frame="j2000", jobs=1)
    threads = many.propagate(minutes=minutes, frame="j2000", jobs=None)
    assert_same_bits(threads.position, one.position)
    assert_same_bits(threads.velocity, one.velocity)
    itrf = many.propagate(DAY_GRID, frame="itrf", eop=finals_path, jobs=7)
    assert_same_bits(itrf.position, many.propagate(DAY_GRID, frame="itrf", eop=finals_path,
                                                   jobs=1).position)
    assert_same_bits(np.stack(itrf.geodetic(jobs=5)), np.stack(itrf.geodetic(jobs=1)))


def test_the_ground_point_is_the_inverse_of_the_host_librarys_geodetic_position(catalogue):
    r = catalogue.propagate(DAY_GRID, frame="itrf")
    lat, lon, height = r.geodetic()
    ok = r.status == 0
    inverse = ctypes.CDLL(orv_tle.default_library().tools_path).Orv_tools_geodetic_position
    inverse.argtypes, inverse.restype = [ctypes.c_void_p] * 6, None
    count, status = ctypes.c_int32(int(ok.sum())), ctypes.c_int32(-1)
    place = [np.radians(lat[ok]), np.radians(lon[ok]), height[ok]]
    position = np.empty((count.value, 3))
    inverse(ctypes.addressof(count), *[a.ctypes.data for a in place], position.ctypes.data,
            ctypes.addressof(status))
    assert status.value == 0
    # The closed form of the ground point loses a little far out: 0.6 mm
    # at 34,000 km, some micrometres below 2,000 km.
    error = np.abs(position - r.position[ok]).max(axis=1)
    assert error.max() < 1e-3
    assert error[height[ok] < 2e6].max() < 1e-5
    assert (-180 < lon[ok]).all() and (lon[ok] <= 180).all()
    assert np.isnan(lat[~ok]).all() and np.isnan(height[~ok]).all()


def test_an_observer_below_the_satellite_sees_it_at_the_zenith(catalogue, finals_path):
    # The geodetic height runs along the ellipsoid's normal through the
    # ground point: from there the satellite is straight up, that far away.
    r = catalogue.propagate(DAY_GRID[::12], frame="itrf", eop=finals_path)
    lat, lon, height = r.geodetic()
    for k, t in [(0, 3), (2, 5), (3, 9)]:
        sky = r.look_angles((lat[k, t], lon[k, t], 0.0))
        assert sky.el[k, t] > 90.0 - 1e-6
        assert sky.range[k, t] == pytest.approx(height[k, t], rel=1e-12, abs=1e-6)


def test_range_rate_is_the_rate_of_the_range(catalogue):
    times = np.datetime64("2026-12-21T11:50:00") + np.arange(600) * np.timedelta64(1, "s")
    sky = catalogue[0].propagate(times).look_angles(PARIS)
    slope = (sky.range[2:] - sky.range[:-2]) / 2.0
    assert np.abs(slope - sky.range_rate[1:-1]).max() < 0.1
    assert ((0 <= sky.az) & (sky.az < 360)).all()
    assert sky.el.max() > 0 > sky.el.min()   # the pass of 11:52 rises


def test_earth_orientation_gives_the_files_values(finals_path):
    eop = orv_tle.EarthOrientation(finals_path)
    assert eop.first == np.datetime64("2026-12-11") and eop.last == np.datetime64("2027-01-05")
    ut1_utc, xp, yp, lod = eop.values(["2026-12-21T00:00:00Z", "2026-12-21T12:00:00Z"])
    assert ut1_utc[0] == pytest.approx(0.0489700, abs=1e-12)
    assert ut1_utc[1] == pytest.approx(0.0489700 - 0.000415 / 2, abs=1e-12)
    assert xp[0] == pytest.approx(0.130400 * ARCSEC, rel=1e-12)
    assert yp[1] == pytest.approx((0.292700 - 0.000870 / 2) * ARCSEC, rel=1e-12)
    assert lod == pytest.approx([0.000415, 0.000415], rel=1e-9)   # UT1 slows by 0.415 ms a day
    with open(finals_path) as f:
        text = orv_tle.EarthOrientation.from_text(f.read(), source="finals")
    assert_same_bits(np.stack(text.values(DAY_GRID)), np.stack(eop.values(DAY_GRID)))


def test_earth_orientation_read_once_or_by_path_gives_the_same_states(catalogue, finals_path):
    eop = orv_tle.EarthOrientation(finals_path)
    by_path = catalogue.propagate(DAY_GRID, frame="itrf", eop=finals_path)
    once = catalogue.propagate(DAY_GRID, frame="itrf", eop=eop)
    assert once.eop is eop
    assert_same_bits(once.position, by_path.position)
    without = catalogue.propagate(DAY_GRID, frame="itrf")
    # 0.05 s of UT1 and 0.3" of the pole move a low orbit by some 20 m.
    assert 5.0 < np.abs(without.position - once.position)[0].max() < 50.0
    # A TEME result keeps its Earth orientation for its Earth-fixed values.
    teme = catalogue.propagate(DAY_GRID, eop=eop)
    assert_same_bits(np.stack(teme.geodetic()), np.stack(once.geodetic()))


OUTSIDE = np.array(["2027-03-01T00:00"], dtype="datetime64[s]")


@pytest.mark.parametrize("call, message", [
    (lambda s, f: s.propagate(DAY_GRID, frame="gcrs"), "frame 'gcrs'"),
    (lambda s, f: s.at(DAY_GRID[0], frame=1), "frame 1"),
    (lambda s, f: s.propagate(DAY_GRID).in_frame("ecef"), "frame 'ecef'"),
    (lambda s, f: s.propagate(OUTSIDE, frame="itrf", eop=f),
     r"2027-03-01T00:00:00.000Z is outside the Earth orientation of .*finals2000A_2026.txt, "
     r"which covers 2026-12-11 to 2027-01-05"),
    (lambda s, f: s.propagate(OUTSIDE, eop=f).look_angles(PARIS), "is outside the Earth"),
    (lambda s, f: orv_tle.EarthOrientation.from_text("not a finals row\n", source="mine"),
     "mine:1: not a row of an IERS finals file"),
    (lambda s, f: s.propagate(DAY_GRID).look_angles((95.0, 0.0, 0.0)), "not a place"),
    (lambda s, f: s.propagate(DAY_GRID).look_angles((45.0, 0.0)), "observer"),
    (lambda s, f: s.propagate(DAY_GRID, frame="itrf").in_frame("teme", eop=f), "made with"),
    (lambda s, f: s.propagate(DAY_GRID, frame="itrf").to_astropy(), "TEME"),
])
def test_errors_raise_value_error_with_the_message(catalogue, finals_path, call, message):
    with pytest.raises(ValueError, match=message):
        call(catalogue, finals_path)
