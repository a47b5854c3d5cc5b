#!/usr/bin/env bash
# Builds the release package out/miravel-korvane-<version>.zip, the version being the project's
# (CMakeLists.txt). At the zip's root: readme.txt (English and Japanese, for Notepad: UTF-8 with a
# byte order mark, CR LF), CHANGELOG.md, the vehicle authors' guide in English and Japanese
# (guide.md, guide.ja.md); Miravel.dll and Korvane.dll for 32-bit and 64-bit hosts (folders win32/
# and win64/), Recorder.dll with its sample Recorder.ini in both, the sample settings and
# scenarios (their commands written for Windows; samples-ja/ the same with Japanese comments), and
# atshost.exe for each (tools/) to try them; the motor-sound example's MotorSound.dll for both
# (examples/win32/, examples/win64/), whose files are in samples/motor-sound/. Checks the zip with
# scripts/check-package.sh.
# Needs what scripts/install-deps.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

declare -A strip=([win32]=i686-w64-mingw32-strip [win64]=x86_64-w64-mingw32-strip)

# The file of target $2 in build $1, as the build recorded it.
built() { sed -n "s/^$2=//p" "build/$1/release-files.txt"; }

for preset in win32 win64; do
  echo "== $preset: building the plug-ins"
  cmake --preset "$preset" >/dev/null
done
version=$(built win32 version)
if [ -z "$version" ] || [ "$version" != "$(built win64 version)" ]; then
  echo "package: the win32 and win64 builds do not agree on the version ('$version')" >&2
  exit 1
fi
name=miravel-korvane-$version
stage=out/package/$name
rm -rf out/package
mkdir -p "$stage/win32" "$stage/win64" "$stage/tools/win32" "$stage/tools/win64" \
  "$stage/examples/win32" "$stage/examples/win64"

for preset in win32 win64; do
  targets=(atshost)
  grep -q '^Miravel=' "build/$preset/release-files.txt" && targets+=(Miravel)
  grep -q '^Korvane=' "build/$preset/release-files.txt" && targets+=(Korvane)
  grep -q '^MotorSound=' "build/$preset/release-files.txt" && targets+=(MotorSound)
  grep -q '^Recorder=' "build/$preset/release-files.txt" && targets+=(Recorder)
  cmake --build --preset "$preset" -j "$jobs" --target "${targets[@]}"
  for plugin in Miravel Korvane MotorSound Recorder; do
    file=$(built "$preset" "$plugin")
    if [ -n "$file" ]; then
      target=$stage/$preset/$plugin.dll
      [ "$plugin" = MotorSound ] && target=$stage/examples/$preset/$plugin.dll
      cp "$file" "$target"
      # The build keeps debugging information; the release does without it.
      "${strip[$preset]}" --strip-unneeded "$target"
    else
      echo "warning: $plugin is not part of the $preset build yet; the package lacks it" >&2
    fi
  done
done
# The Recorder's sample settings beside each Recorder.dll (UTF-8 with a byte order mark, CR LF).
for preset in win32 win64; do
  [ -f "$stage/$preset/Recorder.dll" ] && cp recorder/Recorder.ini "$stage/$preset/Recorder.ini"
done
for preset in win32 win64; do
  cp "$(built "$preset" atshost)" "$stage/tools/$preset/atshost.exe"
  "${strip[$preset]}" --strip-unneeded "$stage/tools/$preset/atshost.exe"
done

cp -r samples "$stage/samples"
# The Japanese samples: the same files with the Japanese comments of samples-ja/ (the waves are
# the English samples').
cp -r samples "$stage/samples-ja"
cp -r samples-ja/. "$stage/samples-ja/"
# The scenarios' "Run with" comments name the repository's native build; in the package the same
# command runs from the package's folder with the Windows files (as atshost.exe's built-in copies).
for scenario in "$stage"/samples/scenarios/*.txt "$stage"/samples-ja/scenarios/*.txt; do
  cmake -DFILE="$scenario" -P cmake/windows_scenario_commands.cmake
done

cp docs/vehicle-authors-guide.md "$stage/guide.md"
cp docs/vehicle-authors-guide.ja.md "$stage/guide.ja.md"
cp CHANGELOG.md "$stage/CHANGELOG.md"
# Notepad shows UTF-8 right with a byte order mark, and older Notepads need CR LF.
{
  printf '\xEF\xBB\xBF'
  sed 's/$/\r/' docs/readme.txt
} >"$stage/readme.txt"

# Fixed dates and order, so the same sources give the same zip. The files sit at the zip's root:
# Explorer's "Extract All" makes the folder named after the zip.
find "$stage" -exec touch -h -d '2000-01-01 00:00:00 UTC' {} +
rm -f "out/$name.zip"
(cd "$stage" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort | zip -X -q "../../$name.zip" -@)
bash scripts/check-package.sh "out/$name.zip"
echo "package: out/$name.zip"
(cd out && unzip -l "$name.zip" | sed 's/^/  /')
