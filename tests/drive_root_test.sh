#!/usr/bin/env bash
# Runs miravel_drive_root_test under Wine with Miravel.dll in the root of a drive: a free drive
# letter of the Wine prefix (a link in its dosdevices folder) is mapped to a temporary folder that
# holds the library, its settings and its table, and a subfolder to stand in as the current
# directory. The link and the folder are removed afterwards.
#
# Usage: drive_root_test.sh WINE_RUN TEST_EXE MIRAVEL_DLL
set -euo pipefail
wine_run=$1
test_exe=$2
dll=$3
base="${MIRAVEL_WINE_BASE:-${TMPDIR:-/tmp}/miravel-wine-$(id -u)}"
dosdevices="$base/prefix/dosdevices"
# The prefix is made by the first program run through the runner.
[ -d "$dosdevices" ] || bash "$wine_run" cmd /c exit >/dev/null 2>&1 || true
[ -d "$dosdevices" ] || { echo "no Wine prefix at $base/prefix"; exit 1; }

folder=$(mktemp -d)
link=""
cleanup() {
    [ -n "$link" ] && rm -f "$link"
    rm -rf "$folder"
}
trap cleanup EXIT

cp "$dll" "$folder/Miravel.dll"
mkdir "$folder/sub"
printf '[Miravel.dll]\r\nStStopPatternTablePath = pattern.csv\r\n' >"$folder/PluginParameters.txt"
printf '0,0\r\n50,25\r\n100,45\r\n' >"$folder/pattern.csv"

for letter in y x w v u t s r q p o n m l k j; do
    candidate="$dosdevices/$letter:"
    [ -e "$candidate" ] || [ -L "$candidate" ] && continue
    if ln -sT "$folder" "$candidate" 2>/dev/null; then
        link=$candidate
        break
    fi
done
[ -n "$link" ] || { echo "no free drive letter in $dosdevices"; exit 1; }
drive="$(basename "$link")"
echo "Miravel.dll in the root of ${drive^^}"
bash "$wine_run" "$test_exe" "${drive^^}"
