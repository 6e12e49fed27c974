#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tests the Windows build under Wine:
#  1. its own tests (CTest runs each through Wine: scripts/wine-run.sh);
#  2. end to end: radioprog-cli.exe over Wine COM ports linked to virtual radios on
#     pseudo-terminals (info, read, write --verify, a two-radio write with a report), each
#     result compared byte for byte with the Linux radioprog-cli's against the same radios;
#  3. the installer: installed silently into a Wine prefix, the installed radioprog-cli.exe
#     run, uninstalled with nothing left behind;
#  4. the desktop program started on Xvfb until its main window shows.
# Needs the Windows build (scripts/build-windows.sh) and the Linux build for the virtual radio
# and the comparison (scripts/bootstrap.sh).
# Usage: scripts/test-windows.sh [WINDOWS_BUILD_DIR [LINUX_BUILD_DIR]]
set -euo pipefail
cd "$(dirname "$0")/.."
win=$(cd "${1:-build-win}" && pwd)
linux=$(cd "${2:-build}" && pwd)
root=$PWD
scripts/apt-install.sh wine wine64 xvfb xauth x11-utils
for needed in "$linux/bin/radioprog-sim" "$linux/bin/radioprog-cli" "$win/bin/radioprog-cli.exe"; do
    if [ ! -x "$needed" ] && [ ! -f "$needed" ]; then
        echo "test-windows: $needed is missing (build both trees first)" >&2
        exit 1
    fi
done
version=$(sed -n 's/^project(radioprog VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
# What cannot be run with a damaged toolchain (scripts/build-windows.sh lists its damaged
# DLLs) is said, loudly, and not run: every test loads Qt6Test.dll, the desktop program
# Qt6Widgets.dll.
damaged=$(cat "$win/damaged-toolchain.txt" 2>/dev/null || true)
not_run() {
    echo "NOT RUN: $1, since the toolchain's $2 is damaged (see $win/damaged-toolchain.txt)" >&2
}

echo "== the Windows build's tests under Wine"
if grep -q "Qt6Test.dll" <<<"$damaged"; then
    not_run "the Windows build's tests" Qt6Test.dll
else
    ctest --test-dir "$win" --output-on-failure -j "$(nproc)"
fi

work=$win/end-to-end
rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX=$win/wine WINEDEBUG=-all
wine() { "$root/scripts/wine-run.sh" "$win" "$@"; }
wine_cli() { wine "$win/bin/radioprog-cli.exe" "$@"; }
sims=()
stop_sims() {
    for pid in "${sims[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${sims[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    sims=()
}
trap stop_sims EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# start_sim NAME [SIM OPTION...]: a virtual radio whose memory is saved to $work/NAME.mem;
# its terminal's path in $work/NAME.pty.
start_sim() {
    local name=$1
    shift
    "$linux/bin/radioprog-sim" --save "$work/$name.mem" "$@" >"$work/$name.pty" 2>"$work/$name.err" &
    sims+=($!)
    for _ in $(seq 100); do
        [ -s "$work/$name.pty" ] && break
        sleep 0.1
    done
    head -n1 "$work/$name.pty"
}
# com N PTY: Wine's COMN is the terminal PTY.
com() {
    mkdir -p "$WINEPREFIX/dosdevices"
    ln -sfn "$2" "$WINEPREFIX/dosdevices/com$1"
}
same() { # same WHAT A B
    if cmp -s "$2" "$3"; then
        echo "   same: $1"
    else
        fail "$1 differs: $2 $3"
    fi
}

echo "== end to end: radioprog-cli.exe over Wine COM ports"
# Pacing: the radio's own 9600 baud, so that the Windows program meets the timing of a real
# line.
# What is written: the default image with channels of a real CSV put in.
image=$work/written.dat
"$linux/bin/radioprog-cli" import "$linux/bin/Default_144420.dat" \
    "$root/tests/channels/data/murs.csv" -o "$image" >/dev/null 2>&1
# Both programs with the same settings, generous with a radio held back by a busy machine:
# a second for a reply and for a pause within one.
settings=$work/settings.ini
sed 's/^ComRecvCount =[0-9]*/ComRecvCount =100/' "$root/resources/Radio.INI" >"$settings"
printf 'ComStallTime[ms]=1000\n' >>"$settings"
for system in linux windows; do
    w=$work/$system
    mkdir -p "$w"
    pty=$(start_sim "$system-one" --esn RP24WIN01)
    if [ $system = linux ]; then
        run() { (cd "$w" && "$linux/bin/radioprog-cli" --config "$settings" "$@"); }
        port=$pty
    else
        run() { (cd "$w" && wine_cli --config "$settings" "$@"); }
        com 5 "$pty"
        port=COM5
    fi
    run info --port "$port" >"$w/info.txt" 2>"$w/info.err" || fail "$system info: $(cat "$w/info.err")"
    run read --port "$port" -o "$w/read.dat" >"$w/read.out" 2>&1 || fail "$system read: $(tail -3 "$w/read.out")"
    run write --port "$port" "$image" --verify >"$w/write.out" 2>&1 || fail "$system write: $(tail -3 "$w/write.out")"
    stop_sims
    cp "$work/$system-one.mem" "$w/after-write.mem"

    a=$(start_sim "$system-a" --esn RP24WINA)
    b=$(start_sim "$system-b" --esn RP24WINB)
    if [ $system = linux ]; then
        pa=$a pb=$b
    else
        com 5 "$a"
        com 6 "$b"
        pa=COM5 pb=COM6
    fi
    run write --port "$pa" --port "$pb" "$image" --verify --report "$w/report.json" >"$w/fleet.out" 2>&1 ||
        fail "$system two-radio write: $(tail -5 "$w/fleet.out")"
    stop_sims
    cp "$work/$system-a.mem" "$w/a.mem"
    cp "$work/$system-b.mem" "$w/b.mem"
done
# Ctrl+C: Wine hands the process's SIGINT to the console's Ctrl+C handler. A write stopped
# partway says so and exits with status 4, as on Linux.
# (Each reply held back 100 ms: the write lasts about a minute, long enough for a second
# program to start on a busy machine.)
pty=$(start_sim interrupted --latency 100)
com 5 "$pty"
(cd "$work" && wine_cli write --port COM5 "$image" >"$work/interrupted.out" 2>&1) &
writer=$!
for _ in $(seq 100); do
    grep -q "%" "$work/interrupted.out" 2>/dev/null && break
    sleep 0.1
done
# Meanwhile the port is refused to a second radioprog-cli.exe.
if (cd "$work" && wine_cli info --port COM5 >"$work/in-use.out" 2>&1); then
    fail "a second program opened COM5 while a write had it"
elif grep -q "in use by another program" "$work/in-use.out"; then
    echo "   a port in use is refused: $(tr -d '\r' <"$work/in-use.out" | tail -1)"
else
    fail "a second program on COM5: $(cat "$work/in-use.out")"
fi
pkill -INT -f "radioprog-cli.exe write --port COM5" || true
status=0
wait "$writer" || status=$?
stop_sims
if [ "$status" = 4 ] && grep -q "must be written again" "$work/interrupted.out"; then
    echo "   Ctrl+C stops a write: status 4, the partial write said"
else
    fail "Ctrl+C during a write: status $status, $(tail -2 "$work/interrupted.out")"
fi

l=$work/linux w=$work/windows
# The info text names no port: the same words on both systems.
same "info" "$l/info.txt" "$w/info.txt"
same "the image read" "$l/read.dat" "$w/read.dat"
same "the radio after write --verify" "$l/after-write.mem" "$w/after-write.mem"
same "radio A after the two-radio write" "$l/a.mem" "$w/a.mem"
same "radio B after the two-radio write" "$l/b.mem" "$w/b.mem"
# The reports differ in times and ports only.
strip_report() {
    python3 - "$1" <<'PY'
import json, sys
report = json.load(open(sys.argv[1], encoding="utf-8"))
def strip(value):
    if isinstance(value, dict):
        return {k: strip(v) for k, v in value.items()
                if k not in ("started", "finished", "seconds", "port", "file", "time", "backup", "host")}
    if isinstance(value, list):
        return [strip(v) for v in value]
    return value
print(json.dumps(strip(report), indent=1, sort_keys=True))
PY
}
strip_report "$l/report.json" >"$l/report.stripped"
strip_report "$w/report.json" >"$w/report.stripped"
same "the two-radio report (times and ports aside)" "$l/report.stripped" "$w/report.stripped"

echo "== saves by radioprog-cli.exe: what is at the path is never destroyed"
files=$work/files
mkdir -p "$files/folder" "$files/对讲机 备份"
csv=$root/tests/channels/data/murs.csv
save() { # save PATH: the default image with the CSV's channels, saved by the Windows program
    (cd "$files" && wine_cli import "$linux/bin/Default_144420.dat" "$csv" -o "$1" >/dev/null 2>"$files/save.err")
}
if save "对讲机 备份/数据.dat" && cmp -s "$files/对讲机 备份/数据.dat" "$image"; then
    echo "   saved into a Chinese folder, the same bytes as Linux's"
else
    fail "a save into a Chinese folder: $(cat "$files/save.err")"
fi
long=$files
for i in $(seq 9); do long=$long/a-folder-with-a-long-name-to-pass-the-old-limit-$i; done
mkdir -p "$long"
if save "$long/radio.dat" && cmp -s "$long/radio.dat" "$image"; then
    echo "   saved at a path of ${#long} characters"
else
    fail "a save at a long path: $(cat "$files/save.err")"
fi
cp "$image" "$files/kept.dat"
chmod 444 "$files/kept.dat" # the read-only attribute, as Wine shows it
printf 'x' >"$files/other.dat"
for target in folder NUL COM1 nul.dat kept.dat; do
    before=$(ls -A "$files" | sort | md5sum)
    if save "$target" || ! grep -q "Cannot save" "$files/save.err"; then
        fail "a save to $target was not refused: $(cat "$files/save.err")"
    elif [ "$(ls -A "$files" | sort | md5sum)" != "$before" ] || ! cmp -s "$files/kept.dat" "$image" ||
        [ ! -d "$files/folder" ]; then
        fail "a refused save to $target changed the folder"
    else
        echo "   refused, nothing changed: $(tr -d '\r' <"$files/save.err" | grep -m1 -o 'Cannot save.*')"
    fi
done
if ls "$WINEPREFIX"/drive_c/users/*/AppData/Local/radioprog/backups/*.dat >/dev/null 2>&1; then
    echo "   the reads' backups are in %LOCALAPPDATA%\\radioprog\\backups"
else
    fail "no backup in the Wine prefix's %LOCALAPPDATA%\\radioprog\\backups"
fi

echo "== the installer, silently, into a Wine prefix of its own"
setup=$win/dist/radioprog-$version-setup.exe
if [ -f "$setup" ]; then
    prefix=$work/install-prefix
    # (NSIS reads /D= only unquoted, and Wine quotes an argument with a space.)
    WINEPREFIX=$prefix wine "$setup" /S '/D=C:\radioprog-test' || fail "the silent install"
    installed=$prefix/drive_c/radioprog-test
    if WINEPREFIX=$prefix wine "$installed/radioprog-cli.exe" --version >"$work/installed-version.txt" 2>&1 &&
        grep -q "$version" "$work/installed-version.txt"; then
        echo "   installed radioprog-cli.exe --version: $(tr -d '\r' <"$work/installed-version.txt")"
    else
        fail "the installed radioprog-cli.exe --version: $(cat "$work/installed-version.txt")"
    fi
    WINEPREFIX=$prefix "$(dirname "$(readlink -f /usr/lib/wine/wine64)")/wineserver" -w 2>/dev/null || true
    if grep -q 'radioprog\.DataFile\\\\shell\\\\open\\\\command' "$prefix/system.reg" &&
        [ -f "$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/radioprog/radioprog.lnk" ]; then
        echo "   Start menu entries and the .dat file type are there"
    else
        fail "the installer made no Start menu entry or .dat file type"
    fi
    WINEPREFIX=$prefix wine "$installed/uninstall.exe" /S || fail "the silent uninstall"
    # The uninstaller copies itself elsewhere and runs from there: give it time to finish.
    for _ in $(seq 100); do
        [ -e "$installed" ] || break
        sleep 0.2
    done
    WINEPREFIX=$prefix "$(dirname "$(readlink -f /usr/lib/wine/wine64)")/wineserver" -w 2>/dev/null || true
    menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/radioprog"
    if [ -e "$installed" ] || [ -e "$menu" ]; then
        fail "left behind after the uninstall: $(find "$installed" "$menu" 2>/dev/null | head)"
    elif grep -qi "radioprog" "$prefix/system.reg"; then
        fail "left in the registry after the uninstall: $(grep -i radioprog "$prefix/system.reg" | head -3)"
    else
        echo "   uninstalled: no file, Start menu entry or registry key left behind"
    fi
else
    fail "no installer at $setup"
fi

echo "== the desktop program on Xvfb"
shown=$work/desktop-windows.txt
if grep -q "Qt6Widgets.dll" <<<"$damaged"; then
    not_run "the desktop program's start" Qt6Widgets.dll
else
xvfb-run -a -s "-screen 0 1366x768x24" bash -c '
    "$1" "$2" "$2/bin/radioprog.exe" &
    program=$!
    for _ in $(seq 150); do
        if xwininfo -root -tree 2>/dev/null | grep -q "\"radioprog"; then
            xwininfo -root -tree >"$3"
            break
        fi
        sleep 0.2
    done
    kill $program 2>/dev/null
    wait $program 2>/dev/null
    true' _ "$root/scripts/wine-run.sh" "$win" "$shown"
if [ -s "$shown" ]; then
    echo "   main window: $(grep -o '"radioprog[^"]*"' "$shown" | head -1)"
else
    fail "the desktop program showed no main window"
fi
fi

if [ "$failures" -gt 0 ]; then
    echo "test-windows: $failures failed" >&2
    exit 1
fi
if [ -n "$damaged" ]; then
    echo "test-windows: all that ran passed; not run for the damaged toolchain: see above" >&2
else
    echo "test-windows: all passed"
fi
