#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the whole test suite of a built tree headless, the cores shared out among the tests:
# each takes one, but the tests paced at the radio's baud rate, which mostly wait: those start
# first, beside as many others as there are cores.
# Usage: scripts/run-tests.sh BUILD_DIR [CTEST_OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$(cd "$1" && pwd)
paced=$(ctest --test-dir "$build_dir" -N -L paced | grep -c 'Test *#' || true)
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure --resource-spec-file "$build_dir/test-cores.json" \
    -j "$(($(nproc) + paced))" "${@:2}"
