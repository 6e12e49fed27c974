#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up and builds, then starts the desktop application (or, without a display toolkit
# build, prints the default image).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh build
if [ -x build/bin/radioprog ]; then
    exec build/bin/radioprog "$@"
fi
exec build/bin/radioprog-cli show build/bin/Default_144420.dat
