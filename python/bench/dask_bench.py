"""The cost of a Dask cluster against the threaded call, on the same work.

    python3 python/bench/dask_bench.py [--sets 4000] [--times 1440] [--chunk-sets 100]
                                       [--workers 3] [--threads 5] [--repeat 5]

A mixed catalogue (the four orbits of examples/catalogue.tle in turn) of
--sets element sets at --times UTC instants a minute apart, computed

  - threaded: ElementSets.propagate(times, jobs=workers * threads), one
    process;
  - cluster: orv_tle.dask.propagate(sets, times, chunks=(chunk-sets,
    times)) on a LocalCluster of --workers worker processes of --threads
    threads each (TCP on 127.0.0.1), started before the timing,

three ways: the arrays kept where they are made (the threaded call's in
its process; the cluster's persisted in the workers' memory, nothing
crossing the sockets but the sets and the instants), reduced there to two
figures a set (the lowest and highest geocentric distance of each set's
points with a state; the threaded side reduces its arrays with numpy), and
the whole arrays brought into the calling process (position, velocity,
elements, status: some 100 bytes a point, every one crossing the sockets).
Also the points per second of the cluster's reduction, the rate the paper
sizes of docs/performance.md use. The fastest of --repeat runs; the sides
measured in turn.
"""

import argparse
import os
import sys
import time

import numpy as np

import orv_tle
import orv_tle.dask

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from python_bench import catalogue_text, fastest  # noqa: E402


def distance_range(position, status):
    """The lowest and highest distance of each set's points with a state."""
    r = np.sqrt((position * position).sum(axis=-1))
    has_state = (status < 1) | (status > 4)
    return (np.where(has_state, r, np.inf).min(axis=1),
            np.where(has_state, r, -np.inf).max(axis=1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--sets", type=int, default=4000)
    parser.add_argument("--times", type=int, default=1440)
    parser.add_argument("--chunk-sets", type=int, default=100)
    parser.add_argument("--workers", type=int, default=3)
    parser.add_argument("--threads", type=int, default=5)
    parser.add_argument("--repeat", type=int, default=5)
    a = parser.parse_args()
    import dask
    import dask.array
    import distributed

    sets = orv_tle.parse(catalogue_text(a.sets, near_earth_only=False))
    times = np.datetime64("2026-12-21T06:00") + np.arange(a.times) * np.timedelta64(1, "m")
    points = a.sets * a.times
    jobs = a.workers * a.threads
    print("%d sets x %d instants (%.2f million points), blocks of %d x %d; %d workers x %d "
          "threads against %d threads" % (a.sets, a.times, points / 1e6, a.chunk_sets, a.times,
                                          a.workers, a.threads, jobs))

    def threaded_arrays():
        sets.propagate(times, jobs=jobs)

    def threaded_reduction():
        r = sets.propagate(times, jobs=jobs)
        return distance_range(r.position, r.status)

    def cluster_arrays():
        orv_tle.dask.propagate(sets, times, chunks=(a.chunk_sets, a.times)).compute()

    def cluster_kept(client):
        r = orv_tle.dask.propagate(sets, times, chunks=(a.chunk_sets, a.times))
        kept = client.persist([r.position, r.velocity, r.elements, r.status])
        distributed.wait(kept)
        del kept

    def cluster_reduction():
        r = orv_tle.dask.propagate(sets, times, chunks=(a.chunk_sets, a.times))
        low, high = dask.array.map_blocks(
            lambda p, s: np.stack(distance_range(p, s[..., 0]))[:, :, None, None],
            r.position, r.status[:, :, None], new_axis=[0],
            chunks=((2,), r.status.chunks[0], (1,), (1,)), dtype=np.float64).compute()
        return low[:, 0, 0], high[:, 0, 0]

    with distributed.LocalCluster(n_workers=a.workers, threads_per_worker=a.threads,
                                  processes=True, dashboard_address=None,
                                  host="127.0.0.1") as cluster, \
            distributed.Client(cluster) as client:
        client.wait_for_workers(a.workers)
        expected = threaded_reduction()
        got = cluster_reduction()  # also warms the workers up
        assert all(np.array_equal(x, y) for x, y in zip(expected, got))
        cluster_arrays()
        rows = []
        for what, local, remote in [("kept where computed", threaded_arrays,
                                     lambda: cluster_kept(client)),
                                    ("reduced where computed", threaded_reduction,
                                     cluster_reduction),
                                    ("arrays into the caller", threaded_arrays, cluster_arrays)]:
            t_local = t_remote = float("inf")
            for _ in range(a.repeat):
                t_local = min(t_local, fastest(local, 1))
                t_remote = min(t_remote, fastest(remote, 1))
            rows.append((what, t_local, t_remote))
    print("%-24s %12s %12s %7s" % ("", "threaded", "cluster", "ratio"))
    for what, t_local, t_remote in rows:
        print("%-24s %9.1f ms %9.1f ms %7.2f" % (what, t_local * 1e3, t_remote * 1e3,
                                                 t_remote / t_local))
    rate = points / rows[0][2]
    print("cluster, kept: %.1f million points/s, %.2f million per thread and second"
          % (rate / 1e6, rate / 1e6 / jobs))


if __name__ == "__main__":
    main()
