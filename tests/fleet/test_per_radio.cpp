// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/default_image.h"
#include "config/config_document.h"
#include "core/tones.h"
#include "fleet/per_radio.h"

#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace radio;

namespace {

using Applied = std::vector<std::pair<std::string, std::string>>;

// Parses the text and, if that fails, only prints a warning. The table is returned either way, so
// a later check in the calling test is what catches the failure.
PerRadioTable readTable(const std::string& text) {
    PerRadioTable table;
    const Status status = readPerRadioTable(text, table);
    if (!status.ok()) {
        qWarning("%s", status.error().c_str());
    }
    return table;
}

// The value show prints at a path of the document, as text.
std::string shown(const RadioImage& image, const std::string& pointer) {
    const ConfigJson document = configDocument(image, ToneTable(), 0);
    // nlohmann's at() with a JSON pointer throws when the path does not exist, so a wrong path
    // makes the test stop with an exception rather than compare an empty value.
    const ConfigJson& value = document.at(nlohmann::json_pointer<std::string>(pointer));
    // Strings are returned without quotes; any other value is returned as its JSON dump, so a
    // boolean, for example, comes back as the text "true".
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Builds little-endian UTF-16 with the FF FE byte order mark by putting a zero byte after each
// character. This is correct only for ASCII input.
std::string utf16le(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (const char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

} // namespace

class TestPerRadio : public QObject {
    Q_OBJECT

private slots:
    void reads_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("byPort");
        QTest::addColumn<QStringList>("paths");
        // Each expected row is written as key=value|value, with the values in the same order as
        // the header's paths.
        QTest::addColumn<QStringList>("rows"); // key=value|value...

        // A first header cell of "esn" gives byPort false. The first cell of each row becomes its
        // key, and the remaining cells become its values.
        QTest::newRow("esn") << QByteArray("esn,/dtmf/ani,/fsk/local_name\n4711,123,ALPHA\n"
                                           "4712,456,BRAVO\n")
                             << false << QStringList{"/dtmf/ani", "/fsk/local_name"}
                             << QStringList{"4711=123|ALPHA", "4712=456|BRAVO"};
        // The header cell "Port" is accepted with a capital letter. The separator is taken to be
        // ";", lines may end in CRLF, and the blank line yields no row.
        QTest::newRow("port, capital header, semicolons")
            << QByteArray("Port;/dtmf/ani\r\n/dev/ttyUSB0;1\r\n\r\n/dev/ttyUSB1;2\r\n") << true
            << QStringList{"/dtmf/ani"} << QStringList{"/dev/ttyUSB0=1", "/dev/ttyUSB1=2"};
        // Quoting works as in common CSV: a comma inside quotes stays in the cell, and a doubled
        // quote becomes a single one, so "X ""Y""" reads as X "Y".
        QTest::newRow("quoted cells")
            << QByteArray("esn,/fsk/local_name,/channels/3/name\n\"A,1\",\"X \"\"Y\"\"\",\"a,b\"\n")
            << false << QStringList{"/fsk/local_name", "/channels/3/name"}
            << QStringList{"A,1=X \"Y\"|a,b"};
        // A short row is padded with empty values up to the number of paths. So the row "2"
        // becomes key 2 with two empty values, shown as "2=|".
        QTest::newRow("short row, empty cells")
            << QByteArray("esn,/dtmf/ani,/dtmf/bot\n1,,7\n2\n") << false
            << QStringList{"/dtmf/ani", "/dtmf/bot"} << QStringList{"1=|7", "2=|"};
        // An empty trailing header cell adds no path, and the matching empty trailing cell in a
        // row adds no value.
        QTest::newRow("trailing separators") << QByteArray("esn,/dtmf/ani,\n1,5,\n") << false
                                             << QStringList{"/dtmf/ani"} << QStringList{"1=5"};
        // UTF-16 text with its byte order mark is decoded, and a tab is taken as the separator.
        QTest::newRow("UTF-16 with its mark")
            << QByteArray::fromStdString(utf16le("esn\t/dtmf/ani\r\n9\t3\r\n")) << false
            << QStringList{"/dtmf/ani"} << QStringList{"9=3"};
        // The UTF-8 byte order mark is stripped, so the first header cell still reads "esn".
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF"
                                                  "esn,/dtmf/ani\n9,3\n")
                                    << false << QStringList{"/dtmf/ani"} << QStringList{"9=3"};
    }
    void reads() {
        QFETCH(QByteArray, text);
        QFETCH(bool, byPort);
        QFETCH(QStringList, paths);
        QFETCH(QStringList, rows);
        PerRadioTable table;
        const Status status = readPerRadioTable(text.toStdString(), table);
        QVERIFY2(status.ok(), status.error().c_str());
        QCOMPARE(table.byPort, byPort);
        QStringList gotPaths;
        for (const auto& p : table.paths) {
            gotPaths << QString::fromStdString(p);
        }
        QCOMPARE(gotPaths, paths);
        QStringList gotRows;
        for (const PerRadioRow& row : table.rows) {
            QStringList values;
            for (const auto& v : row.values) {
                values << QString::fromStdString(v);
            }
            gotRows << QString::fromStdString(row.key) + "=" + values.join('|');
        }
        QCOMPARE(gotRows, rows);
    }

    void refusesTable_data() {
        QTest::addColumn<QByteArray>("text");
        // The error column holds a fragment that the message must contain, not the whole message.
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << QByteArray("\n\n") << "empty";
        QTest::newRow("first header") << QByteArray("serial,/dtmf/ani\n1,2\n")
                                      << "Line 1: the first column must be esn or port, not "
                                         "\"serial\".";
        QTest::newRow("header no path")
            << QByteArray("\nesn,dtmf/ani\n1,2\n") << "Line 2: column 2 is no path";
        QTest::newRow("empty header in the middle")
            << QByteArray("esn,,/dtmf/ani\n1,2,3\n") << "Line 1: column 2 is no path";
        QTest::newRow("path twice") << QByteArray("esn,/dtmf/ani,/dtmf/ani\n1,2,3\n")
                                    << "Line 1: /dtmf/ani is given twice.";
        // A repeated key is refused, and the message names the line of the earlier row.
        QTest::newRow("key twice") << QByteArray("esn,/dtmf/ani\n4711,1\n4712,2\n4711,3\n")
                                   << "Line 4: \"4711\" has a row already (line 2).";
        // Ports are compared by the device they name, not by their text: "null" leads to the same
        // device as /dev/null, so that row counts as a repeat.
        QTest::newRow("one device under two names")
            << QByteArray("port,/dtmf/ani\n/dev/null,1\n/dev/zero,2\nnull,3\n")
            << "Line 4: \"null\" is the port of line 2 under another name.";
        QTest::newRow("extra cells") << QByteArray("esn,/dtmf/ani\n4711,1,2\n")
                                     << "Line 2: the row has 3 cells, the header only 2.";
        QTest::newRow("no key") << QByteArray("port,/dtmf/ani\n,1\n")
                                << "Line 2: the row names no port.";
        QTest::newRow("open quote")
            << QByteArray("esn,/dtmf/ani\n1,2\n3,\"4\n") << "Line 3: a quote is never closed.";
        // These bytes begin with the UTF-16 mark FF FE, yet they must be refused as UTF-32 rather
        // than read as UTF-16.
        QTest::newRow("UTF-32") << QByteArray("\xFF\xFE\0\0e\0\0\0", 8) << "UTF-32";
        QTest::newRow("zero bytes") << QByteArray("esn\0,/dtmf/ani\n", 15) << "zero bytes";
    }
    // A refused table leaves the target untouched: the "/kept" path placed beforehand is still its
    // only path.
    void refusesTable() {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        PerRadioTable table;
        table.paths = {"/kept"};
        const Status status = readPerRadioTable(text.toStdString(), table);
        QVERIFY(!status.ok());
        QVERIFY2(QString::fromStdString(status.error()).contains(error), status.error().c_str());
        QCOMPARE(table.paths, std::vector<std::string>{"/kept"});
    }

    void chineseRefusal() {
        PerRadioTable table;
        // With 1 as the third argument, the same extra-cells refusal is worded in Chinese, line
        // number included.
        const Status status = readPerRadioTable("esn,/a\n1,2,3\n", table, 1);
        QCOMPARE(status.error(), std::string("第 2 行：该行有 3 个单元格，标题只有 2 个。"));
    }

    // In an ESN table, keys match by exact text: "04711" and "4711" are different rows, and the
    // prefix "471" matches neither. The port is ignored, even when it reads "4711". An empty ESN
    // finds no row.
    void findsRowByEsn() {
        const PerRadioTable table = readTable("esn,/dtmf/ani\n4711,1\n04711,2\n");
        QCOMPARE(findRow(table, "4711", "/dev/ttyUSB0")->values[0], std::string("1"));
        QCOMPARE(findRow(table, "04711", "")->values[0], std::string("2"));
        QVERIFY(!findRow(table, "471", "4711"));
        QVERIFY(!findRow(table, "", "/dev/ttyUSB0"));
    }

    // In a port table, a row is found through the device a name leads to. The bare "null" and a
    // symlink to /dev/null both find the /dev/null row. A port in no row, or a path that does not
    // exist, finds nothing. The row keyed by the symlink's name plus "-x" names no existing file,
    // and it still reads without error.
    void findsRowByPort() {
        QTemporaryDir dir;
        const std::string link = dir.filePath("cable").toStdString();
        // POSIX symlink returns 0 on success; the link lives in the temporary directory, which is
        // removed together with it.
        QCOMPARE(::symlink("/dev/null", link.c_str()), 0);
        const PerRadioTable table =
            readTable("port,/dtmf/ani\n/dev/null,1\n/dev/zero,2\n" + link + "-x,3\n");
        QCOMPARE(findRow(table, "", "/dev/null")->values[0], std::string("1"));
        QCOMPARE(findRow(table, "", "null")->values[0], std::string("1"));
        QCOMPARE(findRow(table, "4711", link)->values[0], std::string("1"));
        QCOMPARE(findRow(table, "", "/dev/zero")->values[0], std::string("2"));
        QVERIFY(!findRow(table, "", "/dev/full"));
        QVERIFY(!findRow(table, "", dir.filePath("none").toStdString()));
    }

    void valuesLand_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("cell");
        // The shown column is often a normalised form of the cell: "12*" becomes "12E", "12ab"
        // becomes "12AB", "99.9" becomes "99.900", "TRUE" becomes "true", and the Chinese label
        // "关" becomes "Off".
        QTest::addColumn<QString>("shown"); // what show prints there afterwards
        QTest::newRow("ani") << "/dtmf/ani"
                             << "123"
                             << "123";
        QTest::newRow("bot") << "/dtmf/bot"
                             << "1234#"
                             << "1234#";
        QTest::newRow("fsk id") << "/fsk/id_code"
                                << "12*"
                                << "12E";
        QTest::newRow("fsk local name") << "/fsk/local_name"
                                        << "ZULU"
                                        << "ZULU";
        QTest::newRow("5-Tone id") << "/five_tone/entries/0/id"
                                   << "12345"
                                   << "12345";
        QTest::newRow("channel name") << "/channels/0/name"
                                      << "GATE"
                                      << "GATE";
        QTest::newRow("vfo power") << "/vfos/1/power"
                                   << "Low"
                                   << "Low";
        QTest::newRow("call list entry") << "/dtmf/call_list/2"
                                         << "12ab"
                                         << "12AB";
        QTest::newRow("fsk call list entry") << "/fsk/call_list/15"
                                             << "9"
                                             << "9";
        QTest::newRow("fm slot") << "/fm/channels/5"
                                 << "99.9"
                                 << "99.900";
        QTest::newRow("a yes/no") << "/options/reset_prohibition"
                                  << "TRUE"
                                  << "true";
        QTest::newRow("list in Chinese") << "/options/beep"
                                         << "关"
                                         << "Off";
    }
    void valuesLand() {
        QFETCH(QString, path);
        QFETCH(QString, cell);
        QFETCH(QString, shown);
        // The table begins with an empty /dtmf/eot column, which checks that an empty cell is
        // skipped rather than written as an empty value.
        const PerRadioTable table = readTable("esn,/dtmf/eot," + path.toStdString() + "\n4711,," +
                                              cell.toStdString() + "\n");
        RadioImage image = defaultImage();
        const RadioImage before = image;
        Applied applied;
        // The last argument collects the values actually written. It is optional, and other tests
        // call the function without it.
        const Status status = applyPerRadioRow(table, table.rows[0], image, 0, &applied);
        QVERIFY2(status.ok(), status.error().c_str());
        QCOMPARE(QString::fromStdString(::shown(image, path.toStdString())), shown);
        // The empty cell left its value as the common image has it.
        QCOMPARE(::shown(image, "/dtmf/eot"), ::shown(before, "/dtmf/eot"));
        // What is recorded is the path with the value as show prints it, not the raw cell; only
        // the non-empty cell appears.
        QCOMPARE(applied, (Applied{{path.toStdString(), shown.toStdString()}}));
    }

    // Setting the id of a 5-Tone entry also sets that entry's standard, here to CCIR1, while the
    // entry before it stays empty.
    void fiveToneIdBringsStandard() {
        const PerRadioTable table = readTable("esn,/five_tone/entries/3/id\n1,54321\n");
        RadioImage image = defaultImage();
        QVERIFY(applyPerRadioRow(table, table.rows[0], image, 0).ok());
        QCOMPARE(shown(image, "/five_tone/entries/3/id"), std::string("54321"));
        QCOMPARE(shown(image, "/five_tone/entries/3/standard"), std::string("CCIR1"));
        QCOMPARE(shown(image, "/five_tone/entries/2/id"), std::string(""));
    }

    // Several elements of one list, and names of several channels, given in one row all land
    // without overwriting each other.
    void severalValuesOfOneList() {
        const PerRadioTable table =
            readTable("esn,/dtmf/call_list/0,/dtmf/call_list/3,/channels/0/name,/channels/1/name\n"
                      "1,11,33,ONE,TWO\n");
        RadioImage image = defaultImage();
        const Status status = applyPerRadioRow(table, table.rows[0], image, 0);
        QVERIFY2(status.ok(), status.error().c_str());
        QCOMPARE(shown(image, "/dtmf/call_list/0"), std::string("11"));
        QCOMPARE(shown(image, "/dtmf/call_list/3"), std::string("33"));
        QCOMPARE(shown(image, "/channels/0/name"), std::string("ONE"));
        QCOMPARE(shown(image, "/channels/1/name"), std::string("TWO"));
    }

    // Each message must begin with "Line N: path:". Values that are refused can come from an
    // unknown path, an index past a list's end, a path that names a group or list rather than a
    // value, or a cell of the wrong kind. The /fsk/call_list has 16 entries, since 15 is written
    // above and 16 is refused. "TRUE" is accepted above while "yes" is not.
    void refusesValue_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown path") << QByteArray("esn,/dtmf/nickname\n\n1,5\n")
                                      << "Line 3: /dtmf/nickname: show prints no value at this "
                                         "path";
        QTest::newRow("channel not in use") << QByteArray("esn,/channels/150/name\n1,X\n")
                                            << "Line 2: /channels/150/name: show prints no value";
        QTest::newRow("past a list's end") << QByteArray("esn,/fsk/call_list/16\n1,5\n")
                                           << "Line 2: /fsk/call_list/16: show prints no value";
        QTest::newRow("a group") << QByteArray("esn,/dtmf\n1,5\n")
                                 << "Line 2: /dtmf: the path names a group of values";
        QTest::newRow("a list") << QByteArray("esn,/options/menu\n1,BEEP\n")
                                << "Line 2: /options/menu: the path names a group of values";
        QTest::newRow("not yes/no") << QByteArray("esn,/options/tx_prohibition\n1,yes\n")
                                    << "Line 2: /options/tx_prohibition: expects true or false";
        QTest::newRow("not a number")
            << QByteArray("esn,/band/span\n1,wide\n") << "Line 2: /band/span: expects a number";
        QTest::newRow("too long") << QByteArray("esn,/dtmf/ani\n1,1234\n")
                                  << "Line 2: /dtmf/ani: \"1234\": longer than 3 characters";
        QTest::newRow("bad fsk id") << QByteArray("esn,/fsk/id_code\n1,1*\n")
                                    << "Line 2: /fsk/id_code: \"1*\": Invalid format!";
        QTest::newRow("no such option") << QByteArray("esn,/options/beep\n1,Loud\n")
                                        << "Line 2: /options/beep: \"Loud\" is not in the list";
    }
    void refusesValue() {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        const PerRadioTable table = readTable(text.toStdString());
        // Each of these tables must still read cleanly into one row; the refusal has to come from
        // applying that row.
        QCOMPARE(table.rows.size(), std::size_t(1));
        RadioImage image = defaultImage();
        const RadioImage before = image;
        Applied applied{{"stale", "x"}};
        const Status status = applyPerRadioRow(table, table.rows[0], image, 0, &applied);
        QVERIFY(!status.ok());
        QVERIFY2(QString::fromStdString(status.error()).startsWith(error), status.error().c_str());
        // A refused row leaves the image byte for byte as it was before.
        QVERIFY(image.bytes() == before.bytes());
    }

    // The check gives one line per refused row, in line order, and never changes the image. The
    // rows with "1234" and "1*" are refused, and rows with empty cells pass.
    void checkListsEveryRefusal() {
        const PerRadioTable table = readTable("esn,/dtmf/ani,/fsk/id_code,/fsk/local_name\n"
                                              "1,123,,ALPHA\n"
                                              "2,1234,,BRAVO\n"
                                              "3,,1*,\n"
                                              "4,9,,\n"
                                              "5,,,\n");
        const RadioImage image = defaultImage();
        const RadioImage before = image;
        const Status status = checkPerRadioTable(table, image, 0);
        QVERIFY(!status.ok());
        QCOMPARE(QString::fromStdString(status.error()).split('\n'),
                 (QStringList{"Line 3: /dtmf/ani: \"1234\": longer than 3 characters",
                              "Line 4: /fsk/id_code: \"1*\": Invalid format!"}));
        QVERIFY(image.bytes() == before.bytes());

        const PerRadioTable good = readTable("esn,/dtmf/ani\n1,123\n2,456\n");
        QVERIFY(checkPerRadioTable(good, image, 0).ok());
    }

    // The check tries each section's values once rather than each row whole: what it refuses
    // is still exactly what applying each row refuses, values of one channel taken together.
    void checkAgreesWithEveryRow() {
        // The rows refused are 2 ("Loud"), 3 ("1234") and 7 (tx 520 alone). Row 5 gives rx 440 and
        // tx 446 together and passes. Row 6 repeats row 1's channel values.
        const PerRadioTable table =
            readTable("esn,/channels/0/rx,/channels/0/tx,/dtmf/ani,/options/beep\n"
                      "1,145.5,146.1,123,\n"
                      "2,145.5,146.1,123,Loud\n"
                      "3,,,1234,\n"
                      "4,,,,\n"
                      "5,440,446,,\n"
                      "6,145.5,146.1,,\n"
                      "7,,520,9,\n");
        const RadioImage image = defaultImage();
        const Status status = checkPerRadioTable(table, image, 0);
        QStringList refused;
        // One row may produce several error lines, so each line is cut down to its "Line N"
        // prefix, and each prefix is kept only once.
        for (const QString& line : QString::fromStdString(status.error()).split('\n')) {
            if (!line.isEmpty() && !refused.contains(line.section(':', 0, 0))) {
                refused << line.section(':', 0, 0);
            }
        }
        QStringList expected;
        // The reference result: each row is applied to its own fresh copy of the image, and the
        // rows refused that way are collected.
        for (const PerRadioRow& row : table.rows) {
            RadioImage copy = image;
            if (!applyPerRadioRow(table, row, copy, 0).ok()) {
                expected << QString("Line %1").arg(row.line);
            }
        }
        QCOMPARE(refused, expected);
        QCOMPARE(expected, (QStringList{"Line 3", "Line 4", "Line 8"}));
    }

    // A table typed in a window is named by its rows as the window numbers them, not by the
    // lines of the text it is read from.
    void typedTableNamesRows() {
        PerRadioTable table;
        // With true as the fourth argument, rows are named "Row N", counting data rows only, and
        // the line of the earlier row is also given as a row number.
        QCOMPARE(readPerRadioTable("esn,/dtmf/ani\n1,2\n1,3\n", table, 0, true).error(),
                 std::string("Row 2: \"1\" has a row already (row 1)."));
        // The misspelt header path passes reading. The check then reports only the header, with a
        // suggestion, and not the "12X" in the row, which the next check shows is refused when
        // every path is known.
        QVERIFY(readPerRadioTable("esn,/dtmf/ani,/dtfm/ani\n1,12X,\n", table, 0, true).ok());
        QCOMPARE(checkPerRadioTable(table, defaultImage(), 0).error(),
                 std::string("The header: /dtfm/ani: show prints no value at this path (did you "
                             "mean /dtmf/ani?)"));
        QVERIFY(readPerRadioTable("esn,/dtmf/ani\n1,12X\n", table, 1, true).ok());
        QVERIFY(
            checkPerRadioTable(table, defaultImage(), 1).error().starts_with("第 1 行：/dtmf/ani"));
    }

    // A path show does not print is told once, on the header's line, with the path meant.
    void misspeltPath() {
        // The suggestion allows swapped letters and a different case: "/dtfm/anI" leads to
        // /dtmf/ani. The path is reported once, on the header's line, even though two rows use it.
        // A path unlike any known one gets no suggestion.
        const PerRadioTable table = readTable("esn,/dtmf/ani,/dtfm/anI\n1,123,4\n2,456,5\n");
        const Status status = checkPerRadioTable(table, defaultImage(), 0);
        QCOMPARE(status.error(), std::string("Line 1: /dtfm/anI: show prints no value at this path "
                                             "(did you mean /dtmf/ani?)"));
        const PerRadioTable far = readTable("esn,/nothing/like/it\n1,2\n");
        QCOMPARE(checkPerRadioTable(far, defaultImage(), 1).error(),
                 std::string("第 1 行：/nothing/like/it: show 在此路径不显示任何值"));
    }
};

QTEST_GUILESS_MAIN(TestPerRadio)
#include "test_per_radio.moc"
