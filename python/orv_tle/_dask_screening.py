"""Conjunction screening on a Dask cluster (orv_tle.conjunctions with
client=): the window's blocks of steps cut into slabs, one task each
(Orv_tools_screen_part), and the parts merged into the events of the call
without a client, bit for bit.

The element sets go to every worker once, as their arrays (some 230 bytes
a set); a task gives back its events (13 numbers each) and stops; nothing
else crosses the network. A task that is lost with its worker is run again by Dask on
another: a part's result does not depend on where it runs."""

try:
    import distributed
except ImportError:
    raise ImportError("orv_tle.conjunctions(client=...) needs Dask: install Debian's "
                      "python3-dask and python3-distributed") from None

from . import __version__, _conjunctions


def screen_on(client, sets, primaries, window, parts, jobs):
    """The rows and stops of the screening of `window` (as
    _conjunctions.screen_part), in `parts` tasks (None: one per worker) on
    the workers of `client`, each on `jobs` threads (None: its worker's)."""
    if not isinstance(client, distributed.Client):
        raise TypeError("client: expected a distributed.Client, got %s" % type(client).__name__)
    threads = client.nthreads()
    if not threads:
        raise ValueError("client: its cluster has no workers")
    workers = sorted(threads)
    sets_count, primaries_count = len(sets), None if primaries is None else len(primaries)
    parts = len(workers) if parts is None else int(parts)
    if parts < 1:
        raise ValueError("parts %d: expected 1 or more" % parts)
    # The sets go to every worker once (a lost worker's copy is not the only
    # one). Part p goes first to worker p mod W, on as many threads as it
    # has; another may take it (the worker lost, or busy).
    sets, primaries = client.scatter([sets, primaries], broadcast=True, hash=False)
    futures = []
    for part in range(parts):
        worker = workers[part % len(workers)]
        futures.append(client.submit(
            _part, sets, primaries, window, part, parts,
            threads[worker] if jobs is None else int(jobs), __version__, workers=[worker],
            allow_other_workers=True, pure=False))
    results = client.gather(futures)
    return _conjunctions.merge_parts(results, sets_count, primaries_count)


def _part(sets, primaries, window, part, parts, jobs, version):
    """One part, screened by the host library of the worker that runs it."""
    if version != __version__:
        raise RuntimeError("this worker has orv_tle %s, the client %s: install the same "
                           "version everywhere" % (__version__, version))
    return _conjunctions.screen_part(sets, primaries, window, part, parts, jobs)
