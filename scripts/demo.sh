#!/usr/bin/env bash
# The first thing to run: installs what is missing, builds the native plug-ins (Miravel.so and
# Korvane.so, which the README's examples use) and atshost, runs the default scenario (a train at
# 80 km/h passes a long beacon before a signal at stop and the driver does not confirm), writes
# its CSV and SVG into out/demo/, and builds the release zip.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash scripts/install-deps.sh

echo "== native build"
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs" --target atshost Miravel Korvane
miravel=$(sed -n 's/^Miravel=//p' build/native/release-files.txt)
version=$(sed -n 's/^version=//p' build/native/release-files.txt)

echo "== the default scenario with $miravel"
mkdir -p out/demo
build/native/host/atshost run "$miravel" --csv out/demo/default.csv --svg out/demo/default.svg

echo "== release package"
bash scripts/package.sh

echo
echo "The default scenario's frames: out/demo/default.csv"
echo "Its chart:                     out/demo/default.svg"
echo "The release package:           out/miravel-korvane-$version.zip"
