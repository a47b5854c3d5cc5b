#!/usr/bin/env bash
# Runs a Windows program under Wine for CTest. One prefix per user and machine session is shared
# by all tests (created once, under a lock), with a HOME whose ALSA default device is the null
# device, so that DirectSound works without sound hardware.
set -euo pipefail
base="${MIRAVEL_WINE_BASE:-${TMPDIR:-/tmp}/miravel-wine-$(id -u)}"
mkdir -p "$base/home"
export HOME="$base/home"
export WINEPREFIX="$base/prefix"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
# Every test passes through the lock before it starts Wine, so none sees the ALSA settings half
# written or the prefix half made by a test that started at the same moment.
(
    flock 9
    if [ ! -f "$HOME/.asoundrc" ]; then
        printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc.new"
        mv -f "$HOME/.asoundrc.new" "$HOME/.asoundrc"
    fi
    if [ ! -f "$WINEPREFIX/.miravel-ready" ]; then
        wineboot -i >/dev/null 2>&1 9>&- || true
        wineserver -w || true
        touch "$WINEPREFIX/.miravel-ready"
    fi
    # The first program of a Wine session starts the wineserver and Wine's background programs,
    # and they keep that program's standard error open until the session ends. CTest waits for
    # the end of a test's output, so the test that happened to come first would run until the
    # last Wine test of the whole run had ended, and could time out. The session is therefore
    # started here, with no output of its own to hold, and kept 30 s after its last program so
    # that the tests of one run share it. (The wineserver exits with status 2 when one runs.)
    # Nor may the session inherit the lock: it would hold it for as long as it lives.
    if wineserver -p30 </dev/null >/dev/null 2>&1 9>&-; then
        wine cmd.exe /c exit 0 </dev/null >/dev/null 2>&1 9>&- || true
    fi
) 9>"$base/lock"
# A test that holds what all programs of the Wine session share (the debugger channel, which only
# one program at a time can listen to) names it in MIRAVEL_WINE_LOCK: it then runs while no other
# test holding that name runs, in any build tree of the machine that uses this prefix.
if [ -n "${MIRAVEL_WINE_LOCK:-}" ]; then
    exec 8>"$base/${MIRAVEL_WINE_LOCK//[^a-z-]/}.lock"
    flock 8
fi
exec wine "$@"
