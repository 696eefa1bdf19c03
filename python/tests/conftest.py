"""Fixtures of the orv_tle tests, which run against the installed package.

--build-tree names a CMake build folder of this project holding orv-tle,
libOrv_tle and libOrv_tle_tools: the tests that compare with the command,
or load another build, need it and are skipped without it.
"""

import os

import pytest

import orv_tle

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "..", "examples")


def pytest_addoption(parser):
    parser.addoption("--build-tree", default=None,
                     help="a CMake build folder of the project (orv-tle, libOrv_tle, "
                          "libOrv_tle_tools)")


@pytest.fixture(scope="session")
def build_tree(request):
    path = request.config.getoption("--build-tree")
    if path is None:
        pytest.skip("needs --build-tree")
    return os.path.abspath(path)


@pytest.fixture(scope="session")
def command(build_tree):
    return os.path.join(build_tree, "tools", "orv-tle")


@pytest.fixture(scope="session")
def catalogue_path():
    return os.path.join(EXAMPLES, "catalogue.tle")


@pytest.fixture(scope="session")
def catalogue(catalogue_path):
    return orv_tle.read(catalogue_path)


@pytest.fixture(scope="session")
def finals_path():
    """An IERS finals2000A file of made-up, smoothly varying values from
    2026 December 11 to 2027 January 5 (0 h UTC), around the catalogue's
    epoch: the columns the host library reads, in their places."""
    return os.path.join(HERE, "data", "finals2000A_2026.txt")
