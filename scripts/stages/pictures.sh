#!/usr/bin/env bash
# The pictures: orv-tle --format svg rendered by headless Chromium and the
# Python package's matplotlib plots drawn by Agg, checked by their pixels
# (tests/pictures/), and docs/images/ against fresh renders. Uses orv-tle
# of the main build, with the GSHHG shores (gmt-gshhg-low, read with
# netCDF) and ERFA, and builds it in build-pictures-bare without the shores;
# the tests run with the system's Python.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib.sh

ensure_packages build-essential cmake ninja-build pkg-config liberfa-dev gmt-gshhg-low \
  libnetcdf-dev chromium fonts-dejavu-core python3-matplotlib python3-numpy python3-pil \
  python3-pytest

# The shores come with the main build (build/, which scripts/test.sh has
# made before the stages, with gmt-gshhg-low), built here if needed.
build=${ORV_PICTURES_BUILD:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target orv-tle -j "$(jobs)"
bare=build-pictures-bare
cmake -S . -B "$bare" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORV_TLE_BUILD_TESTS=OFF \
  -DORV_TLE_BUILD_BENCH=OFF -DORV_GSHHG_FILE=/nonexistent >/dev/null
cmake --build "$bare" --target orv-tle -j "$(jobs)"

while read -r name; do unset "$name"; done < <(env | sed -n 's/^\(ORV_TLE_[A-Za-z0-9_]*\)=.*/\1/p')
export PYTHONDONTWRITEBYTECODE=1 MPLBACKEND=Agg
/usr/bin/python3 -m pytest -p no:cacheprovider tests/pictures --build-tree "$build" \
  --bare-build-tree "$bare"
