"""The package's bounds: integers the C interfaces take, the bytes a result
may take, the bytes of an input read, and the short calls that keep every
long computation interruptible.

Result arrays are sized before they are allocated: a request whose arrays
would take more than max_bytes() raises MemoryError naming the size. The
default is half the physical memory of the machine (set_max_bytes changes
it). Inputs read by the package (file objects, devices, pipes) stop at
MAX_INPUT_BYTES; regular files larger than that are refused before they are
read.
"""

from __future__ import annotations

import concurrent.futures
import os
import stat
import threading
import time
from typing import Optional

import numpy as np

INT32_MAX = 2**31 - 1

# Bytes of an input the package reads or hands to the host library: 1 GiB.
MAX_INPUT_BYTES = 2**30

# Seconds between two looks of a waiting thread at Ctrl-C.
WAIT_SECONDS = 0.02

# Points of a computation done on the calling thread; a larger one runs
# beside it (see beside), so that Ctrl-C reaches the caller at once.
INLINE_POINTS = 2**16

# Results above this many bytes are checked against the memory available.
CHECKED_BYTES = 2**26

# Bytes read from a stream at a time (each read may be interrupted).
READ_CHUNK = 2**20

# Seconds a call into the host library is sized to last: on the calling
# thread, so that Ctrl-C takes effect between two; beside it, so that work
# given up stops soon.
INLINE_CALL_SECONDS = 0.05
CALL_SECONDS = 1.0


def _physical_memory():
    try:
        return os.sysconf("SC_PHYS_PAGES") * os.sysconf("SC_PAGE_SIZE")
    except (AttributeError, ValueError, OSError):
        return 2**34


_max_bytes = _physical_memory() // 2


def max_bytes() -> int:
    """Bytes the result arrays of one call may take (see set_max_bytes)."""
    return _max_bytes


def set_max_bytes(limit: Optional[int]) -> int:
    """Sets the bytes the result arrays of one call may take: a positive
    integer, or None for the default (half the physical memory). Returns
    the previous limit."""
    global _max_bytes
    previous = _max_bytes
    if limit is None:
        _max_bytes = _physical_memory() // 2
    else:
        _max_bytes = integer("limit", limit, 1, None)
    return previous


def _available_memory():
    """Bytes of memory available now (Linux's MemAvailable), or None."""
    try:
        with open("/proc/meminfo", "rb") as f:
            for line in f:
                if line.startswith(b"MemAvailable:"):
                    return int(line.split()[1]) * 1024
    except (OSError, ValueError, IndexError):
        pass
    return None


def check_size(what, points, bytes_per_point):
    """MemoryError when `points` points of `bytes_per_point` bytes each
    exceed max_bytes(), or (above CHECKED_BYTES) the memory available now."""
    size = int(points) * int(bytes_per_point)
    if size > _max_bytes:
        raise MemoryError("%s: the result of %d points needs %d bytes (%.1f GB), over the "
                          "limit of %d bytes (orv_tle.set_max_bytes)"
                          % (what, points, size, size / 1e9, _max_bytes))
    if size > CHECKED_BYTES:
        available = _available_memory()
        if available is not None and size > available:
            raise MemoryError("%s: the result of %d points needs %d bytes (%.1f GB), more than "
                              "the %d bytes of memory available" % (what, points, size,
                                                                    size / 1e9, available))


def integer(name, value, low, high):
    """`value` as an int in [low, high] (None: no bound); TypeError for a
    value that is no integer (a bool, a float among them), ValueError
    outside the bounds. Both name the argument and the value."""
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, (int, np.integer)):
        raise TypeError("%s %r: expected an integer" % (name, value))
    value = int(value)
    if (low is not None and value < low) or (high is not None and value > high):
        raise ValueError("%s %d: expected an integer in [%s, %s]"
                         % (name, value, "-inf" if low is None else low,
                            "inf" if high is None else high))
    return value


def input_path(name, value):
    """The path `value` (str, bytes or os.PathLike) as str; TypeError naming
    the argument otherwise."""
    try:
        path = os.fspath(value)
    except TypeError:
        raise TypeError("%s %r: expected a path (str, bytes, os.PathLike) or an open file"
                        % (name, value)) from None
    return os.fsdecode(path)


def read_bounded(stream, name):
    """The whole content of a file object or stream (bytes or str), in
    interruptible pieces; ValueError when it exceeds MAX_INPUT_BYTES."""
    pieces, size = [], 0
    while True:
        piece = stream.read(READ_CHUNK)
        if not piece:
            break
        pieces.append(piece)
        size += len(piece)
        if size > MAX_INPUT_BYTES:
            raise ValueError("%s: more than %d bytes (the bound of an input; "
                             "orv_tle._limits.MAX_INPUT_BYTES)" % (name, MAX_INPUT_BYTES))
    if not pieces:
        return b""
    return pieces[0][:0].join(pieces)


def open_input(path):
    """How to read the file `path`: None when the host library may read it
    itself (a regular file within the bound), else its bytes, read here
    with the bound (a device, a pipe). Raises the OSError Python gives for
    a file that cannot be opened (FileNotFoundError, IsADirectoryError,
    PermissionError), ValueError for a file over the bound."""
    with open(path, "rb") as f:
        info = os.fstat(f.fileno())
        if stat.S_ISREG(info.st_mode):
            if info.st_size > MAX_INPUT_BYTES:
                raise ValueError("%s: %d bytes, more than %d (the bound of an input; "
                                 "orv_tle._limits.MAX_INPUT_BYTES)"
                                 % (path, info.st_size, MAX_INPUT_BYTES))
            return None
        return read_bounded(f, path)


class Pacer:
    """Sizes consecutive calls so that each lasts about CALL_SECONDS (or
    INLINE_CALL_SECONDS): the first holds FIRST units of work, each next one
    as many as the last call's rate allows, at most 8 times more."""

    # Units of a first call: few, as a point far from a resonant set's
    # epoch may take milliseconds.
    FIRST = 16

    def __init__(self, cancel):
        """Calls beside the caller when `cancel` (their threading.Event) is
        given, else on the calling thread."""
        self.size = self.FIRST
        self.seconds = INLINE_CALL_SECONDS if cancel is None else CALL_SECONDS
        self._started = None

    def start(self):
        self._started = time.perf_counter()

    def done(self, units):
        elapsed = time.perf_counter() - self._started
        rate = units / max(elapsed, 1e-6)
        self.size = max(1, min(int(rate * self.seconds), 8 * self.size))


def beside(work):
    """work(cancel) on a thread of its own, the calling thread waking every
    WAIT_SECONDS, so that Ctrl-C raises KeyboardInterrupt at once and sets
    `cancel` (a threading.Event), at which work returns; returns what work
    returns."""
    cancel = threading.Event()
    return waited(1, cancel, [(work, cancel)])[0]


def waited(threads, cancel, calls):
    """The results of calls (function, *arguments) run on `threads`
    threads, the calling thread waking every WAIT_SECONDS: the first
    exception (KeyboardInterrupt included) sets `cancel`, drops the calls
    not started and is raised."""
    pool = concurrent.futures.ThreadPoolExecutor(threads)
    try:
        futures = [pool.submit(*call) for call in calls]
        results = []
        for future in futures:
            while True:
                try:
                    results.append(future.result(timeout=WAIT_SECONDS))
                    break
                except concurrent.futures.TimeoutError:
                    continue
        return results
    except BaseException:
        cancel.set()
        raise
    finally:
        pool.shutdown(wait=False, cancel_futures=True)


def paced(count, call, cancel):
    """call(first, points) over [0, count) in consecutive ranges sized by a
    Pacer, until `cancel` (a threading.Event; None on the calling thread) is
    set."""
    pacer = Pacer(cancel)
    first = 0
    while first < count and not (cancel is not None and cancel.is_set()):
        points = min(count - first, pacer.size)
        pacer.start()
        call(first, points)
        pacer.done(points)
        first += points
