// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once


#include "test_paths.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

namespace radio::test {

// What a run of the built radioprog-cli gave.
struct Run {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

// Starts radioprog-cli from binPath with args in the given environment, waits at most timeoutMs
// (30 s by default), then collects the exit code and both output streams as one Run.
inline Run runCli(const QStringList& args,
                  const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                  int timeoutMs = 30000) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(binPath("radioprog-cli"), args);
    process.waitForFinished(timeoutMs);
    // Both streams are read only after the wait, so they hold what the process wrote before it
    // ended or the wait gave up.
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// The whole contents of the file at path, read in one go.
inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace radio::test
