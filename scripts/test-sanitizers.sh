#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the instrumented tree (build-san: clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs the whole suite there; the first finding fails its test.
# Usage: scripts/test-sanitizers.sh [CTEST_OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-instrumented.sh
scripts/run-tests.sh build-san "$@"
