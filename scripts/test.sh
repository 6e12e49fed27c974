#!/usr/bin/env bash
# Sets up and builds, then runs the whole test suite headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"
