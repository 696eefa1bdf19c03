"""Element sets and Earth orientation sent to another process or machine
(by pickle, as Dask and multiprocessing send objects): as their arrays and
their table's text, rebuilt by the host library where they arrive, with the
default library of that process (orv_tle.default_library)."""

import ctypes

import numpy as np

from . import _host, _library

# The values Orv_tools_sets_make takes, by the names of the ElementSets arrays.
INTEGERS = ("catalog", "epoch_day", "line")
NUMBERS = ("epoch_fraction", "ecc", "incl", "argp", "raan", "mean_anomaly", "mean_motion",
           "bstar")
TEXTS = ("name", "designator")


def sets_state(sets):
    """What element sets are made of: their arrays and their messages."""
    state = {key: np.asarray(getattr(sets, key)) for key in INTEGERS + NUMBERS + TEXTS}
    state["errors"] = list(sets.errors)
    return state


def element_sets(state, library=None):
    """The ElementSets of `state` (sets_state), rebuilt by the host library
    of `library` (Orv_tools_sets_make): the same values, bit for bit."""
    from ._sets import ElementSets
    lib = _library.default_library(library)
    host = lib.host()
    n = len(state["catalog"])
    values = {key: np.ascontiguousarray(state[key], dtype=np.int64) for key in INTEGERS}
    values.update({key: np.ascontiguousarray(state[key], dtype=np.float64) for key in NUMBERS})
    texts = {key: (ctypes.c_char_p * max(n, 1))(*[str(t).encode("utf-8") for t in state[key]])
             for key in TEXTS}
    handle = ctypes.c_void_p()
    message = ctypes.create_string_buffer(_host.MESSAGE_SIZE)
    address = lambda key: values[key].ctypes.data
    status = host.sets_make(
        n, address("catalog"), ctypes.addressof(texts["name"]),
        ctypes.addressof(texts["designator"]), address("epoch_day"), address("epoch_fraction"),
        *[address(key) for key in NUMBERS[1:]], address("line"), ctypes.byref(handle), message,
        _host.MESSAGE_SIZE)
    if status != _host.OK:
        raise ValueError("element sets could not be rebuilt: %s" % _host.text_of(message.value))
    sets = ElementSets(lib, _host.SetsHandle(host, handle.value))
    sets.errors = list(state["errors"])
    return sets


def eop_state(eop):
    """What an EarthOrientation is made of: its source's name and the rows
    of its table (a file's, read now)."""
    if eop._text is not None:
        return eop.path, eop._text
    with open(eop.path, "rb") as f:
        return eop.path, f.read()


def earth_orientation(path, text):
    """The EarthOrientation of eop_state's (path, text), read again."""
    from ._earth_orientation import EarthOrientation
    return EarthOrientation.from_text(text, source=path)
