#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows stage of CI: the Windows build with its folder, .zip and installer
# (scripts/build-windows.sh), then its tests under Wine (scripts/test-windows.sh) against the
# Linux build in build/. A missing toolchain fails the stage. A damaged one (a DLL that fails
# its checksum) is said loudly: what needs the damaged DLLs is not run and the stage says so,
# everything else is built and tested.
# Usage: scripts/windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
scripts/build-windows.sh build-win || status=$?
if [ "$status" -ne 0 ] && [ "$status" -ne 3 ]; then
    exit "$status"
fi
scripts/test-windows.sh build-win build
