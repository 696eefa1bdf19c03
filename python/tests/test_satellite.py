"""One satellite from its lines or one record; sets by name and by catalogue
number; element sets joined."""

import numpy as np
import pytest

import orv_tle
from helpers import EPOCHS_JSON, assert_same_bits
from test_reading import LEO_FORMS, WITH_A_BAD_SET, columns

LEO_LINES = LEO_FORMS["tle"].splitlines()
LEO_RECORD = {"OBJECT_NAME": "ORV-LEO 1", "OBJECT_ID": "2026-001A", "NORAD_CAT_ID": 90001,
              "EPOCH": "2026-12-21T06:00:00", "MEAN_MOTION": 15.72125391,
              "ECCENTRICITY": np.float64(0.0006703), "INCLINATION": 51.6416,
              "RA_OF_ASC_NODE": 247.4627, "ARG_OF_PERICENTER": 130.5360,
              "MEAN_ANOMALY": 325.0288, "BSTAR": 0.10270e-3}
MINUTES = np.array([0.0, 47.5, 1440.0])


def same_set(satellite, sets, k, name=True):
    for column in orv_tle._sets.ELEMENT_COLUMNS + ("catalog", "epoch_day", "epoch_fraction"):
        assert_same_bits(np.asarray(getattr(satellite, column)),
                         np.asarray(getattr(sets, column)[k]))
    if name:
        assert satellite.name == sets.name[k]


@pytest.mark.parametrize("given", [
    LEO_LINES, LEO_LINES[1:], ["\n".join(LEO_LINES)], [LEO_FORMS["json"]], [LEO_FORMS["kvn"]],
    [LEO_FORMS["xml"]], [LEO_RECORD]], ids=["three lines", "two lines", "one text", "json",
                                             "kvn", "xml", "mapping"])
def test_a_satellite_is_the_set_its_catalogue_holds(catalogue, given):
    satellite = orv_tle.Satellite(*given)
    assert isinstance(satellite, orv_tle.ElementSet)
    two_lines = len(given) == 2
    same_set(satellite, catalogue, 0, name=not two_lines)
    if two_lines:
        assert satellite.name == ""
    r = satellite.propagate(minutes=MINUTES)
    assert r.position.shape == (3, 3)
    assert_same_bits(r.position, catalogue.propagate(minutes=MINUTES).position[0])


@pytest.mark.parametrize("given, error, words", [
    ([LEO_FORMS["tle"] + LEO_FORMS["tle"]], ValueError, "2 element sets, not one"),
    ([""], ValueError, "0 element sets"),
    (WITH_A_BAD_SET.splitlines()[3:6], orv_tle.ReadError, "checksum"),
    ([dict(LEO_RECORD, ECCENTRICITY="high")], orv_tle.ReadError, "ECCENTRICITY"),
    ([dict(LEO_RECORD, BSTAR=object())], TypeError, "object"),
    ([], TypeError, "two or three lines"),
    ([LEO_LINES[1], 3], TypeError, "str, int"),
    (LEO_LINES + ["x"], TypeError, "two or three lines"),
])
def test_what_is_no_one_satellite_is_refused(given, error, words):
    with pytest.raises(error) as raised:
        orv_tle.Satellite(*given)
    assert words in str(raised.value)


class TestByKey:
    def test_name_and_number_give_the_first_set_that_holds_them(self, catalogue):
        twice = catalogue + catalogue[::-1]
        assert twice["ORV-HEO 3"].catalog == 90003 and twice["ORV-HEO 3"]._index == 2
        assert twice.by_name["ORV-GEO 4"]._index == 3
        assert twice.by_catalog[90001]._index == 0
        assert twice.by_catalog[np.int64(90002)].name == "ORV-DECAY 2"
        assert list(twice.by_catalog) == [90001, 90002, 90003, 90004]
        assert len(twice.by_name) == 4 and "ORV-LEO 1" in twice.by_name
        assert 25544 not in twice.by_catalog
        assert twice.by_catalog.get(25544) is None

    @pytest.mark.parametrize("lookup, words", [
        (lambda s: s["ISS (ZARYA)"], "name 'ISS (ZARYA)'"),
        (lambda s: s.by_catalog[25544], "catalogue number 25544"),
        (lambda s: s.by_catalog["90001"], "catalogue number '90001'"),
        (lambda s: s.by_name[["x"]], "name ['x']"),
    ])
    def test_a_key_no_set_holds_raises_key_error_naming_it(self, catalogue, lookup, words):
        with pytest.raises(KeyError) as raised:
            lookup(catalogue)
        assert words in str(raised.value) and "4 sets" in str(raised.value)


class TestConcatenate:
    def test_joined_sets_hold_every_part_in_turn(self, catalogue):
        others = orv_tle.parse(EPOCHS_JSON)
        parts = [catalogue[2:], others, catalogue[0]]
        for joined in (orv_tle.concatenate(parts), catalogue[2:] + others + catalogue[0]):
            assert len(joined) == 6 and joined.errors == []
            for column, values in columns(joined).items():
                expected = np.concatenate([np.atleast_1d(getattr(p, column)) for p in parts])
                assert_same_bits(values, expected)
            times = np.datetime64("2026-12-21T07:00") + np.arange(3) * np.timedelta64(7, "m")
            r = joined.propagate(times)
            expected = np.concatenate([catalogue[2:].propagate(times).position,
                                       others.propagate(times).position,
                                       catalogue[:1].propagate(times).position])
            assert_same_bits(r.position, expected)

    def test_parts_of_other_libraries_or_kinds_are_refused(self, catalogue, catalogue_path):
        other = orv_tle.Library(orv_tle.default_library().path)
        elsewhere = orv_tle.read(catalogue_path, library=other)
        with pytest.raises(ValueError, match="different libraries"):
            catalogue + elsewhere
        with pytest.raises(ValueError, match="no element sets"):
            orv_tle.concatenate([])
        with pytest.raises(TypeError, match="part 1 is list"):
            orv_tle.concatenate([catalogue, [1]])
        with pytest.raises(TypeError):
            catalogue + 1

