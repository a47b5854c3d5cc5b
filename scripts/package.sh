#!/usr/bin/env bash
# Builds the release package out/miravel-korvane.zip: Miravel.dll and Korvane.dll for 32-bit and
# 64-bit hosts (folders win32/ and win64/), the sample settings and scenarios, atshost.exe for
# each to try them, and the vehicle authors' guide. Needs what scripts/install-deps.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
name=miravel-korvane
stage=out/package/$name
rm -rf out/package
mkdir -p "$stage/win32" "$stage/win64" "$stage/tools/win32" "$stage/tools/win64"

declare -A strip=([win32]=i686-w64-mingw32-strip [win64]=x86_64-w64-mingw32-strip)

# The file of target $2 in build $1, as the build recorded it.
built() { sed -n "s/^$2=//p" "build/$1/release-files.txt"; }

for preset in win32 win64; do
  echo "== $preset: building the plug-ins"
  cmake --preset "$preset" >/dev/null
  targets=(atshost)
  grep -q '^Miravel=' "build/$preset/release-files.txt" && targets+=(Miravel)
  grep -q '^Korvane=' "build/$preset/release-files.txt" && targets+=(Korvane)
  cmake --build --preset "$preset" -j "$jobs" --target "${targets[@]}"
  for plugin in Miravel Korvane; do
    file=$(built "$preset" "$plugin")
    if [ -n "$file" ]; then
      cp "$file" "$stage/$preset/$plugin.dll"
      # The build keeps debugging information; the release does without it.
      "${strip[$preset]}" --strip-unneeded "$stage/$preset/$plugin.dll"
    else
      echo "warning: $plugin is not part of the $preset build yet; the package lacks it" >&2
    fi
  done
done
for preset in win32 win64; do
  cp "$(built "$preset" atshost)" "$stage/tools/$preset/atshost.exe"
  "${strip[$preset]}" --strip-unneeded "$stage/tools/$preset/atshost.exe"
done
cp -r samples "$stage/samples"
cp docs/vehicle-authors-guide.md "$stage/guide.md"

# Fixed dates and order, so the same sources give the same zip.
find "$stage" -exec touch -h -d '2000-01-01 00:00:00 UTC' {} +
rm -f "out/$name.zip"
(cd out/package && find "$name" -print | LC_ALL=C sort | zip -X -q "../$name.zip" -@)
echo "package: out/$name.zip"
(cd out && unzip -l "$name.zip" | sed 's/^/  /')
