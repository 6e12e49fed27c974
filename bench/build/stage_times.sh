#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How long a newcomer waits: clones COMMIT (default HEAD) of this repository afresh, then builds
# and runs the test suite as the README says, first with an empty compiler cache (cold), then in
# a second fresh clone elsewhere with the cache the first one filled (warm). With --ci, also runs
# the whole CI (.ci/run, CI=true) in a third fresh clone with an empty cache of its own. Prints
# each stage's wall time, CPU time, ccache hits and the machine's load before and after, and
# the slowest build steps of the cold build.
#
# The shared compiler cache is never touched: every run has its own under the work folder.
# The packages must be installed already (scripts/test.sh installs them); a stage that would
# install some would time apt-get as well.
# Usage: [KEEP=1] bench/build/stage_times.sh [--ci] [COMMIT]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
ci=0
if [ "${1:-}" = --ci ]; then
    ci=1
    shift
fi
commit=$(git -C "$root" rev-parse "${1:-HEAD}")
work=$(mktemp -d "${TMPDIR:-/tmp}/stage-times.XXXXXX")
cleanup() {
    if [ "${KEEP:-}" = 1 ]; then
        echo "kept: $work"
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT

load() { cut -d' ' -f1 /proc/loadavg; }
# CPU seconds (user + system) used by the finished children of the script's shell so far.
cpu() { awk '{ printf "%.0f", ($16 + $17) / '"$(getconf CLK_TCK)"' }' /proc/$$/stat; }
clone() { # folder
    git clone --quiet --no-local --no-checkout "$root" "$1"
    git -C "$1" checkout --quiet "$commit"
}
results=()
# stage NAME FOLDER COMMAND...: runs COMMAND in FOLDER, its output into the work folder.
stage() {
    local name=$1 dir=$2
    shift 2
    local log="$work/${name// /-}.log" start=$SECONDS load0 cpu0
    load0=$(load)
    cpu0=$(cpu)
    ccache --zero-stats >/dev/null
    if ! (cd "$dir" && "$@") >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "$name: FAILED (log: $log)"
        KEEP=1
        exit 1
    fi
    local hits misses
    hits=$(ccache --print-stats | awk '$1 ~ /^(direct|preprocessed)_cache_hit$/ { n += $2 } END { print n + 0 }')
    misses=$(ccache --print-stats | awk '$1 == "cache_miss" { print $2 }')
    results+=("$(printf '%-28s %6d s wall %6d s CPU   ccache %4d hits %4d misses   load %s -> %s' \
        "$name" $((SECONDS - start)) $(($(cpu) - cpu0)) "$hits" "$misses" "$load0" "$(load)")")
    echo "${results[-1]}"
}

export CCACHE_DIR=$work/ccache
mkdir -p "$CCACHE_DIR"
echo "commit $(git -C "$root" log -1 --format='%h %s' "$commit")"
echo "$(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg) at start"

clone "$work/cold"
stage "cold: configure and build" "$work/cold" scripts/bootstrap.sh build
stage "cold: test" "$work/cold" scripts/test.sh
clone "$work/warm"
stage "warm: configure and build" "$work/warm" scripts/bootstrap.sh build
stage "warm: test" "$work/warm" scripts/test.sh

echo
echo "slowest steps of the cold build (s):"
awk 'NR > 1 { t[$4] = ($2 - $1) / 1000 } END { for (k in t) printf "%6.1f %s\n", t[k], k }' \
    "$work/cold/build/.ninja_log" | sort -rn | head -n 12

if ((ci)); then
    export CCACHE_DIR=$work/ccache-ci
    mkdir -p "$CCACHE_DIR"
    clone "$work/ci"
    stage "CI, cold cache" "$work/ci" env CI=true .ci/run
    grep '^== .* took' "$work/CI,-cold-cache.log" | sed 's/^/    /'
fi

echo
printf '%s\n' "${results[@]}"
echo "load $(cut -d' ' -f1-3 /proc/loadavg) at end"
