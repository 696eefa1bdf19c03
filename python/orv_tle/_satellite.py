"""Satellite: one element set made from its two or three lines or from one
orbit mean-element record, read by the host library as read() reads files."""

from __future__ import annotations

import collections.abc
import json
from typing import Any, Mapping, Union

import numpy as np

from ._library import Library
from ._sets import ElementSet, parse


def _json_value(value: Any) -> Any:
    """numpy numbers and texts as the JSON encoder writes Python's."""
    if isinstance(value, np.generic):
        return value.item()
    raise TypeError("OMM record: %r (%s) is not a number or a text"
                    % (value, type(value).__name__))


class Satellite(ElementSet):
    """One element set, with the attributes and methods of an ElementSet
    (propagate, at and passes give arrays without the set axis).

        Satellite(line1, line2)                two lines of a two-line set
        Satellite(name, line1, line2)          with the name line before them
        Satellite(text)                        the same lines in one text, or
                                               one record of an orbit
                                               mean-element message (JSON,
                                               CSV, XML, KVN)
        Satellite({"OBJECT_NAME": ..., ...})   one record as a mapping of the
                                               message's keywords (in the
                                               message's units: degrees,
                                               revolutions per day)

    library  a Library or a path to libOrv_tle (see orv_tle.Library)

    Raises ReadError (a ValueError) with the host library's message for a
    record it rejects, ValueError when the input holds no set or more than
    one, TypeError for arguments of another kind.
    """

    __slots__ = ()

    def __init__(self, *lines: Union[str, Mapping[str, Any]],
                 library: Union[Library, str, None] = None) -> None:
        if len(lines) == 1 and isinstance(lines[0], collections.abc.Mapping):
            text = json.dumps([dict(lines[0])], default=_json_value)
            sets = parse(text, "json", source="<OMM record>", library=library)
        elif 1 <= len(lines) <= 3 and all(isinstance(x, str) for x in lines):
            text = "\n".join(line.rstrip("\r\n") for line in lines) + "\n"
            sets = parse(text, source="<lines>" if len(lines) > 1 else None, library=library)
        else:
            raise TypeError("Satellite: expected two or three lines (str), one text or one "
                            "OMM record (a mapping); got (%s)"
                            % ", ".join(type(x).__name__ for x in lines))
        if len(sets) != 1:
            raise ValueError("Satellite: the input holds %d element sets, not one (orv_tle.parse "
                             "reads several)" % len(sets))
        super().__init__(sets, 0)

    def __repr__(self) -> str:
        return "<Satellite %d %r, epoch %s>" % (self.catalog, str(self.name),
                                                np.datetime_as_string(self.epoch_utc) + "Z")

