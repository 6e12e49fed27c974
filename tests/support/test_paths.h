// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace radio::test {

// Where the build put the programs and where the sources are. The test runner names the folders
// in the environment rather than the build compiling them in, so a test compiled in one clone is
// the same object in another and the compiler cache serves both.
inline QString treePath(const char* variable, const QString& tail) {
    const QByteArray folder = qgetenv(variable);
    if (folder.isEmpty()) {
        std::fprintf(stderr, "%s is not set: run the tests with ctest or scripts/run-tests.sh\n",
                     variable);
        std::exit(2);
    }
    return tail.isEmpty() ? QString::fromLocal8Bit(folder)
                          : QString::fromLocal8Bit(folder) + QLatin1Char('/') + tail;
}

// A program the build made: binPath("radioprog-cli").
inline QString binPath(const QString& name = {}) { return treePath("RADIOPROG_BIN_DIR", name); }
// A file of the source tree: sourcePath("resources/Radio.INI").
inline QString sourcePath(const QString& path) { return treePath("RADIOPROG_SOURCE_DIR", path); }
// A file the build made outside the programs' folder: buildPath("docs").
inline QString buildPath(const QString& path = {}) { return treePath("RADIOPROG_BUILD_DIR", path); }

} // namespace radio::test
