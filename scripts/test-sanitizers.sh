#!/usr/bin/env bash
# Builds the programs and the test suite with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan and runs the whole suite there; the first finding fails its test.
# Usage: scripts/test-sanitizers.sh [CTEST_OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh build-asan -DRADIOPROG_SANITIZE=ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-asan --output-on-failure -j "$(nproc)" "$@"
