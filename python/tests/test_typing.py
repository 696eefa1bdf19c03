"""The public API's type hints, and the py.typed marker that makes them
the package's interface."""

import inspect
import os
import typing

import pytest

import orv_tle


def public_callables():
    for name in orv_tle.__all__:
        value = getattr(orv_tle, name)
        if inspect.isclass(value) and not issubclass(value, tuple):
            yield name + "()", value.__init__ if "__init__" in vars(value) else None
            for member, function in vars(value).items():
                if isinstance(function, (classmethod, staticmethod)):
                    function = function.__func__
                if isinstance(function, property):
                    function = function.fget
                if callable(function) and (not member.startswith("_") or member in (
                        "__getitem__", "__add__", "__len__", "__iter__")):
                    yield "%s.%s" % (name, member), function
        elif inspect.isfunction(value):
            yield name, value


CALLABLES = [(name, f) for name, f in public_callables() if f is not None]


def test_the_api_is_the_one_checked():
    names = {name for name, _ in CALLABLES}
    for expected in ("read", "parse", "concatenate", "Satellite()", "ElementSets.propagate",
                     "ElementSets.by_catalog", "ElementSet.passes", "Propagation.to_pandas",
                     "Passes.events", "EarthOrientation.from_astropy", "Library.sgp4",
                     "sgp4", "set_max_bytes"):
        assert expected in names


@pytest.mark.parametrize("name, function", CALLABLES, ids=[n for n, _ in CALLABLES])
def test_every_argument_and_result_has_a_type(name, function):
    hints = typing.get_type_hints(function, localns=vars(orv_tle))
    parameters = [p for p in inspect.signature(function).parameters.values()
                  if p.name not in ("self", "cls")]
    missing = [p.name for p in parameters if p.name not in hints]
    assert not missing, "%s: no type for %s" % (name, ", ".join(missing))
    assert "return" in hints, "%s: no type for its result" % name


def test_the_package_is_marked_typed():
    assert os.path.isfile(os.path.join(os.path.dirname(orv_tle.__file__), "py.typed"))
