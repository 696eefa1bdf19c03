"""Reading element sets through the host library: every form, every kind of
failure, and the sequence behaviour of ElementSets."""

import io
import math
import subprocess

import numpy as np
import pytest

import orv_tle
from helpers import assert_same_bits

DEG = math.pi / 180.0

# The low orbit of examples/catalogue.tle in every form the host library reads.
LEO_FORMS = {
    "tle": """ORV-LEO 1
1 90001U 26001A   26355.25000000  .00002182  00000-0  10270-3 0  9993
2 90001  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391 12345
""",
    "json": """[{"OBJECT_NAME": "ORV-LEO 1", "OBJECT_ID": "2026-001A", "NORAD_CAT_ID": 90001,
  "EPOCH": "2026-12-21T06:00:00", "MEAN_MOTION": 15.72125391, "ECCENTRICITY": 0.0006703,
  "INCLINATION": 51.6416, "RA_OF_ASC_NODE": 247.4627, "ARG_OF_PERICENTER": 130.5360,
  "MEAN_ANOMALY": 325.0288, "BSTAR": 0.10270e-3}]
""",
    "csv": """OBJECT_NAME,OBJECT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,\
ARG_OF_PERICENTER,MEAN_ANOMALY,NORAD_CAT_ID,BSTAR
ORV-LEO 1,2026-001A,2026-12-21T06:00:00,15.72125391,.0006703,51.6416,247.4627,130.5360,\
325.0288,90001,.10270E-3
""",
    "xml": """<?xml version="1.0" encoding="UTF-8"?>
<ndm><omm id="CCSDS_OMM_VERS" version="2.0"><body><segment>
<metadata><OBJECT_NAME>ORV-LEO 1</OBJECT_NAME><OBJECT_ID>2026-001A</OBJECT_ID></metadata>
<data><meanElements><EPOCH>2026-12-21T06:00:00</EPOCH><MEAN_MOTION>15.72125391</MEAN_MOTION>
<ECCENTRICITY>.0006703</ECCENTRICITY><INCLINATION>51.6416</INCLINATION>
<RA_OF_ASC_NODE>247.4627</RA_OF_ASC_NODE><ARG_OF_PERICENTER>130.5360</ARG_OF_PERICENTER>
<MEAN_ANOMALY>325.0288</MEAN_ANOMALY></meanElements>
<tleParameters><NORAD_CAT_ID>90001</NORAD_CAT_ID><BSTAR>.10270E-3</BSTAR></tleParameters>
</data></segment></body></omm></ndm>
""",
    "kvn": """CCSDS_OMM_VERS = 2.0
OBJECT_NAME = ORV-LEO 1
OBJECT_ID = 2026-001A
EPOCH = 2026-355T06:00:00.000
MEAN_MOTION = 15.72125391
ECCENTRICITY = .0006703
INCLINATION = 51.6416
RA_OF_ASC_NODE = 247.4627
ARG_OF_PERICENTER = 130.5360
MEAN_ANOMALY = 325.0288
NORAD_CAT_ID = 90001
BSTAR = .10270E-3
""",
}

# Three two-line sets, the second with a wrong checksum on line 5.
WITH_A_BAD_SET = """ORV-LEO 1
1 90001U 26001A   26355.25000000  .00002182  00000-0  10270-3 0  9993
2 90001  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391 12345
BROKEN
1 90002U 26002A   26355.25000000  .01250000  12345-4  50000-2 0  9981
2 90002  65.1000 120.2500 0185000  45.0000 315.0000 16.05000000  8120
ORV-HEO 3
1 90003U 26003A   26355.25000000  .00000120  00000-0  20000-4 0  9978
2 90003  63.4000 300.0000 7000000 270.0000  10.0000  2.00600000  4560
"""
BAD_SET_MESSAGE = "t.tle:5: checksum (column 69): the line sums to 2, column 69 holds 1"


def columns(sets):
    return {c: getattr(sets, c) for c in orv_tle._sets.COLUMNS}


@pytest.mark.parametrize("form", sorted(LEO_FORMS))
@pytest.mark.parametrize("given", [False, True])
def test_every_form_gives_the_same_set(form, given):
    sets = orv_tle.parse(LEO_FORMS[form], format=form if given else None)
    assert len(sets) == 1
    assert sets.catalog.tolist() == [90001]
    assert sets.name.tolist() == ["ORV-LEO 1"]
    assert sets.designator.tolist() == ["2026-001A"]
    assert sets.epoch_utc.dtype == np.dtype("datetime64[us]")
    assert sets.epoch_utc[0] == np.datetime64("2026-12-21T06:00:00")
    assert sets.epoch_day.tolist() == [28113]
    assert sets.epoch_fraction.tolist() == [0.25]
    # 2026 December 21, 6 h is 28113.25 days after 1950 January 1.
    assert sets.epoch.tolist() == [28113.25]
    assert sets.incl[0] == pytest.approx(51.6416 * DEG, abs=1e-15)
    assert sets.mean_motion[0] == pytest.approx(15.72125391 * 2.0 * math.pi / 86400.0, abs=1e-18)
    assert sets.bstar[0] == pytest.approx(0.10270e-3, abs=1e-18)
    reference = orv_tle.parse(LEO_FORMS["tle"])
    for name in orv_tle._sets.ELEMENT_COLUMNS:
        assert_same_bits(getattr(sets, name), getattr(reference, name))
    assert sets.errors == []


def test_a_form_not_recognised_by_its_content_can_be_named():
    # A KVN message without its version line is taken for two-line sets.
    text = LEO_FORMS["kvn"].split("\n", 1)[1]
    with pytest.raises(orv_tle.ReadError):
        orv_tle.parse(text)
    assert orv_tle.parse(text, format="KVN").catalog.tolist() == [90001]


@pytest.mark.parametrize("text, format, start", [
    ('[{"OBJECT_NAME": 1', None, "<text>: JSON: parse error at line 1"),
    ("<ndm><omm>", None, "<text>:1: XML: "),
    (LEO_FORMS["tle"], "json", "<text>: JSON: parse error at line 1"),
])
def test_an_input_that_cannot_be_parsed_gives_its_reason(text, format, start):
    with pytest.raises(orv_tle.ReadError) as e:
        orv_tle.parse(text, format=format)
    assert len(e.value.messages) == 1
    assert e.value.messages[0].startswith(start)
    assert isinstance(e.value, ValueError)
    sets = orv_tle.parse(text, format=format, errors="collect")
    assert len(sets) == 0
    assert sets.errors == e.value.messages


def test_rejected_records_raise_every_message():
    text = WITH_A_BAD_SET + WITH_A_BAD_SET.replace("ORV-LEO 1", "ORV-LEO 1 AGAIN")
    with pytest.raises(orv_tle.ReadError) as e:
        orv_tle.parse(text, source="t.tle")
    assert e.value.messages == [BAD_SET_MESSAGE, BAD_SET_MESSAGE.replace(":5:", ":14:")]
    assert str(e.value) == "\n".join(e.value.messages)


def test_collected_errors_keep_the_good_sets():
    sets = orv_tle.parse(WITH_A_BAD_SET, source="t.tle", errors="collect")
    assert sets.catalog.tolist() == [90001, 90003]
    assert sets.line.tolist() == [2, 8]
    assert sets.errors == [BAD_SET_MESSAGE]


@pytest.mark.parametrize("errors", ["raise", "collect"])
def test_strict_stops_at_the_first_rejected_record(errors):
    if errors == "raise":
        with pytest.raises(orv_tle.ReadError) as e:
            orv_tle.parse(WITH_A_BAD_SET, source="t.tle", strict=True)
        assert e.value.messages == [BAD_SET_MESSAGE]
    else:
        sets = orv_tle.parse(WITH_A_BAD_SET, source="t.tle", strict=True, errors="collect")
        assert sets.catalog.tolist() == [90001]
        assert sets.errors == [BAD_SET_MESSAGE]


def test_messages_are_those_the_command_prints(command, tmp_path):
    path = tmp_path / "t.tle"
    csv = tmp_path / "t.csv"
    path.write_text(WITH_A_BAD_SET)
    good, header = LEO_FORMS["csv"].splitlines()[1], LEO_FORMS["csv"].splitlines()[0]
    csv.write_text("\n".join([header, good.replace("51.6416", "51.64.16"), good,
                              good.replace(",.10270E-3", ",")]) + "\n")
    for p, good_sets in ((path, 2), (csv, 1)):
        run = subprocess.run([command, "--stop", "0", str(p)], capture_output=True, text=True)
        assert run.returncode == 1
        sets = orv_tle.read(p, errors="collect")
        assert len(sets.errors) == 3 - good_sets
        assert sets.errors == run.stderr.splitlines()
        assert len(sets) == good_sets


@pytest.mark.parametrize("mode", ["r", "rb"])
def test_a_file_object_is_read_with_its_name(tmp_path, mode):
    path = tmp_path / "t.tle"
    path.write_text(WITH_A_BAD_SET)
    with open(path, mode) as f:
        sets = orv_tle.read(f, errors="collect")
    assert sets.errors == [BAD_SET_MESSAGE.replace("t.tle", str(path))]
    sets = orv_tle.read(io.StringIO(WITH_A_BAD_SET), errors="collect")
    assert sets.errors[0].startswith("<text>:5: ")
    assert len(orv_tle.parse(WITH_A_BAD_SET.encode(), errors="collect")) == 2


def test_a_file_that_cannot_be_opened_raises_os_error(tmp_path):
    with pytest.raises(FileNotFoundError):
        orv_tle.read(tmp_path / "none.tle")
    with pytest.raises(IsADirectoryError):
        orv_tle.read(tmp_path)


@pytest.mark.parametrize("options", [dict(format="yaml"), dict(format=3), dict(errors="ignore")])
def test_invalid_options_raise(options):
    with pytest.raises(ValueError):
        orv_tle.parse(LEO_FORMS["tle"], **options)


def test_empty_input_gives_no_sets():
    sets = orv_tle.parse("")
    assert len(sets) == 0
    assert sets.epoch_utc.shape == (0,)
    assert sets.propagate(minutes=[0.0, 1.0]).position.shape == (0, 2, 3)


@pytest.mark.parametrize("epoch", ["2026-12-21T02:57:46.665792", "1957-10-04T19:28:34.123"])
def test_epochs_keep_fractions_of_a_second(epoch):
    sets = orv_tle.parse(LEO_FORMS["kvn"].replace("2026-355T06:00:00.000", epoch))
    assert sets.epoch_utc[0] == np.datetime64(epoch, "ns")
    day = (np.datetime64(epoch[:10]) - np.datetime64("1950-01-01")).astype(int)
    assert sets.epoch_day[0] == day


class TestSequence:
    def test_length_indexing_and_iteration(self, catalogue):
        assert len(catalogue) == 4
        assert [s.catalog for s in catalogue] == [90001, 90002, 90003, 90004]
        assert catalogue[-1].name == "ORV-GEO 4"
        assert catalogue[1].designator == "2026-002A"
        assert catalogue[2].epoch_utc == catalogue.epoch_utc[2]
        assert catalogue[3].mean_motion == catalogue.mean_motion[3]
        with pytest.raises(IndexError):
            catalogue[4]
        with pytest.raises(IndexError):
            catalogue[-5]

    @pytest.mark.parametrize("key, rows", [
        (slice(1, 3), [1, 2]),
        (slice(None, None, -1), [3, 2, 1, 0]),
        ([3, 0, 3], [3, 0, 3]),
        (np.array([True, False, False, True]), [0, 3]),
        (slice(4, None), []),
    ])
    def test_selections_hold_the_rows(self, catalogue, key, rows):
        part = catalogue[key]
        assert isinstance(part, orv_tle.ElementSets)
        for name, values in columns(catalogue).items():
            if values.dtype.kind == "U":
                assert getattr(part, name).tolist() == values[rows].tolist()
            else:
                assert_same_bits(getattr(part, name), values[rows])
        assert part.errors == []

    def test_select_by_catalogue_number(self, catalogue):
        assert catalogue.select(90003).name.tolist() == ["ORV-HEO 3"]
        assert catalogue.select([90004, 90001]).catalog.tolist() == [90001, 90004]
        assert len(catalogue.select(12345)) == 0

    def test_arrays_are_read_only(self, catalogue):
        with pytest.raises(ValueError):
            catalogue.ecc[0] = 0.5
