#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Full reads with radioprog-cli from radioprog-sim at 9600 baud while two busy loops load the
# CPU, with the shipped settings (an optional stall time overrides ComStallTime[ms]). Prints
# each read's outcome and the count of failures. Each read is cut off after 60 s.
# Usage: bench/clone/reads_under_load.sh [BIN_DIR [READS [STALL_MS]]]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=${1:-$root/build/bin}
reads=${2:-20}
stall=${3:-}
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cp "$root/resources/Radio.INI" "$work/Radio.INI"
if [ -n "$stall" ]; then
    printf 'ComStallTime[ms]=%s\r\n' "$stall" >>"$work/Radio.INI"
fi
"$bin/radioprog-sim" --baud 9600 --link "$work/radio" >"$work/sim.out" 2>"$work/sim.err" &
pids+=($!)
for _ in 1 2; do
    (while :; do :; done) &
    pids+=($!)
done
for _ in $(seq 50); do [ -e "$work/radio" ] && break; sleep 0.1; done

failures=0
start=$SECONDS
for i in $(seq "$reads"); do
    t=$SECONDS
    if timeout 60 "$bin/radioprog-cli" --config "$work/Radio.INI" read --port "$work/radio" \
        -o "$work/radio.dat" >/dev/null 2>"$work/err"; then
        echo "read $i: ok ($((SECONDS - t)) s)"
    else
        failures=$((failures + 1))
        echo "read $i: FAILED: $(grep -v '%$' "$work/err" | tail -1)"
    fi
done
echo "failures: $failures of $reads reads beside two busy loops (stall time: ${stall:-shipped default}), $((SECONDS - start)) s"
