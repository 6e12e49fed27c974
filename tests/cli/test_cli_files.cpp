// SPDX-License-Identifier: GPL-3.0-or-later
// The files the programs write and the files they are told to read: a write-protected file is
// never written over, an empty output name is a usage error, a settings file named with
// --config must exist, and output that cannot be written is a failure of its own.

#include "../support/cli_run.h"
#include "channels/default_image.h"
#include "core/data_file.h"
#include "support/test_paths.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace radio;
using radio::test::fileBytes;
using radio::test::Run;
using radio::test::runCli;
using radio::test::binPath;

class TestCliFiles : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString config;
    QString data;

    QString path(const QString& name) const { return dir.filePath(name); }

    Run cli(const QStringList& args, const QByteArray& input = {}) const {
        QProcess process;
        process.start(binPath("radioprog-cli"),
                      QStringList{"--config", config} + args);
        process.write(input);
        process.closeWriteChannel();
        process.waitForFinished(30000);
        return {process.exitCode(), process.readAllStandardOutput(),
                process.readAllStandardError()};
    }

    // A file only its owner may read, as chmod 444 leaves it.
    QString protectedFile(const QString& name, const QByteArray& content) const {
        const QString file = path(name);
        QFile::remove(file);
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size()) {
            qFatal("cannot write %s", qPrintable(file));
        }
        f.close();
        ::chmod(file.toLocal8Bit().constData(), 0444);
        return file;
    }

private slots:
    void initTestCase() {
        config = path("Radio.INI");
        QFile ini(config);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Setup]\r\nSoftName=Test\r\nLang=0\r\n");
        ini.close();
        data = path("radio.dat");
        QVERIFY(saveImageFile(data.toStdString(), defaultImage()).ok());
        QFile csv(path("in.csv"));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("Location,Name,Frequency\n5,NEW,146.52\n");
    }

    // Every command that writes a file refuses one its owner made read-only, as cp does
    // (these tests run as root, who could write it): a message, status 1, the file as it was.
    // read finds it before it opens the port.
    void writeProtectedOutputs_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("apply") << QStringList{"apply", "DATA", "-", "-o", "OUT"};
        QTest::newRow("import") << QStringList{"import", "DATA", "CSV", "-o", "OUT"};
        QTest::newRow("export -o") << QStringList{"export", "DATA", "-o", "OUT"};
        QTest::newRow("read -o") << QStringList{"read", "--port", "/dev/ttyNOSUCH9", "-o", "OUT"};
    }
    void writeProtectedOutputs() {
        QFETCH(QStringList, args);
        const QByteArray before(8192, 'p');
        const QString out = protectedFile("protected.dat", before);
        args.replaceInStrings("DATA", data).replaceInStrings("CSV", path("in.csv"));
        args.replaceInStrings("OUT", out);
        const Run run = cli(args, "{}");
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("Cannot save \"" + out.toUtf8() + "\"") &&
                     run.err.contains("write-protected") && !run.err.contains("ttyNOSUCH9"),
                 run.err.constData());
        QCOMPARE(fileBytes(out), before);
        struct stat st {};
        QVERIFY(::stat(out.toLocal8Bit().constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0444));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).filter(".tmp"),
                 QStringList());
    }

    // The virtual radio's --save: refused at the start, and refused (the program failing)
    // when the file was made read-only while the radio ran.
    void simulatorSaveIntoAWriteProtectedFile() {
        const QByteArray before(8192, 's');
        const QString out = protectedFile("sim.dat", before);
        QProcess sim;
        sim.start(binPath("radioprog-sim"),
                  {"--baud", "0", "--save", out});
        QVERIFY(sim.waitForFinished(5000));
        QCOMPARE(sim.exitCode(), 1);
        QVERIFY(sim.readAllStandardOutput().isEmpty()); // no terminal was offered
        QVERIFY(sim.readAllStandardError().contains("write-protected"));
        QCOMPARE(fileBytes(out), before);

        ::chmod(out.toLocal8Bit().constData(), 0644);
        sim.start(binPath("radioprog-sim"),
                  {"--baud", "0", "--save", out});
        QVERIFY(sim.waitForReadyRead(5000));
        ::chmod(out.toLocal8Bit().constData(), 0444);
        sim.terminate();
        QVERIFY(sim.waitForFinished(5000));
        QCOMPARE(sim.exitCode(), 1);
        QVERIFY(sim.readAllStandardError().contains("write-protected"));
        QCOMPARE(fileBytes(out), before);
    }

    // Usage errors are 2; an explicitly named settings file that is missing is an error like
    // any file that cannot be used (1), said before anything is done.
    void namedFilesAndUsage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("apply -o \"\"")
            << QStringList{"apply", "DATA", "-", "-o", ""} << 2 << "-o needs a file name";
        QTest::newRow("apply --output \"\"")
            << QStringList{"apply", "DATA", "-", "--output", ""} << 2 << "needs a file name";
        QTest::newRow("--config of a missing file")
            << QStringList{"--config", "MISSING", "show", "DATA"} << 1
            << "The settings file \"MISSING\" named with --config does not exist.";
        QTest::newRow("--config of a missing file, writing")
            << QStringList{"--config", "MISSING", "export", "DATA", "-o", "OUT"} << 1
            << "does not exist";
    }
    void namedFilesAndUsage() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString missing = path("missing.ini");
        const QString out = path("never.csv");
        args.replaceInStrings("DATA", data).replaceInStrings("MISSING", missing);
        args.replaceInStrings("OUT", out);
        message.replace("MISSING", missing);
        const Run run = cli(args, "{}");
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
        QVERIFY(run.out.isEmpty());
        QVERIFY(!QFile::exists(missing));
        QVERIFY(!QFile::exists(out));
    }

    // diff says 1 only when the files differ: output that cannot be written is 2, whatever
    // the comparison found (equal files print no line, so nothing is lost there).
    void diffOutputThatCannotBeWritten_data() {
        QTest::addColumn<bool>("equal");
        QTest::addColumn<bool>("json");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("equal, --json") << true << true << 2;
        QTest::newRow("equal") << true << false << 0;
        QTest::newRow("different, --json") << false << true << 2;
        QTest::newRow("different") << false << false << 2;
    }
    void diffOutputThatCannotBeWritten() {
        QFETCH(bool, equal);
        QFETCH(bool, json);
        QFETCH(int, exitCode);
        RadioImage other = defaultImage();
        other.set(0x1F00, 0x12);
        const QString otherFile = path("other.dat");
        QVERIFY(saveImageFile(otherFile.toStdString(), other).ok());
        QStringList args{"--config", config, "diff", data, equal ? data : otherFile};
        if (json) {
            args << "--json";
        }
        QProcess process;
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(binPath("radioprog-cli"), args);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), exitCode);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.contains("cannot write to standard output") == (exitCode == 2),
                 qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(TestCliFiles)
#include "test_cli_files.moc"
