"""The Sun against astropy's get_sun, and sunlight, the Sun's elevation,
Doppler and visible passes against orv-tle's cells, bit for bit."""

import csv
import io
import subprocess
import warnings

import numpy as np
import pytest

import orv_tle
from helpers import assert_same_bits
from test_passes import number_cells, utc_text

PARIS = (48.85, 2.35, 35.0)
START, STOP = "2026-12-21T06:00:00Z", "2026-12-23T06:00:00Z"


def rows_of(command, *arguments):
    run = subprocess.run([command, *arguments], capture_output=True, text=True, check=True)
    return list(csv.DictReader(io.StringIO(run.stdout)))


def angle_between(a, b):
    cross = np.linalg.norm(np.cross(a, b), axis=-1)
    return np.arctan2(cross, np.sum(a * b, axis=-1))


def test_the_sun_is_astropys_get_sun():
    """Instants over 1975-2065 at odd minutes (between the hours the
    ephemeris is evaluated at). astropy's get_sun is eraEpv00 with annual
    aberration in the GCRS; it leaves out the light time, in which the Sun
    moves about the barycentre by up to some 7 km (10 mas), which the host
    library applies: hence 15 mas and 10 km. The frame bias takes the GCRS
    to J2000, the host library's frame."""
    erfa = pytest.importorskip("erfa")
    pytest.importorskip("astropy")
    from astropy import units
    from astropy.coordinates import get_sun
    from astropy.time import Time
    minutes = np.arange(0, 90 * 365.25 * 1440, 1440 * 997.37).astype(np.int64)
    times = (np.datetime64("1975-01-01T00:00", "us") + minutes * np.timedelta64(60, "s")
             + np.timedelta64(17123456, "us"))
    with warnings.catch_warnings():
        # Years past the leap-second table's release are "dubious" to ERFA.
        warnings.simplefilter("ignore")
        t = Time(times, scale="utc")
        gcrs = get_sun(t).cartesian.xyz.to_value(units.m).T
        bias = erfa.bp00(t.tt.jd1, t.tt.jd2)[0]
    expected = np.einsum("nij,nj->ni", bias, gcrs)
    sun = orv_tle.sun(times, "j2000")
    assert sun.shape == (times.size, 3)
    mas = np.degrees(angle_between(sun, expected)) * 3.6e6
    assert mas.max() < 15.0
    distance = np.linalg.norm(sun, axis=-1) - np.linalg.norm(expected, axis=-1)
    assert np.abs(distance).max() < 10e3
    # The light time is the difference: the Sun runs ahead of astropy's by
    # its motion about the barycentre, not in a direction of its own.
    assert mas.mean() > 1.0


def test_the_sun_in_teme_is_astropys_through_its_own_frames():
    """astropy's TEME (from the GCRS through its IAU 2006/2000A frames and
    IERS tables) within 0.1": the host library's IAU 1976/1980 chain leaves
    out the IERS corrections to the nutation (some 0.05")."""
    pytest.importorskip("astropy")
    from astropy import units
    from astropy.coordinates import TEME, get_sun
    from astropy.time import Time
    from astropy.utils import iers
    iers.conf.auto_download = False
    times = np.datetime64("1995-03-01T05:31:07", "us") + \
        np.arange(8) * np.timedelta64(3 * 365 * 86400 + 12345, "s")
    t = Time(times, scale="utc")
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        expected = get_sun(t).transform_to(TEME(obstime=t)).cartesian.xyz.to_value(units.m).T
    arcsec = np.degrees(angle_between(orv_tle.sun(times, "teme"), expected)) * 3600
    assert arcsec.max() < 0.1


def test_sunlight_sun_elevation_and_doppler_are_the_commands_cells(command, catalogue_path,
                                                                   finals_path):
    frequency = 437.1e6
    # (An ITRF result holds no TEME states: its sunlight is of the TEME
    # states converted back, within 1e-7 m of the command's.)
    for extra, refracted in (([], False), (["--eop", finals_path, "--frame", "j2000"], False),
                             (["--sun=refracted"], True)):
        rows = rows_of(command, "--start", START, "--stop", STOP, "--step", "PT7M",
                       "--observer=%r,%r,%r" % PARIS, "--sun", "--frequency", repr(frequency),
                       "--illumination", *extra, catalogue_path)
        eop = finals_path if "--eop" in extra else None
        frame = "j2000" if "j2000" in extra else "teme"
        times = np.datetime64(START[:-1], "us") + np.arange(0, 2 * 1440 + 1, 7) * \
            np.timedelta64(60, "s")
        r = orv_tle.read(catalogue_path).propagate(times, frame=frame, eop=eop)
        fraction, illumination = r.sunlight()
        assert fraction.shape == r.status.shape
        cells = lambda key: np.array(number_cells(row[key] for row in rows))
        assert_same_bits(fraction.ravel(), cells("sun_fraction"))
        assert illumination.ravel().tolist() == [row["illumination"] for row in rows]
        assert_same_bits(r.sun_elevation(PARIS, refracted=refracted).ravel(), cells("sun_el"))
        assert_same_bits(r.doppler(PARIS, frequency).ravel(), cells("doppler"))
        assert_same_bits(r.look_angles(PARIS).range_rate.ravel(), cells("range_rate"))
        states = {"sunlit", "penumbra", "umbra"}
        assert set(illumination.ravel()) - {""} <= states
        assert {"sunlit", "umbra"} <= set(illumination.ravel())


def test_the_doppler_factor_is_the_shift_of_one_hertz(catalogue):
    r = catalogue.propagate(np.datetime64("2026-12-21T15:00") +
                            np.arange(10) * np.timedelta64(1, "m"))
    factor = r.doppler(PARIS)
    rate = r.look_angles(PARIS).range_rate
    np.testing.assert_allclose(factor, -rate / 299792458.0, rtol=1e-15)
    # Approaching (range falling) raises the frequency received.
    assert ((factor > 0) == (rate < 0))[np.isfinite(rate)].all()


@pytest.mark.parametrize("twilight", ["civil", "nautical", "astronomical", None])
def test_visible_passes_are_the_commands_rows(command, catalogue_path, twilight):
    option = [] if twilight is None else ["--visible=" + twilight]
    rows = rows_of(command, "--passes", *option, "--observer=%r,%r,%r" % PARIS, "--start",
                   START, "--stop", STOP, catalogue_path)
    sets = orv_tle.read(catalogue_path)
    passes = (sets.passes(PARIS, START, STOP) if twilight is None else
              sets.visible_passes(PARIS, START, STOP, twilight=twilight))
    assert len(passes) == len(rows) > 0
    assert passes.catalog.tolist() == [int(row["catalog"]) for row in rows]
    assert passes.illumination.tolist() == [row["illumination"] for row in rows]
    keys = ("rise", "culmination", "set")
    if twilight is not None:
        keys += ("visible_start", "visible_end")
        for key in ("visible_el", "visible_az"):
            assert_same_bits(getattr(passes, key), np.array(number_cells(r[key] for r in rows)))
        assert all(len(p) == 15 for p in passes)
    for key in keys:
        assert utc_text(getattr(passes, key)) == [row[key] for row in rows], key


def test_a_twilight_not_in_the_list_is_refused(catalogue):
    with pytest.raises(ValueError, match="twilight 'dusk'"):
        catalogue.visible_passes(PARIS, START, STOP, twilight="dusk")
