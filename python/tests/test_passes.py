"""Passes over an observer: the rows of orv-tle --passes, the C function by
address, and the elevation at the instants found."""

import csv
import ctypes
import io
import subprocess

import numpy as np
import pytest

import orv_tle
from orv_tle import _time
from helpers import assert_same_bits

START, STOP = "2026-12-21T06:00:00Z", "2026-12-23T06:00:00Z"
SYDNEY = (-33.9, 151.2, 1200.0)


def utc_text(instants):
    """Each instant as orv-tle prints it (the host library's formatter, to
    the millisecond); "" for NaT."""
    host = orv_tle.default_library().host()
    out = []
    for t in instants:
        if np.isnat(t):
            out.append("")
            continue
        day, second = _time.utc_pairs(np.array([t]))
        buffer = ctypes.create_string_buffer(32)
        assert host.format_utc(int(day[0]), float(second[0]), buffer, 32) == 0
        out.append(buffer.value.decode())
    return out


def number_cells(values):
    return [float(v) if v else np.nan for v in values]


@pytest.mark.parametrize("observer, min_elevation, with_eop", [
    ((48.85, 2.35, 35.0), 0.0, False),
    (SYDNEY, 10.0, True),
])
def test_passes_equal_the_commands_rows(command, catalogue_path, finals_path, observer,
                                        min_elevation, with_eop):
    eop = ["--eop", finals_path] if with_eop else []
    run = subprocess.run([command, "--passes", "--observer=%r,%r,%r" % observer,
                          "--min-elevation", repr(min_elevation), "--start", START, "--stop",
                          STOP, *eop, catalogue_path], capture_output=True, text=True,
                         check=True)
    rows = list(csv.DictReader(io.StringIO(run.stdout)))
    passes = orv_tle.read(catalogue_path).passes(observer, START, STOP, min_elevation,
                                                 eop=finals_path if with_eop else None)
    assert len(passes) == len(rows) > 10
    assert passes.catalog.tolist() == [int(r["catalog"]) for r in rows]
    assert passes.name.tolist() == [r["name"] for r in rows]
    for key in ("rise", "culmination", "set"):
        assert utc_text(getattr(passes, key)) == [r[key] for r in rows], key
    for key in ("rise_az", "culmination_el", "set_az"):
        assert_same_bits(getattr(passes, key), np.array(number_cells(r[key] for r in rows)))
    for key in ("begins", "ends"):
        assert getattr(passes, key).tolist() == [r[key] for r in rows], key
    # The geostationary set is up all along, or never: a pass without rise
    # or set, or none.
    assert np.isnat(passes.rise[passes.catalog == 90004]).all()


def test_passes_equal_the_c_function_by_address(catalogue, finals_path):
    function = ctypes.CDLL(orv_tle.default_library().tools_path).Orv_tools_passes
    function.argtypes, function.restype = [ctypes.c_void_p] * 15, None
    leo = catalogue[0]
    elements = np.array([getattr(leo, c) for c in orv_tle._sets.ELEMENT_COLUMNS])
    observer = np.radians(np.array(SYDNEY[:2]))
    numbers = {k: ctypes.c_int32(v) for k, v in
               [("gravity", 84), ("mode", 1), ("capacity", 40), ("size", 512)]}
    found, status = ctypes.c_int32(-1), ctypes.c_int32(-1)
    rows = np.empty((40, 11))
    message = ctypes.create_string_buffer(512)
    minimum = ctypes.c_double(np.radians(5.0))
    window = [np.array([28113.0, 21600.0]), np.array([28115.0, 21600.0])]
    function(orv_tle.default_library().path.encode(), elements.ctypes.data,
             ctypes.addressof(numbers["gravity"]), ctypes.addressof(numbers["mode"]),
             finals_path.encode(), np.append(observer, SYDNEY[2]).ctypes.data,
             ctypes.addressof(minimum), window[0].ctypes.data, window[1].ctypes.data,
             ctypes.addressof(numbers["capacity"]), ctypes.addressof(found), rows.ctypes.data,
             ctypes.addressof(status), message, ctypes.addressof(numbers["size"]))
    assert status.value == 0, message.value
    passes = leo.passes(SYDNEY, START, STOP, 5.0, gravity="wgs84", eop=finals_path)
    rows = rows[:found.value]
    assert len(passes) == found.value > 5
    day, second = _time.utc_pairs(passes.rise)
    # The instants are rounded to the microsecond.
    assert (day == rows[:, 0]).all() and np.abs(second - rows[:, 1]).max() <= 5e-7
    assert passes.rise_az == pytest.approx(np.degrees(rows[:, 2]), rel=1e-15)
    assert passes.culmination_el == pytest.approx(np.degrees(rows[:, 5]), rel=1e-15)
    day, second = _time.utc_pairs(passes.set)
    assert (day == rows[:, 6]).all() and np.abs(second - rows[:, 7]).max() <= 5e-7
    assert passes.begins.tolist() == [["rise", "window", "failure"][int(c)] for c in rows[:, 9]]
    assert passes.ends.tolist() == [["set", "window", "failure"][int(c)] for c in rows[:, 10]]


def test_the_elevation_at_rise_culmination_and_set(catalogue, finals_path):
    passes = catalogue.passes(SYDNEY, START, STOP, 10.0, eop=finals_path)
    whole = ~np.isnat(passes.rise) & ~np.isnat(passes.set)
    assert whole.sum() > 10
    for p, k in zip(passes, passes.index):
        if np.isnat(p.rise) or np.isnat(p.set):
            continue
        sky = [catalogue[k].at(t, eop=finals_path).look_angles(SYDNEY)
               for t in (p.rise, p.culmination, p.set)]
        # Crossings to 1 ms: within what a millisecond moves the satellite.
        assert sky[0].el == pytest.approx(10.0, abs=2e-3)
        assert sky[2].el == pytest.approx(10.0, abs=2e-3)
        assert sky[0].az == pytest.approx(p.rise_az, abs=1e-3)
        assert sky[1].el == pytest.approx(p.culmination_el, abs=1e-9)
        assert p.rise < p.culmination < p.set
        # The culmination, to 0.1 s, is the highest point.
        around = catalogue[k].propagate(p.culmination + np.array([-1, 1]) *
                                        np.timedelta64(2, "s"), eop=finals_path)
        assert (around.look_angles(SYDNEY).el < p.culmination_el).all()


def test_one_set_and_threads_give_the_same_passes(catalogue):
    every = catalogue.passes(SYDNEY, START, STOP, jobs=None)
    one_thread = catalogue.passes(SYDNEY, START, STOP, jobs=1)
    heo = catalogue[2].passes(SYDNEY, START, STOP)
    for key in ("index", "rise", "rise_az", "culmination", "culmination_el", "set", "set_az",
                "begins", "ends"):
        assert_same_bits(getattr(every, key), getattr(one_thread, key))
        assert_same_bits(getattr(heo, key)[heo.index == 0] if key != "index" else heo.index,
                         getattr(every, key)[every.index == 2] if key != "index" else
                         np.zeros(len(heo), dtype=np.int64))
    assert len(heo) > 0 and (heo.catalog == 90003).all()


@pytest.mark.parametrize("call, message", [
    (lambda s, f: s.passes(SYDNEY, STOP, START), "stop .* is before its start"),
    (lambda s, f: s.passes(SYDNEY, START, "2027-02-01T00:00Z", eop=f), "outside the Earth"),
    (lambda s, f: s.passes(SYDNEY, START, STOP, gravity=73), "refused gravity code 73"),
    (lambda s, f: s.passes((91.0, 0.0, 0.0), START, STOP), "not a place"),
    (lambda s, f: s.passes(SYDNEY, [START, STOP], STOP), "one UTC instant"),
])
def test_errors_raise_value_error_with_the_message(catalogue, finals_path, call, message):
    with pytest.raises(ValueError, match=message):
        call(catalogue, finals_path)
