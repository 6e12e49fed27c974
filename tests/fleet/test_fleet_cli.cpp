// SPDX-License-Identifier: GPL-3.0-or-later
// radioprog-cli write and read with several --port, against virtual radios (radioprog-sim) at
// 9600 baud: every radio at once, each left as a write to it alone leaves it, failures of one
// radio kept to that radio, files named by ESN, per-radio values, refused ports and tables.

#include "channels/default_image.h"
#include "core/data_file.h"
#include "link/radio_identity.h"
#include "support/test_paths.h"

#include "support/cli_run.h"
#include "support/radio_memory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace radio;
using radio::test::binPath;
using radio::test::sourcePath;

namespace {

using test::fileBytes;
using test::radioMemory;

QByteArray bytesOf(const RadioImage& image) {
    return QByteArray(reinterpret_cast<const char*>(image.bytes().data()),
                      static_cast<qsizetype>(image.bytes().size()));
}

// Transfers answer "Connection Fail!" with Retry a few times: a machine busy with other tests
// can hold a virtual radio back longer than a reply may pause, and what the tests look at is
// what each radio ends up holding.
QStringList withRetries(QStringList args) {
    if (!args.isEmpty() && (args[0] == "write" || args[0] == "read")) {
        args << "--retry"
             << "3";
    }
    return args;
}

// A radioprog-cli run started now and waited for later, so that several run at once.
class CliRun {
public:
    CliRun(const QString& settings, const QString& data, const QStringList& args) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", data);
        process_.setProcessEnvironment(environment);
        process_.start(binPath("radioprog-cli"),
                       QStringList{"--config", settings} + args);
    }
    // Waits for the end; a whole verified write at 9600 baud takes about 20 s.
    void finish() {
        if (!done_) {
            process_.waitForFinished(180000);
            exitCode = process_.exitCode();
            out = process_.readAllStandardOutput();
            err = process_.readAllStandardError();
            done_ = true;
        }
    }
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

private:
    QProcess process_;
    bool done_ = false;
};

// A folder of the test's own: the shipped settings, the data folder (backups, reports), and
// the virtual radios' files.
class Workspace {
public:
    Workspace() { QFile::copy(sourcePath("resources/Radio.INI"), path("Radio.INI")); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString data() const { return path("data"); }
    std::unique_ptr<CliRun> start(const QStringList& args) const {
        return std::make_unique<CliRun>(path("Radio.INI"), data(), withRetries(args));
    }
    test::Run run(const QStringList& args) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", data());
        return test::runCli(QStringList{"--config", path("Radio.INI")} + withRetries(args),
                            environment, 120000);
    }
    // A data file made of image.
    QString file(const QString& name, const RadioImage& image) const {
        const QString p = path(name);
        [[maybe_unused]] const bool saved = saveImageFile(p.toStdString(), image).ok();
        return p;
    }

private:
    QTemporaryDir dir_;
};

// One virtual radio at 9600 baud, reached through a link named after it in the workspace; its
// memory saved (--save) after every session and when it stops.
class SimRadio {
public:
    SimRadio(const Workspace& ws, const QString& name, const RadioImage& memory,
             const QString& fault = {})
        : link_(ws.path(name)), saved_(ws.path(name + "-memory.dat")) {
        QStringList args{"--baud", "9600", "--image", ws.file(name + "-initial.dat", memory),
                         "--save", saved_, "--link",  link_};
        if (!fault.isEmpty()) {
            args << "--fault" << fault;
        }
        process_.start(binPath("radioprog-sim"), args);
        ok_ = process_.waitForReadyRead(5000) && QFileInfo(link_).exists();
    }
    ~SimRadio() { stop(); }
    bool ok() const { return ok_; }
    const QString& port() const { return link_; }
    // Stops the radio; its memory as it then was.
    QByteArray stop() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            process_.waitForFinished(5000);
        }
        return fileBytes(saved_);
    }

private:
    QString link_;
    QString saved_;
    QProcess process_;
    bool ok_ = false;
};

QJsonArray reportRadios(const QString& path) {
    return QJsonDocument::fromJson(fileBytes(path)).object().value("radios").toArray();
}

// What a stored memory holds at a path of show --json (a section and a key).
QString shown(const Workspace& ws, const QByteArray& memory, const QString& section,
              const QString& key) {
    QFile f(ws.path("shown.dat"));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(memory);
    f.close();
    const test::Run show = ws.run({"show", "--json", ws.path("shown.dat")});
    return QJsonDocument::fromJson(show.out)
        .object()
        .value(section)
        .toObject()
        .value(key)
        .toString();
}

} // namespace

class TestFleetCli : public QObject {
    Q_OBJECT

private slots:
    // Three radios written and verified at once, each left exactly as a write to one radio
    // alone leaves its twin; a fourth that stores one block wrongly is caught by its verify
    // while the others succeed. Beside them a fleet of two, one of which hangs up during the
    // write: reported partly written. All runs go on at the same time.
    void writeFleets() {
        Workspace ws;
        const RadioImage memory = radioMemory(0x21, U"FLEET-0001");
        SimRadio a(ws, "a", memory), b(ws, "b", memory), c(ws, "c", memory);
        SimRadio corrupt(ws, "corrupt", memory, "corrupt@100");
        SimRadio alone(ws, "alone", memory);
        SimRadio good(ws, "good", radioMemory(0x42, U"FLEET-0002"));
        SimRadio hangup(ws, "hangup", radioMemory(0x63, U"FLEET-0003"), "hangup@150");
        for (const SimRadio* r : {&a, &b, &c, &corrupt, &alone, &good, &hangup}) {
            QVERIFY(r->ok());
        }
        const QString image = ws.file("image.dat", defaultImage());

        auto fleet =
            ws.start({"write", "--port", a.port(), "--port", corrupt.port(), "--port", b.port(),
                      "--port", c.port(), image, "--verify", "--report", ws.path("fleet.json")});
        auto single = ws.start({"write", "--port", alone.port(), image});
        auto partial = ws.start({"write", "--port", good.port(), "--port", hangup.port(), image,
                                 "--report", ws.path("partial.json")});
        single->finish();
        fleet->finish();
        partial->finish();

        // The single write is as it always was.
        QCOMPARE(single->exitCode, 0);
        QCOMPARE(single->out, QByteArray("Write Successful!\n"));

        // One radio not verified: exit 5; the others hold what the single write left.
        QVERIFY2(fleet->exitCode == 5, fleet->err.constData());
        const QByteArray expected = alone.stop();
        QVERIFY(expected != bytesOf(memory));
        QCOMPARE(a.stop(), expected);
        QCOMPARE(b.stop(), expected);
        QCOMPARE(c.stop(), expected);
        QVERIFY(corrupt.stop() != expected);

        const QJsonObject report =
            QJsonDocument::fromJson(fileBytes(ws.path("fleet.json"))).object();
        QCOMPARE(report.value("operation").toString(), QString("write"));
        QCOMPARE(report.value("file").toString(), image);
        const QJsonArray radios = report.value("radios").toArray();
        QCOMPARE(radios.size(), 4);
        const QStringList order{a.port(), corrupt.port(), b.port(), c.port()};
        for (int i = 0; i < 4; ++i) {
            const QJsonObject r = radios[i].toObject();
            QCOMPARE(r.value("port").toString(), order[i]);
            QCOMPARE(r.value("esn").toString(), QString("FLEET-0001"));
            QCOMPARE(r.value("blocks_written").toInt(), 370);
            QVERIFY(r.value("backup").isNull());
            QVERIFY(r.value("seconds").toDouble() > 1);
            const bool bad = i == 1;
            QCOMPARE(r.value("result").toString(), QString(bad ? "failed" : "ok"));
            QCOMPARE(r.value("verified").toBool(), !bad);
            QCOMPARE(r.value("message").toString().contains("Verify failed"), bad);
        }
        // The table: a row per radio in the order given, with its result.
        const QList<QByteArray> table = fleet->out.trimmed().split('\n');
        QCOMPARE(table.size(), 5);
        QVERIFY(table[0].startsWith("Port"));
        QVERIFY(table[2].startsWith(corrupt.port().toUtf8()) && table[2].contains(" failed "));
        QVERIFY(table[1].contains("FLEET-0001") && table[1].contains(" ok "));
        // Progress: whole lines naming port and ESN, the stages in order.
        const QByteArray writing = (a.port() + " FLEET-0001: writing ").toUtf8();
        QVERIFY(fleet->err.contains(writing + "0/370\n"));
        QVERIFY(fleet->err.indexOf(writing) <
                fleet->err.indexOf(a.port().toUtf8() + " FLEET-0001: verifying "));

        // The radio that hung up is named partly written: exit 4; the other was written, and
        // each was backed up first with the memory it had.
        QVERIFY2(partial->exitCode == 4, partial->err.constData());
        QVERIFY(partial->err.contains((hangup.port() + " FLEET-0003: partial: The write did "
                                                       "not complete after ")
                                          .toUtf8()));
        const QJsonArray pair = reportRadios(ws.path("partial.json"));
        QCOMPARE(pair.size(), 2);
        QCOMPARE(pair[0].toObject().value("result").toString(), QString("ok"));
        QCOMPARE(pair[1].toObject().value("result").toString(), QString("partial"));
        const int sent = pair[1].toObject().value("blocks_written").toInt();
        QVERIFY2(sent > 0 && sent < 370, qPrintable(QString::number(sent)));
        QCOMPARE(good.stop().left(237 * 16), expected.left(237 * 16));
        QVERIFY(pair[1].toObject().value("backup").isNull());
    }

    // An inventory: every radio read at once into a folder made for it, each file named by
    // the radio's ESN (a second radio of the same ESN gets -2, one without an ESN its port's
    // name) and holding the radio's memory; each read is kept as a backup too.
    void readInventory() {
        Workspace ws;
        const RadioImage memoryA = radioMemory(0x11, U"FLEET-A-0001");
        const RadioImage memoryB = radioMemory(0x5C, U"FLEET-B-0002");
        const RadioImage twin = radioMemory(0x77, U"FLEET-A-0001");
        const RadioImage blank = radioMemory(0x99, U"");
        SimRadio a(ws, "a", memoryA), b(ws, "b", memoryB), t(ws, "twin", twin),
            n(ws, "nameless", blank);
        for (const SimRadio* r : {&a, &b, &t, &n}) {
            QVERIFY(r->ok());
        }
        const QString folder = ws.path("inventory/today");
        const test::Run read =
            ws.run({"read", "--port", a.port(), "--port", b.port(), "--port", t.port(), "--port",
                    n.port(), "-o", folder, "--report", ws.path("read.json")});
        QVERIFY2(read.exitCode == 0, read.err.constData());
        const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
        QCOMPARE(files, (QStringList{"FLEET-A-0001-2.dat", "FLEET-A-0001.dat", "FLEET-B-0002.dat",
                                     "nameless.dat"}));
        // Radios end in any order: which A got the plain name is the report's to say.
        const QJsonArray radios = reportRadios(ws.path("read.json"));
        QCOMPARE(radios.size(), 4);
        const RadioImage* memories[] = {&memoryA, &memoryB, &twin, &blank};
        for (int i = 0; i < 4; ++i) {
            const QJsonObject r = radios[i].toObject();
            QCOMPARE(r.value("result").toString(), QString("ok"));
            const QString file = r.value("file").toString();
            QVERIFY2(QFileInfo(file).dir() == QDir(folder), qPrintable(file));
            const QByteArray expected = bytesOf(*memories[i]).left(384 * 16);
            QCOMPARE(fileBytes(file).left(384 * 16), expected);
            QCOMPARE(fileBytes(r.value("backup").toString()).left(384 * 16), expected);
        }
        QCOMPARE(radios[3].toObject().value("esn").toString(), QString());
        QVERIFY(radios[1].toObject().value("file").toString().endsWith("/FLEET-B-0002.dat"));
        QCOMPARE(QDir(ws.data() + "/radioprog/backups").entryList(QDir::Files).size(), 4);
        // The run is kept in the history as its report.
        const QDir reports(ws.data() + "/radioprog/reports");
        const QStringList kept = reports.entryList({"*-read.json"}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(reportRadios(reports.filePath(kept[0])), radios);
        // Reading changes no radio.
        QCOMPARE(a.stop(), bytesOf(memoryA));
    }

    // Each radio gets its own values from the per-radio table, found by its ESN, after a
    // backup of what it held; a radio without a row is not touched. A table with a value the image
    // refuses stops everything before any radio hears a byte.
    void perRadioValues() {
        Workspace ws;
        const RadioImage memoryA = radioMemory(0x11, U"FLEET-A-0001");
        const RadioImage memoryB = radioMemory(0x5C, U"FLEET-B-0002");
        const RadioImage memoryC = radioMemory(0x33, U"FLEET-C-0003");
        SimRadio a(ws, "a", memoryA), b(ws, "b", memoryB), c(ws, "c", memoryC);
        for (const SimRadio* r : {&a, &b, &c}) {
            QVERIFY(r->ok());
        }
        const QString image = ws.file("image.dat", defaultImage());
        const QStringList ports{"--port", a.port(), "--port", b.port(), "--port", c.port()};

        QFile refused(ws.path("refused.csv"));
        QVERIFY(refused.open(QIODevice::WriteOnly));
        refused.write("esn,/dtmf/ani\nFLEET-A-0001,123\nFLEET-B-0002,12X4\nFLEET-C-0003,1234\n");
        refused.close();
        const test::Run stopped = ws.run(QStringList{"write"} + ports +
                                         QStringList{image, "--per-radio", refused.fileName()});
        QCOMPARE(stopped.exitCode, 1);
        QVERIFY2(stopped.err.contains("Line 3") && stopped.err.contains("/dtmf/ani"),
                 stopped.err.constData());
        // Each refusal on a line of its own, naming the program and the table.
        const QList<QByteArray> lines = stopped.err.trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        for (const QByteArray& line : lines) {
            QVERIFY2(line.startsWith("radioprog-cli: " + refused.fileName().toUtf8() + ": Line "),
                     line.constData());
        }
        QVERIFY(stopped.out.isEmpty());

        QFile table(ws.path("fleet.csv"));
        QVERIFY(table.open(QIODevice::WriteOnly));
        table.write(
            "esn,/dtmf/ani,/fsk/local_name\nFLEET-B-0002,456,BRAVO\nFLEET-A-0001,123,ALPHA\n");
        table.close();
        const test::Run run = ws.run(QStringList{"write"} + ports +
                                     QStringList{image, "--per-radio", table.fileName(), "--report",
                                                 ws.path("values.json"), "--backup-first"});
        QVERIFY2(run.exitCode == 1, run.err.constData()); // the radio without a row is skipped
        const QJsonArray radios = reportRadios(ws.path("values.json"));
        QCOMPARE(radios[0].toObject().value("applied").toObject().value("/dtmf/ani").toString(),
                 QString("123"));
        QCOMPARE(
            radios[1].toObject().value("applied").toObject().value("/fsk/local_name").toString(),
            QString("BRAVO"));
        QCOMPARE(radios[2].toObject().value("result").toString(), QString("skipped"));
        const QByteArray nowA = a.stop(), nowB = b.stop();
        QCOMPARE(shown(ws, nowA, "dtmf", "ani"), QString("123"));
        QCOMPARE(shown(ws, nowA, "fsk", "local_name"), QString("ALPHA"));
        QCOMPARE(shown(ws, nowB, "dtmf", "ani"), QString("456"));
        QCOMPARE(shown(ws, nowB, "fsk", "local_name"), QString("BRAVO"));
        QCOMPARE(c.stop(), bytesOf(memoryC));
        // Each radio written was backed up first, as it was; the skipped one was not read.
        for (const auto& [i, memory] : {std::pair{0, &memoryA}, {1, &memoryB}}) {
            const QString backup = radios[i].toObject().value("backup").toString();
            QVERIFY2(backup.contains(radios[i].toObject().value("esn").toString()),
                     qPrintable(backup));
            QCOMPARE(fileBytes(backup).left(384 * 16), bytesOf(*memory).left(384 * 16));
        }
        QVERIFY(radios[2].toObject().value("backup").isNull());
    }

    // Two radios of one ESN (cloned from one image) cannot be told apart by a table keyed by
    // ESN: both are refused, naming each other, and neither is written; a row that matched no
    // radio is named. A report path that is one of the command's own inputs, by
    // any name, is a usage error before any radio hears a byte.
    void radiosThatCannotBeToldApart() {
        Workspace ws;
        const RadioImage twin = radioMemory(0x21, U"TWIN-0001");
        SimRadio a(ws, "a", twin), b(ws, "b", twin);
        for (const SimRadio* r : {&a, &b}) {
            QVERIFY(r->ok());
        }
        const QString image = ws.file("image.dat", defaultImage());
        QFile table(ws.path("fleet.csv"));
        QVERIFY(table.open(QIODevice::WriteOnly));
        table.write("esn,/dtmf/ani\nTWIN-0001,123\nNOSUCH-9,456\n");
        table.close();
        QVERIFY(QFile::link(image, ws.path("same.dat")));
        for (const QString& report : {image, ws.path("same.dat"), table.fileName()}) {
            const test::Run run = ws.run({"write", "--port", a.port(), "--port", b.port(), image,
                                          "--per-radio", table.fileName(), "--report", report});
            QCOMPARE(run.exitCode, 2);
            QVERIFY2(run.err.contains("which this command reads"), run.err.constData());
        }
        QCOMPARE(fileBytes(image), bytesOf(defaultImage()));

        const test::Run run =
            ws.run({"write", "--port", a.port(), "--port", b.port(), image, "--per-radio",
                    table.fileName(), "--report", ws.path("twins.json")});
        QVERIFY2(run.exitCode == 1, run.err.constData());
        const QJsonArray radios = reportRadios(ws.path("twins.json"));
        QCOMPARE(radios.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const QJsonObject r = radios[i].toObject();
            QCOMPARE(r.value("result").toString(), QString("failed"));
            QVERIFY2(r.value("message").toString().contains(
                         "The radio on " + (i == 0 ? b.port() : a.port()) + " has the same ESN"),
                     qPrintable(r.value("message").toString()));
            QVERIFY(r.value("applied").toObject().isEmpty());
        }
        QVERIFY2(run.err.contains("per-radio table line 3 (NOSUCH-9) matched no radio"),
                 run.err.constData());
        QCOMPARE(a.stop(), bytesOf(twin));
        QCOMPARE(b.stop(), bytesOf(twin));
    }

    // The same port twice, or a port and a link to it, is a usage error before anything is
    // sent; so is a per-radio table's companion option alone.
    void refusedPorts_data() {
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");
        QTest::newRow("twice") << "same"
                               << "given twice";
        QTest::newRow("link") << "link"
                              << "same device";
    }
    void refusedPorts() {
        QFETCH(QString, second);
        QFETCH(QString, message);
        Workspace ws;
        const RadioImage memory = radioMemory(0x11, U"FLEET-A-0001");
        SimRadio a(ws, "a", memory);
        QVERIFY(a.ok());
        const QString other = ws.path("other");
        QVERIFY(QFile::link(a.port(), other));
        const QString image = ws.file("image.dat", defaultImage());
        for (const QStringList& args :
             {QStringList{"write", "--port", a.port(), "--port",
                          second == "same" ? a.port() : other, image},
              QStringList{"read", "--port", a.port(), "--port", second == "same" ? a.port() : other,
                          "-o", ws.path("inv")}}) {
            const test::Run run = ws.run(args);
            QCOMPARE(run.exitCode, 2);
            QVERIFY2(run.err.contains(message.toUtf8()), run.err.constData());
            QVERIFY(run.out.isEmpty());
        }
        const test::Run alone = ws.run({"write", "--port", a.port(), image, "--allow-missing"});
        QCOMPARE(alone.exitCode, 2);
        QCOMPARE(a.stop(), bytesOf(memory));
        QVERIFY(!QFileInfo::exists(ws.path("inv")));
    }
};

QTEST_APPLESS_MAIN(TestFleetCli)
#include "test_fleet_cli.moc"
