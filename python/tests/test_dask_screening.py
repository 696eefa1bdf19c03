"""orv_tle.conjunctions(client=) on real clusters: a LocalCluster of worker
processes, a scheduler and two workers started as commands on 127.0.0.1,
and a worker killed while it screens. The events and stops are those of
the call without a client, bit for bit, and every worker screens a part.
(The slabs' edges are tested on the host library: conjunctions_test.cpp.)"""

import contextlib
import json
import os
import signal
import time

import numpy as np
import pytest

import orv_tle
from helpers import assert_same_bits
from test_conjunctions import crowded_records

distributed = pytest.importorskip("distributed")
from test_dask_cluster import command, scheduler_and_workers, started  # noqa: E402

START, STOP = "2026-12-21T00:00Z", "2026-12-23T00:00Z"
FIELDS = ("index_1", "index_2", "tca", "range", "relative_speed", "enter", "exit",
          "days_since_epoch_1", "days_since_epoch_2")


@pytest.fixture(scope="module")
def crowd(tmp_path_factory):
    """600 low orbits in three shells of crossing planes (events all day)
    with sets that decay inside the window."""
    records = []
    for k, record in enumerate(crowded_records() * 32):
        records.append(dict(record, NORAD_CAT_ID=30000 + k,
                            MEAN_ANOMALY=(record["MEAN_ANOMALY"] + 7.3 * k) % 360.0,
                            RA_OF_ASC_NODE=(record["RA_OF_ASC_NODE"] + 1.1 * k) % 360.0))
    path = tmp_path_factory.mktemp("screening") / "crowd.json"
    path.write_text(json.dumps(records[:600]))
    return orv_tle.read(str(path))


def assert_same_events(actual, expected):
    assert len(expected) > 100 and expected.stops
    for key in FIELDS:
        assert_same_bits(getattr(actual, key), getattr(expected, key))
    assert actual.stops == expected.stops


def parts_by_worker(client, **screening):
    """The screening on `client`, and per worker the parts it finished."""
    with distributed.get_task_stream(client) as stream:
        result = orv_tle.conjunctions(client=client, **screening)
    counts = {}
    for task in stream.data:
        if task["key"].startswith("_part-"):
            counts[task["worker"]] = counts.get(task["worker"], 0) + 1
    return result, counts


def test_a_local_cluster_of_processes(crowd):
    primaries = crowd[np.arange(0, 600, 9)]
    with distributed.LocalCluster(n_workers=2, threads_per_worker=2, processes=True,
                                  dashboard_address=None, host="127.0.0.1") as cluster, \
            distributed.Client(cluster) as client:
        workers = set(client.scheduler_info()["workers"])
        # One part a worker, then more parts than the window has blocks.
        for parts, first in ((None, None), (30, primaries)):
            expected = orv_tle.conjunctions(crowd, START, STOP, 10e3, primaries=first)
            result, counts = parts_by_worker(client, sets=crowd, start=START, stop=STOP,
                                             threshold=10e3, primaries=first, parts=parts)
            assert_same_events(result, expected)
            assert set(counts) == workers and sum(counts.values()) == (parts or 2)
        with pytest.raises(ValueError, match="parts 0"):
            orv_tle.conjunctions(crowd, START, client=client, parts=0)
        with pytest.raises(ValueError, match="threshold"):
            orv_tle.conjunctions(crowd, START, threshold=-1.0, client=client)
    with pytest.raises(TypeError, match="distributed.Client"):
        orv_tle.conjunctions(crowd, START, client="tcp://127.0.0.1:8786")
    with pytest.raises(TypeError, match="without a client"):
        orv_tle.conjunctions(crowd, START, parts=3)


def test_a_scheduler_and_two_workers_started_as_commands(crowd, tmp_path):
    expected = orv_tle.conjunctions(crowd, START, STOP, 10e3)
    with scheduler_and_workers(tmp_path, 2) as client:
        result, counts = parts_by_worker(client, sets=crowd, start=START, stop=STOP,
                                         threshold=10e3, parts=6)
        workers = client.scheduler_info()["workers"]
        by_name = {workers[a]["name"]: n for a, n in counts.items()}
    assert_same_events(result, expected)
    assert set(by_name) == {"one", "two"} and sum(by_name.values()) == 6


def test_a_worker_killed_while_it_screens(crowd, tmp_path):
    # Workers without a nanny, one thread each: the killed one stays dead,
    # and Dask gives its part to the other.
    expected = orv_tle.conjunctions(crowd, START, STOP, 10e3)
    with contextlib.ExitStack() as stack:
        cluster = stack.enter_context(distributed.LocalCluster(
            n_workers=0, processes=True, dashboard_address=None, host="127.0.0.1"))
        for name in ("survivor", "victim"):
            stack.enter_context(started(
                command("dask-worker") + [cluster.scheduler_address, "--host", "127.0.0.1",
                                          "--nthreads", "1", "--no-nanny", "--no-dashboard",
                                          "--name", name,
                                          "--local-directory", str(tmp_path / name)],
                tmp_path / (name + ".log")))
        client = stack.enter_context(distributed.Client(cluster))
        client.wait_for_workers(2, timeout=30)
        victim = next(a for a, w in client.scheduler_info()["workers"].items()
                      if w["name"] == "victim")
        pid = client.run(os.getpid, workers=[victim])[victim]
        with distributed.get_task_stream(client) as stream:
            result = _screen_killing(client, crowd, pid, victim)
        finished = [task["worker"] for task in stream.data if task["key"].startswith("_part-")]
        assert victim not in client.scheduler_info()["workers"]
    assert_same_events(result, expected)
    assert len(finished) == 4 and victim not in finished


def _screen_killing(client, crowd, pid, victim):
    """The screening in four parts, the victim's process killed as soon as it
    computes one."""
    import threading
    killed = threading.Event()

    def kill_when_busy():
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            busy = client.run(lambda dask_worker: [ts.key for ts in dask_worker.state.executing],
                              workers=[victim], on_error="return").get(victim)
            if isinstance(busy, list) and any(k.startswith("_part-") for k in busy):
                os.kill(pid, signal.SIGKILL)
                killed.set()
                return
            time.sleep(0.005)

    killer = threading.Thread(target=kill_when_busy)
    killer.start()
    try:
        return orv_tle.conjunctions(crowd, START, STOP, 10e3, client=client, parts=4)
    finally:
        killer.join()
        assert killed.is_set(), "the victim never computed a part"
