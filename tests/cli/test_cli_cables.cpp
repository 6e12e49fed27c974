// SPDX-License-Identifier: GPL-3.0-or-later
// radioprog-cli read and write through a cable as USB serial adapters are: each reply late
// and handed over in bursts (radioprog-sim --latency, --burst), with the shipped settings.
// What crosses such a cable must be what crosses a perfect one, byte for byte.

#include "channels/default_image.h"
#include "core/data_file.h"
#include "link/radio_identity.h"
#include "sim/pty_radio.h"
#include "support/test_paths.h"

#include "support/cli_run.h"
#include "support/radio_memory.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace radio;
using radio::test::binPath;
using radio::test::sourcePath;

namespace {

using test::radioMemory;
using test::Run;

// The shipped settings file in a folder of the test's own, where the backups go too.
class Workspace {
public:
    Workspace() { QFile::copy(sourcePath("resources/Radio.INI"), path("Radio.INI")); }
    QString path(const QString& name) const { return dir_.filePath(name); }

    Run cli(const QStringList& args) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", path("data"));
        // A whole read or verified write through a slow cable takes well over half a minute.
        return test::runCli(QStringList{"--config", path("Radio.INI")} + args, environment, 120000);
    }

private:
    QTemporaryDir dir_;
};

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// One radio of the fleet: radioprog-sim at 9600 baud behind a late, bursting cable, its
// memory from --image and saved (--save) when it stops.
class FleetRadio {
public:
    FleetRadio(const Workspace& ws, const QString& name, const RadioImage& memory)
        : image_(ws.path(name + ".dat")), saved_(ws.path(name + "-saved.dat")) {
        ok_ = saveImageFile(image_.toStdString(), memory).ok();
        process_.start(binPath("radioprog-sim"),
                       {"--baud", "9600", "--latency", "16", "--burst", "16", "--image", image_,
                        "--save", saved_});
        ok_ = ok_ && process_.waitForReadyRead(5000);
        port_ = QString::fromUtf8(process_.readLine()).trimmed();
    }
    ~FleetRadio() { stop(); }
    bool ok() const { return ok_ && port_.startsWith("/dev/pts/"); }
    const QString& port() const { return port_; }
    // Stops the radio; its memory as it then was.
    QByteArray stop() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            process_.waitForFinished(5000);
        }
        return fileBytes(saved_);
    }

private:
    QString image_;
    QString saved_;
    QProcess process_;
    QString port_;
    bool ok_ = false;
};

} // namespace

class TestCliCables : public QObject {
    Q_OBJECT

private slots:
    // Two radios behind cables that hold each reply back 16 ms and hand bytes over every
    // 16 ms: each says its own ESN, the read of one gives the file a perfect cable gives, and a
    // verified write leaves the other holding what a perfect cable leaves.
    void lateBurstingCables() {
        Workspace ws;
        const RadioImage memoryA = radioMemory(0x11, U"FLEET-A-0001");
        const RadioImage memoryB = radioMemory(0x5C, U"FLEET-B-0002");
        FleetRadio a(ws, "a", memoryA);
        FleetRadio b(ws, "b", memoryB);
        QVERIFY(a.ok() && b.ok());

        for (const auto& [radio, esn] : {std::pair{&a, "FLEET-A-0001"}, {&b, "FLEET-B-0002"}}) {
            const Run info = ws.cli({"info", "--port", radio->port()});
            QVERIFY2(info.exitCode == 0, info.err.constData());
            QVERIFY2(info.out.startsWith((QString("ESN: ") + esn + "\n").toUtf8()),
                     info.out.constData());
        }

        // The same read over a perfect cable (no pacing, no latency, no bursts).
        sim::PtyRadio perfectA(memoryA, {}, 0);
        QVERIFY(perfectA.open().ok());
        const Run reference = ws.cli({"read", "--port", QString::fromStdString(perfectA.path()),
                                      "-o", ws.path("reference.dat")});
        QVERIFY2(reference.exitCode == 0, reference.err.constData());
        const Run read = ws.cli({"read", "--port", a.port(), "-o", ws.path("read.dat")});
        QVERIFY2(read.exitCode == 0, read.err.constData());
        QCOMPARE(read.out, QByteArray("Reading Complete!\n"));
        QCOMPARE(fileBytes(ws.path("read.dat")), fileBytes(ws.path("reference.dat")));
        RadioImage got;
        QVERIFY(loadImageFile(ws.path("read.dat").toStdString(), got).ok());
        for (int k = 0; k < 384; ++k) {
            if (k != EsnBlock) { // a whole read leaves the identity block alone
                QVERIFY2(std::ranges::equal(got.record(k), memoryA.record(k)),
                         qPrintable(QString::number(k)));
            }
        }

        // Radio A's memory goes to radio B, verified; and to B's twin over a perfect cable.
        sim::PtyRadio perfectB(memoryB, {}, 0);
        QVERIFY(perfectB.open().ok());
        const Run perfectWrite =
            ws.cli({"write", "--verify", "--port", QString::fromStdString(perfectB.path()),
                    ws.path("read.dat")});
        QVERIFY2(perfectWrite.exitCode == 0, perfectWrite.err.constData());
        const Run write = ws.cli({"write", "--verify", "--port", b.port(), ws.path("read.dat")});
        QVERIFY2(write.exitCode == 0, write.err.constData());
        QCOMPARE(write.out, QByteArray("Write Successful!\n"));
        QVERIFY(write.err.contains("Verifying..."));
        const RadioImage twin = perfectB.memory();
        QVERIFY(!(twin == memoryB));
        const QByteArray expected(reinterpret_cast<const char*>(twin.bytes().data()),
                                  static_cast<qsizetype>(twin.bytes().size()));
        QCOMPARE(b.stop(), expected);
        QCOMPARE(a.stop(), fileBytes(ws.path("a.dat"))); // a read changes nothing
    }
};

QTEST_APPLESS_MAIN(TestCliCables)
#include "test_cli_cables.moc"
