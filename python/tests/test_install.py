"""Where the package finds its libraries: its own copies when installed,
another build through the environment or the arguments."""

import json
import os
import shutil
import subprocess
import sys

import numpy as np
import pytest

import orv_tle
from helpers import assert_same_bits

SOURCE_PACKAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "orv_tle")

# Run in a fresh interpreter: what the package loads and what it reads.
PROBE = """
import json, sys, orv_tle
lib = orv_tle.Library()
sets = orv_tle.read(sys.argv[1])
print(json.dumps({"package": orv_tle.__file__, "library": lib.path, "tools": lib.tools_path,
                  "catalog": sets.catalog.tolist()}))
"""


def probe(cwd, catalogue_path, **variables):
    env = {k: v for k, v in os.environ.items() if not k.startswith("ORV_TLE_")}
    env.update(variables)
    run = subprocess.run([sys.executable, "-c", PROBE, catalogue_path], cwd=cwd, env=env,
                         capture_output=True, text=True, check=True)
    return json.loads(run.stdout)


def test_installed_package_finds_its_own_libraries(tmp_path, catalogue_path):
    found = probe(tmp_path, catalogue_path)
    folder = os.path.dirname(found["package"])
    assert not os.path.samefile(folder, SOURCE_PACKAGE), "the package is not installed"
    assert os.path.samefile(os.path.dirname(orv_tle.__file__), folder), "the suite tests another"
    assert found["library"] == os.path.join(folder, orv_tle._library.LIBRARY_FILE)
    assert found["tools"] == os.path.join(folder, orv_tle._library.TOOLS_FILE)
    assert found["catalog"] == [90001, 90002, 90003, 90004]


def test_environment_chooses_another_build(tmp_path, catalogue_path, build_tree):
    library = os.path.join(build_tree, "src", orv_tle._library.LIBRARY_FILE)
    beside = os.path.join(build_tree, "host", orv_tle._library.TOOLS_FILE)
    found = probe(tmp_path, catalogue_path, ORV_TLE_LIBRARY=library)
    assert (found["library"], found["tools"]) == (library, beside)
    own_tools = os.path.join(os.path.dirname(found["package"]), orv_tle._library.TOOLS_FILE)
    found = probe(tmp_path, catalogue_path, ORV_TLE_LIBRARY=library,
                  ORV_TLE_TOOLS_LIBRARY=own_tools)
    assert (found["library"], found["tools"]) == (library, own_tools)


def test_the_package_in_a_source_tree_takes_its_build_folder(tmp_path, catalogue_path,
                                                              build_tree):
    tree = tmp_path / "tree"
    shutil.copytree(SOURCE_PACKAGE, tree / "python" / "orv_tle",
                    ignore=shutil.ignore_patterns("__pycache__"))
    (tree / "build").symlink_to(build_tree)
    found = probe(tmp_path, catalogue_path, PYTHONPATH=str(tree / "python"))
    assert found["package"] == str(tree / "python" / "orv_tle" / "__init__.py")
    assert found["library"] == str(tree / "build" / "src" / orv_tle._library.LIBRARY_FILE)
    assert found["tools"] == str(tree / "build" / "host" / orv_tle._library.TOOLS_FILE)


def test_arguments_choose_another_build(build_tree, catalogue_path, catalogue):
    library = os.path.join(build_tree, "src", orv_tle._library.LIBRARY_FILE)
    other = orv_tle.Library(library)
    assert other.path == library
    assert other.tools_path == os.path.join(build_tree, "host",
                                            orv_tle._library.TOOLS_FILE)
    sets = orv_tle.read(catalogue_path, library=library)
    minutes = np.arange(0.0, 1440.0, 7.0)
    assert_same_bits(sets.propagate(minutes=minutes).position,
                     catalogue.propagate(minutes=minutes).position)
    assert orv_tle.installed(library=other)


def test_a_missing_library_raises_os_error(tmp_path, catalogue_path):
    with pytest.raises(OSError, match="/nonexistent/libOrv_tle.so"):
        orv_tle.Library("/nonexistent/libOrv_tle.so")
    without_tools = orv_tle.Library(tools=str(tmp_path / "libOrv_tle_tools.so"))
    assert without_tools.installed()
    with pytest.raises(OSError, match="libOrv_tle_tools"):
        orv_tle.read(catalogue_path, library=without_tools)
