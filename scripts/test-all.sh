#!/usr/bin/env bash
# The one test command: installs what is missing, checks the formatting, then configures, builds
# and tests every preset: native, native under AddressSanitizer and UBSan, and the two Windows
# presets under Wine; then builds and checks the release package and runs the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash scripts/install-deps.sh

echo "== formatting"
mapfile -t sources < <(git ls-files '*.h' '*.cpp')
if [ ${#sources[@]} -gt 0 ]; then
  if ! clang-format --dry-run --Werror "${sources[@]}"; then
    echo "Formatting differs from .clang-format: run clang-format -i on the files above." >&2
    exit 1
  fi
fi

for preset in native asan win32 win64; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
done

# The release zip from the two Windows builds, checked: its files, readme.txt, version resources.
echo "== release package"
bash scripts/package.sh

# Every fuzz target for a short while from its seed corpus, so that CI keeps replaying the corpus
# and finds regressions (scripts/fuzz.sh runs them longer by hand).
echo "== fuzz: each target for 20 s"
bash scripts/fuzz.sh 20
