// SPDX-License-Identifier: GPL-3.0-or-later
// radioprog-cli check against what a user's port may really hold: the virtual radio with its
// faults, a radio that stopped, a terminal nobody answers on, a cable that only echoes, a port
// that is missing, held by another program or not the user's to open.

#include "link/port_device.h"
#include "link/transfer_trace.h"
#include "support/sim_program.h"
#include "support/test_paths.h"
#include "support/unprivileged.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <thread>
#include <unistd.h>

using namespace radio;
using radio::test::binPath;

namespace {

const QString Cli = binPath("radioprog-cli");

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// A settings file whose reply budget is count polls of 10 ms; a reply may pause a second, so
// that a busy machine's late reads are not taken for a radio that stalls.
QString writeSettings(const QTemporaryDir& dir, int count) {
    const QString path = dir.filePath("Radio.INI");
    std::ofstream ini(path.toStdString(), std::ios::binary);
    ini << "[Setup]\r\nSoftName=RadioProg\r\nLang=0\r\nPort=1\r\nComInterval[ms]=10\r\n"
        << "ComRecvCount =" << count << "\r\nComStallTime[ms]=1000\r\n";
    return path;
}

Run check(const QString& settings, const std::string& port, const QStringList& more = {}) {
    QProcess process;
    process.start(Cli, QStringList{"--config", settings, "check", "--port",
                                   QString::fromStdString(port)} +
                           more);
    process.waitForFinished(120000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A pseudo-terminal whose other end is held by this test: nobody answers on it, or (echo)
// whatever is sent comes straight back, as from a cable with no radio on it.
class BareTerminal {
public:
    explicit BareTerminal(bool echo) {
        char name[128] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
            return;
        }
        path_ = name;
        if (echo) {
            thread_ = std::thread([this] {
                char buffer[256];
                while (!stop_) {
                    pollfd p{master_, POLLIN, 0};
                    if (::poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
                        const ssize_t n = ::read(master_, buffer, sizeof buffer);
                        if (n > 0) {
                            [[maybe_unused]] const ssize_t w = ::write(master_, buffer, n);
                        }
                    }
                }
            });
        }
    }
    ~BareTerminal() {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
        ::close(slave_);
        ::close(master_);
    }
    const std::string& path() const { return path_; }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace

class TestCliCheck : public QObject {
    Q_OBJECT

private slots:
    // Each cause the check tells apart: its exit status and the words that name it.
    void verdicts_data() {
        QTest::addColumn<QStringList>("sim"); // the virtual radio's options; "stopped" etc.
        QTest::addColumn<int>("count");       // the settings' polls per reply
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        QTest::newRow("works") << QStringList{} << 200 << 0
                               << "Reading and writing the radio should work.";
        QTest::newRow("echoing cable") << QStringList{"--echo"} << 200 << 0
                                       << "an echoing cable";
        QTest::newRow("silent radio") << QStringList{"--fault", "silent"} << 200 << 13
                                      << "Nothing answers on";
        QTest::newRow("garbled replies") << QStringList{"--fault", "garble@334"} << 200 << 14
                                         << "garbled";
        QTest::newRow("reply stops") << QStringList{"--fault", "stall@334"} << 200 << 15
                                     << "stopped after 10 of 20 bytes";
        QTest::newRow("terminal closed") << QStringList{"--fault", "hangup@334"} << 200 << 16
                                         << "The port failed during the check";
        QTest::newRow("slow for the settings") << QStringList{"--latency", "300"} << 10 << 17
                                               << "Raise ComRecvCount in the settings file";
        QTest::newRow("radio stopped") << QStringList{"stopped"} << 200 << 13
                                       << "Nothing answers on";
        QTest::newRow("nobody there") << QStringList{"nobody"} << 200 << 13
                                      << "Nothing answers on";
        QTest::newRow("only the echo") << QStringList{"echo only"} << 200 << 13
                                       << "but the cable's echo";
        QTest::newRow("no such port") << QStringList{"missing"} << 200 << 10
                                      << "does not exist";
        QTest::newRow("in use") << QStringList{"in use"} << 200 << 12 << "in use";
    }
    void verdicts() {
        QFETCH(QStringList, sim);
        QFETCH(int, count);
        QFETCH(int, status);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString settings = writeSettings(dir, count);
        test::RuntimeFolder runtime;
        std::unique_ptr<test::SimProgram> radio;
        std::unique_ptr<BareTerminal> bare;
        DeviceLock otherProgram;
        std::string port;
        const QString kind = sim.value(0);
        if (kind == "nobody" || kind == "echo only") {
            bare = std::make_unique<BareTerminal>(kind == "echo only");
            port = bare->path();
        } else if (kind == "missing") {
            port = dir.filePath("ttyUSB9").toStdString();
        } else {
            radio = std::make_unique<test::SimProgram>(
                runtime.path(), kind == "stopped" || kind == "in use" ? QStringList{} : sim);
            port = radio->terminal();
            if (kind == "stopped") {
                ::kill(static_cast<pid_t>(radio->pid()), SIGSTOP);
            }
            if (kind == "in use") {
                QVERIFY(otherProgram.acquire(port, port).ok());
            }
        }
        QVERIFY(!port.empty());
        const QString trace = dir.filePath("trace.txt");
        const Run run = check(settings, port, {"--trace", trace});
        if (kind == "stopped") {
            ::kill(static_cast<pid_t>(radio->pid()), SIGCONT);
        }
        const QString all = run.out + run.err;
        QVERIFY2(run.out.contains(says) || run.err.contains(says), qPrintable(all));
        QVERIFY2(run.exitCode == status, qPrintable(QString::number(run.exitCode) + "\n" + all));
        // The trace names what was checked and how it ended, whatever the verdict.
        QFile file(trace);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.startsWith(QString(TransferTrace::FirstLine) + "\nVersion: "));
        QVERIFY2(text.contains("Outcome: "), qPrintable(text));
        if (status == 0) {
            QVERIFY(text.contains(QRegularExpression(" ms  RADIO: &H")));
            QVERIFY(run.out.contains(QRegularExpression("minimum \\d+ ms, median \\d+ ms, "
                                                        "maximum \\d+ ms")));
        }
    }

    // A port this user may not open: the check says so (root opens everything, so the check
    // runs as an ordinary user).
    void noPermission() {
        if (::geteuid() != 0) {
            QSKIP("needs root to make a terminal an ordinary user cannot open");
        }
        test::RuntimeFolder runtime;
        test::SimProgram radio(runtime.path(), {});
        ::chmod(radio.terminal().c_str(), 0600);
        const std::string port = radio.terminal();
        QTemporaryDir dir; // the user's settings, which that user can read
        const QString settings = writeSettings(dir, 200);
        ::chmod(dir.path().toLocal8Bit().constData(), 0755);
        ::chmod(settings.toLocal8Bit().constData(), 0644);
        // A build tree in a folder of root's own cannot be run by anyone else.
        const std::string cli = Cli.toStdString(), file = settings.toStdString();
        if (!test::asOrdinaryUser([&] {
                return ::access(cli.c_str(), X_OK) == 0 && ::access(file.c_str(), R_OK) == 0;
            })) {
            QSKIP("an ordinary user cannot reach the build tree here");
        }
        // The check's status, once its words were found in what it printed.
        const std::string command = "out=$(HOME=/tmp XDG_DATA_HOME=/tmp '" + Cli.toStdString() +
                                    "' --config '" + settings.toStdString() +
                                    "' check --port '" + port +
                                    "' 2>&1); s=$?; case \"$out\" in *'no permission'*) exit "
                                    "$s;; esac; exit 99";
        const bool told = test::asOrdinaryUser([&] {
            const int status = std::system(command.c_str());
            return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 11;
        });
        QVERIFY(told);
    }

    // A trace never takes the place of a file that is not one.
    void traceKeepsOtherFiles() {
        QTemporaryDir dir;
        const QString settings = writeSettings(dir, 200);
        const QString data = dir.filePath("radio.dat");
        {
            std::ofstream out(data.toStdString(), std::ios::binary);
            out << "not a trace";
        }
        const Run run = check(settings, dir.filePath("ttyUSB9").toStdString(), {"--trace", data});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains("is not a trace: it is not overwritten"), qPrintable(run.err));
        QFile file(data);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("not a trace"));
    }
};

QTEST_MAIN(TestCliCheck)
#include "test_cli_check.moc"
