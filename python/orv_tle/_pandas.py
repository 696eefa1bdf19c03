"""DataFrames of element sets, propagations and passes (pandas is optional)."""

from __future__ import annotations

from typing import Any, Dict

import numpy as np


def _pandas() -> Any:
    try:
        import pandas
    except ImportError:
        raise ImportError("to_pandas needs pandas (Debian python3-pandas, or pip install "
                          "pandas)") from None
    return pandas


def frame(columns: Any) -> Any:
    """A DataFrame of a record array, or of a mapping of equal-length
    columns, in their order."""
    pandas = _pandas()
    if isinstance(columns, np.ndarray):
        columns = {name: columns[name] for name in columns.dtype.names}
    return pandas.DataFrame({name: np.asarray(values) for name, values in columns.items()})


def of_sets(sets: Any, names: Any) -> Any:
    """A DataFrame of ElementSets, a row per set, the columns `names`."""
    return frame({name: getattr(sets, name) for name in names})


def of_propagation(r: Any) -> Any:
    """A DataFrame of a Propagation, a row per point, sets one after the
    other and each set's times in order: set (index in r.sets, 0 for one
    set), catalog,
    name, time (UTC), minutes (for a grid of minutes since each epoch), x,
    y, z (m), vx, vy, vz (m/s), the elements a (m), e, i, argp, raan, m
    (rad) when the propagation holds them, status. frame is in attrs."""
    sets = 1 if np.ndim(r.sets.catalog) == 0 else len(r.sets)
    status = r.status
    times = status.size // sets if sets else 0
    columns: Dict[str, Any] = {}
    columns["set"] = np.repeat(np.arange(sets, dtype=np.int64), times)
    columns["catalog"] = np.atleast_1d(r.sets.catalog)[columns["set"]]
    columns["name"] = np.atleast_1d(r.sets.name)[columns["set"]]
    columns["time"] = np.broadcast_to(r.instants(), status.shape).reshape(-1)
    if r.minutes is not None:
        columns["minutes"] = np.broadcast_to(r.minutes, status.shape).reshape(-1)
    for name, array in (("position", r.position), ("velocity", r.velocity)):
        names = ("x", "y", "z") if name == "position" else ("vx", "vy", "vz")
        for k, column in enumerate(names):
            columns[column] = array.reshape(-1, 3)[:, k]
    if r.elements is not None:
        for k, column in enumerate(("a", "e", "i", "argp", "raan", "m")):
            columns[column] = r.elements.reshape(-1, 6)[:, k]
    columns["status"] = status.reshape(-1)
    table = frame(columns)
    table.attrs["frame"] = r.frame
    return table
