#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A read and a write with verify by the Windows radioprog-cli.exe under Wine (over a Wine COM
# port) and by the Linux radioprog-cli, each against radioprog-sim at 9600 baud, in the same
# run: each time and its ratio to the wire time (the bytes both ways at 10 bits each, as
# bench-clone counts them). The Windows times include starting Wine for the program.
# Usage: bench/windows/transfer_ratio.sh [WINDOWS_BUILD_DIR [LINUX_BUILD_DIR [RUNS]]]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
win=$(cd "${1:-$root/build-win}" && pwd)
linux=$(cd "${2:-$root/build}" && pwd)
runs=${3:-3}
work=$(mktemp -d)
sim=
cleanup() {
    [ -n "$sim" ] && kill "$sim" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export WINEPREFIX=$win/wine WINEDEBUG=-all

# The wire times, from the bench that counts the frames of each transfer.
wire=$("$linux/bench/bench-clone" --runs 1)
wire_of() { awk -v op="$1" '$1 == op { print $2 }' <<<"$wire"; }
read_wire=$(wire_of read)
write_wire=$(wire_of write+verify)

"$linux/bin/radioprog-cli" import "$linux/bin/Default_144420.dat" \
    "$root/tests/channels/data/murs.csv" -o "$work/written.dat" >/dev/null 2>&1
start_sim() {
    "$linux/bin/radioprog-sim" --baud 9600 >"$work/sim.out" 2>/dev/null &
    sim=$!
    for _ in $(seq 100); do
        [ -s "$work/sim.out" ] && break
        sleep 0.1
    done
    head -n1 "$work/sim.out"
}
stop_sim() {
    kill "$sim" 2>/dev/null || true
    wait "$sim" 2>/dev/null || true
    sim=
}
seconds() { # seconds COMMAND...: how long the command took
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; return 1; }
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}
printf "%-8s %-13s %8s %9s %7s   (mean of %d runs)\n" system transfer "wire s" "took s" ratio "$runs"
for system in linux windows; do
    read_total=0 write_total=0
    for _ in $(seq "$runs"); do
        pty=$(start_sim)
        if [ "$system" = linux ]; then
            cli=("$linux/bin/radioprog-cli") port=$pty
        else
            ln -sfn "$pty" "$WINEPREFIX/dosdevices/com5"
            cli=("$root/scripts/wine-run.sh" "$win" "$win/bin/radioprog-cli.exe") port=COM5
        fi
        read_total=$(echo "$read_total + $(cd "$work" && seconds "${cli[@]}" read --port "$port" -o read.dat)" | bc -l)
        write_total=$(echo "$write_total + $(cd "$work" && seconds "${cli[@]}" write --port "$port" written.dat --verify)" | bc -l)
        stop_sim
    done
    for transfer in read write+verify; do
        if [ "$transfer" = read ]; then total=$read_total w=$read_wire; else total=$write_total w=$write_wire; fi
        mean=$(echo "$total / $runs" | bc -l)
        printf "%-8s %-13s %8.3f %9.3f %7.3f\n" "$system" "$transfer" "$w" "$mean" "$(echo "$mean / $w" | bc -l)"
    done
done
