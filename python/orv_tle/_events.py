"""The rises, culminations and sets of passes as one list in time order."""

from __future__ import annotations

from typing import TYPE_CHECKING

import numpy as np

if TYPE_CHECKING:
    from ._passes import Passes


def _event_dtype(name_dtype: np.dtype) -> np.dtype:
    return np.dtype([("set", np.int64), ("catalog", np.int64), ("name", name_dtype),
                     ("time", "datetime64[us]"), ("kind", "U11"), ("azimuth", np.float64),
                     ("elevation", np.float64)])


def _culmination_azimuths(passes: Passes) -> np.ndarray:
    """The azimuth (degrees in [0, 360)) of every pass at its culmination,
    from the states of its set there, with the search's gravity, mode and
    Earth orientation."""
    azimuth = np.empty(len(passes))
    for k in np.unique(passes.index):
        mine = np.flatnonzero(passes.index == k)
        r = passes.sets[int(k)].propagate(passes.culmination[mine], gravity=passes.gravity,
                                          mode=passes.mode, frame="itrf", eop=passes.eop)
        azimuth[mine] = r.look_angles(passes.observer).az
    return azimuth


def events(passes: Passes) -> np.recarray:
    """Every rise, culmination and set of `passes` as a numpy record array
    in time order (events at one instant in the passes' order), of fields

      set        int64 index of the pass's set in passes.sets
      catalog    int64 its catalogue number
      name       its name
      time       datetime64[us] UTC of the event
      kind       "rise", "culmination" or "set"
      azimuth    degrees from north through east in [0, 360)
      elevation  degrees

    A rise or set is where the elevation crosses passes.min_elevation: its
    azimuth is the pass's, its elevation that minimum. A culmination has
    the pass's highest elevation, and the azimuth of its set's state at
    that instant. A pass under way at the window's start (or stop) has no
    rise (no set): only the events it has are listed.
    """
    n = len(passes)
    culmination_az = _culmination_azimuths(passes) if n else np.empty(0)
    lowest = np.full(n, passes.min_elevation)
    # Three candidate events a pass, in its order; those at NaT are dropped.
    time = np.stack([passes.rise, passes.culmination, passes.set], axis=1).ravel()
    kind = np.tile(np.array(["rise", "culmination", "set"]), n)
    azimuth = np.stack([passes.rise_az, culmination_az, passes.set_az], axis=1).ravel()
    elevation = np.stack([lowest, passes.culmination_el, lowest], axis=1).ravel()
    which = np.repeat(np.arange(n), 3)
    present = ~np.isnat(time)
    order = np.flatnonzero(present)[np.argsort(time[present], kind="stable")]
    out = np.recarray(order.size, dtype=_event_dtype(passes.name.dtype))
    out.set = passes.index[which[order]]
    out.catalog = passes.catalog[which[order]]
    out.name = passes.name[which[order]]
    out.time = time[order]
    out.kind = kind[order]
    out.azimuth = azimuth[order]
    out.elevation = elevation[order]
    return out
