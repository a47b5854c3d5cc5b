#!/usr/bin/env bash
# Checks a release package as an author receives it: bash scripts/check-package.sh ZIP
# (scripts/package.sh runs it on the zip it builds). Fails, naming every problem, unless
#  - the zip is named miravel-korvane-<version>.zip after the project's version;
#  - it holds exactly the release's files: readme.txt, CHANGELOG.md, both guides, both DLLs and
#    atshost.exe for win32 and win64, MotorSound.dll for both in examples/, and every file of
#    samples/, in samples/ and (with Japanese comments) in samples-ja/;
#  - readme.txt starts with a UTF-8 byte order mark, ends every line with CR LF, names the version
#    and has its Japanese half;
#  - every DLL and atshost.exe carries a version resource with the version;
#  - the guides and the changelog name the version, and no scenario names a native file.
set -euo pipefail
cd "$(dirname "$0")/.."
zip=${1:?usage: check-package.sh ZIP}
problems=()
problem() { problems+=("$1"); }

version=$(sed -n 's/^project(Miravel VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ "$(basename "$zip")" = "miravel-korvane-$version.zip" ] ||
  problem "the zip is named $(basename "$zip"), not miravel-korvane-$version.zip"

expected=$({
  printf '%s\n' readme.txt CHANGELOG.md guide.md guide.ja.md \
    win32/Miravel.dll win32/Korvane.dll win64/Miravel.dll win64/Korvane.dll \
    win32/Recorder.dll win32/Recorder.ini win64/Recorder.dll win64/Recorder.ini \
    tools/win32/atshost.exe tools/win64/atshost.exe \
    examples/win32/MotorSound.dll examples/win64/MotorSound.dll
  find samples -type f
  find samples -type f | sed 's|^samples/|samples-ja/|'
} | LC_ALL=C sort)
actual=$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
  problem "the zip's files differ from the release's (< missing, > unexpected):
$(diff <(echo "$expected") <(echo "$actual") | grep '^[<>]' || true)"
fi

readme=$(mktemp)
trap 'rm -f "$readme"' EXIT
unzip -p "$zip" readme.txt >"$readme" 2>/dev/null || true
[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
  problem "readme.txt does not start with a UTF-8 byte order mark"
grep -q $'[^\r]$' "$readme" && problem "readme.txt has lines that do not end with CR LF"
[ -z "$(tail -c 1 "$readme")" ] || problem "readme.txt does not end with a line end"
grep -qF "$version" "$readme" || problem "readme.txt does not name version $version"
grep -q 'です' "$readme" || problem "readme.txt lacks its Japanese half"

for text in samples-ja/PluginParameters.txt samples-ja/scenarios/default.txt; do
  [ "$(unzip -p "$zip" "$text" | head -c 3 | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
    problem "$text does not start with a UTF-8 byte order mark"
done
for text in guide.md guide.ja.md CHANGELOG.md; do
  unzip -p "$zip" "$text" | grep -qF "$version" || problem "$text does not name version $version"
done
if unzip -p "$zip" 'samples/scenarios/*' 'samples-ja/scenarios/*' | grep -nE '\.so\b|build/native'; then
  problem "a scenario in the zip names a file of the native build (lines above)"
fi

declare -A windres=([win32]=i686-w64-mingw32-windres [win64]=x86_64-w64-mingw32-windres)
files=$(mktemp -d)
trap 'rm -rf "$readme" "$files"' EXIT
unzip -q "$zip" '*.dll' '*.exe' -d "$files" 2>/dev/null || true
for arch in win32 win64; do
  for file in "$arch/Miravel.dll" "$arch/Korvane.dll" "$arch/Recorder.dll" \
    "examples/$arch/MotorSound.dll" \
    "tools/$arch/atshost.exe"; do
    [ -f "$files/$file" ] || continue
    "${windres[$arch]}" -i "$files/$file" -O rc 2>/dev/null |
      grep -qF "VALUE \"FileVersion\", \"$version\"" ||
      problem "$file has no version resource with version $version"
  done
done

if [ ${#problems[@]} -gt 0 ]; then
  printf 'check-package: %s: %s\n' "$zip" "${problems[@]}" >&2
  exit 1
fi
echo "check-package: $zip: the release's files, readme.txt with BOM and CR LF, version $version"
