#!/usr/bin/env bash
# Runs every shipped scenario twice, with this Windows build of atshost and its plug-ins (under
# Wine) and with the native build's, and checks that the two CSVs are byte-identical.
# Exits 77 (a skip for CTest) when there is no native build to compare with.
#
# usage: compare_with_native.sh WINE_RUN ATSHOST_EXE MIRAVEL_DLL KORVANE_DLL NATIVE_BUILD SAMPLES
#        [MOTOR_SOUND_DLL]
# (KORVANE_DLL may be empty while Korvane is not part of the build).
set -euo pipefail
wine_run=$1 atshost=$2 miravel=$3 korvane=$4 native=$5 samples=$6 motor_sound=${7:-}

native_atshost=$native/host/atshost
native_miravel=$(find "$native" -name Miravel.so -print -quit 2>/dev/null || true)
native_korvane=$(find "$native" -name Korvane.so -print -quit 2>/dev/null || true)
native_motor_sound=$(find "$native" -name MotorSound.so -print -quit 2>/dev/null || true)
if [ ! -x "$native_atshost" ] || [ -z "$native_miravel" ]; then
  echo "No native build with atshost and Miravel.so at $native: nothing to compare with."
  exit 77
fi

# Windows sees the machine's files through drive Z:.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0
compared=0
for scenario in "$samples"/scenarios/*.txt; do
  name=$(basename "$scenario" .txt)
  case $name in
    korvane-*) windows_plugin=$korvane native_plugin=$native_korvane ;;
    motor-sound*) windows_plugin=$motor_sound native_plugin=$native_motor_sound ;;
    *) windows_plugin=$miravel native_plugin=$native_miravel ;;
  esac
  if [ -z "$windows_plugin" ] || [ -z "$native_plugin" ]; then
    echo "$name: its plug-in is not built on both sides, not compared"
    continue
  fi
  "$native_atshost" run "$native_plugin" "$scenario" --quiet --csv "$out/$name.native.csv" >/dev/null
  "$wine_run" "$atshost" run "$(windows_path "$windows_plugin")" "$(windows_path "$scenario")" \
    --quiet --csv "$(windows_path "$out/$name.windows.csv")" >/dev/null
  if cmp -s "$out/$name.native.csv" "$out/$name.windows.csv"; then
    echo "$name: identical ($(wc -l <"$out/$name.native.csv") lines)"
  else
    echo "$name: the CSVs differ (native <, Windows >):"
    diff "$out/$name.native.csv" "$out/$name.windows.csv" | head -20 || true
    failed=1
  fi
  compared=$((compared + 1))
done
[ "$compared" -gt 0 ] || { echo "No scenario compared."; exit 1; }
exit "$failed"
