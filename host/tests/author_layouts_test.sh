#!/usr/bin/env bash
# A Japanese author's folders given to the program itself on a Japanese system (on Windows, code
# page 932): settings saved as "Unicode" (UTF-16 LE with its byte order mark, CR LF) naming
# ats\pattern.csv, and Shift_JIS settings with their header line naming a table shared beside
# the vehicle folder, ..\共通\停止パターン表.csv (the second byte of 表 is '\'). Each: check
# exit 0 and clean, run exit 0 and passed, Miravel's own line that it read the table, the names
# in their own characters, and no replacement character U+FFFD anywhere.
#   author_layouts_test.sh MIRAVEL ATSHOST...   (ATSHOST may be an emulator and the exe)
set -uo pipefail
miravel=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work"
fail=0
table=$'0,0\r\n100,45\r\n300,75\r\n'

# Writes the UTF-8 text $2 to file $1 in the encoding $3, as perl's Encode names it.
encoded() { TEXT=$2 perl -CS -MEncode -e 'binmode STDOUT; print Encode::encode($ARGV[0], Encode::decode("UTF-8", $ENV{TEXT}))' "$3" >"$1"; }

# try FOLDER NAMED SHOWN: the plug-in in FOLDER, whose setting names the table NAMED, shown in
# the header as SHOWN.
try() {
  local folder=$1 named=$2 shown=$3
  cp "$miravel" "$folder/Miravel.dll"
  "${atshost[@]}" check "$folder/Miravel.dll" >"$work/check" 2>&1
  local status=$?
  if [ $status -ne 0 ] || ! grep -q "^結果：問題ありません" "$work/check" ||
    ! grep -qF "$shown " "$work/check"; then
    echo "check of $named: status $status:"; cat "$work/check"; fail=1
  fi
  "${atshost[@]}" run "$folder/Miravel.dll" >"$work/run" 2>&1
  status=$?
  if [ $status -ne 0 ] || ! grep -q "^  PASSED：" "$work/run" ||
    ! grep -qF "ReadText: Load: <vehicle>" "$work/run" || ! grep -qF "$named" "$work/run"; then
    echo "run of $named: status $status:"; cat "$work/run"; fail=1
  fi
  if grep -q $'\xef\xbf\xbd' "$work/check" "$work/run"; then
    echo "$named: a replacement character in the output"; fail=1
  fi
}
atshost=("$@")

mkdir -p "$work/一/自作車両/ats"
printf '%s' "$table" >"$work/一/自作車両/ats/pattern.csv"
printf '\xff\xfe' >"$work/一/自作車両/PluginParameters.txt"
encoded "$work/body" $'; 設定\r\n[Miravel.dll]\r\nStStopPatternTablePath = ats\\pattern.csv\r\n' UTF-16LE
cat "$work/body" >>"$work/一/自作車両/PluginParameters.txt"
try "$work/一/自作車両" 'ats\pattern.csv' ats/pattern.csv

mkdir -p "$work/二/車両/共通" "$work/二/車両/自作車両"
printf '%s' "$table" >"$work/二/車両/共通/停止パターン表.csv"
encoded "$work/二/車両/自作車両/PluginParameters.txt" \
  $'BveTs Plugin Parameters 1.00:shift_jis\r\n; 設定\r\n[Miravel.dll]\r\nStStopPatternTablePath = ..\\共通\\停止パターン表.csv\r\n' cp932
try "$work/二/車両/自作車両" '..\共通\停止パターン表.csv' ../共通/停止パターン表.csv
exit $fail
