#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds every fuzz target in the instrumented tree build-san (libraries instrumented too; the
# sanitized suite shares the tree) and runs each for SECONDS (default 30) over its seed corpus
# in fuzz/corpus/TARGET, as many at once as there are cores. New inputs the fuzzer finds go to
# build-san/corpus/TARGET, never into the repository; a crash or a sanitizer finding stops that
# target with the input saved in build-san/ and fails the script. FUZZ_CORPUS=FOLDER keeps the
# new inputs there instead (bench/fuzz/exec_rates.sh starts each run from the seeds alone).
# Usage: [FUZZ_CORPUS=FOLDER] scripts/fuzz.sh [SECONDS [TARGET...]]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
corpus=$(realpath -m "${FUZZ_CORPUS:-build-san/corpus}")
BUILD_TARGET=radioprog_fuzz scripts/build-instrumented.sh
targets=("$@")
if ((${#targets[@]} == 0)); then
    targets=($(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//'))
fi
# The readers of text files get inputs of up to 1 MiB, grown to quickly, so that time or memory
# growing faster than the input shows as a timeout or an allocation over the limit.
declare -A options=(
    [fuzz_channel_csv]="-max_len=1048576 -len_control=10 -timeout=20 -malloc_limit_mb=256"
    [fuzz_config_apply]="-max_len=1048576 -len_control=10 -timeout=20 -malloc_limit_mb=256"
)
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# As many targets at once as there are cores, each with its output kept apart and shown when
# it ends; every target runs its whole time even when another has failed.
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
fuzz() { # target
    local t=$1
    mkdir -p "$corpus/$t"
    # shellcheck disable=SC2086 # the options are words
    (cd build-san && "fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 ${options[$t]:-} \
        -artifact_prefix="$PWD/$t-" "$corpus/$t" "../fuzz/corpus/$t") >"$logs/$t" 2>&1
}
declare -A running=()
failed=()
finish() { # waits for one target to end and shows its output
    local pid
    wait -n -p pid "${!running[@]}" && status=0 || status=$?
    local t=${running[$pid]}
    unset "running[$pid]"
    echo "== $t: ${seconds} s"
    cat "$logs/$t"
    if ((status != 0)); then
        failed+=("$t")
    fi
}
for t in "${targets[@]}"; do
    if ((${#running[@]} >= $(nproc))); then
        finish
    fi
    fuzz "$t" &
    running[$!]=$t
done
while ((${#running[@]})); do
    finish
done
if ((${#failed[@]})); then
    echo "failed: ${failed[*]}"
    exit 1
fi
