// SPDX-License-Identifier: GPL-3.0-or-later
#include "fleet/per_radio_sheet.h"

#include <QtTest>

using namespace radio;

namespace {

// Rows written as cells between '|', for cases whose cells hold no '|'.
std::vector<std::vector<std::string>> rowsOf(const QStringList& rows) {
    // Each row is split on every '|' with empty pieces kept, so "C||" gives {"C", "", ""}, "|"
    // gives two empty cells and "" gives one.
    std::vector<std::vector<std::string>> out;
    for (const QString& row : rows) {
        std::vector<std::string>& cells = out.emplace_back();
        for (const QString& cell : row.split('|')) {
            cells.push_back(cell.toStdString());
        }
    }
    return out;
}

PerRadioSheet sheetOf(const QStringList& headers, const QStringList& rows) {
    PerRadioSheet sheet;
    // Headers go through the same split as rows by joining them with '|' first, so a header may
    // hold a comma or a quote but never a '|'.
    sheet.headers = rowsOf({headers.join('|')}).front();
    sheet.rows = rowsOf(rows);
    return sheet;
}

} // namespace

class TestPerRadioSheet : public QObject {
    Q_OBJECT

private slots:
    // The bytes of a typed table, as it is read by the rules of a loaded one.
    void csv_data() {
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QByteArray>("csv");

        // Plain cells are written bare and comma-separated, and every line ends in "\n", the last
        // one included.
        QTest::newRow("plain") << QStringList{"esn", "/dtmf/ani", "/fsk/local_name"}
                               << QStringList{"4711|123|ALPHA", "4712|456|BRAVO"}
                               << QByteArray("esn,/dtmf/ani,/fsk/local_name\n4711,123,ALPHA\n"
                                             "4712,456,BRAVO\n");
        QTest::newRow("header only") << QStringList{"esn"} << QStringList{} << QByteArray("esn\n");
        // A cell holding a comma, a quote, "\n" or "\r" is wrapped in quotes with its own quotes
        // doubled, so a lone `"` becomes four quote characters; empty cells stay empty between the
        // commas.
        QTest::newRow("comma, quote and line breaks quoted")
            << QStringList{"port", "/fsk/local_name", "/channels/3/name"}
            << QStringList{"A,1|X \"Y\"|two\nlines", "B|cr\rhere|\"", "C||"}
            << QByteArray("port,/fsk/local_name,/channels/3/name\n\"A,1\",\"X \"\"Y\"\"\","
                          "\"two\nlines\"\nB,\"cr\rhere\",\"\"\"\"\nC,,\n");
        // Only the characters above trigger quoting: ';', a tab and leading or trailing blanks are
        // written unchanged.
        QTest::newRow("semicolon, tab and blanks as they are")
            << QStringList{"esn", "/fsk/local_name"} << QStringList{"1|a;b", "2|c\td", "3| e "}
            << QByteArray("esn,/fsk/local_name\n1,a;b\n2,c\td\n3, e \n");
        QTest::newRow("header quoted")
            << QStringList{"esn", "/a,b", "/c\"d"} << QStringList{"1|2|3"}
            << QByteArray("esn,\"/a,b\",\"/c\"\"d\"\n1,2,3\n");
        // Each row is padded or cut to the header count: "1" becomes "1,," and "2|3|4|5" under
        // three headers becomes "2,3,4".
        QTest::newRow("short row filled, long row cut")
            << QStringList{"esn", "/dtmf/ani", "/dtmf/bot"} << QStringList{"1", "2|3|4|5"}
            << QByteArray("esn,/dtmf/ani,/dtmf/bot\n1,,\n2,3,4\n");
        QTest::newRow("UTF-8 kept")
            << QStringList{"esn", "/fsk/local_name"} << QStringList{"1|对讲机"}
            << QByteArray("esn,/fsk/local_name\n1,对讲机\n");
    }
    void csv() {
        QFETCH(QStringList, headers);
        QFETCH(QStringList, rows);
        QFETCH(QByteArray, csv);
        // csv() returns raw bytes, so the comparison is byte for byte and UTF-8 must pass through
        // unchanged.
        QCOMPARE(QByteArray::fromStdString(sheetOf(headers, rows).csv()), csv);
    }

    // A typed table reads back as typed, quotes and all, without the rows left empty; its
    // failures name the rows as the window shows them once those are dropped.
    void readsAsTyped() {
        // The rows "||" and "|" hold only empty cells and are dropped, leaving three of the five;
        // "Port" is matched as the port key column.
        const PerRadioSheet typed =
            sheetOf({"Port", "/fsk/local_name", "/dtmf/ani"},
                    {"/dev/ttyUSB0|A,\"B\"|1", "||", "/dev/ttyUSB1|two\nlines|", "|", "/dev/x||2"});
        std::optional<PerRadioTable> table;
        QVERIFY(readPerRadioSheet(typed, table, 0).ok());
        QVERIFY(table);
        QVERIFY(table->typed);
        QVERIFY(table->byPort);
        QCOMPARE(table->rows.size(), std::size_t(3));
        QCOMPARE(table->rows[1].line, 2);
        // Values leave out the key column but keep an empty trailing cell as "".
        QCOMPARE(table->rows[1].values, (std::vector<std::string>{"two\nlines", ""}));
        const PerRadioSheet shown = PerRadioSheet::of(*table);
        // The key header comes back lower-case as "port", whatever case was typed.
        QCOMPARE(shown.headers, (std::vector<std::string>{"port", "/fsk/local_name", "/dtmf/ani"}));
        PerRadioSheet kept = typed;
        kept.dropEmptyRows();
        // Rows survive the round trip through the table with quotes and line breaks intact, only
        // the empty rows missing.
        QCOMPARE(shown.rows, kept.rows);

        // A sheet with no non-empty row still reads as ok, but table, filled by the read above, is
        // reset to empty.
        QVERIFY(readPerRadioSheet(sheetOf({"esn", "/dtmf/ani"}, {"|", ""}), table, 0).ok());
        QVERIFY(!table);

        const Status twice =
            readPerRadioSheet(sheetOf({"esn", "/dtmf/ani"}, {"1|5", "|", "1|6"}), table, 0);
        QCOMPARE(twice.error(), std::string("Row 2: \"1\" has a row already (row 1)."));
        QVERIFY(!table);
        // "id" is not a key column, so the read fails, and with language 1 the message opens with
        // the Chinese header prefix.
        const Status header = readPerRadioSheet(sheetOf({"id", "/dtmf/ani"}, {"1|5"}), table, 1);
        QVERIFY(header.error().starts_with("标题："));
    }

    // What a radio's row gives it, as the list of radios shows it.
    void valuesText_data() {
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("text");

        // The first column is the key; the three path columns supply the values.
        const QStringList paths{"esn", "/dtmf/ani", "/dtmf/bot", "/fsk/id_code"};
        // Non-empty values are listed in column order as path=value, separated by two spaces.
        QTest::newRow("every value")
            << paths << "4711" << 0 << "/dtmf/ani=1  /dtmf/bot=2  /fsk/id_code=3";
        QTest::newRow("empty cells left out") << paths << "4712" << 0 << "/fsk/id_code=9";
        QTest::newRow("a row without values") << paths << "4713" << 0 << "";
        // Key 4714 has two rows, and the first one, "4714|7", gives the text.
        QTest::newRow("the first row of a key") << paths << "4714" << 0 << "/dtmf/ani=7";
        // An unknown key gives a "no row" text in the chosen language, while an empty key gives
        // nothing at all.
        QTest::newRow("no row") << paths << "9999" << 0 << "no row";
        QTest::newRow("no row, Chinese") << paths << "9999" << 1 << "无对应行";
        QTest::newRow("no key yet") << paths << "" << 0 << "";
        // With no path columns there is nothing to list, even for a key that has a row.
        QTest::newRow("no path") << QStringList{"esn"} << "4711" << 0 << "";
    }
    void valuesText() {
        QFETCH(QStringList, headers);
        QFETCH(QString, key);
        QFETCH(int, lang);
        QFETCH(QString, text);
        const PerRadioSheet sheet =
            sheetOf(headers, {"4711|1|2|3", "4712|||9", "4713", "4714|7", "4714|8"});
        QCOMPARE(QString::fromStdString(sheet.valuesText(key.toStdString(), lang)), text);
    }

    void keyColumn() {
        // Only the first header decides: "PORT" in any case makes the sheet keyed by port, "port"
        // as the second column does not, and no headers means not by port.
        QVERIFY(!PerRadioSheet{}.byPort());
        QVERIFY(sheetOf({"PORT"}, {}).byPort());
        QVERIFY(!sheetOf({"esn", "port"}, {}).byPort());
        const PerRadioSheet sheet = sheetOf({"esn", "/dtmf/ani", "/dtmf/bot"}, {});
        // columnOf gives the index of an exact header match, or -1 when there is none.
        QCOMPARE(sheet.columnOf("/dtmf/bot"), 2);
        QCOMPARE(sheet.columnOf("/dtmf/eot"), -1);
    }
};

QTEST_GUILESS_MAIN(TestPerRadioSheet)
#include "test_per_radio_sheet.moc"
