"""orv_tle.dask: catalogue propagation as Dask arrays, computed in blocks
on any Dask scheduler (threads, processes, a distributed cluster).

    import orv_tle, orv_tle.dask
    from distributed import Client
    client = Client("tcp://scheduler:8786")
    sets = orv_tle.read("catalogue.tle")
    r = orv_tle.dask.propagate(sets, times, chunks=(1000, 1440))
    r.position                              # dask array (sets, times, 3), m
    result = r.compute()                    # an orv_tle.Propagation, on the cluster

Each block (S sets x T times) is one task: it propagates its sets at its
times with the host library of the process that runs it, exactly as
ElementSets.propagate does, so that every value has the bits of
sets.propagate(times) on one machine. A task is sent the element sets as
their arrays (some 230 bytes a set) and its times; only what the caller
asks for (compute, or a reduction of the arrays) comes back.

Needs Dask (Debian: python3-dask, and python3-distributed for a cluster);
the rest of orv_tle never imports it.
"""

import operator
import uuid

import numpy as np

try:
    import dask
    import dask.array
except ImportError:
    raise ImportError("orv_tle.dask needs Dask: install Debian's python3-dask (and "
                      "python3-distributed for a cluster), or pip install dask distributed") \
        from None

from . import __version__, _geometry, _library, _limits, _time
from ._propagation import Propagation, earth_orientation
from ._sets import ElementSets

# The arrays of a block, in the order the block's task returns them.
OUTPUTS = ("position", "velocity", "elements", "status")


class DaskPropagation:
    """States of element sets at times as Dask arrays, not yet computed.

    position, velocity   dask arrays (sets, times, 3), float64, m and m/s in `frame`
    elements             dask array (sets, times, 6), float64
    status               dask array (sets, times), int32
    sets, times, minutes, frame, eop, gravity, mode
                         as for orv_tle.Propagation
    chunks               the blocks: (sets per block, times per block), as
                         dask gives them (tuples of sizes)

    compute(**kwargs) computes the four arrays (dask.compute's arguments:
    scheduler=..., or the default one, a distributed Client's once it is
    made) and gives an orv_tle.Propagation, the value of
    sets.propagate(...).
    """

    def __init__(self, arrays, teme, sets, times, minutes, gravity, mode, frame, eop):
        for key, array in zip(OUTPUTS, arrays):
            setattr(self, key, array)
        self._teme = teme
        self.sets, self.times, self.minutes = sets, times, minutes
        self.gravity, self.mode, self.frame, self.eop = gravity, mode, frame, eop
        self.chunks = self.status.chunks

    def __repr__(self):
        return "<DaskPropagation: %d x %d states in %s, blocks of %d x %d>" % (
            self.status.shape + (self.frame.upper(), self.chunks[0][0], self.chunks[1][0]))

    def compute(self, **kwargs):
        """The orv_tle.Propagation these arrays stand for (dask.compute with
        `kwargs`)."""
        arrays = [getattr(self, key) for key in OUTPUTS] + list(self._teme or ())
        values = dask.compute(*arrays, **kwargs)
        result = Propagation(self.sets, self.times, self.minutes, *values[:4], self.gravity,
                             self.mode, self.frame, self.eop)
        if self._teme is not None:
            result._teme = tuple(values[4:])
        return result


def propagate(sets, times=None, *, minutes=None, chunks=(1000, 1440), gravity="wgs72", mode="i",
              frame="teme", eop=None, jobs=1):
    """Every set at the same times, as ElementSets.propagate, in blocks
    computed by Dask.

    sets      ElementSets
    times, minutes, gravity, mode, frame, eop
              as for ElementSets.propagate
    chunks    (S, T): S sets and T times per block (the last ones smaller),
              or the sizes of every block along each axis, as for
              dask.array; a block holds some 100 bytes a point (S x T x 100
              bytes: 144 MB for the default 1000 x 1440)
    jobs      threads of the host library within a block (1: the
              scheduler's workers are the parallelism)

    Returns a DaskPropagation: dask arrays position and velocity (sets,
    times, 3), elements (sets, times, 6) and status (sets, times), which
    compute to the bits of sets.propagate(times) on any scheduler. The
    arguments are checked here (ValueError, TypeError as propagate raises
    them); what only a block can find (an instant outside the Earth
    orientation) raises its ValueError at compute.
    """
    if not isinstance(sets, ElementSets):
        raise TypeError("sets: expected orv_tle.ElementSets, got %s" % type(sets).__name__)
    if (times is None) == (minutes is None):
        raise TypeError("give times (UTC instants) or minutes (since each epoch)")
    # The checks of ElementSets.propagate, here rather than in a block.
    _geometry.frame_code(frame)
    _library._gravity_code(gravity)
    _library._mode_code(mode)
    jobs = _limits.integer("jobs", jobs, 1, _limits.INT32_MAX)
    eop = earth_orientation(eop, sets._library)
    if minutes is not None:
        grid = _time.as_minutes(minutes)
        sets._times_count("minutes", grid)
        sets._check_minutes_span(grid)
    else:
        grid = np.atleast_1d(_time.as_datetime64(times, sets._handle.host))
        sets._times_count("times", grid)
        _time.utc_pairs(grid)
    shape = (len(sets), grid.size)
    set_chunks, time_chunks = _block_sizes(chunks, shape)

    name = "orv-tle-propagate-" + uuid.uuid4().hex
    options = (minutes is not None, gravity, mode, frame, jobs, __version__)
    graph = {}
    eop_key = None
    if eop is not None:
        eop_key = (name + "-eop",)
        graph[eop_key] = eop
    set_starts = np.cumsum((0,) + set_chunks)
    time_starts = np.cumsum((0,) + time_chunks)
    # A block's sets and instants go inside its task (they are small), so that
    # the blocks depend on no other task and spread over every worker.
    grids = [grid[time_starts[j]:time_starts[j + 1]] for j in range(len(time_chunks))]
    for i in range(len(set_chunks)):
        block_sets = sets[int(set_starts[i]):int(set_starts[i + 1])]
        for j in range(len(time_chunks)):
            graph[(name + "-block", i, j)] = (_block, block_sets, grids[j], eop_key, options)
    teme = frame == "j2000"
    parts = [("position", 3, np.float64), ("velocity", 3, np.float64),
             ("elements", 6, np.float64), ("status", 0, np.int32)]
    if teme:
        parts += [("teme-position", 3, np.float64), ("teme-velocity", 3, np.float64)]
    arrays = []
    for k, (part, width, dtype) in enumerate(parts):
        out = "%s-%s" % (name, part)
        layer = dict(graph)
        for i in range(len(set_chunks)):
            for j in range(len(time_chunks)):
                key = (out, i, j) + ((0,) if width else ())
                layer[key] = (operator.getitem, (name + "-block", i, j), k)
        block_chunks = (set_chunks, time_chunks) + (((width,),) if width else ())
        arrays.append(dask.array.Array(layer, out, block_chunks, dtype=dtype))
    return DaskPropagation(arrays[:4], tuple(arrays[4:]) if teme else None, sets,
                           None if minutes is not None else grid,
                           grid if minutes is not None else None, gravity, mode, frame, eop)


def _block_sizes(chunks, shape):
    """The sizes of the blocks along (sets, times), every one positive."""
    refused = "chunks %r: expected (sets, times) per block, each at least 1" % (chunks,)
    try:
        sizes = dask.array.core.normalize_chunks(chunks, shape=shape, dtype=np.float64)
    except ZeroDivisionError:
        raise ValueError(refused) from None
    except (ValueError, TypeError) as e:
        raise ValueError("%s: %s" % (refused, e)) from None
    if len(sizes) != 2 or any(n <= 0 for axis, n_points in zip(sizes, shape)
                              for n in axis if n_points > 0):
        raise ValueError(refused)
    return sizes


def _block(sets, grid, eop, options):
    """One block: its sets at its times through the host library of this
    process, as ElementSets.propagate gives them."""
    is_minutes, gravity, mode, frame, jobs, version = options
    if version != __version__:
        raise RuntimeError("this worker has orv_tle %s, the client %s: install the same "
                           "version everywhere" % (__version__, version))
    grid_kind = {"minutes": grid} if is_minutes else {"times": grid}
    r = sets.propagate(**grid_kind, gravity=gravity, mode=mode, frame=frame, eop=eop, jobs=jobs)
    teme = r._teme if frame == "j2000" else ()
    return (r.position, r.velocity, r.elements, r.status) + tuple(teme)
