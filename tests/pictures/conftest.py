"""Fixtures of the picture tests: the build tree with orv-tle, the Chromium
that renders SVG, and the orv_tle package of this source tree loaded with
the build's libraries (matplotlib's Agg backend draws its plots)."""

import os
import subprocess
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "scripts"))

import pictures  # noqa: E402  scripts/pictures.py

CATALOGUE = os.path.join(ROOT, "examples", "catalogue.tle")
PARIS = (48.85, 2.35, 35.0)


def pytest_addoption(parser):
    parser.addoption("--build-tree", default=None,
                     help="a CMake build folder of the project holding orv-tle")
    parser.addoption("--bare-build-tree", default=None,
                     help="the same, configured without coastline data")


@pytest.fixture(scope="session")
def build_tree(request):
    path = request.config.getoption("--build-tree")
    if path is None:
        pytest.fail("the picture tests need --build-tree")
    return os.path.abspath(path)


@pytest.fixture(scope="session")
def bare_command(request):
    path = request.config.getoption("--bare-build-tree")
    if path is None:
        pytest.skip("needs --bare-build-tree")
    return os.path.join(os.path.abspath(path), "tools", "orv-tle")


@pytest.fixture(scope="session")
def command(build_tree):
    return os.path.join(build_tree, "tools", "orv-tle")


@pytest.fixture(scope="session")
def chromium():
    program = pictures.chromium()
    if program is None:
        pytest.fail("no Chromium on PATH and no ORV_CHROMIUM")
    return program


@pytest.fixture(scope="session")
def run(command):
    """orv-tle with `args`: its standard output as bytes (exit status 0)."""
    def run_command(*args):
        return subprocess.run([command, *args], check=True, stdout=subprocess.PIPE,
                              stdin=subprocess.DEVNULL).stdout
    return run_command


@pytest.fixture(scope="session")
def orv_tle(build_tree):
    """The package of python/, with the build's libraries."""
    os.environ["ORV_TLE_LIBRARY"] = os.path.join(build_tree, "src", "libOrv_tle.so")
    os.environ["ORV_TLE_TOOLS_LIBRARY"] = os.path.join(build_tree, "tools", "host",
                                                       "libOrv_tle_tools.so")
    sys.path.insert(0, os.path.join(ROOT, "python"))
    import matplotlib
    matplotlib.use("Agg")
    import orv_tle as package
    return package
