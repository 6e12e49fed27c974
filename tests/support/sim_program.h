// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once


#include "test_paths.h"

#include <QByteArray>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <string>

namespace radio::test {

// The test's own session folder while it lives: the virtual radios it starts are listed there,
// and only there.
struct RuntimeFolder {
    QTemporaryDir dir;
    QByteArray before = qgetenv("XDG_RUNTIME_DIR");
    RuntimeFolder() { qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8()); }
    ~RuntimeFolder() { qputenv("XDG_RUNTIME_DIR", before); }
    QString path() const { return dir.path(); }
    std::string radios() const { return (dir.path() + "/radioprog").toStdString(); }
};

// The radioprog-sim program as a user starts it (unpaced), listed in the session folder
// runtimeFolder; stopped as Ctrl+C stops it when dropped.
class SimProgram {
public:
    SimProgram(const QString& runtimeFolder, const QStringList& args) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtimeFolder);
        process_.setProcessEnvironment(environment);
        process_.start(binPath("radioprog-sim"),
                       QStringList{"--baud", "0"} + args);
        if (!process_.waitForReadyRead(10000)) {
            qFatal("radioprog-sim did not start: %s", process_.readAllStandardError().constData());
        }
        terminal_ = QString::fromUtf8(process_.readLine()).trimmed().toStdString();
    }
    ~SimProgram() { stop(); }
    SimProgram(const SimProgram&) = delete;
    SimProgram& operator=(const SimProgram&) = delete;

    const std::string& terminal() const { return terminal_; }
    long pid() const { return static_cast<long>(process_.processId()); }
    void stop() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            process_.waitForFinished(10000);
        }
    }
    // Killed outright: it cannot tidy up after itself.
    void kill() {
        ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
        process_.waitForFinished(10000);
    }

private:
    QProcess process_;
    std::string terminal_;
};

} // namespace radio::test
