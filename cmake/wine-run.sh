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
        wineboot -i >/dev/null 2>&1 || true
        wineserver -w || true
        touch "$WINEPREFIX/.miravel-ready"
    fi
) 9>"$base/lock"
exec wine "$@"
