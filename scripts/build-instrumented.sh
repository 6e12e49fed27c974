#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds the one instrumented tree, build-san: clang with AddressSanitizer,
# UndefinedBehaviorSanitizer and libFuzzer's coverage over every target, so the sanitized test
# suite and the fuzz targets share one build.
# Usage: [BUILD_TARGET=T] scripts/build-instrumented.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/apt-install.sh clang libclang-rt-dev
scripts/bootstrap.sh build-san -DRADIOPROG_SANITIZE=ON -DRADIOPROG_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++
