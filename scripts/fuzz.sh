#!/usr/bin/env bash
# Builds every fuzz target in the instrumented tree build-san (libraries instrumented too; the
# sanitized suite shares the tree) and runs each for SECONDS (default 30) over its seed corpus
# in fuzz/corpus/TARGET. New inputs the fuzzer finds go to build-san/corpus/TARGET, never into
# the repository; a crash or a sanitizer finding stops the run with the input saved in
# build-san/ and fails the script.
# Usage: scripts/fuzz.sh [SECONDS [TARGET...]]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
BUILD_TARGET=radioprog_fuzz scripts/build-instrumented.sh
targets=("$@")
if ((${#targets[@]} == 0)); then
    targets=($(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//'))
fi
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for t in "${targets[@]}"; do
    mkdir -p "build-san/corpus/$t"
    echo "== $t: ${seconds} s"
    (cd build-san && "fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$PWD/$t-" "corpus/$t" "../fuzz/corpus/$t")
done
