// SPDX-License-Identifier: GPL-3.0-or-later
#include "fleet/fleet_report.h"

#include <QtTest>

#include <nlohmann/json.hpp>

using namespace radio;

using RadioResults = std::vector<std::pair<radio::RadioResult, int>>;
// Registers the vector of (result, blocks written) pairs with Qt's meta-type system so a QTest
// data column can carry it. The alias exists because the macro cannot take a template type whose
// arguments contain a comma.
Q_DECLARE_METATYPE(RadioResults)

class TestFleetReport : public QObject {
    Q_OBJECT

private slots:
    // Every result must give a key word that parses back to the same enumerator. The words are
    // lower case, as "partial" shows. Parsing is case-sensitive: "OK" gives no result, and so does
    // the empty string; neither falls back to a default value.
    void resultWords() {
        for (const RadioResult r :
             {RadioResult::Ok, RadioResult::Failed, RadioResult::Partial, RadioResult::Model,
              RadioResult::Skipped, RadioResult::Cancelled}) {
            QCOMPARE(resultFromKey(resultKey(r)), std::optional<RadioResult>(r));
        }
        QCOMPARE(resultKey(RadioResult::Partial), std::string_view("partial"));
        QVERIFY(!resultFromKey("OK"));
        QVERIFY(!resultFromKey(""));
    }

    // Builds a report whose three radios fill different fields: a full write, a partial write with
    // no ESN, band or backup, and a read that carries only a file. The report is written to JSON,
    // the shape of that JSON is checked, and then it is parsed back and compared field by field.
    void roundTrip() {
        FleetReport report;
        report.operation = "write";
        report.file = "/home/club/fleet \"A\".dat";
        report.time = 1797476645; // a whole second, as the report keeps it
        RadioOutcome ok;
        ok.port = "/dev/ttyUSB0";
        ok.esn = "ESN-4711";
        ok.bandCode = 2;
        ok.result = RadioResult::Ok;
        ok.blocksWritten = 370;
        ok.verified = true;
        ok.seconds = 41.3;
        ok.backup = "/home/club/.local/share/radioprog/backups/20261217-030405-ESN-4711.dat";
        // The applied values are an ordered list of path and value pairs, not a map, so the order
        // given here is the order expected back.
        ok.applied = {{"/fsk/local_name", "ZEBRA"}, {"/dtmf/ani", "123"}};
        RadioOutcome partial;
        partial.port = "/dev/ttyUSB1";
        partial.result = RadioResult::Partial;
        partial.blocksWritten = 120;
        partial.seconds = 12.0;
        // The non-ASCII message checks that UTF-8 text survives the trip through JSON unchanged.
        partial.message = "第 120 块后连接中断";
        RadioOutcome read;
        read.port = "/dev/ttyUSB2";
        read.esn = "7";
        read.result = RadioResult::Ok;
        read.file = "/tmp/inventory/7.dat";
        report.radios = {ok, partial, read};

        const std::string json = reportJson(report);
        const auto document = nlohmann::json::parse(json);
        // The partial radio sets neither a backup nor a bandCode, and both keys still appear in
        // its JSON, with the value null.
        QCOMPARE(document["radios"][1]["backup"].is_null(), true);
        QCOMPARE(document["radios"][1]["band"].is_null(), true);
        QCOMPARE(document["radios"][0]["result"].get<std::string>(), std::string("ok"));
        QCOMPARE(document["radios"][0]["seconds"].get<double>(), 41.3);
        QCOMPARE(document["radios"][0]["applied"]["/dtmf/ani"].get<std::string>(),
                 std::string("123"));
        // A radio without a file has the "file" key left out entirely, unlike backup and band,
        // which appear as null.
        QVERIFY(!document["radios"][0].contains("file"));
        QCOMPARE(document["radios"][2]["file"].get<std::string>(),
                 std::string("/tmp/inventory/7.dat"));

        FleetReport back;
        // parseReport fills the report it is given in place and reports success or failure through
        // the returned Status.
        QVERIFY(parseReport(json, back).ok());
        QCOMPARE(back.operation, report.operation);
        QCOMPARE(back.file, report.file);
        QCOMPARE(back.time, report.time);
        QCOMPARE(back.radios.size(), report.radios.size());
        for (std::size_t i = 0; i < back.radios.size(); ++i) {
            const RadioOutcome& a = report.radios[i];
            const RadioOutcome& b = back.radios[i];
            QCOMPARE(b.port, a.port);
            QCOMPARE(b.esn, a.esn);
            QCOMPARE(b.bandCode, a.bandCode);
            QCOMPARE(b.result, a.result);
            QCOMPARE(b.blocksWritten, a.blocksWritten);
            QCOMPARE(b.verified, a.verified);
            QCOMPARE(b.seconds, a.seconds);
            QCOMPARE(b.backup, a.backup);
            QCOMPARE(b.applied, a.applied); // in the table's order, not sorted
            QCOMPARE(b.message, a.message);
            QCOMPARE(b.file, a.file);
        }
    }

    // Covers malformed input: truncated JSON, a list at the top level, no radios array, a time
    // that is not ISO text, an unknown result word, and a radio without a port. The time field is
    // written as text here, although the report itself holds it as a number of seconds.
    void notAReport_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("not json") << QByteArray("{\"operation\": ");
        QTest::newRow("a list") << QByteArray("[]");
        QTest::newRow("no radios") << QByteArray(
            R"({"operation": "write", "time": "2026-12-17T03:04:05", "file": "a.dat"})");
        QTest::newRow("bad time") << QByteArray(
            R"({"operation": "write", "time": "yesterday", "file": "", "radios": []})");
        QTest::newRow("unknown result") << QByteArray(
            R"({"operation": "write", "time": "2026-12-17T03:04:05", "file": "", "radios": [{"port": "p", "esn": "", "result": "fine"}]})");
        QTest::newRow("radio without port") << QByteArray(
            R"({"operation": "read", "time": "2026-12-17T03:04:05", "file": "", "radios": [{"esn": "", "result": "ok"}]})");
    }
    // Each input must be refused without changing the target report: "file" still reading "kept"
    // shows that nothing was written before the failure.
    void notAReport() {
        QFETCH(QByteArray, text);
        FleetReport report;
        report.file = "kept";
        const Status status = parseReport(text.toStdString(), report);
        QVERIFY(!status.ok());
        QCOMPARE(report.file, std::string("kept"));
    }

    // Each radio as its result and the blocks it took: a failure after every block went out is
    // the verify's.
    void exitStatus_data() {
        using R = RadioResult;
        using Radios = RadioResults;
        QTest::addColumn<Radios>("results");
        QTest::addColumn<int>("status");
        // The number of blocks written tells failures apart: Failed with 0 blocks is a plain
        // failure, and Failed with all 370 blocks is a failed verify.
        const std::pair<R, int> ok{R::Ok, 370}, failed{R::Failed, 0}, model{R::Model, 0},
            partial{R::Partial, 120}, unverified{R::Failed, 370};
        // The status does not grow with its number. Partial (4) wins over a verify failure (5), a
        // verify failure wins over Model (3), and Model wins over failed, skipped or cancelled
        // (1). For example, {unverified, partial, model} gives 4. The order of the radios does not
        // matter, which the "model first" row shows.
        QTest::newRow("none") << Radios{} << 0;
        QTest::newRow("all ok") << Radios{ok, ok} << 0;
        QTest::newRow("one failed") << Radios{ok, failed, ok} << 1;
        QTest::newRow("skipped") << Radios{ok, {R::Skipped, 0}} << 1;
        QTest::newRow("cancelled") << Radios{{R::Cancelled, 0}} << 1;
        QTest::newRow("model over failed") << Radios{failed, model} << 3;
        QTest::newRow("model first") << Radios{model, failed} << 3;
        QTest::newRow("verify failed") << Radios{ok, unverified, failed} << 5;
        QTest::newRow("verify over model") << Radios{model, unverified} << 5;
        QTest::newRow("partial over verify") << Radios{unverified, partial, model} << 4;
        QTest::newRow("partial over model") << Radios{model, partial, failed} << 4;
        QTest::newRow("partial first") << Radios{partial, model} << 4;
    }
    void exitStatus() {
        QFETCH(RadioResults, results);
        QFETCH(int, status);
        // Only result and blocksWritten are set on each radio; every other field keeps its
        // default.
        std::vector<RadioOutcome> radios(results.size());
        for (std::size_t i = 0; i < results.size(); ++i) {
            radios[i].result = results[i].first;
            radios[i].blocksWritten = results[i].second;
        }
        QCOMPARE(fleetExitStatus(radios), status);
    }
};

// QTEST_APPLESS_MAIN runs the slots without creating any application object, since none of these
// tests need one.
QTEST_APPLESS_MAIN(TestFleetReport)
#include "test_fleet_report.moc"
