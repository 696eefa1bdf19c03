"""Warnings of element sets used far from their epoch, by the host
library's rule (Orv_tools_sets_stale, Orv_tools_stale_days)."""

from __future__ import annotations

import ctypes
import warnings
from typing import Any

import numpy as np

from . import _host


class StaleElementsWarning(UserWarning):
    """Element sets used more than orv_tle.stale_days() days from their
    epoch: a set is about 1 km off at its epoch and, in a low orbit, loses
    one to a few kilometres a day. The results are computed all the same."""


def stale_days(library: Any = None) -> float:
    """The age, in days from its epoch, beyond which a set is stale (14)."""
    from . import _library
    return float(_library.default_library(library).host().stale_days())


def warn_window(sets, first_day, first_second, last_day, last_second):
    """Warns of the sets of `sets` that the UTC window from (first_day,
    first_second) to (last_day, last_second) uses beyond the bound."""
    if len(sets) == 0:
        return
    host = sets._handle.host
    days = np.empty(len(sets))
    stale = ctypes.c_int64(0)
    message = ctypes.create_string_buffer(_host.MESSAGE_SIZE)
    if host.sets_stale(sets._handle.address, int(first_day), float(first_second), int(last_day),
                       float(last_second), days.ctypes.data, ctypes.byref(stale), message,
                       _host.MESSAGE_SIZE) != _host.OK:
        raise ValueError(_host.text_of(message.value))
    if stale.value:
        _warn(sets, days, host.stale_days())


def warn_minutes(sets, minutes):
    """Warns of every set when the minutes since each epoch reach beyond
    the bound."""
    finite = np.abs(minutes[np.isfinite(minutes)])
    if len(sets) == 0 or finite.size == 0:
        return
    limit = sets._handle.host.stale_days()
    age = float(finite.max()) / 1440.0
    if age > limit:
        _warn(sets, np.full(len(sets), age), limit)


def _warn(sets, days, limit):
    old = np.flatnonzero(days > limit)
    named = ", ".join("%d %s" % (sets.catalog[k], sets.name[k]) if sets.name[k] else
                      "%d" % sets.catalog[k] for k in old[:3])
    warnings.warn("%d of %d element sets used more than %g days from their epoch (up to %.1f "
                  "days): %s%s; a set loses up to kilometres a day away from its epoch"
                  % (len(old), len(sets), limit, float(days[old].max()), named,
                     ", ..." if len(old) > 3 else ""), StaleElementsWarning, stacklevel=4)
