#!/usr/bin/env bash
# What the vehicle authors' guides (English and Japanese) and the README show is what ships and
# what atshost prints, so that no listing goes out of date unnoticed:
# 1. every listing of a shipped file is that file (the markers are explained below);
# 2. each guide shows `atshost check` of the folder it describes in its own language: the listing
#    under the section on what the check reports is the real output of the check of that folder
#    (MyTrain with a misspelt key and a misspelt table path), made in that language.
# Each fault names the document and its line.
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
# 1. Listings of shipped files. In the guides and the README a fenced block introduced by the line
#     <!-- listing: PATH -->   is the file at PATH (from the repository's root) without its comment
#                              lines (starting with ';' or '#') and its blank lines;
#     <!-- excerpt: PATH -->   is a run of whole consecutive lines of that file, as they stand.
# A block without such a line that shows three or more lines of a shipped sample as they stand is
# named too, so that no listing of a shipped file goes unchecked.
ROOT=$source_dir perl -CSD -e '
  use strict; use warnings;
  sub lines_of {
    my ($path) = @_;
    open(my $in, "<:crlf:encoding(UTF-8)", $path) or return;
    my @lines = <$in>;
    chomp @lines;
    $lines[0] =~ s/^\x{FEFF}// if @lines;
    return \@lines;
  }
  sub contains {  # whether @$block is a run of consecutive lines of @$lines
    my ($lines, $block) = @_;
    return index("\n" . join("\n", @$lines) . "\n", "\n" . join("\n", @$block) . "\n") >= 0;
  }
  my @samples;
  for my $folder ("samples", "samples-ja") {
    open(my $find, "-|", "find", "$ENV{ROOT}/$folder", "-type", "f", "!", "-name", "*.wav") or die;
    while (my $path = <$find>) { chomp $path; push @samples, $path; }
  }
  my ($failed, $checked) = (0, 0);
  for my $doc ("docs/vehicle-authors-guide.md", "docs/vehicle-authors-guide.ja.md", "README.md") {
    my $lines = lines_of("$ENV{ROOT}/$doc") or die "$doc: $!\n";
    my @lines = @$lines;
    for (my $i = 0; $i < @lines; ++$i) {
      next unless $lines[$i] =~ /^```/;
      my $marker = $i > 0 ? $lines[$i - 1] : "";
      my @block;
      my $j = $i + 1;
      for (; $j < @lines && $lines[$j] !~ /^```/; ++$j) { push @block, $lines[$j]; }
      my $at = $i + 1;
      if ($j >= @lines) { print "$doc:$at: the block is not closed\n"; $failed = 1; last; }
      $i = $j;
      if ($marker !~ /^<!-- (listing|excerpt): (\S+) -->$/) {
        next if @block < 3;
        for my $path (@samples) {
          my $shipped = lines_of($path) or next;
          next unless contains($shipped, \@block);
          (my $name = $path) =~ s/^\Q$ENV{ROOT}\E\///;
          print "$doc:$at: the block shows lines of $name: put \"<!-- excerpt: $name -->\" " .
                "(or listing) on the line before it, so that it is checked\n";
          $failed = 1;
          last;
        }
        next;
      }
      my ($kind, $path) = ($1, $2);
      my $shipped = lines_of("$ENV{ROOT}/$path");
      if (!$shipped) { print "$doc:$at: $path: $!\n"; $failed = 1; next; }
      ++$checked;
      if ($kind eq "listing") {
        my @kept = grep { !/^\s*[;#]/ && /\S/ } @$shipped;
        next if join("\n", @block) eq join("\n", @kept);
        print "$doc:$at: the listing of $path is not the file without its comments and blank " .
              "lines:\n--- the listing\n" . join("", map { "$_\n" } @block) .
              "--- $path\n" . join("", map { "$_\n" } @kept);
      } else {
        next if contains($shipped, \@block);
        print "$doc:$at: the excerpt is not a run of lines of $path:\n" .
              join("", map { "$_\n" } @block);
      }
      $failed = 1;
    }
  }
  print "$checked listings of shipped files checked\n";
  if ($checked < 4) { print "fewer than 4 marked listings: the markers are gone\n"; $failed = 1; }
  exit $failed;
' || failed=1

# 2. The check's output.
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
