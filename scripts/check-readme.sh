#!/usr/bin/env bash
# Runs every command of README.md as a newcomer would: clones this repository afresh (its
# committed HEAD) and runs, in order and in the clone's root, every line of every ```sh block of
# the README (a line ending in a backslash goes on on the next; comment lines are skipped).
# Stops at the first command that fails, printing its output's end.
#   bash scripts/check-readme.sh [--list] [--keep] [--ci] [FOLDER]
# --list only prints the commands; --keep leaves the clone (FOLDER, a new temporary folder by
# default, which must not exist yet). Each command's output goes to FOLDER.logs/N.log.
# --ci leaves out the commands that CI runs on its own or that only measure: the test command
# (.ci/run runs it directly, so that its output is CI's), the by-hand builds that repeat it, and
# the benchmark and instruction-count tools (minutes of timing that prove nothing about success).
set -euo pipefail
cd "$(dirname "$0")/.."
list=0
keep=0
ci=0
folder=""
for arg in "$@"; do
  case "$arg" in
    --list) list=1 ;;
    --keep) keep=1 ;;
    --ci) ci=1 ;;
    -*) echo "check-readme: unknown option '$arg'; usage: check-readme.sh [--list] [--keep] [--ci] [FOLDER]" >&2; exit 1 ;;
    *) folder=$arg ;;
  esac
done

# The README's commands, one per line.
commands() {
  awk '
    /^[ \t]*```sh[ \t]*$/ { inside = 1; next }
    /^[ \t]*```/          { inside = 0; next }
    !inside         { next }
    {
      line = $0
      if (pending != "") { line = pending " " line; pending = "" }
      if (line ~ /\\[ \t]*$/) { sub(/\\[ \t]*$/, "", line); pending = line; next }
      if (line ~ /^[ \t]*(#|$)/) next
      sub(/^[ \t]+/, "", line)
      print line
    }' "$1"
}

# True for the commands --ci leaves out.
left_to_ci() {
  case "$1" in
    "bash scripts/test-all.sh"*) return 0 ;;
    "bash scripts/bench.sh"* | "bash scripts/callgrind.sh"*) return 0 ;;
    "cmake --preset "*"&& ctest "*) return 0 ;;
  esac
  return 1
}

if [ "$list" = 1 ]; then
  commands README.md
  exit 0
fi

if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "check-readme: note: uncommitted changes are not checked; the clone has HEAD only" >&2
fi
if [ -z "$folder" ]; then
  folder=$(mktemp -d "${TMPDIR:-/tmp}/miravel-readme.XXXXXX")
  rmdir "$folder"
elif [ -e "$folder" ]; then
  echo "check-readme: $folder exists; give a folder that does not exist yet" >&2
  exit 1
fi
logs=$folder.logs
mkdir -p "$logs"
if [ "$keep" = 0 ]; then
  trap 'rm -rf "$folder"' EXIT
fi
git clone --quiet . "$folder"
git -C "$folder" checkout --quiet "$(git rev-parse HEAD)"

mapfile -t lines < <(commands "$folder/README.md")
echo "check-readme: ${#lines[@]} commands of README.md in a fresh clone, $folder"
n=0
for command in "${lines[@]}"; do
  n=$((n + 1))
  start=$(date +%s)
  printf '[%d/%d] %s\n' "$n" "${#lines[@]}" "$command"
  if [ "$ci" = 1 ] && left_to_ci "$command"; then
    echo "      left out with --ci (the test command, a build that repeats it, or a measurement)"
    continue
  fi
  if ! (cd "$folder" && bash -euo pipefail -c "$command") >"$logs/$n.log" 2>&1; then
    echo "check-readme: FAILED after $(($(date +%s) - start)) s: $command" >&2
    tail -n 30 "$logs/$n.log" | sed 's/^/  | /' >&2
    echo "check-readme: the whole output: $logs/$n.log" >&2
    exit 1
  fi
  echo "      ok, $(($(date +%s) - start)) s"
done
echo "check-readme: every command of README.md that was run succeeded (outputs in $logs)"
