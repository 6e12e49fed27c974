// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/channel_edit.h"

#include <QtTest>

using namespace radio;

namespace {

// One image with its grid rows, edited as the channel grid edits them.
struct Grid {
    // Every test starts from this image: all 0xFF except the 64 map bytes the constructor clears.
    RadioImage image;
    BandState band;
    // Built with 0, the value the rows test also passes to ToneTable for English texts.
    ToneTable tones{0};
    // Records every prompt it is asked to show; the tests read its text and icon from asked to
    // check warnings.
    ScriptedPrompter prompter;
    Messenger messenger{prompter, "Soft", 0};
    // Filled by refresh(); commitTextEdit and chooseListEntry then update the edited row in place,
    // so tests read edited texts without refreshing.
    ChannelRows rows;

    // The default band code 2 is the dual-band setting; 0 and 1 are the single-band radios the
    // transmit tests compare against it.
    explicit Grid(int bandCode = 2) {
        image.fill(0, RadioImage::Size, 0xFF);
        // Clears the 64 map bytes from ChannelUsedMapBase so no channel starts out marked as used.
        image.fill(ChannelUsedMapBase, 64, 0x00);
        band.setCode(bandCode);
        // Repairs and reads once, so each row holds what the window would show before any edit is
        // made.
        refresh();
    }
    // Repairs the image before building rows, so the rows only read an image already made
    // consistent with the band.
    void refresh() {
        repairChannels(image, band);
        rows = channelRows(image, band, tones, messenger.lang);
    }
    // Grid rows below FirstChannelRow are the VFOs, from row 1; the rest index channels, e.g. row
    // 3 is channel 0, since type(3, ...) fills record(0).
    RowTexts& row(int gridRow) {
        return gridRow < FirstChannelRow ? rows.vfos[gridRow - 1]
                                         : rows.channels[gridRow - FirstChannelRow];
    }
    // Passes the cell's current text as the old text, the way the grid does when an editor closes.
    void type(int gridRow, int column, const std::string& text) {
        ChannelEditContext context{image, band, tones, messenger};
        const std::string before = row(gridRow)[column];
        commitTextEdit(context, row(gridRow), gridRow, column, before, text);
    }
    // For columns from ColumnWideNarrow on, the entry text is looked up in the option list to find
    // its stored value; tone columns pass 0 and are chosen by text alone. An unmatched text also
    // leaves 0.
    bool choose(int gridRow, int column, const std::string& entry) {
        ChannelEditContext context{image, band, tones, messenger};
        unsigned value = 0;
        if (column >= ColumnWideNarrow) {
            for (const ListEntry& e : optionListEntries(column, messenger.lang)) {
                if (e.text == entry) {
                    value = e.value;
                }
            }
        }
        // Returns false when nothing changes, e.g. when the cell's own entry is picked again.
        return chooseListEntry(context, row(gridRow), gridRow, column, entry, value);
    }
};

} // namespace

class TestChannelEdit : public QObject {
    Q_OBJECT

private slots:
    // On a VHF-only radio, typing a receive frequency into an empty row starts a channel with the
    // same transmit frequency and the new-row option texts.
    void startingAChannel() {
        Grid grid(0);
        grid.type(3, ColumnRx, "145.0125");
        const RowTexts& row = grid.row(3);
        // Input with four decimals is shown with five.
        QCOMPARE(row[ColumnRx], std::string("145.01250"));
        QCOMPARE(row[ColumnTx], std::string("145.01250"));
        QCOMPARE(row[ColumnDecode], std::string("None"));
        QCOMPARE(row[ColumnEncode], std::string("None"));
        QCOMPARE(row[ColumnWideNarrow], std::string("Wide"));
        QCOMPARE(row[ColumnBusyLock], std::string("Off"));
        QCOMPARE(row[ColumnScan], std::string("Add"));
        QCOMPARE(row[ColumnTxPower], std::string("High"));
        QCOMPARE(row[ColumnMuteType], std::string("Carrier"));
        QCOMPARE(row[ColumnPttId], std::string("Off"));
        QCOMPARE(row[ColumnOptSignal], std::string("None"));
        QCOMPARE(row[ColumnCallGroup], std::string("1"));
        const auto record = grid.image.record(0);
        // Bytes 12-15 match what createChannel writes on erased memory.
        QCOMPARE(record[12], std::uint8_t(0xF9));
        QCOMPARE(record[13], std::uint8_t(0x00));
        QCOMPARE(record[14], std::uint8_t(0x00));
        QCOMPARE(record[15], std::uint8_t(0xF0));
        QVERIFY(mapBit(grid.image, ChannelMap::Used, 0) && mapBit(grid.image, ChannelMap::Scan, 0));
        // An in-band frequency raises no prompt.
        QVERIFY(grid.prompter.asked.empty());
        // What the editing wrote is what a later refresh shows.
        const RowTexts written = row;
        // The edited row must equal a row rebuilt from the image, so no text is shown that was not
        // stored.
        grid.refresh();
        QCOMPARE(grid.row(3)[ColumnTxPower], written[ColumnTxPower]);
        QCOMPARE(grid.row(3)[ColumnTx], written[ColumnTx]);
    }

    // Receive frequencies on the dual-band radio: out-of-range input is replaced with a band edge
    // and a warning. 100 becomes 136, 180 becomes 174, 300 becomes 400 and 500 becomes 470.
    void receiveLimits_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("message");
        QTest::newRow("100") << "100"
                             << "136.00000" << true;
        QTest::newRow("180") << "180"
                             << "174.00000" << true;
        QTest::newRow("300") << "300"
                             << "400.00000" << true;
        QTest::newRow("500") << "500"
                             << "470.00000" << true;
        // An in-range value is only reformatted: 435.006 shows as 435.00625, with no prompt.
        QTest::newRow("inside") << "435.006"
                                << "435.00625" << false;
    }
    void receiveLimits() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, message);
        Grid grid;
        // Grid row 5 is channel 2, which the check against readFrequency below relies on.
        grid.type(5, ColumnRx, typed.toStdString());
        QCOMPARE(QString::fromStdString(grid.row(5)[ColumnRx]), shown);
        // The stored frequency reads back as the same text as the cell.
        QCOMPARE(QString::fromStdString(readFrequency(grid.image, 2, Side::Rx)), shown);
        QCOMPARE(grid.prompter.asked.size(), std::size_t(message ? 1 : 0));
        if (message) {
            QCOMPARE(grid.prompter.asked[0].text, std::string("Frequency is out of range."));
            QVERIFY(grid.prompter.asked[0].icon == PromptIcon::Warning);
        }
    }

    // Grid row 4 is channel 1, whose 16-byte record starts at address 16; its receive frequency is
    // bytes 16-19.
    void changingTheReceiveSideOfAChannelWritesOnlyBytes0To3() {
        Grid grid;
        grid.type(4, ColumnRx, "145");
        grid.type(4, ColumnTx, "146");
        // A decode tone is set so the comparison also covers tone bytes that must stay unchanged.
        grid.choose(4, ColumnDecode, "88.5");
        const RadioImage before = grid.image;
        grid.type(4, ColumnRx, "147");
        for (std::size_t a = 0; a < RadioImage::Size; ++a) {
            // Every byte outside the receive field of channel 1 must be unchanged.
            if (a < 16 || a > 19) {
                QCOMPARE(grid.image.at(a), before.at(a));
            }
        }
        // A new receive frequency does not pull the transmit frequency along once both are set.
        QCOMPARE(grid.row(4)[ColumnTx], std::string("146.00000"));
    }

    // Grid row 8 is channel 5: clearing the receive cell deletes the whole channel.
    void deletingAndClearing() {
        Grid grid;
        grid.type(8, ColumnRx, "145");
        grid.type(8, ColumnName, "AB");
        // An empty receive text empties every cell from Rx through Name.
        grid.type(8, ColumnRx, "");
        for (int c = ColumnRx; c <= ColumnName; ++c) {
            QCOMPARE(grid.row(8)[c], std::string());
        }
        for (int i = 0; i < 16; ++i) {
            QCOMPARE(grid.image.record(5)[i], std::uint8_t(0xFF));
        }
        QCOMPARE(readChName(grid.image, 5), std::string());
        // Channel 5's used bit (bit 5 of 0x0E20) is cleared again, unlike eraseChannel, which
        // leaves the maps alone.
        QCOMPARE(grid.image.at(0x0E20), std::uint8_t(0x00));
        // Bit 5 of 0x0E40 is channel 5's scan bit, also cleared.
        QCOMPARE(grid.image.at(0x0E40) & 0x20, 0);

        // Grid row 9 is channel 6: clearing only the transmit cell keeps the channel.
        grid.type(9, ColumnRx, "145");
        grid.choose(9, ColumnEncode, "88.5");
        grid.type(9, ColumnTx, "");
        QCOMPARE(grid.row(9)[ColumnTx], std::string());
        // With no transmit frequency, the Encode cell is emptied too.
        QCOMPARE(grid.row(9)[ColumnEncode], std::string());
        for (int i : {4, 5, 6, 7, 10, 11}) {
            // Bytes 4-7 (transmit) and 10-11 (encode tone) of the record are erased.
            QCOMPARE(grid.image.record(6)[i], std::uint8_t(0xFF));
        }
        grid.type(9, ColumnTx, "146");
        // Retyping a transmit frequency brings Encode back as None.
        QCOMPARE(grid.row(9)[ColumnEncode], std::string("None"));
    }

    // Row 1 is VFO0, whose record sits at 0x0F90.
    void vfoFrequencies() {
        Grid grid;
        grid.type(1, ColumnRx, "145.5");
        const RadioImage before = grid.image;
        // Empty input on a VFO frequency is ignored: the text and the image both stay as they
        // were.
        grid.type(1, ColumnRx, "");
        grid.type(1, ColumnTx, "");
        QCOMPARE(grid.row(1)[ColumnRx], std::string("145.50000"));
        QVERIFY(grid.image == before);

        // A VFO stores its transmit side as a shift direction and an offset, not as a second
        // frequency.
        grid.type(1, ColumnTx, "146.1");
        QCOMPARE(readFrequency(grid.image, Vfo0Record, Side::Tx), std::string("146.10000"));
        // Bits 7..6 of byte 12 read 2 (binary 10), the plus shift: 146.1 is above 145.5.
        QCOMPARE(grid.image.bit(0x0F90 + 12, 7), 1);
        QCOMPARE(grid.image.bit(0x0F90 + 12, 6), 0);
        // 146.1 - 145.5 = 0.6, stored in the VHF offset field at 0x0FA4.
        QCOMPARE(readFrequencyField(grid.image, 0x0FA4), std::string("0.60000"));
        // A new receive frequency keeps the transmit frequency shown.
        grid.type(1, ColumnRx, "146.0");
        // The offset is recomputed as 146.1 - 146.0 = 0.1, so the transmit frequency stays at
        // 146.1.
        QCOMPARE(readFrequencyField(grid.image, 0x0FA4), std::string("0.10000"));
        // vfoTransmit rebuilds the transmit frequency from the receive frequency and the stored
        // shift.
        QCOMPARE(vfoTransmit(grid.image, Vfo0Record, "146.00000"), std::string("146.10000"));
    }

    // Single-band radios: nothing ever becomes a transmit frequency of 0 MHz.
    void singleBandTransmit_data() {
        // Codes 0 and 1 are the VHF-only and UHF-only radios, 2 the dual-band one.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("rx");
        QTest::addColumn<QString>("typedTx"); // "" : the transmit side the new channel gets
        QTest::addColumn<QString>("tx");
        QTest::addColumn<bool>("message");
        // A new channel whose receive frequency is outside the single band gets no transmit side
        // at all.
        QTest::newRow("vhf new channel at 435") << 0 << "435"
                                                << ""
                                                << "" << false;
        QTest::newRow("uhf new channel at 150") << 1 << "150"
                                                << ""
                                                << "" << false;
        // An in-band new channel copies its receive frequency to the transmit side.
        QTest::newRow("vhf new channel at 145") << 0 << "145"
                                                << ""
                                                << "145.00000" << false;
        // A typed out-of-band transmit frequency is pulled to the nearest edge of the radio's
        // band, with one warning: 435 becomes 174 on VHF.
        QTest::newRow("vhf typed 435") << 0 << "145"
                                       << "435"
                                       << "174.00000" << true;
        QTest::newRow("uhf typed 480") << 1 << "435"
                                       << "480"
                                       << "470.00000" << true;
        QTest::newRow("uhf typed 150") << 1 << "435"
                                       << "150"
                                       << "400.00000" << true;
        // On the dual-band radio, 480 is likewise pulled down to 470.
        QTest::newRow("dual typed 480") << 2 << "435"
                                        << "480"
                                        << "470.00000" << true;
    }
    void singleBandTransmit() {
        QFETCH(int, code);
        QFETCH(QString, rx);
        QFETCH(QString, typedTx);
        QFETCH(QString, tx);
        QFETCH(bool, message);
        Grid grid(code);
        grid.type(3, ColumnRx, rx.toStdString());
        // An empty typedTx means only the receive cell is typed.
        if (!typedTx.isEmpty()) {
            grid.type(3, ColumnTx, typedTx.toStdString());
        }
        QCOMPARE(QString::fromStdString(grid.row(3)[ColumnTx]), tx);
        QCOMPARE(grid.prompter.asked.size(), std::size_t(message ? 1 : 0));
        // An empty transmit cell must match an erased transmit side in the image, not a stored 0
        // MHz.
        if (tx.isEmpty()) {
            QCOMPARE(grid.row(3)[ColumnEncode], std::string());
            for (std::size_t i = 4; i < 12; ++i) { // transmit frequency and Encode erased
                QCOMPARE(grid.image.at(i), std::uint8_t(0xFF));
            }
        } else {
            QCOMPARE(QString::fromStdString(readFrequency(grid.image, 0, Side::Tx)), tx);
        }
        // A refresh shows the same and changes nothing more.
        const RowTexts shown = grid.row(3);
        // The repair a refresh runs must not change what the edit already produced.
        grid.refresh();
        QCOMPARE(grid.row(3)[ColumnTx], shown[ColumnTx]);
        QCOMPARE(grid.row(3)[ColumnEncode], shown[ColumnEncode]);
    }

    // Traced on channel 0, whose record starts at address 0, so image addresses are record byte
    // offsets.
    void listChoices() {
        Grid grid;
        grid.type(3, ColumnRx, "145");
        QVERIFY(!grid.choose(3, ColumnTxPower, "High")); // the cell's own entry: nothing
        QVERIFY(grid.choose(3, ColumnTxPower, "Mid"));
        // Mid is stored with bit 5 of byte 12 clear and bit 3 of byte 13 set.
        QCOMPARE(grid.image.bit(12, 5), 0);
        QCOMPARE(grid.image.bit(13, 3), 1);
        // Del clears bit 3 of byte 12 and the channel's bit in the scan map.
        QVERIFY(grid.choose(3, ColumnScan, "Del"));
        QCOMPARE(grid.image.bit(12, 3), 0);
        QVERIFY(!mapBit(grid.image, ChannelMap::Scan, 0));
        QVERIFY(grid.choose(3, ColumnBusyLock, "BTL"));
        // BTL is value 2 in bits 2..1 of byte 12.
        QCOMPARE(grid.image.field(12, 2, 1), 2u);
        QVERIFY(grid.choose(3, ColumnCallGroup, "16"));
        // Group 16 is stored as 15 in the high nibble of byte 14, so the shown group is the nibble
        // plus one.
        QCOMPARE(grid.image.field(14, 7, 4), 0xFu);
        QVERIFY(grid.choose(3, ColumnDecode, "D023I"));
        QCOMPARE(grid.image.at(8), std::uint8_t(0x23));
        QCOMPARE(grid.image.at(9), std::uint8_t(0xC0));
        // The digital code reads back with the same text that was chosen.
        QCOMPARE(grid.row(3)[ColumnDecode], std::string("D023I"));
    }

    void keyFilters() {
        QVERIFY(acceptsFrequencyChar("145", false, U'.'));
        QVERIFY(!acceptsFrequencyChar("145", false, U'a'));
        // A full frequency text takes no more digits unless the second argument is true.
        QVERIFY(!acceptsFrequencyChar("145.00000", false, U'5'));
        QVERIFY(acceptsFrequencyChar("145.00000", true, U'5'));
        // Names hold at most six characters; a lowercase letter is accepted while there is room.
        QVERIFY(acceptsNameChar("ABCDE", false, U'z'));
        QVERIFY(!acceptsNameChar("ABCDEF", false, U'G'));
        QVERIFY(acceptsNameChar("ABCDEF", true, U'G'));
        // The braces, bar, tilde and non-ASCII characters are refused even in an empty name.
        for (char32_t c : {U'{', U'|', U'}', U'~', U'é', U'信'}) {
            QVERIFY(!acceptsNameChar("", false, c));
        }
    }

    // Clicks and digits in a row without a receive frequency go to Rx, and in a row without a
    // transmit frequency they go no further than Tx.
    void navigation() {
        RowTexts empty{}, noTx{}, full{};
        noTx[ColumnRx] = "145.00000";
        full[ColumnRx] = full[ColumnTx] = full[ColumnEncode] = "x";
        QCOMPARE(columnForClick(empty, ColumnTx), int(ColumnRx));
        QCOMPARE(columnForClick(empty, ColumnName), int(ColumnRx));
        QCOMPARE(columnForClick(noTx, ColumnEncode), int(ColumnTx));
        QCOMPARE(columnForClick(full, ColumnEncode), int(ColumnEncode));
        QCOMPARE(columnForDigit(empty, ColumnTx), int(ColumnRx));
        QCOMPARE(columnForDigit(full, ColumnTx), int(ColumnTx));
        // -1: a digit starts no edit in the name cell.
        QCOMPARE(columnForDigit(full, ColumnName), -1);
        QVERIFY((cellAfterOptionListEnter(5, ColumnCallGroup) == Cell{5, ColumnName}));
        // Without a transmit frequency, Enter skips the unreachable Encode cell and lands on
        // ColumnWideNarrow.
        QVERIFY((cellAfterToneListEnter(5, ColumnDecode, noTx) == Cell{5, ColumnWideNarrow}));
        QVERIFY((cellAfterToneListEnter(5, ColumnDecode, full) == Cell{5, ColumnEncode}));
        // Row 202 is channel 199 (channels start at row 3); Enter after its name wraps to the
        // first VFO row.
        QVERIFY((cellAfterTextEnter(202, ColumnName) == Cell{1, ColumnRx}));
        QVERIFY((cellAfterTextEnter(7, ColumnRx) == Cell{7, ColumnTx}));
        // VFO Scan and name cells and the channel scramble cell take no edits; a channel name
        // does.
        QVERIFY(!isCellEditable(1, ColumnScan));
        QVERIFY(!isCellEditable(2, ColumnName));
        QVERIFY(!isCellEditable(9, ColumnScramble));
        QVERIFY(isCellEditable(9, ColumnName));
    }

    // Enter never stops where the keyboard can do nothing: past the VFOs' grey Scan and name
    // cells and the hidden scramble group, on to the next row.
    void enterGoesPastCellsThatCannotBeEdited_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("landsRow");
        QTest::addColumn<int>("landsColumn");
        // Each case gives a start cell and the first editable cell Enter lands on from it; an
        // editable start cell is kept, as channel Scan shows.
        QTest::newRow("VFO0 Scan") << 1 << int(ColumnScan) << 1 << int(ColumnScan) + 1;
        QTest::newRow("VFO0 name") << 1 << int(ColumnName) << 2 << int(ColumnRx);
        QTest::newRow("VFO1 name") << 2 << int(ColumnName) << 3 << int(ColumnRx);
        QTest::newRow("channel scramble") << 9 << int(ColumnScramble) << 9 << int(ColumnName);
        QTest::newRow("channel Scan") << 9 << int(ColumnScan) << 9 << int(ColumnScan);
        QTest::newRow("row label") << 9 << int(ColumnLabel) << 9 << int(ColumnRx);
    }
    void enterGoesPastCellsThatCannotBeEdited() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, landsRow);
        QFETCH(int, landsColumn);
        // The landing cell is also checked with isCellEditable, so the two functions must agree.
        const Cell lands = editableCellFrom({row, column});
        QCOMPARE(lands.row, landsRow);
        QCOMPARE(lands.column, landsColumn);
        QVERIFY(isCellEditable(lands.row, lands.column));
    }
};

QTEST_GUILESS_MAIN(TestChannelEdit)
#include "test_channel_edit.moc"
