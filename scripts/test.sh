#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up and builds, then runs the whole test suite headless.
set -euo pipefail
cd "$(dirname "$0")/.."
# Beside the build, the tests need the package's tools and checkers, man, and the shells
# whose completion they try.
scripts/apt-install.sh dpkg-dev file lintian desktop-file-utils appstream man-db zsh fish
scripts/bootstrap.sh build
scripts/run-tests.sh build "$@"
