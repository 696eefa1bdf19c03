"""to_astropy(): astropy's TEME coordinates hold the result's numbers and
instants (skipped without astropy). No transformation is made, so that
astropy never reaches for its own Earth orientation files."""

import numpy as np
import pytest

import orv_tle
from helpers import EPOCHS_JSON, assert_same_bits

astropy = pytest.importorskip("astropy")
from astropy import units  # noqa: E402
from astropy.coordinates import TEME  # noqa: E402
from astropy.utils import iers  # noqa: E402

iers.conf.auto_download = False

TIMES = np.datetime64("2026-12-21T05:00:00.125") + np.arange(0, 1440, 90) * \
    np.timedelta64(1, "m")


def numbers(coordinates):
    """Positions (m) and velocities (m/s) of coordinates, (..., 3) each, as
    the coordinates hold them (their .velocity is re-expressed in km/s)."""
    cartesian = coordinates.data
    position = np.moveaxis(cartesian.xyz.to_value(units.m), 0, -1)
    velocity = np.moveaxis(cartesian.differentials["s"].d_xyz.to_value(units.m / units.s),
                           0, -1)
    return position, velocity


def test_coordinates_hold_the_states_and_their_instants(catalogue):
    r = catalogue.propagate(TIMES)
    c = r.to_astropy()
    assert isinstance(c, TEME) and c.shape == r.status.shape
    position, velocity = numbers(c)
    has_state = (r.status < 1) | (r.status > 4)
    assert not has_state.all()     # the decaying set's last points
    assert_same_bits(position[has_state], r.position[has_state])
    assert_same_bits(velocity[has_state], r.velocity[has_state])
    assert np.isnan(position[~has_state]).all() and np.isnan(velocity[~has_state]).all()
    assert c.obstime.scale == "utc" and c.obstime.shape == r.status.shape
    assert (c.obstime[0].isot == np.datetime_as_string(TIMES, unit="ms")).all()
    assert (c.obstime[3].isot == c.obstime[0].isot).all()


def test_points_without_a_state_are_nan_and_minutes_have_each_sets_instants():
    sets = orv_tle.parse(EPOCHS_JSON)
    minutes = np.array([0.0, 30.5, 2000.0])
    r = sets.propagate(minutes=minutes)
    c = r.to_astropy()
    expected = sets.epoch_utc[:, None] + (minutes * 60e9).astype("timedelta64[ns]")
    assert c.obstime.shape == (3, 3)
    error = c.obstime.to_value("datetime64").astype("datetime64[ns]") - expected
    assert np.abs(error.astype(np.int64)).max() < 1000   # ns
    decaying = orv_tle.parse("""ORV-DECAY 2
1 90002U 26002A   26355.25000000  .01250000  12345-4  50000-2 0  9982
2 90002  65.1000 120.2500 0185000  45.0000 315.0000 16.05000000  8120
""").propagate(minutes=[0.0, 1440.0])
    assert decaying.status.tolist() == [[0, 1]]
    position, velocity = numbers(decaying.to_astropy())
    assert np.isnan(position[0, 1]).all() and np.isnan(velocity[0, 1]).all()
    assert_same_bits(position[0, 0], decaying.position[0, 0])


def test_one_instant_gives_one_obstime(catalogue):
    at = catalogue.at(TIMES[3])
    c = at.to_astropy()
    assert c.shape == (4,) and c.obstime.isscalar
    assert c.obstime.isot == "2026-12-21T09:30:00.125"
    assert_same_bits(numbers(c)[0], at.position)
