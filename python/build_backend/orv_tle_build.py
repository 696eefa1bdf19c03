"""Build backend of the orv_tle package (PEP 517), standard library only.

The wheel holds the Python package and the two libraries it loads, built
here with CMake from the project around this folder (python/..): libOrv_tle
(target Orv_tle) and the host library libOrv_tle_tools (target
Orv_tle_tools), Release, in a temporary build folder that is removed
afterwards. The package's version must be the project's.

Environment: CMAKE_GENERATOR chooses the generator (Ninja when it is on
PATH, else CMake's default); ORV_TLE_CMAKE_ARGS adds arguments to the
configure step (split at spaces).
"""

import base64
import hashlib
import os
import re
import shutil
import subprocess
import sys
import sysconfig
import tempfile
import zipfile

try:
    import tomllib
except ImportError:  # Python before 3.11
    import tomli as tomllib

PYTHON_FOLDER = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROJECT_FOLDER = os.path.dirname(PYTHON_FOLDER)
PACKAGE = "orv_tle"

# The libraries in the installed package, by platform: (built, installed) names.
if sys.platform == "darwin":
    LIBRARIES = [("libOrv_tle.dylib", "libOrv_tle.dylib"),
                 ("libOrv_tle_tools.dylib", "libOrv_tle_tools.dylib")]
else:
    LIBRARIES = [("libOrv_tle.so", "libOrv_tle.so"),
                 ("libOrv_tle_tools.so", "libOrv_tle_tools.so")]


def _project():
    with open(os.path.join(PYTHON_FOLDER, "pyproject.toml"), "rb") as f:
        return tomllib.load(f)["project"]


def _version():
    """The project's version (CMakeLists.txt), checked against the package's."""
    with open(os.path.join(PROJECT_FOLDER, "CMakeLists.txt"), encoding="utf-8") as f:
        project = re.search(r"project\(\s*Orv_tle\s+VERSION\s+([0-9.]+)", f.read())
    with open(os.path.join(PYTHON_FOLDER, PACKAGE, "__init__.py"), encoding="utf-8") as f:
        package = re.search(r'^__version__ = "([^"]+)"', f.read(), re.M)
    if project is None or package is None or project.group(1) != package.group(1):
        raise RuntimeError("the package's __version__ (%s) is not the project's version in "
                           "CMakeLists.txt (%s)" % (package and package.group(1),
                                                    project and project.group(1)))
    return project.group(1)


def _tag():
    platform = sysconfig.get_platform().replace("-", "_").replace(".", "_")
    return "py3-none-" + platform


def _metadata(version):
    project = _project()
    lines = ["Metadata-Version: 2.1", "Name: " + project["name"], "Version: " + version,
             "Summary: " + project["description"]]
    if "requires-python" in project:
        lines.append("Requires-Python: " + project["requires-python"])
    lines += ["Requires-Dist: " + d for d in project.get("dependencies", [])]
    return "\n".join(lines) + "\n"


def _wheel_file():
    return ("Wheel-Version: 1.0\nGenerator: orv_tle_build\nRoot-Is-Purelib: false\n"
            "Tag: %s\n" % _tag())


def _dist_info(version):
    return "%s-%s.dist-info" % (PACKAGE, version)


def _run(command):
    print("+ " + " ".join(command), flush=True)
    subprocess.run(command, check=True)


def _build_libraries(build):
    """Builds both libraries in `build`; returns the folder they are in."""
    output = os.path.join(build, "lib")
    configure = ["cmake", "-S", PROJECT_FOLDER, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
                 "-DORV_TLE_BUILD_TESTS=OFF", "-DORV_TLE_BUILD_BENCH=OFF",
                 "-DCMAKE_LIBRARY_OUTPUT_DIRECTORY=" + output]
    if "CMAKE_GENERATOR" not in os.environ and shutil.which("ninja"):
        configure += ["-G", "Ninja"]
    configure += os.environ.get("ORV_TLE_CMAKE_ARGS", "").split()
    _run(configure)
    _run(["cmake", "--build", build, "--config", "Release", "--parallel", str(os.cpu_count() or 2),
          "--target", "Orv_tle", "Orv_tle_tools"])
    return output


def _record_line(name, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return "%s,sha256=%s,%d" % (name, digest, len(data))


def _package_files():
    """(name in the wheel, path) of the package's Python files and of its
    py.typed marker (its type hints are part of its interface)."""
    folder = os.path.join(PYTHON_FOLDER, PACKAGE)
    return [("%s/%s" % (PACKAGE, f), os.path.join(folder, f))
            for f in sorted(os.listdir(folder)) if f.endswith(".py") or f == "py.typed"]


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    version = _version()
    name = "%s-%s-%s.whl" % (PACKAGE, version, _tag())
    with tempfile.TemporaryDirectory(prefix="orv_tle-cmake-") as build:
        output = _build_libraries(build)
        entries = []
        for member, path in _package_files():
            with open(path, "rb") as f:
                entries.append((member, f.read(), 0o644))
        for built, installed in LIBRARIES:
            with open(os.path.realpath(os.path.join(output, built)), "rb") as f:
                entries.append(("%s/%s" % (PACKAGE, installed), f.read(), 0o755))
    info = _dist_info(version)
    entries.append((info + "/METADATA", _metadata(version).encode(), 0o644))
    entries.append((info + "/WHEEL", _wheel_file().encode(), 0o644))
    entries.append((info + "/top_level.txt", (PACKAGE + "\n").encode(), 0o644))
    record = [_record_line(member, data) for member, data, _ in entries]
    record.append(info + "/RECORD,,")
    entries.append((info + "/RECORD", ("\n".join(record) + "\n").encode(), 0o644))
    with zipfile.ZipFile(os.path.join(wheel_directory, name), "w", zipfile.ZIP_DEFLATED) as z:
        for member, data, mode in entries:
            zi = zipfile.ZipInfo(member, date_time=(2026, 1, 1, 0, 0, 0))
            zi.external_attr = (0o100000 | mode) << 16
            zi.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(zi, data)
    return name


def prepare_metadata_for_build_wheel(metadata_directory, config_settings=None):
    version = _version()
    info = os.path.join(metadata_directory, _dist_info(version))
    os.makedirs(info, exist_ok=True)
    for file_name, text in (("METADATA", _metadata(version)), ("WHEEL", _wheel_file())):
        with open(os.path.join(info, file_name), "w", encoding="utf-8") as f:
            f.write(text)
    return os.path.basename(info)
