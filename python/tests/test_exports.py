"""The four exports as functions: installed, getconst, sgp4, unkozai."""

import math
import os
import subprocess
import sys
import threading

import numpy as np
import pytest

import orv_tle
from helpers import assert_same_bits

DEG = math.pi / 180.0

# The low orbit of examples/catalogue.tle, in library units.
LEO = dict(epoch=28113.25, ecc=0.0006703, incl=51.6416 * DEG, argp=130.5360 * DEG,
           raan=247.4627 * DEG, mean_anomaly=325.0288 * DEG,
           mean_motion=15.72125391 * 2.0 * math.pi / 86400.0, bstar=0.10270e-3)


def angle_difference(a, b):
    return abs(math.remainder(a - b, 2.0 * math.pi))


def test_installed():
    assert orv_tle.installed()


@pytest.mark.parametrize("gravity, radius, mu, j2", [
    (72, 6378135.0, 398600800000000.0, 0.001082616),
    ("wgs84", 6378137.0, 398600500000000.0, 0.00108262998905),
    ("WGS72OLD", 6378135.0, 398600799640000.0, 0.001082616),
])
def test_getconst_models(gravity, radius, mu, j2):
    c = orv_tle.getconst(gravity)
    assert isinstance(c, orv_tle.Constants)
    assert (c.radius, c.mu, c.j2) == (radius, mu, j2)


@pytest.mark.parametrize("code", [73, 0, 1, 2])
def test_getconst_invalid_code_raises(code):
    with pytest.raises(ValueError, match="gravity code %d" % code):
        orv_tle.getconst(code)


def test_getconst_unknown_name_raises():
    with pytest.raises(ValueError, match="wgs99"):
        orv_tle.getconst("wgs99")


def test_unkozai_quoted_values():
    r = orv_tle.unkozai(mean_motion=[0.0011, 0.0011], ecc=0.001, incl=0.9)
    assert r.semi_major_axis == pytest.approx([6906894.963] * 2, abs=2e-3)
    assert r.brouwer_mean_motion == pytest.approx([0.00109987873565] * 2, abs=2e-14)
    r84 = orv_tle.unkozai(mean_motion=np.array([0.0011]), ecc=0.001, incl=0.9, gravity=84)
    assert isinstance(r84.semi_major_axis, np.ndarray)
    assert r84.semi_major_axis[0] == pytest.approx(6906893.237, abs=2e-3)
    assert r84.brouwer_mean_motion[0] == pytest.approx(0.00109987873395, abs=2e-14)


def test_unkozai_invalid_code_raises():
    with pytest.raises(ValueError):
        orv_tle.unkozai(mean_motion=0.0011, ecc=0.001, incl=0.9, gravity=722)


def test_sgp4_state_at_epoch_has_the_mean_orbit():
    # Osculating and mean elements differ by the short-period terms only:
    # a few km in a, a few thousandths of a radian in the angles.
    r = orv_tle.sgp4(time=[0.0], **LEO)
    assert r.status == [0]
    el = r.elements[0]
    assert isinstance(el, orv_tle.Elements)
    a_mean = orv_tle.unkozai(mean_motion=LEO["mean_motion"], ecc=LEO["ecc"],
                             incl=LEO["incl"]).semi_major_axis[0]
    assert abs(el.a - a_mean) < 20e3
    assert abs(el.i - LEO["incl"]) < 2e-3
    assert angle_difference(el.raan, LEO["raan"]) < 2e-3
    # argp + m: the position along the orbit, well defined when e is small
    assert angle_difference(el.argp + el.m, LEO["argp"] + LEO["mean_anomaly"]) < 1e-2
    assert math.hypot(*r.position[0]) == pytest.approx(el.a, rel=0.01)
    assert math.hypot(*r.velocity[0]) == pytest.approx(7.7e3, abs=0.2e3)


def test_sgp4_times_are_seconds():
    # One revolution later (86400/15.72 s) the satellite is back near its
    # starting point; half a revolution later, opposite.
    period = 86400.0 / 15.72125391
    p0, p_half, p1 = orv_tle.sgp4(time=[0.0, 0.5 * period, period], **LEO).position
    assert math.dist(p0, p1) < 100e3
    assert math.dist(p0, p_half) > 13000e3


def test_sgp4_init_modes_agree_on_one_element_set():
    times = [0.0, 600.0, 3600.0]
    assert orv_tle.sgp4(time=times, **LEO) == orv_tle.sgp4(time=times, init_mode=2, **LEO)


def test_sgp4_init_mode_2_takes_element_set_k():
    sets = dict(LEO, raan=[LEO["raan"], LEO["raan"] + 1.0])
    r = orv_tle.sgp4(time=[0.0, 0.0], init_mode=2, **sets)
    assert angle_difference(r.elements[1].raan, r.elements[0].raan) == pytest.approx(1.0,
                                                                                     abs=1e-6)


@pytest.mark.parametrize("time", [0.0, 5400.0, -86400.0])
def test_sgp4_one_point_equals_the_array_path(time):
    one = orv_tle.sgp4(time=time, **LEO)
    arrays = orv_tle.sgp4(time=np.array([time]), **{k: np.array([v]) for k, v in LEO.items()})
    assert_same_bits(np.array(one.position), arrays.position)
    assert_same_bits(np.array(one.velocity), arrays.velocity)
    assert_same_bits(np.array(one.elements), arrays.elements)
    assert one.status == arrays.status.tolist()


def test_sgp4_one_point_from_threads():
    # Calls from several threads at once give every thread its own point.
    times = [60.0 * k for k in range(8)]
    expected = [orv_tle.sgp4(time=t, **LEO).position[0] for t in times]
    got = [[] for _ in times]

    def worker(k):
        for _ in range(500):
            got[k].append(orv_tle.sgp4(time=times[k], **LEO).position[0])

    threads = [threading.Thread(target=worker, args=(k,)) for k in range(len(times))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for k, positions in enumerate(got):
        assert set(positions) == {expected[k]}


@pytest.mark.parametrize("options", [dict(gravity=73), dict(mode=2), dict(init_mode=3),
                                     dict(mode="x"), dict(gravity="wgs99")])
def test_sgp4_invalid_codes_raise(options):
    with pytest.raises(ValueError):
        orv_tle.sgp4(time=[0.0], **dict(LEO, **options))
    with pytest.raises(ValueError):
        orv_tle.sgp4(time=0.0, **dict(LEO, **options))


def test_sgp4_unequal_lengths_raise():
    with pytest.raises(ValueError, match="differ in length"):
        orv_tle.sgp4(time=[0.0, 60.0, 120.0], **dict(LEO, ecc=[0.001, 0.002]))


def test_sgp4_failed_point_status():
    # A mean motion of zero cannot be propagated.
    r = orv_tle.sgp4(time=[0.0], **dict(LEO, mean_motion=0.0))
    assert r.status[0] == 2
    assert orv_tle.STATUS_TEXT[r.status[0]] == "mean motion not positive"


def test_sgp4_numpy_arrays_in_give_arrays_out():
    times = np.array([0.0, 60.0, 120.0])
    r = orv_tle.sgp4(time=times, **LEO)
    assert r.position.shape == (3, 3)
    assert r.elements.shape == (3, 6)
    assert r.status.dtype == np.int32
    plain = orv_tle.sgp4(time=list(times), **LEO)
    assert [tuple(p) for p in r.position] == plain.position


# The code tables: the host library's, with the names orv-tle takes.

def test_code_tables_keep_their_names_and_values():
    assert orv_tle.GRAVITY_CODES == {"wgs72old": 721, "wgs72": 72, "wgs84": 84}
    assert orv_tle.MODE_CODES == {"a": 0, "i": 1}
    assert orv_tle.FRAME_CODES == {"teme": 0, "itrf": 1, "j2000": 2}
    assert orv_tle.STATUS_TEXT == {
        0: "success", 1: "mean eccentricity out of range", 2: "mean motion not positive",
        3: "perturbed eccentricity out of range", 4: "semi-latus rectum negative",
        6: "decayed", -999: "osculating elements not defined"}
    from orv_tle import GRAVITY_CODES
    assert GRAVITY_CODES is orv_tle.GRAVITY_CODES


@pytest.mark.parametrize("option, table", [("--gravity", "GRAVITY_CODES"),
                                           ("--mode", "MODE_CODES"),
                                           ("--frame", "FRAME_CODES")])
def test_every_name_of_a_table_is_one_the_command_takes(command, catalogue_path, option, table):
    for name in getattr(orv_tle, table):
        done = subprocess.run([command, option, name, "--stop", "0", catalogue_path],
                              capture_output=True, text=True, timeout=60)
        assert done.returncode == 0, done.stderr
    refused = subprocess.run([command, option, "nope", catalogue_path], capture_output=True,
                             text=True, timeout=60)
    assert refused.returncode == 2
    names = list(getattr(orv_tle, table))
    assert refused.stderr.endswith("expected %s or %s\n" % (", ".join(names[:-1]), names[-1]))


def test_names_outside_the_tables_are_refused_with_the_tables_names():
    with pytest.raises(ValueError, match=r"expected wgs72old, wgs72, wgs84 or a code 721, 72, 84"):
        orv_tle.getconst("wgs60")
    with pytest.raises(ValueError, match=r"expected 'a' or 'i' \(or a code 0, 1\)"):
        orv_tle.sgp4(**LEO, time=0.0, mode="b")


def test_importing_the_package_loads_no_library():
    code = ("import orv_tle\n"
            "try:\n"
            "    orv_tle.GRAVITY_CODES\n"
            "except OSError as e:\n"
            "    print('OSError')\n")
    env = dict(os.environ, ORV_TLE_LIBRARY="/nonexistent/libOrv_tle.so")
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                          timeout=60, env=env)
    assert done.returncode == 0, done.stderr
    assert done.stdout == "OSError\n"
