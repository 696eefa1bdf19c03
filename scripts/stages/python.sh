#!/usr/bin/env bash
# The Python package as a user installs it: a fresh virtual environment of
# the system's Python (numpy, pytest and the optional astropy and pandas from Debian),
# `pip install ./python` with no package index, and the package's pytest
# suite run from a folder outside the source tree with no ORV_TLE_* variable
# set. The suite compares with orv-tle, built here in build-python. ERFA
# gives the host library its frames and passes.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib.sh

ensure_packages build-essential cmake ninja-build pkg-config nlohmann-json3-dev libpugixml-dev \
  liberfa-dev python3-venv python3-pip python3-numpy python3-pytest python3-astropy \
  python3-dask python3-distributed python3-pandas

root=$(pwd)
build=build-python
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORV_TLE_BUILD_TESTS=OFF \
  -DORV_TLE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target orv-tle -j "$(jobs)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
while read -r name; do unset "$name"; done < <(env | sed -n 's/^\(ORV_TLE_[A-Za-z0-9_]*\)=.*/\1/p')
export PYTHONDONTWRITEBYTECODE=1
/usr/bin/python3 -m venv --system-site-packages "$work/venv"
"$work/venv/bin/python" -m pip install --no-build-isolation --no-index \
  --disable-pip-version-check ./python
mkdir "$work/run"
cd "$work/run"
"$work/venv/bin/python" -m pytest -p no:cacheprovider "$root/python/tests" \
  --build-tree "$root/$build"
