# shellcheck shell=bash
# Sourced by the test scripts that start atshost in the background and then watch, signal or kill
# it: interrupt_test.sh, suite_interrupt_test.sh, killed_recording_test.sh and (for the waiting)
# listen_test.sh. What each needs to find its own run among those of other tests going at the
# same time, to wait for it within a bound, and to end what it started.

# sandbox PROGRAM: makes `work`, a folder of the test's own that is removed when the script ends,
# and sets `temp_glob` to where atshost makes its temporary folders: natively a TMPDIR inside
# `work`; under Wine (PROGRAM, the first word of the command, is cmake/wine-run.sh) the prefix's
# temporary folder, the one cmake/wine-run.sh uses, which other tests share.
sandbox() {
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    if [[ "$1" == *wine-run.sh ]]; then
        local base="${MIRAVEL_WINE_BASE:-${TMPDIR:-/tmp}/miravel-wine-$(id -u)}"
        temp_glob="$base/prefix/drive_c/users/*/Temp"
    else
        export TMPDIR="$work/tmp"
        mkdir -p "$TMPDIR"
        temp_glob="$TMPDIR"
    fi
}

# The runs' temporary folders there now, one a line, sorted.
runs() { compgen -G "$temp_glob/atshost-*" | sort || true; }
# Notes the runs' folders there before the test starts its own.
note_runs() { runs_before=$(runs); }
# The run's folder made since note_runs whose vehicle folder holds the file MARKER (atshost copies
# it there with the plug-in's other files); nothing while there is none (yet).
new_run() {
    local run
    for run in $(comm -13 <(echo "$runs_before") <(runs)); do
        [ -e "$run/vehicle/$1" ] && { echo "$run"; return; }
    done
    # None of the new folders is ours (yet): not a failure, which would end the script (set -e).
    return 0
}

# The atshost processes whose command line holds TEXT (a path of the test's own): under Wine the
# program may run in a process of its own beside the one the test started (the 64-bit loader
# starts it through start.exe), so the test's pid alone does not name it.
atshost_processes() {
    local p first
    for p in $(pgrep -f -- "$1" || true); do
        first=$(tr '\0' '\n' <"/proc/$p/cmdline" 2>/dev/null | head -n 1) || continue
        case "$first" in *atshost | *atshost.exe) echo "$p" ;; esac
    done
}

# Runs COMMAND... every tenth of a second until it succeeds, for at most a minute: status 0 once
# it succeeded. The bound is for a busy machine: what the tests wait for comes within
# milliseconds.
poll_until() { poll_while_running - "$@"; }
# The same, giving up also once the process PID (- for none) has ended.
poll_while_running() {
    local pid=$1 _
    shift
    for _ in $(seq 600); do
        "$@" && return 0
        if [ "$pid" != - ] && ! kill -0 "$pid" 2>/dev/null; then return 1; fi
        sleep 0.1
    done
    return 1
}

# Kills the processes PID... at once, those that are still there; harmless with none.
kill_now() {
    [ "$#" = 0 ] || kill -KILL "$@" 2>/dev/null || true
}
