"""astropy's Time as time input, converted to UTC exactly, and Earth
orientation from an astropy IERS table (skipped without astropy)."""

import warnings

import numpy as np
import pytest

import orv_tle
from helpers import assert_same_bits

astropy = pytest.importorskip("astropy")
from astropy import units  # noqa: E402
from astropy.table import MaskedColumn, QTable, Table  # noqa: E402
from astropy.time import Time  # noqa: E402
from astropy.utils import iers  # noqa: E402

iers.conf.auto_download = False

PARIS = (48.85, 2.35, 35.0)


def as_datetime64(make):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")   # astropy's own: expired leap seconds, dubious years
        return orv_tle._time.as_datetime64(make(), None)


@pytest.mark.parametrize("time, expected", [
    (lambda: Time("2026-12-21T06:00:00.123456789", scale="utc", precision=9),
     np.datetime64("2026-12-21T06:00:00.123456789")),
    (lambda: Time(["2016-12-31T23:59:59.999999999", "2017-01-01T00:00:00"], scale="utc"),
     np.array(["2016-12-31T23:59:59.999999999", "2017-01-01"], "datetime64[ns]")),
    (lambda: Time(2461395.5, 0.25, format="jd", scale="utc"),
     np.datetime64("2026-12-21T06:00", "ns")),
    (lambda: Time(2461395.5, 0.25 + 1e-9 / 86400, format="jd", scale="utc"),
     np.datetime64("2026-12-21T06:00:00.000000001")),
    # TT and TAI go to UTC by astropy: 69.184 s and 37 s ahead of it in 2026.
    (lambda: Time("2026-12-21T06:01:09.184", scale="tt"), np.datetime64("2026-12-21T06:00", "ns")),
    (lambda: Time("2026-12-21T06:00:37", scale="tai"), np.datetime64("2026-12-21T06:00", "ns")),
    (lambda: Time("1900-03-01T12:00:00.5", scale="utc"),
     np.datetime64("1900-03-01T12:00:00.5", "ns")),
    # Outside datetime64[ns]: to the microsecond.
    (lambda: Time("2400-02-29T23:59:59.9999994", scale="utc"),
     np.datetime64("2400-02-29T23:59:59.999999")),
    (lambda: Time("0001-01-01T00:00:00", scale="utc"), np.datetime64("0001-01-01", "us")),
    (lambda: Time([["2026-12-21T06:00:00", "2026-12-21T06:00:01"]], scale="utc"),
     np.array([["2026-12-21T06:00:00", "2026-12-21T06:00:01"]], "datetime64[ns]")),
])
def test_times_are_their_utc_instants(time, expected):
    got = as_datetime64(time)
    assert got.dtype == np.asarray(expected).dtype and got.shape == np.shape(expected)
    assert (got == expected).all()


@pytest.mark.parametrize("time, words", [
    (lambda: Time("2016-12-31T23:59:60.5", scale="utc"),
     "2016-12-31T23:59:60.500 is inside a leap"),
    (lambda: Time(5373484.5, format="jd", scale="utc"), "outside the years"),
])
def test_instants_without_a_utc_day_are_refused(time, words):
    with pytest.raises(ValueError, match=words):
        as_datetime64(time)


def test_calls_take_times_as_they_take_datetime64(catalogue):
    times = np.datetime64("2026-12-21T06:00:00.25", "ns") + np.arange(5) * np.timedelta64(
        3_000_000_007, "ns")
    given = Time(times, scale="utc")
    assert_same_bits(catalogue.propagate(given).position, catalogue.propagate(times).position)
    assert_same_bits(catalogue.at(given[2], frame="itrf").position,
                     catalogue.at(times[2], frame="itrf").position)
    day = Time(["2026-12-21T06:00:00", "2026-12-22T06:00:00"], scale="utc")
    assert_same_bits(catalogue.passes(PARIS, day[0], day[1]).culmination,
                     catalogue.passes(PARIS, "2026-12-21T06:00Z", "2026-12-22T06:00Z").culmination)


class TestEarthOrientationFromAstropy:
    TIMES = np.datetime64("2026-12-11") + np.arange(0, 25 * 24 + 1, 5) * np.timedelta64(1, "h")

    def test_a_table_read_from_a_finals_file_gives_its_values(self, finals_path):
        from_file = orv_tle.EarthOrientation(finals_path)
        table = orv_tle.EarthOrientation.from_astropy(iers.IERS_A.open(finals_path))
        assert (table.first, table.last) == (from_file.first, from_file.last)
        for a, b in zip(table.values(self.TIMES), from_file.values(self.TIMES)):
            assert_same_bits(a, b)

    def test_propagations_with_it_are_those_with_the_file(self, catalogue, finals_path):
        eop = orv_tle.EarthOrientation.from_astropy(iers.IERS_A.open(finals_path))
        times = self.TIMES[40:60]
        assert_same_bits(catalogue.propagate(times, frame="itrf", eop=eop).position,
                         catalogue.propagate(times, frame="itrf", eop=finals_path).position)

    def test_columns_of_another_table_and_days_without_values(self, finals_path):
        rows = iers.IERS_A.open(finals_path)
        mjd = np.asarray(rows["MJD"])
        missing = np.zeros(len(rows), bool)
        missing[-3:] = True   # a table's last days: no values yet
        table = Table()
        table["MJD"] = mjd * units.d
        table["PM_x"] = MaskedColumn(rows["PM_x_A"].to_value(units.arcsec) * 1000, unit="mas",
                                     mask=missing)
        table["PM_y"] = MaskedColumn(rows["PM_y_A"].value, unit="arcsec", mask=missing)
        table["UT1_UTC"] = MaskedColumn(rows["UT1_UTC_A"].value, unit="s", mask=missing)
        eop = orv_tle.EarthOrientation.from_astropy(table, source="mine")
        from_file = orv_tle.EarthOrientation(finals_path)
        assert eop.last == from_file.last - np.timedelta64(3, "D")
        times = self.TIMES[self.TIMES < eop.last.astype("datetime64[h]")]
        for a, b in zip(eop.values(times), from_file.values(times)):
            np.testing.assert_allclose(a, b, rtol=0, atol=1e-15)
        with pytest.raises(ValueError, match="outside the Earth orientation of mine"):
            eop.values(self.TIMES[-1:])

    @pytest.mark.parametrize("change, words", [
        (lambda t: t.remove_column("UT1_UTC"), "no column UT1_UTC_A or UT1_UTC"),
        (lambda t: t.remove_row(4), "consecutive"),
        (lambda t: t["PM_y"].__setitem__(2, 200 * units.arcsec), "pole y"),
    ])
    def test_tables_the_host_library_refuses(self, finals_path, change, words):
        rows = iers.IERS_A.open(finals_path)
        table = QTable([rows["MJD"], rows["PM_x_A"], rows["PM_y_A"], rows["UT1_UTC_A"]],
                       names=["MJD", "PM_x", "PM_y", "UT1_UTC"])
        change(table)
        with pytest.raises(ValueError, match=words):
            orv_tle.EarthOrientation.from_astropy(table)
