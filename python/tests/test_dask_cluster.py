"""orv_tle.dask on real clusters: a LocalCluster of worker processes, and a
scheduler and two workers started as commands, as on several machines, on
127.0.0.1. Every value equals sets.propagate's, bit for bit, and every
worker computes part of the blocks (the scheduler's task stream says
which)."""

import contextlib
import json
import os
import shutil
import signal
import subprocess
import sys
import time

import numpy as np
import pytest

import orv_tle
from helpers import assert_same_bits

distributed = pytest.importorskip("distributed")
orv_dask = pytest.importorskip("orv_tle.dask")

TIMES = np.datetime64("2026-12-21T06:00") + np.arange(0, 1441, 5) * np.timedelta64(1, "m")
CHUNKS = (6, 100)   # 40 sets x 289 instants: 7 x 3 blocks


@pytest.fixture(scope="module")
def sets(catalogue):
    return catalogue[np.arange(40) % 4]


def blocks_by_worker(client, r):
    """Computes `r` and gives, per worker, how many of its blocks it ran,
    from the scheduler's record of the tasks."""
    with distributed.get_task_stream(client) as stream:
        result = r.compute()
    counts = {}
    for task in stream.data:
        if "-block" in task["key"]:
            counts[task["worker"]] = counts.get(task["worker"], 0) + 1
    return result, counts


def assert_same_values(actual, expected):
    for key in ("position", "velocity", "elements", "status"):
        assert_same_bits(getattr(actual, key), getattr(expected, key))


def test_a_local_cluster_of_processes(sets, finals_path):
    eop = orv_tle.EarthOrientation(finals_path)
    expected = sets.propagate(TIMES, frame="itrf", eop=eop)
    with distributed.LocalCluster(n_workers=2, threads_per_worker=2, processes=True,
                                  dashboard_address=None, host="127.0.0.1") as cluster, \
            distributed.Client(cluster) as client:
        r = orv_dask.propagate(sets, TIMES, frame="itrf", eop=eop, chunks=CHUNKS)
        result, counts = blocks_by_worker(client, r)
        workers = set(client.scheduler_info()["workers"])
    assert_same_values(result, expected)
    assert set(counts) == workers and len(workers) == 2
    assert sum(counts.values()) == 7 * 3


def command(name):
    """A command of Debian's python3-distributed, run by this interpreter
    (whose environment has orv_tle) for the workers."""
    return [sys.executable, "-m", "distributed.cli." + name.replace("-", "_")]


@contextlib.contextmanager
def started(args, log):
    """A process in its own session, ended with everything it started."""
    with open(log, "w") as out:
        process = subprocess.Popen(args, stdout=out, stderr=subprocess.STDOUT,
                                   start_new_session=True)
    try:
        yield process
    finally:
        with contextlib.suppress(ProcessLookupError):
            os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(process.pid, signal.SIGKILL)
            process.wait()


def address_of(scheduler_file, process, log, timeout=30):
    """The scheduler's address once it has written its file."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if process.poll() is not None:
            pytest.fail("the scheduler ended:\n" + open(log).read())
        with contextlib.suppress(OSError, ValueError):
            with open(scheduler_file) as f:
                return json.load(f)["address"]
        time.sleep(0.1)
    pytest.fail("the scheduler gave no address in %d s:\n%s" % (timeout, open(log).read()))


@contextlib.contextmanager
def scheduler_and_workers(tmp_path, nthreads):
    """A client of a scheduler and two workers ("one", "two") of `nthreads`
    threads, each its own command on 127.0.0.1, as users start them on
    several machines. The scheduler needs no orv_tle: Debian's own command,
    when installed, with the system's Python; the workers run with the
    package."""
    scheduler = ([shutil.which("dask-scheduler")] if shutil.which("dask-scheduler")
                 else command("dask-scheduler"))
    scheduler_file = str(tmp_path / "scheduler.json")
    with contextlib.ExitStack() as stack:
        process = stack.enter_context(started(
            scheduler + ["--host", "127.0.0.1", "--port", "0", "--no-dashboard",
                         "--scheduler-file", scheduler_file], tmp_path / "scheduler.log"))
        address = address_of(scheduler_file, process, tmp_path / "scheduler.log")
        for name in ("one", "two"):
            stack.enter_context(started(
                command("dask-worker") + [address, "--host", "127.0.0.1", "--nthreads",
                                          str(nthreads), "--no-dashboard", "--name", name,
                                          "--local-directory", str(tmp_path / name)],
                tmp_path / (name + ".log")))
        client = stack.enter_context(distributed.Client(address, timeout=30))
        client.wait_for_workers(2, timeout=30)
        yield client


def test_a_scheduler_and_two_workers_started_as_commands(sets, tmp_path):
    expected = sets.propagate(minutes=np.arange(0.0, 1441.0, 5.0), frame="j2000")
    with scheduler_and_workers(tmp_path, 1) as client:
        r = orv_dask.propagate(sets, minutes=np.arange(0.0, 1441.0, 5.0), frame="j2000",
                               chunks=CHUNKS)
        result, counts = blocks_by_worker(client, r)
        workers = client.scheduler_info()["workers"]
        names = {w["name"] for w in workers.values()}
        by_name = {workers[a]["name"]: n for a, n in counts.items()}
    assert_same_values(result, expected)
    for a, b in zip(result.geodetic(), expected.geodetic()):
        assert_same_bits(a, b)
    assert names == {"one", "two"} and set(by_name) == names
    assert sum(by_name.values()) == 7 * 3
