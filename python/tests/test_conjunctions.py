"""Conjunction screening: the command's events, range bit for bit, the same
for any number of threads, primaries, stopped sets and refused arguments."""

import json
import math
import subprocess

import numpy as np
import pytest

import orv_tle

START, STOP = "2026-12-21T00:00:00Z", "2026-12-21T03:00:00Z"


def crowded_records():
    """Groups of low orbits that each reach one node of a shared plane at one
    instant from different inclinations (every pair meets there, within some
    kilometres), and a set that decays inside the window."""
    records, catalog = [], 20000
    mu, radius = 3.986008e14, 6378135.0
    for group, (minutes, height, node) in enumerate([(20, 550e3, 10.0), (75, 800e3, 140.0),
                                                      (150, 1100e3, 250.0)]):
        revs = math.sqrt(mu / (radius + height) ** 3) * 86400.0 / (2.0 * math.pi)
        for k in range(6):
            records.append({
                "OBJECT_NAME": "NODE-%d-%d" % (group, k), "OBJECT_ID": "2026-%03dA" % catalog,
                "EPOCH": "2026-12-21T%02d:%02d:00.000000" % divmod(minutes, 60),
                "MEAN_MOTION": revs, "ECCENTRICITY": 0.0005, "INCLINATION": 30.0 + 12.0 * k,
                "RA_OF_ASC_NODE": node, "ARG_OF_PERICENTER": 0.0,
                "MEAN_ANOMALY": 0.004 * (k - 2.5), "EPHEMERIS_TYPE": 0,
                "CLASSIFICATION_TYPE": "U", "NORAD_CAT_ID": catalog, "ELEMENT_SET_NO": 999,
                "REV_AT_EPOCH": 1, "BSTAR": 2e-5, "MEAN_MOTION_DOT": 0, "MEAN_MOTION_DDOT": 0})
            catalog += 1
    decaying = dict(records[0], OBJECT_NAME="DECAY", NORAD_CAT_ID=catalog, MEAN_MOTION=16.3,
                    ECCENTRICITY=0.0, BSTAR=0.05, EPOCH="2026-12-21T00:10:00.000000")
    return records + [decaying]


@pytest.fixture(scope="module")
def crowded_path(tmp_path_factory):
    path = tmp_path_factory.mktemp("conjunctions") / "crowded.json"
    path.write_text(json.dumps(crowded_records()))
    return path


def command_rows(command, *arguments):
    run = subprocess.run([command, "--conjunctions", *arguments], capture_output=True,
                         text=True, check=True)
    lines = run.stdout.splitlines()
    assert lines[0] == ("catalog_1,name_1,days_since_epoch_1,catalog_2,name_2,"
                        "days_since_epoch_2,tca,range,relative_speed,enter,exit")
    return [line.split(",") for line in lines[1:]], run.stderr


def utc_text(instants):
    """The command's text of datetime64 instants, to the millisecond."""
    rounded = (instants + np.timedelta64(500, "us")).astype("datetime64[ms]")
    return ["" if np.isnat(t) else str(t) + "Z" for t in rounded]


def test_the_commands_events_with_its_range_bits(command, crowded_path):
    sets = orv_tle.read(crowded_path)
    events = orv_tle.conjunctions(sets, START, STOP)
    rows, err = command_rows(command, "--start", START, "--stop", STOP, str(crowded_path))
    assert len(events) == len(rows) > 30
    assert [int(r[0]) for r in rows] == list(events.catalog_1)
    assert [int(r[3]) for r in rows] == list(events.catalog_2)
    assert [float(r[7]) for r in rows] == list(events.range)
    assert [float(r[8]) for r in rows] == list(events.relative_speed)
    assert [float(r[2]) for r in rows] == list(events.days_since_epoch_1)
    assert [r[6] for r in rows] == utc_text(events.tca)
    assert [r[9] for r in rows] == utc_text(events.enter)
    assert [r[10] for r in rows] == utc_text(events.exit)
    assert np.all(events.range < 5000.0)
    assert np.all(events.index_1 < events.index_2)
    # The decaying set stops, as the command says.
    assert [sets.name[s.index] for s in events.stops] == ["DECAY"]
    assert "DECAY: no state after" in err
    # The same bits on one thread.
    alone = orv_tle.conjunctions(sets, np.datetime64("2026-12-21T00:00"),
                                 np.datetime64("2026-12-21T03:00"), jobs=1)
    for name in ("index_1", "index_2", "range", "relative_speed", "tca", "enter", "exit"):
        np.testing.assert_array_equal(getattr(alone, name), getattr(events, name))


def test_primaries_and_refused_arguments(command, crowded_path, tmp_path):
    sets = orv_tle.read(crowded_path)
    first = sets[[0, 7, 13]]
    primaries_path = tmp_path / "primaries.json"
    primaries_path.write_text(json.dumps([crowded_records()[k] for k in (0, 7, 13)]))
    events = orv_tle.conjunctions(sets, START, STOP, threshold=8000.0, primaries=first)
    rows, _ = command_rows(command, "--start", START, "--stop", STOP, "--threshold", "8000",
                           "--primaries", str(primaries_path), str(crowded_path))
    assert len(events) == len(rows) > 5
    assert [float(r[7]) for r in rows] == list(events.range)
    assert set(events.catalog_1) <= set(first.catalog)
    assert np.all(events.range < 8000.0)
    with pytest.raises(ValueError, match="threshold"):
        orv_tle.conjunctions(sets, START, threshold=0.0)
    with pytest.raises(ValueError, match="length"):
        orv_tle.conjunctions(sets, STOP, START)
    with pytest.raises(ValueError, match="jobs"):
        orv_tle.conjunctions(sets, START, jobs=-1)
