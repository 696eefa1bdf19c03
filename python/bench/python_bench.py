"""Speed of the orv_tle package against the library's own calls.

    python3 python/bench/python_bench.py [--sets 1000] [--times 1440] [--repeat 5]

Figures (the fastest of --repeat runs, the two sides of each comparison
measured in turn in the same run):
  - one-point sgp4: orv_tle.sgp4(time=60.0, ...) with numbers, us per call,
    and the same call with arrays of one entry;
  - a catalogue of --sets element sets at --times UTC instants a minute
    apart, one thread: ElementSets.propagate(times, jobs=1) and
    propagate(minutes=..., jobs=1) against the library's own calls for the
    same points (Orv_tle_sgp4 once per set over every time, its arguments
    made ahead, into output arrays allocated and written once before the
    timing; and the same into arrays allocated in the timing, as
    propagate's are), for a near-earth catalogue and for a mixed one (the
    four orbits of examples/catalogue.tle in turn, two of them deep-space);
  - the same with every processor (jobs=None), and ElementSets.at();
  - geometry, the mixed catalogue: propagate(times) in each frame (ITRF with
    the Earth orientation of python/tests/data/finals2000A_2026.txt) on one
    thread and on every processor, the same for minutes since each epoch
    (a rotation per point rather than per instant), geodetic() and
    look_angles() of the ITRF result, and passes() over one observer for
    a day.
"""

import argparse
import ctypes
import os
import time
import timeit

import numpy as np

import orv_tle

HERE = os.path.dirname(os.path.abspath(__file__))
FINALS = os.path.join(HERE, "..", "tests", "data", "finals2000A_2026.txt")
OBSERVER = (48.85, 2.35, 35.0)

LEO = dict(epoch=28113.25, ecc=0.0006703, incl=0.9013, argp=2.2783, raan=4.3190,
           mean_anomaly=5.6728, mean_motion=0.0011432, bstar=1.027e-4)


# The orbits of examples/catalogue.tle as an orbit mean-element message
# writes them (degrees, revolutions per day): a low, a decaying, a 12-hour
# and a geostationary orbit.
MODELS = [
    ("ORV-LEO 1", 15.72125391, 0.0006703, 51.6416, 247.4627, 130.5360, 325.0288, 0.10270e-3),
    ("ORV-DECAY 2", 16.05, 0.0185, 65.1, 120.25, 45.0, 315.0, 0.5e-2),
    ("ORV-HEO 3", 2.006, 0.7, 63.4, 300.0, 270.0, 10.0, 0.2e-4),
    ("ORV-GEO 4", 1.00272, 0.0002, 0.05, 95.0, 180.0, 270.0, 0.0),
]


def catalogue_text(sets, near_earth_only):
    """`sets` records of a JSON message, the catalogue's orbits numbered apart."""
    models = MODELS[:1] if near_earth_only else MODELS
    records = []
    for k in range(sets):
        name, n, e, i, raan, argp, m, bstar = models[k % len(models)]
        records.append(
            '{"OBJECT_NAME":"%s","NORAD_CAT_ID":%d,"EPOCH":"2026-12-21T06:00:00",'
            '"MEAN_MOTION":%r,"ECCENTRICITY":%r,"INCLINATION":%r,"RA_OF_ASC_NODE":%r,'
            '"ARG_OF_PERICENTER":%r,"MEAN_ANOMALY":%r,"BSTAR":%r}'
            % (name, 10000 + k, n, e, i, raan, argp, m, bstar))
    return "[" + ",\n".join(records) + "]\n"


def fastest(function, repeat):
    best = float("inf")
    for _ in range(repeat):
        start = time.perf_counter()
        function()
        best = min(best, time.perf_counter() - start)
    return best


def one_point(repeat):
    number = 20000
    call = lambda: orv_tle.sgp4(time=60.0, **LEO)
    arrays = {k: np.array([v]) for k, v in LEO.items()}
    array_call = lambda: orv_tle.sgp4(time=np.array([60.0]), **arrays)
    call()
    array_call()
    # The two sides in turn, so that a change of the machine's load reaches both.
    scalar = array = float("inf")
    for _ in range(repeat):
        scalar = min(scalar, timeit.timeit(call, number=number) / number)
        array = min(array, timeit.timeit(array_call, number=number) / number)
    print("one-point sgp4, numbers:            %6.2f us per call (target: at most 5)"
          % (scalar * 1e6))
    print("one-point sgp4, arrays of one:      %6.2f us per call, %.2f times the numbers' "
          "(target: at most 2)" % (array * 1e6, array / scalar))


class OwnCalls:
    """The library's own calls for a catalogue over UTC instants: one
    Orv_tle_sgp4 call per set, output allocated and written once ahead."""

    def __init__(self, sets, times):
        library = orv_tle.default_library()
        host = library.host()
        self.sgp4 = library._sgp4_at
        day, second = orv_tle._time.utc_pairs(times)
        n, count = len(sets), times.size
        self.seconds = np.empty((n, count))
        for k in range(n):
            host.seconds_since_epoch(sets._handle.address, k, day.ctypes.data,
                                     second.ctypes.data, count, self.seconds[k].ctypes.data)
        self.elements = [getattr(sets, c) for c in orv_tle._sets.ELEMENT_COLUMNS]
        self.pos, self.vel = np.zeros((n, count, 3)), np.zeros((n, count, 3))
        self.el, self.st = np.zeros((n, count, 6)), np.zeros((n, count), dtype=np.int32)
        init, gravity, mode, count, status = [ctypes.byref(ctypes.c_int32(v))
                                              for v in (1, 72, 1, count, 0)]
        self.arguments = [
            (init, *[e.ctypes.data + 8 * k for e in self.elements], gravity, mode,
             self.seconds[k].ctypes.data, count, self.pos[k].ctypes.data,
             self.vel[k].ctypes.data, self.el[k].ctypes.data, self.st[k].ctypes.data, status)
            for k in range(n)]

    def __call__(self):
        for arguments in self.arguments:
            self.sgp4(*arguments)

    @staticmethod
    def fresh(own):
        """The same calls into output arrays allocated now, as propagate's are."""
        n, count = own.seconds.shape
        pos, vel = np.empty((n, count, 3)), np.empty((n, count, 3))
        el, st = np.empty((n, count, 6)), np.empty((n, count), dtype=np.int32)
        for k, arguments in enumerate(own.arguments):
            own.sgp4(*arguments[:13], pos[k].ctypes.data, vel[k].ctypes.data, el[k].ctypes.data,
                     st[k].ctypes.data, arguments[17])


def catalogue(sets_count, times_count, repeat, near_earth_only):
    sets = orv_tle.parse(catalogue_text(sets_count, near_earth_only))
    times = np.datetime64("2026-12-21T06:00:00", "ns") + \
        np.arange(times_count) * np.timedelta64(60, "s")
    own = OwnCalls(sets, times)
    own()
    ours = sets.propagate(times, jobs=1)
    # The library's values, NaN where a point has no state, as propagate gives them.
    expected_values = [own.pos.copy(), own.vel.copy(), own.el.copy()]
    orv_tle._library._blank_points_without_state(own.st, *expected_values)
    for expected, got in zip(expected_values + [own.st], (ours.position, ours.velocity,
                                                          ours.elements, ours.status)):
        assert got.tobytes() == expected.tobytes(), "propagate differs from the own calls"
    minutes = np.arange(times_count, dtype=np.float64)
    sides = {
        "library's own calls": own,
        "own calls, output allocated in the timing": lambda: OwnCalls.fresh(own),
        "propagate(times)": lambda: sets.propagate(times, jobs=1),
        "propagate(minutes=)": lambda: sets.propagate(minutes=minutes, jobs=1),
    }
    best = dict.fromkeys(sides, float("inf"))
    for _ in range(repeat):
        for name, side in sides.items():
            best[name] = min(best[name], fastest(side, 1))
    points = sets_count * times_count
    kind = "near-earth" if near_earth_only else "mixed"
    print("%s, %d sets x %d times, one thread:" % (kind, sets_count, times_count))
    reference = best["library's own calls"]
    for name, seconds in best.items():
        print("  %-42s %8.1f ms  %6.3f us a point  ratio %.3f"
              % (name, seconds * 1e3, seconds / points * 1e6, seconds / reference))
    best = fastest(lambda: sets.propagate(times), repeat)
    print("  propagate(times), every processor (%d):      %8.1f ms"
          % (len(os.sched_getaffinity(0)), best * 1e3))
    best = fastest(lambda: sets.at(times[10]), repeat)
    print("  at(time), %d sets:                       %8.3f ms" % (sets_count, best * 1e3))


def geometry(sets_count, times_count, repeat):
    sets = orv_tle.parse(catalogue_text(sets_count, False))
    times = np.datetime64("2026-12-21T06:00:00", "ns") + \
        np.arange(times_count) * np.timedelta64(60, "s")
    minutes = np.arange(times_count, dtype=np.float64)
    eop = orv_tle.EarthOrientation(FINALS)
    print("geometry, mixed, %d sets x %d times (ms; one thread, every processor):"
          % (sets_count, times_count))
    for label, run in [
            ("propagate(times), teme", lambda jobs: sets.propagate(times, jobs=jobs)),
            ("propagate(times), itrf with eop",
             lambda jobs: sets.propagate(times, jobs=jobs, frame="itrf", eop=eop)),
            ("propagate(times), j2000",
             lambda jobs: sets.propagate(times, jobs=jobs, frame="j2000")),
            ("propagate(minutes=), itrf with eop",
             lambda jobs: sets.propagate(minutes=minutes, jobs=jobs, frame="itrf", eop=eop)),
            ("propagate(minutes=), j2000",
             lambda jobs: sets.propagate(minutes=minutes, jobs=jobs, frame="j2000"))]:
        one = fastest(lambda: run(1), repeat)
        every = fastest(lambda: run(None), repeat)
        print("  %-42s %8.1f %8.1f" % (label, one * 1e3, every * 1e3))
    itrf = sets.propagate(times, frame="itrf", eop=eop)
    for label, run in [("geodetic() of the itrf result", lambda jobs: itrf.geodetic(jobs=jobs)),
                       ("look_angles() of the itrf result",
                        lambda jobs: itrf.look_angles(OBSERVER, jobs=jobs)),
                       ("passes(), one day",
                        lambda jobs: sets.passes(OBSERVER, times[0], times[0] + np.timedelta64(
                            1, "D"), eop=eop, jobs=jobs))]:
        one = fastest(lambda: run(1), repeat)
        every = fastest(lambda: run(None), repeat)
        print("  %-42s %8.1f %8.1f" % (label, one * 1e3, every * 1e3))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--sets", type=int, default=1000)
    parser.add_argument("--times", type=int, default=1440)
    parser.add_argument("--repeat", type=int, default=5)
    options = parser.parse_args()
    print("orv_tle %s from %s" % (orv_tle.__version__, os.path.dirname(orv_tle.__file__)))
    one_point(options.repeat)
    for near_earth_only in (True, False):
        catalogue(options.sets, options.times, options.repeat, near_earth_only)
    geometry(options.sets, options.times, options.repeat)


if __name__ == "__main__":
    main()
