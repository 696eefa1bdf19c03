"""Element sets by name and by catalogue number, and sets joined."""

from __future__ import annotations

import collections.abc
import ctypes
from typing import TYPE_CHECKING, Dict, Iterator, Sequence, Union


from . import _host

if TYPE_CHECKING:
    from ._sets import ElementSet, ElementSets


class SetsByKey(collections.abc.Mapping):
    """The sets of an ElementSets by one of their columns (`name` or
    `catalog`): mapping[key] is the ElementSet of the first set, in input
    order, whose column holds `key` (ElementSets.select gives every one);
    iteration gives each key once, in the order of its first set. A key no
    set holds raises KeyError naming it."""

    def __init__(self, sets: ElementSets, column: str, what: str) -> None:
        self._sets = sets
        self._column = column
        self._what = what
        self._first: Union[Dict, None] = None

    def _index(self) -> Dict:
        if self._first is None:
            first: Dict = {}
            for k, key in enumerate(getattr(self._sets, self._column).tolist()):
                first.setdefault(key, k)
            self._first = first
        return self._first

    def __getitem__(self, key) -> ElementSet:
        try:
            k = self._index()[key]
        except (KeyError, TypeError):
            raise KeyError("no element set with %s %r among the %d sets"
                           % (self._what, key, len(self._sets))) from None
        return self._sets[k]

    def __iter__(self) -> Iterator:
        return iter(self._index())

    def __len__(self) -> int:
        return len(self._index())

    def __repr__(self) -> str:
        return "<element sets by %s: %d keys>" % (self._what, len(self))


def concatenate(parts: Sequence[Union[ElementSets, ElementSet]]) -> ElementSets:
    """One ElementSets holding the sets of every part in turn (ElementSets
    or ElementSet), through the host library (Orv_tools_sets_join); its
    `errors` is empty, as for a selection. The parts must have been read
    with the same Library: ValueError otherwise, and for no part at all."""
    from ._sets import ElementSet, ElementSets

    handles = []
    for k, part in enumerate(parts):
        if isinstance(part, ElementSet):
            part = part._alone()
        if not isinstance(part, ElementSets):
            raise TypeError("concatenate: part %d is %s; expected ElementSets or ElementSet"
                            % (k, type(part).__name__))
        handles.append(part)
    if not handles:
        raise ValueError("concatenate: no element sets given")
    library = handles[0]._library
    if any(part._library is not library for part in handles):
        raise ValueError("concatenate: the parts were read with different libraries (%s)"
                         % ", ".join(sorted({repr(p._library) for p in handles})))
    host = handles[0]._handle.host
    addresses = (ctypes.c_void_p * len(handles))(*[p._handle.address for p in handles])
    joined = ctypes.c_void_p()
    if host.sets_join(addresses, len(handles), ctypes.byref(joined)) != _host.OK:
        raise MemoryError("the host library could not join %d element sets"
                          % sum(len(p) for p in handles))
    return ElementSets(library, _host.SetsHandle(host, joined.value))
