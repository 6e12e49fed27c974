#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program of the Windows build under Wine: the emulator CMake runs the build's
# tools and CTest runs the tests with. The build's Wine prefix (BUILD_DIR/wine, made on first
# use) finds the Qt and MinGW runtime DLLs and Qt's plugins.
# Usage: scripts/wine-run.sh BUILD_DIR PROGRAM.exe [ARGUMENT...]
set -euo pipefail
build_dir=$(cd "$1" && pwd)
shift
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
qt=$build_dir/qt-6.4.2-mingw-w64-x86_64
export WINEPREFIX=${WINEPREFIX:-$build_dir/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# No dialogs asking to install Mono or Gecko into a new prefix.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree=;mshtml=}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    (
        flock 9
        [ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot --init >/dev/null 2>&1
        "$(dirname "$wine")/wineserver" -w 2>/dev/null || true
    ) 9>"$WINEPREFIX.lock"
fi
to_windows() { echo "Z:${1//\//\\}"; }
export WINEPATH="$(to_windows "$qt/bin");$(to_windows /usr/lib/gcc/x86_64-w64-mingw32/12-posix);$(to_windows /usr/x86_64-w64-mingw32/lib)"
export QT_PLUGIN_PATH=$(to_windows "$qt/plugins")
exec "$wine" "$@"
