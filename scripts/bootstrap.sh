#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the system packages the build needs (when missing), then configures and builds.
# Usage: [BUILD_TARGET=T] scripts/bootstrap.sh [BUILD_DIR [CMAKE_OPTION...]]
# (BUILD_TARGET builds only that target instead of everything.)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-translations-l10n
    libqt6svg6
    nlohmann-json3-dev
    fonts-noto-cjk fonts-liberation
    poppler-utils
    ccache lld
    python3-markdown
)
scripts/apt-install.sh "${packages[@]}"

options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
# Compiler output is cached outside the tree (ccache's own folder), keyed on paths relative to
# the checkout, so a fresh clone on the same machine rebuilds from the cache.
if command -v ccache >/dev/null; then
    options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
fi
# CI holds the code to no warnings at all.
if [ "${CI:-}" = true ]; then
    options+=(-DRADIOPROG_WERROR=ON)
fi

cmake -S . -B "$build_dir" -G Ninja "${options[@]}" "${@:2}"
cmake --build "$build_dir" -j "$(nproc)" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
