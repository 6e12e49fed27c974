// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/delimited_text.h"

#include <QtTest>

using namespace radio;

namespace {

using Rows = QList<QStringList>;

// Every record of the text, its fields as QStrings.
Rows records(std::string_view text, const DelimitedDialect& dialect) {
    Rows rows;
    DelimitedReader reader(text, dialect);
    DelimitedRecord record;
    // The same record object is handed to next on every turn, and the loop ends when next returns
    // false.
    while (reader.next(record)) {
        QStringList fields;
        for (const std::string& f : record.fields) {
            // QString::fromStdString reads the bytes as UTF-8, so the comparison in fields() is by
            // character.
            fields << QString::fromStdString(f);
        }
        rows << fields;
    }
    return rows;
}

// The dialect a grid paste reads: quotes at a cell's start only, spaces trimmed, an unclosed
// quote running to the end.
DelimitedDialect pasteDialect(char separator) {
    // Members not named here keep the defaults of DelimitedDialect{}, the dialect fields() uses
    // for the rows that are not pastes.
    return {.separator = separator,
            .blanks = " ",
            .quotesAtFieldStart = true,
            .unclosedQuoteEndsLine = false};
}

} // namespace

// QtTest calls each private slot in turn; a slot with a matching _data slot runs once for every
// row added there, and QFETCH takes that row's columns by name.
class TestDelimitedText : public QObject {
    Q_OBJECT

private slots:
    void separator_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("candidates");
        QTest::addColumn<char>("separator");
        // Only the first record decides: its two commas beat no semicolons, though the second line
        // holds four semicolons.
        QTest::newRow("commas") << QByteArray("a,b,c\n1;2;3;4;5") << QByteArray(",;\t") << ',';
        QTest::newRow("semicolons") << QByteArray("a;b;c,d\n") << QByteArray(",;\t") << ';';
        QTest::newRow("tabs") << QByteArray("a\tb\tc,d\n") << QByteArray(",;\t") << '\t';
        // One comma, one semicolon and one tab tie, and the tie goes to whichever candidate comes
        // first in the list.
        QTest::newRow("comma wins a tie") << QByteArray("a,b;c\td") << QByteArray(",;\t") << ',';
        QTest::newRow("semicolon wins a tie with tab")
            << QByteArray("a;b\tc") << QByteArray(",;\t") << ';';
        // With no candidate in the text, or no text at all, the first candidate is the answer.
        QTest::newRow("none: the first") << QByteArray("abc") << QByteArray(",;\t") << ',';
        QTest::newRow("empty") << QByteArray() << QByteArray(",;\t") << ',';
        // The three commas inside the quotes are not counted, which leaves the two semicolons to
        // decide.
        QTest::newRow("quoted separators do not count")
            << QByteArray("\"a,b,c,d\";x;y") << QByteArray(",;\t") << ';';
        // The quoted line break keeps the first record going until d, so its two semicolons decide
        // and the four commas on the next line play no part.
        QTest::newRow("a quoted line break stays in the header")
            << QByteArray("\"a\nb\";c;d\ne,f,g,h,i") << QByteArray(",;\t") << ';';
        // The first two lines hold nothing but blanks and separators and are passed over; the
        // single tab of the third line then decides over their commas and semicolons.
        QTest::newRow("blank first lines are skipped")
            << QByteArray(" , ,\r\n;;;\na\tb") << QByteArray(",;\t") << '\t';
        // With the tab listed first, it wins its one-to-one tie with the comma.
        QTest::newRow("own candidates, tab first")
            << QByteArray("a\tb,c") << QByteArray("\t,") << '\t';
    }
    void separator() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, candidates);
        QFETCH(char, separator);
        // The views borrow the QByteArrays, which live through the whole call; the sizes are
        // passed so each view ends where its array does.
        QCOMPARE(
            detectSeparator(std::string_view(text.constData(), size_t(text.size())),
                            std::string_view(candidates.constData(), size_t(candidates.size()))),
            separator);
    }

    void fields_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<Rows>("rows");
        // Both CR LF and LF end a line, and the line end after the last line adds no empty record.
        QTest::newRow("plain") << QByteArray("a,b\r\nc,d\n") << false
                               << Rows{{"a", "b"}, {"c", "d"}};
        QTest::newRow("last line without its end")
            << QByteArray("a,b\nc") << false << Rows{{"a", "b"}, {"c"}};
        // A lone CR also ends a line, not only one followed by LF.
        QTest::newRow("CR alone ends a line") << QByteArray("a\rb") << false << Rows{{"a"}, {"b"}};
        QTest::newRow("blank line is a record of one empty field")
            << QByteArray("a\n\nb") << false << Rows{{"a"}, {""}, {"b"}};
        QTest::newRow("separator in quotes")
            << QByteArray("\"a,b\",c") << false << Rows{{"a,b", "c"}};
        QTest::newRow("doubled quote")
            << QByteArray("\"say \"\"hi\"\"\",x") << false << Rows{{"say \"hi\"", "x"}};
        QTest::newRow("line breaks in quotes") << QByteArray("\"one\r\ntwo\nthree\",x\ny") << false
                                               << Rows{{"one\r\ntwo\nthree", "x"}, {"y"}};
        QTest::newRow("empty quoted field") << QByteArray("\"\",b") << false << Rows{{"", "b"}};
        // In the default dialect space and tab around a field are stripped, and the spaces inside
        // the quotes go too; the paste rows below keep quoted blanks.
        QTest::newRow("blanks trimmed, quoted or not")
            << QByteArray(" a \t, \" b \" ") << false << Rows{{"a", "b"}};
        // A quote may open in the middle of a field: the quote marks are dropped and the comma
        // between them stays in the field, giving abc,de.
        QTest::newRow("a quoted part inside a field")
            << QByteArray("ab\"c,d\"e,f") << false << Rows{{"abc,de", "f"}};
        // The unclosed quote takes the rest of the text into the second field, and reading then
        // goes on from the line after the one where it opened, so c,d comes back as a record of
        // its own.
        QTest::newRow("unclosed quote ends with its line")
            << QByteArray("a,\"b\nc,d\n") << false << Rows{{"a", "b\nc,d\n"}, {"c", "d"}};
        QTest::newRow("paste: quoted blanks kept")
            << QByteArray("\" a \", b ") << true << Rows{{" a ", "b"}};
        // The quote in the first cell is not at its start, so it is kept as a character. The
        // second cell opens with a quote: the doubled quote gives one quote, the quote after y
        // closes it, and z and the last quote are then kept as plain characters.
        QTest::newRow("paste: quote inside a cell is a character")
            << QByteArray("5\" disc,\"x\"\"y\"z\"") << true << Rows{{"5\" disc", "x\"yz\""}};
        // The paste dialect's blanks are a space only, so the leading and trailing spaces are
        // stripped and the tab stays.
        QTest::newRow("paste: tab is not a blank")
            << QByteArray(" \ta ,b") << true << Rows{{"\ta", "b"}};
        // Unlike the default dialect above, the paste dialect does not come back for c,d: the text
        // ends inside the quote and yields one record.
        QTest::newRow("paste: unclosed quote runs to the end")
            << QByteArray("a,\"b\nc,d\n") << true << Rows{{"a", "b\nc,d\n"}};
    }
    void fields() {
        QFETCH(QByteArray, text);
        QFETCH(bool, paste);
        QFETCH(Rows, rows);
        const std::string_view view(text.constData(), size_t(text.size()));
        // DelimitedDialect{} reads comma-separated text; paste rows use pasteDialect with a comma.
        QCOMPARE(records(view, paste ? pasteDialect(',') : DelimitedDialect{}), rows);
    }

    void lines() {
        // Each record knows the line it starts on, past quoted line breaks and unclosed quotes.
        const std::string text = "a\n\"b\nc\"\nd,\"e\nf\ng";
        DelimitedReader reader(text, ',');
        DelimitedRecord record;
        QList<int> starts;
        QList<bool> unclosed;
        while (reader.next(record)) {
            starts << record.line;
            unclosed << record.unclosedQuote;
        }
        QCOMPARE(starts, (QList<int>{1, 2, 4, 5, 6}));
        QCOMPARE(unclosed, (QList<bool>{false, false, true, false, false}));
    }

    void unclosedQuotePlace() {
        // The quote opens in the third field of the second line, and that line is also the last.
        const std::string text = "a,b\nc,d,\"e\n";
        DelimitedReader reader(text, ',');
        DelimitedRecord record;
        QVERIFY(reader.next(record));
        QVERIFY(reader.next(record));
        QVERIFY(record.unclosedQuote);
        QCOMPARE(record.quoteLine, 2);
        // quoteField counts from zero: c is 0, d is 1, and the quoted field is 2.
        QCOMPARE(record.quoteField, std::size_t(2));
        QVERIFY(!reader.next(record));
    }

    void blankAndExtra() {
        DelimitedRecord record;
        record.fields = {"", "", ""};
        // isBlank holds when every field is empty.
        QVERIFY(isBlank(record));
        // As these checks show, extraCells reports a non-empty field at position n or beyond:
        // empty fields past 1 do not count, x at 2 does, and nothing is left from 3 on.
        QVERIFY(!extraCells(record, 1));
        record.fields = {"a", "", "x"};
        QVERIFY(!isBlank(record));
        QVERIFY(extraCells(record, 2));
        QVERIFY(!extraCells(record, 3));
    }

    void quoting_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("separators");
        QTest::addColumn<QString>("written");
        // quotedField wraps a field in quotes when it holds one of the given separators, a quote,
        // a CR or an LF; otherwise, and for an empty field, it is written unchanged.
        QTest::newRow("plain") << "abc"
                               << ",;"
                               << "abc";
        QTest::newRow("empty") << ""
                               << ",;"
                               << "";
        QTest::newRow("comma") << "a,b"
                               << ",;"
                               << "\"a,b\"";
        QTest::newRow("semicolon guarded too") << "a;b"
                                               << ",;"
                                               << "\"a;b\"";
        // The tab is not among the separators passed, so it needs no quotes.
        QTest::newRow("tab unguarded in CSV") << "a\tb"
                                              << ",;"
                                              << "a\tb";
        QTest::newRow("tab guarded on the clipboard") << "a\tb"
                                                      << "\t,"
                                                      << "\"a\tb\"";
        // Each quote inside is doubled and the whole field quoted.
        QTest::newRow("quote") << "5\" disc"
                               << "\t,"
                               << "\"5\"\" disc\"";
        // An empty separator list still quotes line breaks.
        QTest::newRow("line break") << "a\nb"
                                    << ""
                                    << "\"a\nb\"";
        QTest::newRow("carriage return") << "a\rb"
                                         << ""
                                         << "\"a\rb\"";
    }
    void quoting() {
        QFETCH(QString, field);
        QFETCH(QString, separators);
        QFETCH(QString, written);
        // toStdString gives UTF-8 bytes and fromStdString reads them back the same way.
        QCOMPARE(QString::fromStdString(quotedField(field.toStdString(), separators.toStdString())),
                 written);
    }

    // Whatever a field holds, writing it and reading it back gives it again, in both dialects.
    void roundTrip_data() {
        QTest::addColumn<char>("separator");
        QTest::addColumn<bool>("paste");
        QTest::newRow("comma") << ',' << false;
        QTest::newRow("semicolon") << ';' << false;
        QTest::newRow("tab paste") << '\t' << true;
        QTest::newRow("comma paste") << ',' << true;
    }
    void roundTrip() {
        QFETCH(char, separator);
        QFETCH(bool, paste);
        // The fields cover the separators, a quote alone and inside text, LF and CR LF breaks,
        // non-ASCII text and a tab, each of which must come back unchanged.
        const std::vector<std::string> fields = {
            "plain", "",           "a,b",      "x;y",  "say \"hi\"",
            "\"",    "two\nlines", "cr\r\nlf", "中文", "t\tab",
        };
        std::string text;
        // The fourth argument is the line end and the fifth the characters guarded with quotes;
        // with a tab separator and only a comma listed, the tab field must still be quoted for the
        // round trip to pass, so appendRecord guards its own separator too, as record() also
        // shows.
        appendRecord(text, fields, separator, "\r\n", paste ? "," : ",;\t");
        // With only the separator given, the line end is the CR LF that record() also shows.
        appendRecord(text, {"", "last"}, separator);
        DelimitedDialect dialect = paste ? pasteDialect(separator) : DelimitedDialect{};
        // pasteDialect already sets the separator, but DelimitedDialect{} does not, so it is set
        // here for the plain rows.
        dialect.separator = separator;
        DelimitedReader reader(text, dialect);
        DelimitedRecord record;
        QVERIFY(reader.next(record));
        // The first record must give back every field exactly, quotes and line breaks included.
        QCOMPARE(record.fields, fields);
        QVERIFY(reader.next(record));
        QCOMPARE(record.fields, (std::vector<std::string>{"", "last"}));
        QVERIFY(!reader.next(record));
    }

    void record() {
        std::string out;
        // The tab separator is guarded even though only a comma is listed, so the field holding a
        // tab is quoted as well as b,c.
        appendRecord(out, {"a", "b,c", "d\te"}, '\t', "\n", ",");
        // No fields write just the line end, here the default CR LF.
        appendRecord(out, {}, ',');
        // The semicolon separator is guarded without being listed, so x;y is quoted.
        appendRecord(out, {"x;y", "z"}, ';');
        QCOMPARE(out, std::string("a\t\"b,c\"\t\"d\te\"\n\r\n\"x;y\";z\r\n"));
    }

    void encodings_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("encoding"); // "-": read as it is
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("UTF-8") << QByteArray("a,b") << QByteArray("-") << QByteArray("a,b");
        // The UTF-8 mark is taken off the front of view itself, so the call must narrow view, and
        // the text compared below starts after the mark.
        QTest::newRow("UTF-8 mark dropped") << QByteArray("\xEF\xBB\xBF"
                                                          "a,b")
                                            << QByteArray("-") << QByteArray("a,b");
        // The size is given because the bytes hold zeros, where a plain char pointer would end the
        // array early; the expected text is UTF-8.
        QTest::newRow("UTF-16 LE mark") << QByteArray("\xFF\xFE"
                                                      "a\0,\0\x2D\x4E",
                                                      8)
                                        << QByteArray("") << QByteArray("a,中");
        QTest::newRow("UTF-16 BE mark")
            << QByteArray("\xFE\xFF\0a\0,\0b", 8) << QByteArray("") << QByteArray("a,b");
        // Zero bytes in every second place are taken as UTF-16 little-endian even with no mark.
        QTest::newRow("UTF-16 LE, no mark")
            << QByteArray("a\0,\0b\0\n\0", 8) << QByteArray("") << QByteArray("a,b\n");
        // UTF-32 is named in the result rather than converted, so decoded is not checked for it.
        QTest::newRow("UTF-32") << QByteArray("\xFF\xFE\0\0a\0\0\0", 8) << QByteArray("UTF-32")
                                << QByteArray();
    }
    void encodings() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, text);
        std::string_view view(file.constData(), size_t(file.size()));
        std::string decoded;
        // No result means the bytes are used as they stand; an empty name means they were
        // converted into decoded; a name such as UTF-32 is returned with decoded left unchecked.
        const std::optional<std::string> result = decodeDelimitedText(view, decoded);
        if (encoding == "-") {
            QVERIFY(!result);
            QCOMPARE(QByteArray(view.data(), qsizetype(view.size())), text);
        } else {
            QVERIFY(result);
            QCOMPARE(QByteArray::fromStdString(*result), encoding);
            if (result->empty()) {
                QCOMPARE(QByteArray::fromStdString(decoded), text);
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestDelimitedText)
#include "test_delimited_text.moc"
