"""The cost of screening on a Dask cluster against the threaded call, on the
same work.

    python3 python/bench/dask_screening_bench.py [--sets 10000] [--days 1]
        [--threshold 5000] [--workers 3] [--threads 5] [--parts N] [--repeat 3]

A catalogue of --sets low orbits (heights 400 to 1,400 km, inclinations 0
to 100 degrees, every plane and phase; a seeded draw), all against all
over --days from 2026-12-21T00:00Z, screened

  - threaded: orv_tle.conjunctions(..., jobs=workers * threads), one
    process;
  - cluster: orv_tle.conjunctions(..., client=client, parts=N) on a
    LocalCluster of --workers worker processes of --threads threads each
    (TCP on 127.0.0.1), started before the timing; N defaults to one part
    a worker, each on its worker's threads.

Checks that both give the same events, bit for bit; prints the fastest of
--repeat runs of each, the sides measured in turn.
"""

import argparse
import json
import os
import sys
import tempfile
import time

import numpy as np

import orv_tle


def catalogue(n, path):
    """n low orbits drawn from a seeded generator, as a JSON file."""
    rng = np.random.default_rng(20261221)
    mu, radius = 3.986008e14, 6378135.0
    heights = rng.uniform(400e3, 1400e3, n)
    records = [{
        "OBJECT_NAME": "LOW %d" % k, "OBJECT_ID": "2026-%03dA" % (k % 1000),
        "EPOCH": "2026-12-20T%02d:00:00.000000" % (k % 24),
        "MEAN_MOTION": float(np.sqrt(mu / (radius + h) ** 3) * 86400.0 / (2.0 * np.pi)),
        "ECCENTRICITY": float(rng.uniform(0.0, 0.01)), "INCLINATION": float(rng.uniform(0, 100)),
        "RA_OF_ASC_NODE": float(rng.uniform(0, 360)),
        "ARG_OF_PERICENTER": float(rng.uniform(0, 360)),
        "MEAN_ANOMALY": float(rng.uniform(0, 360)), "EPHEMERIS_TYPE": 0,
        "CLASSIFICATION_TYPE": "U", "NORAD_CAT_ID": 10000 + k, "ELEMENT_SET_NO": 999,
        "REV_AT_EPOCH": 1, "BSTAR": 1e-5, "MEAN_MOTION_DOT": 0, "MEAN_MOTION_DDOT": 0}
        for k, h in enumerate(heights)]
    with open(path, "w") as f:
        json.dump(records, f)


def fastest(f, repeat):
    best, result = float("inf"), None
    for _ in range(repeat):
        t = time.perf_counter()
        result = f()
        best = min(best, time.perf_counter() - t)
    return best, result


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--sets", type=int, default=10000)
    parser.add_argument("--days", type=float, default=1.0)
    parser.add_argument("--threshold", type=float, default=5000.0)
    parser.add_argument("--workers", type=int, default=3)
    parser.add_argument("--threads", type=int, default=5)
    parser.add_argument("--parts", type=int, default=None)
    parser.add_argument("--repeat", type=int, default=3)
    a = parser.parse_args()
    import distributed

    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "catalogue.json")
        catalogue(a.sets, path)
        sets = orv_tle.read(path)
    start = np.datetime64("2026-12-21T00:00")
    stop = start + np.timedelta64(int(a.days * 86400), "s")
    jobs = a.workers * a.threads
    with distributed.LocalCluster(n_workers=a.workers, threads_per_worker=a.threads,
                                  processes=True, dashboard_address=None,
                                  host="127.0.0.1") as cluster, \
            distributed.Client(cluster) as client:
        threaded = lambda: orv_tle.conjunctions(sets, start, stop, a.threshold, jobs=jobs)
        spread = lambda: orv_tle.conjunctions(sets, start, stop, a.threshold, client=client,
                                              parts=a.parts)
        spread()  # the workers' first import of the package and load of the libraries
        t_threaded, t_cluster = float("inf"), float("inf")
        for _ in range(a.repeat):
            t, expected = fastest(threaded, 1)
            t_threaded = min(t_threaded, t)
            t, result = fastest(spread, 1)
            t_cluster = min(t_cluster, t)
    same = all(np.array_equal(getattr(result, k).view(np.int64),
                              getattr(expected, k).view(np.int64)) for k in ("index_1", "index_2", "tca", "range", "relative_speed", "enter", "exit"))
    print("%d sets, %g days, %g m: %d events, %d stops; bit for bit: %s"
          % (a.sets, a.days, a.threshold, len(expected), len(expected.stops), same))
    print("threaded, %d threads:        %.3f s" % (jobs, t_threaded))
    print("cluster, %d x %d, %s parts:  %.3f s  (%.2fx)"
          % (a.workers, a.threads, a.parts or a.workers, t_cluster, t_cluster / t_threaded))
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
