"""Stale element sets: one StaleElementsWarning a call, by the host
library's rule (more than 14 days from the epoch), and no other change."""

import warnings

import numpy as np
import pytest

import orv_tle
from helpers import assert_same_bits

# Every set of the bundled catalogue has its epoch at 2026-12-21T06:00Z.
EPOCH = np.datetime64("2026-12-21T06:00:00", "s")
DAY = np.timedelta64(86400, "s")
SECOND = np.timedelta64(1, "s")


def stale_warnings(call):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        result = call()
    return result, [w for w in caught if issubclass(w.category, orv_tle.StaleElementsWarning)]


@pytest.mark.parametrize("label, call, warned", [
    ("14 days after", lambda s: s.propagate(np.array([EPOCH, EPOCH + 14 * DAY])), False),
    ("a second more", lambda s: s.propagate(np.array([EPOCH, EPOCH + 14 * DAY + SECOND])), True),
    ("20 days before", lambda s: s.propagate(np.array([EPOCH - 20 * DAY])), True),
    ("at", lambda s: s.at(EPOCH + 15 * DAY), True),
    ("minutes within", lambda s: s.propagate(minutes=[0.0, 14 * 1440.0]), False),
    ("minutes beyond", lambda s: s.propagate(minutes=[-14 * 1440.0 - 1.0, 0.0]), True),
    ("passes", lambda s: s.passes((48.85, 2.35, 35.0), EPOCH + 14 * DAY, EPOCH + 15 * DAY),
     True),
    ("conjunctions", lambda s: orv_tle.conjunctions(s, EPOCH + 13 * DAY, EPOCH + 15 * DAY),
     True),
])
def test_a_set_used_beyond_fourteen_days_is_warned_of_once(catalogue, label, call, warned):
    _, caught = stale_warnings(lambda: call(catalogue))
    assert len(caught) == (1 if warned else 0), label
    if warned:
        text = str(caught[0].message)
        assert text.startswith("4 of 4 element sets used more than 14 days from their epoch")
        assert "90001 ORV-LEO 1" in text


def test_the_warning_changes_no_result(catalogue):
    times = np.array([EPOCH + 20 * DAY, EPOCH + 21 * DAY])
    warned, caught = stale_warnings(lambda: catalogue.propagate(times))
    assert len(caught) == 1
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        quiet = catalogue.propagate(times)
    assert_same_bits(warned.position, quiet.position)
    assert_same_bits(warned.status, quiet.status)


def test_the_bound_is_the_host_librarys():
    assert orv_tle.stale_days() == 14.0
