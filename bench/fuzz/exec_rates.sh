#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How fast the fuzz targets run: each for SECONDS (default 60) through scripts/fuzz.sh (the
# instrumented tree, the options and the parallel runs CI uses), from its seed corpus alone,
# then executions per second, the peak memory and the rate against the 1,000 executions per
# second a target needs to get anywhere in CI's 30 s. The machine's load is printed beside them:
# other work on the cores lowers every rate.
# Usage: bench/fuzz/exec_rates.sh [SECONDS [TARGET...]]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
shift || true
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "load $(cut -d' ' -f1-3 /proc/loadavg) at start"
FUZZ_CORPUS=$work/corpus scripts/fuzz.sh "$seconds" "$@" >"$work/log" 2>&1 || {
    tail -n 40 "$work/log"
    echo "the fuzz run failed"
    exit 1
}
echo "load $(cut -d' ' -f1-3 /proc/loadavg) at end"
printf '%-22s %10s %8s %9s\n' target exec/s "peak MB" "of 1,000"
awk -v seconds="$seconds" '
    /^== fuzz_/ { target = $2; sub(":", "", target) }
    /^stat::number_of_executed_units:/ { units[target] = $2 }
    /^stat::peak_rss_mb:/ { rss[target] = $2 }
    END {
        for (t in units) {
            rate = units[t] / seconds
            printf "%-22s %10.0f %8d %8.2fx\n", t, rate, rss[t], rate / 1000
        }
    }' "$work/log" | sort
