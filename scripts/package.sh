#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package build/radioprog_VERSION_ARCH.deb (install it with
# apt install ./build/radioprog_*.deb).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/apt-install.sh dpkg-dev file # dpkg-shlibdeps finds the libraries the programs need
scripts/bootstrap.sh build
(cd build && cpack -G DEB)
ls build/radioprog_*.deb
