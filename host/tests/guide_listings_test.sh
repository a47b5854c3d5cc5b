#!/usr/bin/env bash
# Each guide shows `atshost check` of the folder it describes in its own language: the listing
# under the section on what the check reports is the real output of the check of that folder
# (MyTrain with a misspelt key and a misspelt table path), made in that language.
#   guide_listings_test.sh SOURCE_DIR ATSHOST MIRAVEL [EMULATOR...]
set -euo pipefail
source_dir=$1 atshost=$2 miravel=$3
shift 3
run=("$@" "$atshost")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$source_dir/host/tests/testdata/author-folder" "$work/MyTrain"
cp "$miravel" "$work/MyTrain/Miravel.dll"
sed -i -e 's/^Long = 3/Lnog = 3/' -e 's/ats\\pattern\.csv/ats\\patern.csv/' \
  "$work/MyTrain/PluginParameters.txt"

failed=0
for case in "en:vehicle-authors-guide.md:### What \`atshost check\` reports" \
  "ja:vehicle-authors-guide.ja.md:### \`atshost check\` が報告すること"; do
  language=${case%%:*} rest=${case#*:}
  guide=${rest%%:*} heading=${rest#*:}
  # The first code block after the heading.
  awk -v heading="$heading" '
    $0 == heading { found = 1; next }
    found && /^```/ { if (inside) exit; inside = 1; next }
    inside { print }' "$source_dir/docs/$guide" >"$work/shown"
  # As the guide writes it: the Windows path, the folder as given.
  (cd "$work" && ATSHOST_LANG=$language "${run[@]}" check MyTrain/Miravel.dll 2>&1 || true) |
    tr -d '\r' | sed -e "s|$work/||g" -e 's|MyTrain/Miravel\.dll|MyTrain\\Miravel.dll|' \
    -e 's|^Z:||' >"$work/real"
  if [ ! -s "$work/shown" ] || ! diff "$work/shown" "$work/real" >"$work/diff"; then
    echo "$guide: the listing under '$heading' is not what the check prints (< guide, > real):"
    cat "$work/diff"
    failed=1
  fi
done
exit $failed
