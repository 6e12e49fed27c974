// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/channel_block.h"
#include "channels/channel_edit.h"

#include <QtTest>

#include <random>

using namespace radio;

// QFETCH and QTest::addColumn only take registered metatypes, so both the int vectors used for
// selections and orders and the SortKey enum are declared here.
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(radio::SortKey)

namespace {

// An image with no channels (both bands), where channels are entered as the grid enters them.
struct Radio {
    // Edited in place by type, choose and put, and compared whole against snapshots in the tests;
    // copying a Radio copies the image, so each test can keep a before state.
    RadioImage image;
    BandState band;
    // Shared by every edit context and row render here, so tone cells are parsed and shown from
    // the same table.
    ToneTable tones{0};

    // Every byte starts at 0xFF, then the 64 bytes from ChannelUsedMapBase are zeroed, so no
    // channel counts as used; the band state gets code 2 before any edit reads it.
    Radio() {
        image.fill(0, RadioImage::Size, 0xFF);
        image.fill(ChannelUsedMapBase, 64, 0x00);
        band.setCode(2);
    }
    // Enters text as a grid edit would: a fresh context with a scripted prompter, the channel
    // repaired, its row rendered, then the edit committed on grid row n + FirstChannelRow with the
    // cell's current text as the old value.
    void type(int n, int column, const std::string& text) {
        ScriptedPrompter prompter;
        const Messenger messenger{prompter, "Soft", 0};
        ChannelEditContext context{image, band, tones, messenger};
        // Repairing before rendering makes the old cell text the one the grid would show, so
        // commitTextEdit sees the same before and after a user would.
        repairChannel(image, n, band);
        RowTexts row = channelRow(image, n, band, tones, 0);
        commitTextEdit(context, row, n + FirstChannelRow, column, row[column], text);
    }
    // Picks a list entry as the grid's drop-down would. The value starts as the entry's index in
    // the tone table; for option columns the matching option entry's value replaces it.
    void choose(int n, int column, const std::string& entry) {
        ScriptedPrompter prompter;
        const Messenger messenger{prompter, "Soft", 0};
        ChannelEditContext context{image, band, tones, messenger};
        repairChannel(image, n, band);
        RowTexts row = channelRow(image, n, band, tones, 0);
        unsigned value = static_cast<unsigned>(tones.indexOf(entry));
        // Columns from ColumnWideNarrow on are treated as option lists; earlier columns keep the
        // tone-table index.
        if (column >= ColumnWideNarrow) {
            for (const ListEntry& e : optionListEntries(column, 0)) {
                if (e.text == entry) {
                    value = e.value;
                }
            }
        }
        chooseListEntry(context, row, n + FirstChannelRow, column, entry, value);
    }
    // RX is typed first so the channel exists before a name is typed into it; an empty name leaves
    // the name untouched.
    void put(int n, const std::string& rx, const std::string& name = {}) {
        type(n, ColumnRx, rx);
        if (!name.empty()) {
            type(n, ColumnName, name);
        }
    }
    // Works on a copy so repairing never changes the image under test. The label cell is cleared
    // so rows of different channels can be compared, as tableRoundTrip does for channel 20 + n
    // against channel n.
    RowTexts row(int n, int lang = 0) {
        RadioImage copy = image;
        repairChannel(copy, n, band);
        RowTexts texts = channelRow(copy, n, band, tones, lang);
        texts[ColumnLabel].clear();
        return texts;
    }
    // Snapshot of every channel's bytes, indexed by channel number, used as the expected values
    // after inserts and sorts.
    std::vector<ChannelBytes> channels() const {
        std::vector<ChannelBytes> all;
        for (int n = 0; n < ChannelCount; ++n) {
            all.push_back(readChannelBytes(image, n));
        }
        return all;
    }
};

// The bytes clearChannel leaves in a channel of a default image, the reference for any emptied
// channel.
ChannelBytes emptyChannel() {
    RadioImage image;
    clearChannel(image, 0);
    return readChannelBytes(image, 0);
}

// Channels 0-9 named "C0".."C9", each on a frequency of its own.
Radio tenChannels() {
    Radio radio;
    for (int n = 0; n < 10; ++n) {
        // Frequencies step by 25 kHz from 145.100: channel 3 gets "145.175", channel 9 "145.325".
        radio.put(n, "145." + std::to_string(100 + n * 25), "C" + std::to_string(n));
    }
    return radio;
}

// Joins the names of channels from to to, both included, with single spaces; on tenChannels, 0 to
// 5 gives "C0 C1 C2 C3 C4 C5".
std::string namesOf(const Radio& radio, int from, int to) {
    std::string names;
    for (int n = from; n <= to; ++n) {
        names += (names.empty() ? "" : " ") + readChName(radio.image, n);
    }
    return names;
}

// The exact form of channels 2 and 3 of tenChannels, the baseline whose single bytes or length the
// malformed cases change.
std::vector<std::uint8_t> validForm() {
    Radio radio = tenChannels();
    return encodeChannels(radio.image, {2, 3});
}

} // namespace

// QtTest runs each private slot as a test; a slot with a _data twin runs once per row that twin
// adds.
class TestChannelBlock : public QObject {
    Q_OBJECT

private slots:
    // Emptying the RX cell must give the same image byte for byte as clearChannel, and leave
    // channel 4 like a freshly cleared channel.
    void deletingTheReceiveFrequencyClearsTheChannel() {
        Radio radio = tenChannels();
        Radio cleared = radio;
        clearChannel(cleared.image, 4);
        radio.type(4, ColumnRx, "");
        QVERIFY(radio.image == cleared.image);
        QVERIFY(readChannelBytes(radio.image, 4) == emptyChannel());
    }

    // At 198 the insert lands on LAST's own slot, the case where the last used channel is pushed
    // onto channel 199.
    void insertEmptyChannel_data() {
        QTest::addColumn<int>("at");
        QTest::newRow("at 0") << 0;
        QTest::newRow("at 5") << 5;
        QTest::newRow("at 198") << 198;
    }
    void insertEmptyChannel() {
        QFETCH(int, at);
        Radio radio = tenChannels();
        radio.put(198, "440.000", "LAST");
        const RadioImage before = radio.image;
        const std::vector<ChannelBytes> old = radio.channels();
        const RowResult result = insertChannel(radio.image, at, 0);
        QVERIFY(result.done);
        for (int n = 0; n < ChannelCount; ++n) {
            // Channels below at keep their bytes, at becomes empty and each later channel holds
            // its former predecessor; with at 5, channel 6 holds the old 5.
            const ChannelBytes expected = n < at    ? old[static_cast<std::size_t>(n)]
                                          : n == at ? emptyChannel()
                                                    : old[static_cast<std::size_t>(n - 1)];
            QVERIFY2(readChannelBytes(radio.image, n) == expected, qPrintable(QString::number(n)));
        }
        // The VFOs and everything past the channels stay as they were.
        for (int r : {Vfo0Record, Vfo0Record + 1, Vfo1Record, Vfo1Record + 1}) {
            QVERIFY(std::ranges::equal(radio.image.record(r), before.record(r)));
        }
        // In every row LAST, put at 198, ends at 199, so the shift reaches the very last channel.
        QCOMPARE(readChName(radio.image, 199), std::string("LAST"));
    }

    // With channel 199 in use an insert would push it off the list, so it must fail in both
    // languages and leave the image untouched.
    void insertRefusedWhileTheLastChannelIsInUse() {
        Radio radio = tenChannels();
        radio.put(199, "440.000");
        const RadioImage before = radio.image;
        const RowResult english = insertChannel(radio.image, 0, 0);
        const RowResult chinese = insertChannel(radio.image, 0, 1);
        QVERIFY(!english.done && !chinese.done);
        QVERIFY(radio.image == before);
        QCOMPARE(english.message, insertRefusedText(0));
        QCOMPARE(chinese.message, insertRefusedText(1));
        // The English refusal names channel 199, the one in the way.
        QVERIFY(english.message.find("199") != std::string::npos);
        QVERIFY(english.message != chinese.message);
    }

    // The selection may be given in any order ("block down" lists 3 before 2); the result lists
    // the new positions in ascending order. A selection touching the top or bottom with a step
    // beyond it moves nothing at all, not even the channels that could move.
    void moveSelection_data() {
        QTest::addColumn<std::vector<int>>("selection");
        QTest::addColumn<int>("step");
        QTest::addColumn<std::vector<int>>("after");
        QTest::addColumn<QString>("names"); // channels 0-5 afterwards
        QTest::newRow("block up") << std::vector<int>{2, 3} << -1 << std::vector<int>{1, 2}
                                  << "C0 C2 C3 C1 C4 C5";
        QTest::newRow("block down")
            << std::vector<int>{3, 2} << 1 << std::vector<int>{3, 4} << "C0 C1 C4 C2 C3 C5";
        // Each selected channel moves past its own neighbour: C1 trades with C0 and C4 with C3.
        QTest::newRow("split up") << std::vector<int>{1, 4} << -1 << std::vector<int>{0, 3}
                                  << "C1 C0 C2 C4 C3 C5";
        QTest::newRow("split down")
            << std::vector<int>{1, 3} << 1 << std::vector<int>{2, 4} << "C0 C2 C1 C4 C3 C5";
        QTest::newRow("block and single up")
            << std::vector<int>{1, 2, 4} << -1 << std::vector<int>{0, 1, 3} << "C1 C2 C0 C4 C3 C5";
        QTest::newRow("top edge") << std::vector<int>{0, 3} << -1 << std::vector<int>{0, 3}
                                  << "C0 C1 C2 C3 C4 C5";
        QTest::newRow("bottom edge")
            << std::vector<int>{3, 199} << 1 << std::vector<int>{3, 199} << "C0 C1 C2 C3 C4 C5";
        QTest::newRow("nothing selected")
            << std::vector<int>{} << 1 << std::vector<int>{} << "C0 C1 C2 C3 C4 C5";
    }
    void moveSelection() {
        QFETCH(std::vector<int>, selection);
        QFETCH(int, step);
        QFETCH(std::vector<int>, after);
        QFETCH(QString, names);
        Radio radio = tenChannels();
        const RadioImage before = radio.image;
        // moveChannels returns where the selected channels now are.
        QCOMPARE(moveChannels(radio.image, selection, step), after);
        QCOMPARE(QString::fromStdString(namesOf(radio, 0, 5)), names);
        // A move only exchanges whole channels: used and scan bits travel with them.
        for (int n = 0; n < 6; ++n) {
            // Channels 0 to 5 were all in use before, and every move only swaps whole channels, so
            // all six must still be.
            QVERIFY(mapBit(radio.image, ChannelMap::Used, n));
        }
        // When the positions and names come back unchanged, the move was refused and the image
        // must match the one before byte for byte.
        if (after == std::vector<int>(selection.begin(), selection.end()) && !after.empty() &&
            names == "C0 C1 C2 C3 C4 C5") {
            QVERIFY(radio.image == before);
        }
    }

    // An empty selection or a single channel ({7}) sorts the whole list. Ties keep their channel
    // order: for RX, 2 comes before 5 and 0 before 3. By name, the nameless channel 5 sorts after
    // Z. Within a selection only the selected channels are reordered and empty ones go last: {0,
    // 1, 2} by RX gives 2, 0, then the empty 1.
    void sortChannels_data() {
        QTest::addColumn<SortKey>("key");
        QTest::addColumn<std::vector<int>>("selection");
        QTest::addColumn<std::vector<int>>("order"); // the former channels now at 0, 1, …
        // Channels 0 and 3 share a frequency, as do 2 and 5; 1 and 4 are empty; 150 is far
        // below. A sort of the whole list leaves channels 5-199 empty.
        QTest::newRow("rx, all") << SortKey::RxFrequency << std::vector<int>{}
                                 << std::vector<int>{2, 5, 150, 0, 3};
        QTest::newRow("name, all")
            << SortKey::Name << std::vector<int>{7} << std::vector<int>{2, 3, 0, 150, 5};
        QTest::newRow("number, all")
            << SortKey::ChannelNumber << std::vector<int>{} << std::vector<int>{0, 2, 3, 5, 150};
        QTest::newRow("rx, 0-2") << SortKey::RxFrequency << std::vector<int>{0, 1, 2}
                                 << std::vector<int>{2, 0, 1, 3, 4, 5};
        // By number within {1, 3, 5}: the used 3 and 5 move up to slots 1 and 3, and the empty 1
        // goes to slot 5.
        QTest::newRow("number, split") << SortKey::ChannelNumber << std::vector<int>{1, 3, 5}
                                       << std::vector<int>{0, 3, 2, 5, 4, 1};
    }
    void sortChannels() {
        QFETCH(SortKey, key);
        QFETCH(std::vector<int>, selection);
        QFETCH(std::vector<int>, order);
        Radio radio;
        radio.put(0, "438.500", "B");
        radio.put(2, "145.500", "A");
        radio.put(3, "438.500", "A2");
        radio.put(5, "145.500");
        radio.choose(5, ColumnTxPower, "Low"); // told apart from channel 2 by more than a name
        radio.put(150, "146.000", "Z");
        const std::vector<ChannelBytes> old = radio.channels();
        // Qualified with radio:: because the test slot has the same name.
        radio::sortChannels(radio.image, selection, key);
        for (std::size_t n = 0; n < order.size(); ++n) {
            QVERIFY2(readChannelBytes(radio.image, static_cast<int>(n)) ==
                         old[static_cast<std::size_t>(order[n])],
                     qPrintable(QString::number(n)));
        }
        // A whole-list sort packs the five used channels into 0 to 4 and empties the rest; a
        // selection sort must leave channel 150, outside the selection, as it was.
        if (selection.size() < 2) {
            for (int n = 0; n < ChannelCount; ++n) {
                QCOMPARE(isChannelInUse(radio.image, n), n < 5);
            }
        } else {
            QVERIFY(readChannelBytes(radio.image, 150) == old[150]);
        }
    }

    void exactFormRoundTrip() {
        // Every channel random to the last bit: the form carries bytes, not meanings.
        std::mt19937 random(7);
        RadioImage source;
        for (std::size_t a = 0; a < RadioImage::Size; ++a) {
            source.set(a, static_cast<std::uint8_t>(random()));
        }
        std::vector<int> all(ChannelCount);
        std::iota(all.begin(), all.end(), 0);
        // Decoded with language 0; on failure the error text is the test message.
        const DecodedChannels decoded = decodeChannels(encodeChannels(source, all), 0);
        QVERIFY2(decoded.ok(), decoded.error.c_str());
        QCOMPARE(static_cast<int>(decoded.channels.size()), ChannelCount);

        Radio target;
        const RadioImage untouched = target.image;
        // pasteChannels returns how many channels it wrote; all of them fit from channel 0.
        QCOMPARE(pasteChannels(target.image, 0, decoded.channels), ChannelCount);
        for (int n = 0; n < ChannelCount; ++n) {
            QVERIFY(readChannelBytes(target.image, n) == readChannelBytes(source, n));
        }
        for (int r : {Vfo0Record, Vfo1Record}) {
            QVERIFY(std::ranges::equal(target.image.record(r), untouched.record(r)));
        }

        // A few channels pasted further down; what runs past channel 199 is left out.
        const DecodedChannels three = decodeChannels(encodeChannels(source, {7, 5, 6}), 0);
        Radio other;
        QCOMPARE(pasteChannels(other.image, 197, three.channels), 3);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(readChannelBytes(other.image, 197 + i) == readChannelBytes(source, 5 + i));
        }
        // From 198 only two of the three fit, so the count is 2 and channel 199 ends with the
        // second encoded channel, source 6.
        QCOMPARE(pasteChannels(other.image, 198, three.channels), 2);
        // Numbers outside the channel list give an empty form, not a form with fewer channels.
        QVERIFY(encodeChannels(source, {-1, 249, 200}).empty()); // no memory channel
        QVERIFY(readChannelBytes(other.image, 199) == readChannelBytes(source, 6));
    }

    void exactFormRefusesMalformedBytes_data() {
        QTest::addColumn<std::vector<std::uint8_t>>("bytes");
        const std::vector<std::uint8_t> valid = validForm();
        // Copies the valid form and overwrites one byte, so each case breaks a single part of it;
        // the offsets follow the row names.
        auto changed = [&valid](std::size_t at, std::uint8_t value) {
            std::vector<std::uint8_t> bytes = valid;
            bytes[at] = value;
            return bytes;
        };
        QTest::newRow("empty") << std::vector<std::uint8_t>{};
        QTest::newRow("header only, short")
            << std::vector<std::uint8_t>(valid.begin(), valid.begin() + 7);
        QTest::newRow("magic") << changed(0, 'X');
        QTest::newRow("version") << changed(4, 2);
        QTest::newRow("reserved byte") << changed(5, 1);
        QTest::newRow("count 0") << changed(6, 0);
        QTest::newRow("count 3 for 2") << changed(6, 3);
        QTest::newRow("count over 200") << changed(7, 1);
        QTest::newRow("flags") << changed(valid.size() - 1, 4);
        QTest::newRow("one byte short")
            << std::vector<std::uint8_t>(valid.begin(), valid.end() - 1);
        std::vector<std::uint8_t> longer = valid;
        longer.push_back(0);
        QTest::newRow("one byte over") << longer;
        QTest::newRow("text") << std::vector<std::uint8_t>{'1', '4', '5', '\t', '1', '4', '5'};
    }
    void exactFormRefusesMalformedBytes() {
        QFETCH(std::vector<std::uint8_t>, bytes);
        // The unchanged form must decode, so each failure below comes from the change alone.
        QVERIFY(decodeChannels(validForm(), 0).ok());
        for (int lang : {0, 1}) {
            const DecodedChannels decoded = decodeChannels(bytes, lang);
            QVERIFY(!decoded.ok());
            QVERIFY(decoded.channels.empty());
        }
        // The error is worded per language, so the two texts must differ.
        QVERIFY(decodeChannels(bytes, 0).error != decodeChannels(bytes, 1).error);
    }

    void tableCopyShowsTheGridRows() {
        Radio radio = tenChannels();
        // A quote and a comma in the name make the copied cell quoted with the inner quote
        // doubled: "A""B,".
        radio.type(1, ColumnName, "A\"B,");
        // Channel 2 loses its TX, so its TX cell comes out empty between two tabs.
        radio.type(2, ColumnTx, "");
        // Scramble bits the grid would clear as it fills: the copy must not clear them here.
        radio.image.set(recordAddress(0) + 15, 0xF3);
        const RadioImage before = radio.image;
        const std::string table =
            channelsAsTable(radio.image, {4, 1, 3, 5}, radio.band, radio.tones, 0);
        QVERIFY(radio.image == before);

        const QStringList lines = QString::fromStdString(table).split('\n');
        QCOMPARE(lines.size(), 5 + 1); // header, 4 rows, nothing after the last "\n"
        QVERIFY(lines.last().isEmpty());
        QStringList titles;
        // The header has every column title except Scramble, joined by tabs.
        for (int column = 0; column < ChannelColumnCount; ++column) {
            if (column != ColumnScramble) {
                titles << QString::fromStdString(columnHeader(column, 0));
            }
        }
        QCOMPARE(lines[0], titles.join('\t'));
        QVERIFY(lines[1].startsWith("VFO0\t"));
        QVERIFY(lines[2].startsWith("0\t145.10000\t145.10000\t"));
        QVERIFY(lines[3].endsWith("\t\"A\"\"B,\""));
        QVERIFY(lines[4].startsWith("2\t145.15000\t\t"));
        // Leaving Scramble out gives ChannelColumnCount - 1 cells, so one tab fewer than that.
        QCOMPARE(lines[4].count('\t'), ChannelColumnCount - 2);

        // In Chinese the header starts with the label and RX titles of language 1.
        const std::string chinese = channelsAsTable(radio.image, {3}, radio.band, radio.tones, 1);
        QVERIFY(chinese.starts_with(columnHeader(ColumnLabel, 1) + "\t" +
                                    columnHeader(ColumnRx, 1) + "\t"));
    }

    // Copying channels as table text and pasting the text elsewhere gives the same rows,
    // whatever language copied and pasted, with or without the header and the CH column,
    // with tabs or commas.
    void tableRoundTrip_data() {
        QTest::addColumn<int>("copyLang");
        QTest::addColumn<int>("pasteLang");
        QTest::addColumn<QString>("form");
        // Four forms times two copy languages times two paste languages give 16 rows.
        for (const char* form : {"header", "no header", "no header, no CH", "commas"}) {
            for (int copyLang : {0, 1}) {
                for (int pasteLang : {0, 1}) {
                    QTest::addRow("%s, %s to %s", form, copyLang ? "zh" : "en",
                                  pasteLang ? "zh" : "en")
                        << copyLang << pasteLang << QString(form);
                }
            }
        }
    }
    // Ten channels with options in many columns are copied as a table, reshaped into the chosen
    // form, pasted from channel 20, and each pasted row must show as its source does.
    void tableRoundTrip() {
        QFETCH(int, copyLang);
        QFETCH(int, pasteLang);
        QFETCH(QString, form);
        Radio radio = tenChannels();
        // Option texts that are column titles too, in the first row: still no header.
        radio.choose(0, ColumnBusyLock, "BCL");
        radio.choose(0, ColumnMuteType, "Opt Signal");
        radio.type(1, ColumnTx, "");
        radio.choose(2, ColumnDecode, "67.0");
        radio.choose(2, ColumnEncode, "D023N");
        radio.choose(3, ColumnWideNarrow, "Narrow");
        radio.choose(3, ColumnBusyLock, "BTL");
        radio.choose(4, ColumnScan, "Del");
        radio.choose(4, ColumnTxPower, "Mid");
        radio.choose(5, ColumnMuteType, "Opt Signal");
        radio.choose(5, ColumnPttId, "EOT");
        radio.choose(6, ColumnOptSignal, "DTMF");
        radio.choose(6, ColumnCallGroup, "12");
        radio.type(7, ColumnTx, "440.000");
        radio.type(8, ColumnRx, ""); // an empty row among the others
        std::vector<int> rows;
        for (int n = 0; n < 10; ++n) {
            rows.push_back(n + FirstChannelRow);
        }
        QString text = QString::fromStdString(
            channelsAsTable(radio.image, rows, radio.band, radio.tones, copyLang));
        QStringList lines = text.split('\n');
        // The commas form keeps its header; the other two forms drop it.
        if (form != "header" && form != "commas") {
            lines.removeFirst();
        }
        if (form == "no header, no CH") {
            for (QString& line : lines) {
                // Dropping the text up to the first tab removes the CH cell from every line.
                line = line.section('\t', 1);
            }
        }
        // The commas form also changes line ends to CRLF, so both separators and line endings
        // differ from the copy.
        text = lines.join(form == "commas" ? "\r\n" : "\n");
        if (form == "commas") {
            text.replace('\t', ',');
        }
        const std::string pasted = text.toStdString();

        // Channel 20 holds OLD beforehand, so the paste must overwrite a used channel.
        radio.put(20, "430.000", "OLD");
        // Ten rows counted whatever the form, the empty channel 8 among them.
        QCOMPARE(tableRowCount(pasted), 10);
        const PasteReport report =
            pasteTable(radio.image, 20, pasted, radio.band, radio.tones, pasteLang);
        QCOMPARE(report.pasted, 10);
        QVERIFY2(report.notices.empty(),
                 report.notices.empty() ? "" : report.notices.front().notice.text.c_str());
        for (int n = 0; n < 10; ++n) {
            // radio.row clears the label, so only the channel's settings are compared.
            QCOMPARE(radio.row(20 + n), radio.row(n));
            QCOMPARE(mapBit(radio.image, ChannelMap::Used, 20 + n),
                     mapBit(radio.image, ChannelMap::Used, n));
            QCOMPARE(mapBit(radio.image, ChannelMap::Scan, 20 + n),
                     mapBit(radio.image, ChannelMap::Scan, n));
        }
        // The paste writes exactly ten channels: channel 30, just after them, stays unused.
        QVERIFY(!isChannelInUse(radio.image, 30));
    }

    void tableColumnsByTitleInAnyOrder() {
        Radio radio;
        // Titles are matched in either language and any order; Remarks is not a grid column. The
        // CH value 77 does not choose the channel, the blank line is skipped, a quoted cell keeps
        // its comma and blanks around a frequency are trimmed.
        const std::string text = "ChName,Remarks,接收频率,CH,Scramble Group,BCL\n"
                                 "FOO,anything,145.5,77,3,BCL\n"
                                 "\n"
                                 "\"B,R\",,  435.0125  ,,,\n";
        QCOMPARE(tableRowCount(text), 2);
        const PasteReport report = pasteTable(radio.image, 50, text, radio.band, radio.tones, 0);
        QCOMPARE(report.pasted, 2);
        QVERIFY(report.notices.empty());
        QCOMPARE(radio.row(50)[ColumnRx], std::string("145.50000"));
        QCOMPARE(radio.row(50)[ColumnName], std::string("FOO"));
        QCOMPARE(radio.row(50)[ColumnBusyLock], std::string("BCL"));
        // The Scramble Group cell is not applied: the option still reads 0.
        QCOMPARE(readOption(radio.image, 50, ChannelField::ScrambleGroup), 0u);
        QCOMPARE(radio.row(51)[ColumnRx], std::string("435.01250"));
        QCOMPARE(radio.row(51)[ColumnName], std::string("B,R"));
        QVERIFY(!isChannelInUse(radio.image, 77));
    }

    // Cells that typing would not take are reported with their channel; the rest of the row
    // and the other rows are pasted.
    void tableCellsOutOfBoundsAreReported() {
        Radio radio;
        const std::string text = "RX Freq\tTX Freq\tBCL\tChName\n"
                                 "145.5\t145.5\tBCL\tOK\n"       // 40
                                 "520\t\tBTL\tHIGH\n"            // 41: RX over the bands
                                 "146.0\tabc\t\tTXBAD\n"         // 42: TX is no frequency
                                 "146.5\t146.5\tMaybe\tLIST\n"   // 43: no such entry
                                 "147.0\t147.0\tOff\tLONGNAME\n" // 44: name too long
                                 "\t\tBCL\t\n"                   // 45: nothing to receive
                                 "147.5\t147.5\tOff\tFINE\n";    // 46
        // Rows with notices still count as pasted, so all seven do.
        const PasteReport report = pasteTable(radio.image, 40, text, radio.band, radio.tones, 0);
        QCOMPARE(report.pasted, 7);
        std::vector<int> channels;
        std::vector<int> columns;
        for (const RowNotice& notice : report.notices) {
            channels.push_back(notice.channel);
            columns.push_back(notice.column);
            QVERIFY(!notice.notice.text.empty());
        }
        // Notices come in row order, one per refused cell; a notice about the whole row has column
        // -1.
        QCOMPARE(channels, (std::vector<int>{41, 42, 43, 44, 45}));
        QCOMPARE(columns, (std::vector<int>{ColumnRx, ColumnTx, ColumnBusyLock, ColumnName, -1}));
        QCOMPARE(radio.row(40)[ColumnBusyLock], std::string("BCL"));
        // An RX above the bands still leaves a channel, shown at 470.00000, and its other cells
        // are pasted.
        QCOMPARE(radio.row(41)[ColumnRx], std::string("470.00000"));
        QCOMPARE(radio.row(41)[ColumnTx], std::string());
        QCOMPARE(radio.row(41)[ColumnBusyLock], std::string("BTL"));
        QCOMPARE(radio.row(42)[ColumnTx], std::string("146.00000")); // as a new channel has it
        QCOMPARE(radio.row(42)[ColumnName], std::string("TXBAD"));
        // An unknown list entry leaves the option at Off.
        QCOMPARE(radio.row(43)[ColumnBusyLock], std::string("Off"));
        QCOMPARE(radio.row(43)[ColumnName], std::string("LIST"));
        // A name longer than six characters is cut to its first six.
        QCOMPARE(radio.row(44)[ColumnName], std::string("LONGNA"));
        // A row with no RX creates no channel.
        QVERIFY(!isChannelInUse(radio.image, 45));
        QCOMPARE(radio.row(46)[ColumnName], std::string("FINE"));
        // Each line names the channel and the column, by its title in the language asked for.
        QCOMPARE(pasteNoticeLine(report.notices[0], 0),
                 std::string("Channel 41, RX Freq: Frequency is out of range."));
        QVERIFY(pasteNoticeLine(report.notices[1], 0).starts_with("Channel 42, TX Freq: "));
        QVERIFY(pasteNoticeLine(report.notices[1], 1).starts_with("信道 42，发射频率："));
        QVERIFY(pasteNoticeLine(report.notices[4], 0).starts_with("Channel 45: No receive"));
    }

    void pasteStopsAtTheLastChannel() {
        Radio radio;
        const std::string text = "145.1\n145.2\n145.3\n145.4\n145.5\n";
        QCOMPARE(tableRowCount(text), 5);
        // From 197 only 197, 198 and 199 remain: 3 of 5 rows fit; from 0 all 5 do.
        QCOMPARE(rowsThatFit(197, 5), 3);
        QCOMPARE(rowsThatFit(0, 5), 5);
        const PasteReport report = pasteTable(radio.image, 197, text, radio.band, radio.tones, 0);
        QCOMPARE(report.pasted, 3);
        QCOMPARE(radio.row(199)[ColumnRx], std::string("145.30000"));
        // The byte just past 200 names of six bytes each stays at its 0xFF fill.
        QVERIFY(radio.image.at(ChannelNameBase + 6 * 200) == 0xFF); // nothing past the last
        // The question asked before pasting states how many rows fit.
        QVERIFY(pasteWhatFitsQuestion(5, 3, 0).find('3') != std::string::npos);
        QVERIFY(pasteWhatFitsQuestion(5, 3, 1) != pasteWhatFitsQuestion(5, 3, 0));
        QVERIFY(pasteReportHeading(3, 1) != pasteReportHeading(3, 0));
    }

    void emptyingASelection() {
        Radio radio = tenChannels();
        // 250 and -1 name no channel and are skipped; only 1 and 4 are emptied.
        emptyChannels(radio.image, {1, 4, 250, -1});
        for (int n = 0; n < 10; ++n) {
            QCOMPARE(isChannelInUse(radio.image, n), n != 1 && n != 4);
        }
        QVERIFY(readChannelBytes(radio.image, 4) == emptyChannel());
        // Rows that are not channels are dropped, the rest become channel numbers, and repeats are
        // merged in ascending order: rows 3, 5 and 202 give channels 0, 2 and 199.
        QCOMPARE(channelsOfRows({1, 2, 5, 3, 5, 202}), (std::vector<int>{0, 2, 199}));
    }
};

// Runs the tests without creating a QApplication.
QTEST_APPLESS_MAIN(TestChannelBlock)
#include "test_channel_block.moc"
