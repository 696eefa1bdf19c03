"""Passes as a sequence and a record array, the events of passes in time
order, and DataFrames of sets, propagations and passes."""

import sys

import numpy as np
import pytest

import orv_tle
from helpers import EPOCHS_JSON, assert_same_bits

PARIS = (48.85, 2.35, 35.0)
START, STOP = "2026-12-21T06:00Z", "2026-12-22T06:00Z"


@pytest.fixture(scope="module")
def passes(catalogue):
    return catalogue.passes(PARIS, START, STOP, min_elevation=10)


def same_columns(chosen, passes, rows):
    for column in orv_tle.Passes.COLUMNS:
        assert_same_bits(getattr(chosen, column), getattr(passes, column)[rows])


class TestPassesAsASequence:
    def test_an_index_gives_the_pass_iteration_gives(self, passes):
        listed = list(passes)
        assert len(listed) == 9
        for k in (0, 4, -1, -9):
            assert repr(passes[k]) == repr(listed[k])
        for k in (9, -10):
            with pytest.raises(IndexError, match="pass %d of 9" % k):
                passes[k]

    @pytest.mark.parametrize("key, rows", [
        (slice(2, 5), [2, 3, 4]), (slice(None, None, -3), [8, 5, 2]), ([6, 0, 6], [6, 0, 6]),
        (np.arange(9) % 4 == 1, [1, 5]), (slice(9, None), [])])
    def test_slices_masks_and_lists_give_passes_of_those_rows(self, passes, key, rows):
        chosen = passes[key]
        assert isinstance(chosen, orv_tle.Passes) and len(chosen) == len(rows)
        same_columns(chosen, passes, rows)
        assert chosen.observer == passes.observer and chosen.sets is passes.sets
        assert len(passes) == 9   # the passes indexed are unchanged

    def test_records_hold_the_columns(self, passes):
        records = passes.to_records()
        assert records.dtype.names == orv_tle.Passes.COLUMNS and len(records) == 9
        for column in orv_tle.Passes.COLUMNS:
            assert_same_bits(records[column], getattr(passes, column))
        assert records[8].ends == "window" and np.isnat(records.rise[8])


class TestEvents:
    def test_events_are_the_passes_edges_in_time_order(self, catalogue, passes):
        events = catalogue.events(PARIS, START, STOP, min_elevation=10)
        assert (np.diff(events.time.astype(np.int64)) >= 0).all()
        # 8 passes with a rise and a set, the geostationary one with its culmination alone.
        assert len(events) == 8 * 3 + 1
        for kind, time in (("rise", passes.rise), ("set", passes.set),
                           ("culmination", passes.culmination)):
            mine = events[events.kind == kind]
            present = ~np.isnat(time)
            assert sorted(mine.time.tolist()) == sorted(time[present].tolist())
        rises = events[events.kind == "rise"]
        order = np.argsort(passes.rise[~np.isnat(passes.rise)], kind="stable")
        assert_same_bits(rises.azimuth, passes.rise_az[~np.isnat(passes.rise)][order])
        assert (rises.elevation == 10.0).all()
        assert (events.catalog == catalogue.catalog[events.set]).all()
        assert (events.name == catalogue.name[events.set]).all()

    def test_a_culmination_stands_where_its_set_is_seen_then(self, catalogue, passes):
        events = passes.events()
        for event in events[events.kind == "culmination"]:
            sky = catalogue[int(event.set)].at(event.time, frame="itrf").look_angles(PARIS)
            assert sky.az == event.azimuth
            assert abs(sky.el - event.elevation) < 1e-9   # the search's own elevation
            k = np.flatnonzero(passes.culmination == event.time)
            assert passes.culmination_el[k[0]] == event.elevation

    def test_no_passes_give_no_events(self, catalogue):
        empty = catalogue.passes(PARIS, START, "2026-12-21T06:00:01Z", min_elevation=89)
        assert len(empty) == 0 and len(empty.events()) == 0
        assert len(empty[:3]) == 0


class TestPandas:
    pandas = pytest.importorskip("pandas")

    def test_sets_give_a_row_each(self, catalogue):
        table = catalogue.to_pandas()
        assert list(table.columns) == list(orv_tle._sets.COLUMNS) and len(table) == 4
        for column in orv_tle._sets.COLUMNS:
            assert (table[column].to_numpy() == getattr(catalogue, column)).all()

    @pytest.mark.parametrize("make", [
        lambda s: s.propagate(np.datetime64("2026-12-21T06:00") +
                              np.arange(3) * np.timedelta64(90, "m")),
        lambda s: s.propagate(minutes=[0.0, 720.0, 2880.0]),
        lambda s: s.at("2026-12-21T07:00Z", frame="itrf"),
        lambda s: s[2].propagate(minutes=[1.0, 2.0]),
        lambda s: s[1].at("2026-12-22T07:00Z")])
    def test_propagations_give_a_row_per_point(self, make):
        sets = orv_tle.parse(EPOCHS_JSON) + orv_tle.parse(EPOCHS_JSON)[0]
        r = make(sets)
        table = r.to_pandas()
        assert len(table) == r.status.size and table.attrs["frame"] == r.frame
        assert_same_bits(table[["x", "y", "z"]].to_numpy(), r.position.reshape(-1, 3))
        assert_same_bits(table[["vx", "vy", "vz"]].to_numpy(), r.velocity.reshape(-1, 3))
        assert_same_bits(table[["a", "e", "i", "argp", "raan", "m"]].to_numpy(),
                         r.elements.reshape(-1, 6))
        assert_same_bits(table["status"].to_numpy(), r.status.reshape(-1))
        instants = np.broadcast_to(r.instants(), r.status.shape).reshape(-1)
        assert (table["time"].to_numpy() == instants).all()
        assert ("minutes" in table) == (r.minutes is not None)
        count = 1 if isinstance(r.sets, orv_tle.ElementSet) else len(sets)
        index = np.repeat(np.arange(count), r.status.size // count)
        assert (table["set"].to_numpy() == index).all()
        assert (table["catalog"].to_numpy() == np.atleast_1d(r.sets.catalog)[index]).all()
        assert (table["name"].to_numpy() == np.atleast_1d(r.sets.name)[index]).all()

    def test_passes_give_a_row_each(self, passes):
        table = passes.to_pandas()
        assert list(table.columns) == list(orv_tle.Passes.COLUMNS) and len(table) == 9
        assert_same_bits(table["culmination_el"].to_numpy(), passes.culmination_el)
        assert (table["rise"].isna().to_numpy() == np.isnat(passes.rise)).all()


def test_without_pandas_to_pandas_says_what_it_needs(catalogue, monkeypatch):
    monkeypatch.setitem(sys.modules, "pandas", None)
    with pytest.raises(ImportError, match="python3-pandas"):
        catalogue.to_pandas()
