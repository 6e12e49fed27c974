// SPDX-License-Identifier: GPL-3.0-or-later
#include "../support/images.h"
#include "../support/scrambled_channels.h"
#include "channels/channel_block.h"
#include "channels/channel_csv.h"
#include "channels/channel_record.h"
#include "channels/channel_rows.h"
#include "core/texts.h"
#include "support/test_paths.h"

#include <QFile>
#include <QtTest>

#include <random>

using namespace radio;
using radio::test::erasedImage;
using radio::test::sourcePath;

namespace {

// Dual band, every channel empty and both maps clear: what the imports below start from.
RadioImage emptyChannels() {
    // An erased image given the band limits of code 2, with the used map zeroed so no channel is
    // in use.
    RadioImage image = erasedImage();
    writeBandLimits(image, bandLimitsOfCode(2));
    image.fill(ChannelUsedMapBase, 64, 0x00);
    return image;
}

// A new band state with code 2, passed by every import, export and row render below.
BandState dualBand() {
    BandState band;
    band.setCode(2);
    return band;
}

// The channel as the grid shows it (English).
RowTexts rowOf(RadioImage image, int n) {
    // The image is taken by value, so the repair never reaches the caller's image.
    repairChannel(image, n, dualBand());
    return channelRow(image, n, dualBand(), ToneTable(0), 0);
}

// Every issue, one a line, for a failure message.
std::string issuesText(const CsvImportResult& result) {
    std::string out;
    for (const CsvIssue& issue : result.issues) {
        out += describeCsvIssue(issue, 0) + "\n";
    }
    return out;
}

// Text in UTF-16 as spreadsheets save "Unicode text", with or without the byte-order mark.
QByteArray utf16(const QString& text, bool bigEndian, bool mark) {
    // Writes each UTF-16 code unit as two bytes in the chosen order: 'L' (0x004C) gives 4C 00
    // little-endian and 00 4C big-endian, after FF FE or FE FF when a mark is asked for.
    QByteArray out;
    if (mark) {
        out = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    }
    for (const QChar c : text) {
        const char hi = static_cast<char>(c.unicode() >> 8), lo = static_cast<char>(c.unicode());
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

// Returns an empty string when the file cannot be opened, which realFiles then fails on.
std::string dataFile(const char* name) {
    QFile f(sourcePath(QStringLiteral("tests/channels/data/") + name));
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return f.readAll().toStdString();
}

// Every channel in use (but a few) with valid random values, and random bits where no
// column names them.
RadioImage randomImage(unsigned seed) {
    std::mt19937 random(seed);
    RadioImage image = emptyChannels();
    const ToneTable tones(0);
    for (int n = 0; n < ChannelCount; ++n) {
        // About one channel in ten is left empty.
        if (random() % 10 == 0) {
            continue;
        }
        // RX is written before createChannel, matching the order the other tests use.
        writeFrequency(image, n, Side::Rx, test::randomSteppedFrequency(random));
        createChannel(image, n);
        writeTone(image, n, ToneSide::Decode, tones[static_cast<int>(random() % ToneTable::Count)]);
        // One channel in six is receive-only; otherwise TX equals RX two times in three.
        if (random() % 6 == 0) {
            clearTransmit(image, n);
        } else {
            writeTransmit(image, n,
                          random() % 3 ? readFrequency(image, n, Side::Rx)
                                       : test::randomSteppedFrequency(random));
            writeTone(image, n, ToneSide::Encode,
                      tones[static_cast<int>(random() % ToneTable::Count)]);
        }
        // Each modulus keeps the option within the values this test treats as valid.
        setOption(image, n, ChannelField::WideNarrow, random() % 2);
        setOption(image, n, ChannelField::BusyLock, random() % 3);
        setOption(image, n, ChannelField::Scan, random() % 2);
        setOption(image, n, ChannelField::TxPower, random() % 3);
        setOption(image, n, ChannelField::MuteType, random() % 2);
        setOption(image, n, ChannelField::PttId, random() % 4);
        setOption(image, n, ChannelField::OptSignal, random() % 5);
        setOption(image, n, ChannelField::CallGroup, random() % 16);
        // Bytes 12 to 15 of the record: bits outside each mask keep their value and bits inside it
        // are random.
        const std::size_t a = recordAddress(n) + 12;
        const std::uint8_t extra[] = {0xC1, 0xF0, 0x08, 0xF0};
        for (std::size_t i = 0; i < 4; ++i) {
            image.set(a + i, static_cast<std::uint8_t>((image.at(a + i) & ~extra[i]) |
                                                       (random() & extra[i])));
        }
        // Names of codes 32-122 without blanks at either end (the grid shows them trimmed).
        std::string name;
        // Names are 0 to 6 characters long. The first and last characters come from 33 to 122,
        // inner ones from 32 to 122, so only inner characters can be blanks.
        const std::size_t length = random() % 7;
        for (std::size_t i = 0; i < length; ++i) {
            const bool end = i == 0 || i + 1 == length;
            name += static_cast<char>((end ? 33 : 32) + random() % (end ? 90 : 91));
        }
        writeChName(image, n, name);
    }
    return image;
}

// A channel's record, name and map bits in hex, for a failure message.
QString channelHex(const ChannelBytes& channel) {
    // Record and name bytes go into hex strings.
    const QByteArray record(reinterpret_cast<const char*>(channel.record.data()),
                            static_cast<qsizetype>(channel.record.size()));
    const QByteArray name(reinterpret_cast<const char*>(channel.name.data()),
                          static_cast<qsizetype>(channel.name.size()));
    return QString("%1 %2 used %3 scan %4")
        .arg(QString::fromLatin1(record.toHex()), QString::fromLatin1(name.toHex()))
        .arg(channel.used)
        .arg(channel.scan);
}

} // namespace

class TestChannelCsv : public QObject {
    Q_OBJECT

private slots:
    // Export and import give back the same bytes: records, names and both maps, in either
    // language of the import.
    void roundTripOfRandomImage_data() {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("lang");
        QTest::newRow("english") << 1u << 0;
        QTest::newRow("chinese") << 2u << 1;
        QTest::newRow("another") << 3u << 0;
    }
    // The image the grid would show is the expected result, so the source is repaired on a copy
    // before the bytes are compared.
    void roundTripOfRandomImage() {
        QFETCH(unsigned, seed);
        QFETCH(int, lang);
        const RadioImage source = randomImage(seed);
        const std::string csv = exportChannelsCsv(source, dualBand());

        RadioImage target = emptyChannels();
        const CsvImportResult result = importChannelsCsv(target, dualBand(), csv, lang);
        QVERIFY2(result.issues.empty(), issuesText(result).c_str());
        QCOMPARE(result.rowsRefused, 0);
        // Each taken row changes exactly one channel.
        QCOMPARE(result.rowsTaken, static_cast<int>(result.changedChannels.size()));
        // With about nine channels in ten used, well over 150 of the 200 rows must be taken.
        QVERIFY(result.rowsTaken > 150);

        RadioImage shown = source;
        repairChannels(shown, dualBand());
        // Compared byte by byte so a failure names the first differing address and both values.
        for (std::size_t a = 0; a < RadioImage::Size; ++a) {
            if (target.at(a) != shown.at(a)) {
                QFAIL(qPrintable(QString("byte 0x%1: %2, expected %3")
                                     .arg(a, 4, 16, QChar('0'))
                                     .arg(target.at(a), 2, 16, QChar('0'))
                                     .arg(shown.at(a), 2, 16, QChar('0'))));
            }
        }
        // Exporting the imported image must give the very same text.
        QCOMPARE(exportChannelsCsv(target, dualBand()), csv);
    }

    // Whatever the bytes of a channel hold, a channel that the grid shows without repairing it
    // exports and imports back into any other image byte for byte: its record, its name and
    // its two map bits. Channels the list does not hold stay as the target had them.
    void roundTripOfScrambledChannels_data() {
        QTest::addColumn<bool>("scrambled");
        QTest::addColumn<int>("lang");
        QTest::newRow("scrambled") << true << 0;
        QTest::newRow("scrambled, Chinese import") << true << 1;
        QTest::newRow("random values a dialog writes") << false << 0;
    }
    void roundTripOfScrambledChannels() {
        QFETCH(bool, scrambled);
        QFETCH(int, lang);
        int checked = 0, longForms = 0;
        for (unsigned seed = 1; seed <= 60; ++seed) {
            const RadioImage source =
                scrambled ? test::scrambledChannelImage(seed) : randomImage(seed);
            const std::string csv = exportChannelsCsv(source, dualBand());
            // The target starts as another scrambled image, so any channel the import touches
            // wrongly shows up.
            const RadioImage before = test::scrambledChannelImage(seed + 1000);
            RadioImage target = before;
            const CsvImportResult result = importChannelsCsv(target, dualBand(), csv, lang);
            QVERIFY2(result.issues.empty(), issuesText(result).c_str());

            RadioImage shown = source;
            repairChannels(shown, dualBand());
            const ChannelRows rows = channelRows(shown, dualBand(), ToneTable(0), 0);
            for (int n = 0; n < ChannelCount; ++n) {
                const ChannelBytes expected = readChannelBytes(source, n);
                // A channel with no RX in the grid is not exported, so the target must keep its
                // own bytes for it.
                if (rows.channels[n][ColumnRx].empty()) {
                    QVERIFY(readChannelBytes(target, n) == readChannelBytes(before, n));
                    continue;
                }
                // Channels the grid repairs are exported repaired and cannot come back as their
                // raw bytes, so they are skipped.
                if (readChannelBytes(shown, n) != expected) {
                    continue; // the grid repairs it: what the list holds is the repaired channel
                }
                ++checked;
                if (readChannelBytes(target, n) != expected) {
                    // Finds the channel's line by its leading Location number to quote it in the
                    // message.
                    const std::size_t at = csv.find("\r\n" + std::to_string(n) + ",") + 2;
                    QFAIL(qPrintable(
                        QString("seed %1, channel %2: %3 from %4 gives %5")
                            .arg(seed)
                            .arg(n)
                            .arg(QString::fromStdString(csv.substr(at, csv.find("\r\n", at) - at)))
                            .arg(channelHex(expected), channelHex(readChannelBytes(target, n)))));
                }
            }
            for (std::size_t end = csv.find("\r\n"); end != std::string::npos;
                 end = csv.find("\r\n", end + 2)) {
                // Counts lines whose last field is 30 characters: from its last comma the CRLF
                // lies 31 characters on.
                longForms += end - csv.rfind(',', end) == 31;
            }
        }
        // On average more than 100 channels per seed must be checked byte for byte.
        QVERIFY(checked > 60 * 100);
        // Scrambled channels need the long ExtraBits form in most lines; values a dialog writes
        // never need it.
        QVERIFY(scrambled ? longForms > checked / 2 : longForms == 0);
    }

    // Values shown alike travel in the long form of ExtraBits; a file without it, or one whose
    // columns were changed since, imports as the columns say.
    void valuesShownAlike_data() {
        QTest::addColumn<int>("address"); // within channel 5's record, or a name byte
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown"); // the cell of the grid that shows it
        QTest::addColumn<int>("column");
        // The address column is an offset in channel 5's record when below 16, otherwise an
        // absolute image address, as for the name byte.
        QTest::newRow("busy lock 3") << 12 << 0xFF << "BCL" << int(ColumnBusyLock);
        QTest::newRow("Opt Signal 5") << 14 << 0x05 << "None" << int(ColumnOptSignal);
        QTest::newRow("Opt Signal 7") << 14 << 0xF7 << "None" << int(ColumnOptSignal);
        QTest::newRow("mid power beside high") << 13 << 0x08 << "High" << int(ColumnTxPower);
        QTest::newRow("tone code not in the table") << 8 << 0x12 << "None" << int(ColumnDecode);
        QTest::newRow("DCS code with ignored bits") << 11 << 0xB0 << "D023N" << int(ColumnEncode);
        QTest::newRow("name byte dropped")
            << int(channelNameAddress(5)) + 1 << 0x7B << "A" << int(ColumnName);
    }
    void valuesShownAlike() {
        QFETCH(int, address);
        QFETCH(int, value);
        QFETCH(QString, shown);
        QFETCH(int, column);
        const int n = 5;
        RadioImage source = emptyChannels();
        writeFrequency(source, n, Side::Rx, "145.5");
        createChannel(source, n);
        writeTransmit(source, n, "145.5");
        writeTone(source, n, ToneSide::Encode, "D023N");
        writeChName(source, n, "AB");
        const std::size_t a =
            address < 16 ? recordAddress(n) + static_cast<std::size_t>(address) : address;
        source.set(a, static_cast<std::uint8_t>(value));
        // The grid must show the raw value as the expected cell text, so the columns alone could
        // not carry it.
        QCOMPARE(QString::fromStdString(rowOf(source, n)[column]), shown);

        const std::string csv = exportChannelsCsv(source, dualBand());
        RadioImage target = emptyChannels();
        QVERIFY(importChannelsCsv(target, dualBand(), csv, 0).issues.empty());
        // With the long form the channel comes back byte for byte.
        QVERIFY(readChannelBytes(target, n) == readChannelBytes(source, n));

        // The same list with the eight-digit ExtraBits of before: the columns alone.
        const std::string row = csv.substr(csv.find("\r\n") + 2);
        // The last field starts after the last comma; with its CRLF it is 32 characters.
        const std::size_t extra = row.rfind(',') + 1;
        QCOMPARE(row.size() - extra, std::size_t(30 + 2));
        // Keeps the header and the first eight characters of ExtraBits, dropping the rest of the
        // long form and the line end.
        const std::string older = csv.substr(0, csv.find("\r\n") + 2) + row.substr(0, extra + 8);
        RadioImage fromOlder = emptyChannels();
        QVERIFY(importChannelsCsv(fromOlder, dualBand(), older, 0).issues.empty());
        // Without the long form the grid shows the same row, but the raw bytes that only the long
        // form carried are lost.
        QCOMPARE(rowOf(fromOlder, n), rowOf(source, n));
        QVERIFY(readChannelBytes(fromOlder, n) != readChannelBytes(source, n));
    }

    // The long form gives way to a column changed after the export: each part is taken only
    // where it still shows as the columns say.
    void changedColumnWinsOverLongForm() {
        RadioImage source = emptyChannels();
        writeFrequency(source, 5, Side::Rx, "145.5");
        createChannel(source, 5);
        writeTransmit(source, 5, "145.5");
        // BusyLock 3 shows as BCL, so the export writes BCL.
        setOption(source, 5, ChannelField::BusyLock, 3);
        source.set(recordAddress(5) + 8, 0x12); // a Decode code the table lacks
        std::string csv = exportChannelsCsv(source, dualBand());
        QVERIFY(csv.find(",BCL,") != std::string::npos);
        // Changing the cell to BTL must win over the long form: BusyLock reads 2 afterwards.
        csv.replace(csv.find(",BCL,"), 5, ",BTL,");
        // Filling the empty Tone field with TSQL gives both tones 88.5 in place of the Decode code
        // the table lacks.
        csv.replace(csv.find(",,88.5,88.5,"), 12, ",TSQL,88.5,88.5,");
        RadioImage target = emptyChannels();
        const CsvImportResult result = importChannelsCsv(target, dualBand(), csv, 0);
        QVERIFY2(result.issues.empty(), (issuesText(result) + csv).c_str());
        QCOMPARE(readOption(target, 5, ChannelField::BusyLock), 2u);
        QCOMPARE(rowOf(target, 5)[ColumnDecode], std::string("88.5"));
        QCOMPARE(rowOf(target, 5)[ColumnEncode], std::string("88.5"));
    }

    // A hand-written eight-digit ExtraBits sets only the bits no column names, whatever else
    // it holds.
    void shortExtraBitsTakeOnlyUnnamedBits() {
        RadioImage image = emptyChannels();
        QVERIFY(importChannelsCsv(image, dualBand(),
                                  "Location,Frequency,BusyLock,Power,OptSignal,ExtraBits\n"
                                  "5,145.5,BCL,High,None,FFFFFFFF\n",
                                  0)
                    .issues.empty());
        // Of FFFFFFFF only the bits no column names are set: the record's bytes 12 to 15 read FB
        // F0 08 F0.
        QCOMPARE(test::bytesAt(image, recordAddress(5) + 12, 4),
                 (test::Bytes{0xFB, 0xF0, 0x08, 0xF0}));
    }

    // The exact text: header, CRLF, six decimals, tones as the common columns say them, only
    // channels in use, the source untouched (the grid's repairs happen on a copy).
    void exportFormat() {
        RadioImage image = emptyChannels();
        writeFrequency(image, 3, Side::Rx, "145.65");
        createChannel(image, 3);
        writeTransmit(image, 3, "145.05");
        writeTone(image, 3, ToneSide::Decode, "D023I");
        writeTone(image, 3, ToneSide::Encode, "D023N");
        writeChName(image, 3, "A,\"B");
        setOption(image, 3, ChannelField::TxPower, 1);
        setOption(image, 3, ChannelField::Scan, 0);
        writeFrequency(image, 7, Side::Rx, "446.00625");
        createChannel(image, 7);
        clearTransmit(image, 7);
        writeTone(image, 7, ToneSide::Decode, "67.0");
        setOption(image, 7, ChannelField::WideNarrow, 0);
        setOption(image, 7, ChannelField::PttId, 3);
        setOption(image, 7, ChannelField::CallGroup, 15);
        // Channel 9 gets only an RX out of range and no createChannel, and is missing from the
        // expected text.
        writeFrequency(image, 9, Side::Rx, "120"); // outside the receive ranges
        const RadioImage before = image;

        const std::string csv = exportChannelsCsv(image, dualBand());
        // The export repairs a copy, so the image compares equal to the one before.
        QCOMPARE(image, before);
        const std::string header = std::string(CsvCommonHeader) + "," + csvOwnHeader() + "\r\n";
        // Channel 3 transmits 0.6 MHz below its RX, so Duplex is "-" with Offset 0.600000. Its two
        // DTCS polarities give NR, and its name is quoted with the quote doubled. Channel 7 is
        // receive-only, so its Duplex reads off.
        QCOMPARE(csv, header +
                          "3,\"A,\"\"B\",145.650000,-,0.600000,DTCS,88.5,88.5,023,NR,023,"
                          "Tone->Tone,FM,25.00,S,Mid,,,,,,Off,Carrier,Off,None,1,Off,C10000F0\r\n"
                          "7,,446.006250,off,0.000000,Cross,88.5,67.0,023,NN,023,->Tone,NFM,6.25,,"
                          "High,,,,,,Off,Carrier,BOTH,None,16,Off,C10000F0\r\n");
    }

    // The ways other programs and spreadsheets write the same list.
    void headerVariants_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("expected"); // rx, tx, decode, encode, name, W/N, scan, power

        QTest::newRow("common layout")
            << QByteArray("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
                          "DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment\r\n"
                          "5,RPT,145.650000,-,0.600000,Tone,88.5,100.0,023,NN,023,Tone->Tone,NFM,"
                          "12.50,S,Low,a comment\r\n")
            << QStringList{"145.65000", "145.05000", "None", "88.5", "RPT", "Narrow", "Del", "Low"};
        QTest::newRow("any order, any case, unknown columns")
            << QByteArray("frequency,Bogus,NAME,Comment,location,TONE,cToneFreq\n"
                          "446.5,x,SIMP,y,5,TSQL,67\n")
            << QStringList{"446.50000", "446.50000", "67.0", "67.0", "SIMP", "Wide", "Add", "High"};
        QTest::newRow("missing columns take a new channel's values")
            << QByteArray("Location,Frequency\n5,146.52\n")
            << QStringList{"146.52000", "146.52000", "None", "None", "", "Wide", "Add", "High"};
        // With semicolons as separators commas are decimal marks: 438.65 minus the 7.6 offset
        // gives TX 431.05.
        QTest::newRow("semicolons and decimal commas")
            << QByteArray("Location;Name;Frequency;Duplex;Offset;Tone;rToneFreq\n"
                          "5;\"X;Y\";438,650000;-;7,6;Tone;123,0\n")
            << QStringList{"438.65000", "431.05000", "None", "123.0", "X;Y", "Wide", "Add", "High"};
        QTest::newRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBFLocation,Name,Frequency\r\n5,AB,145.5\r\n")
            << QStringList{"145.50000", "145.50000", "None", "None", "AB", "Wide", "Add", "High"};
        QTest::newRow("quoted name with comma and quote, LF")
            << QByteArray("Location,Name,Frequency\n5,\"A,\"\"B\",145.5\n")
            << QStringList{"145.50000", "145.50000", "None", "None",
                           "A,\"B",     "Wide",      "Add",  "High"};
        QTest::newRow("newline inside a quoted field, no newline at the end")
            << QByteArray("Location,Comment,Frequency,Name\n5,\"two\r\nlines\",145.5,N")
            << QStringList{"145.50000", "145.50000", "None", "None", "N", "Wide", "Add", "High"};
        QTest::newRow("DTCS with polarities")
            << QByteArray("Location,Frequency,Tone,DtcsCode,DtcsPolarity\n5,145.5,DTCS,25,NR\n")
            << QStringList{"145.50000", "145.50000", "D025I", "D025N", "", "Wide", "Add", "High"};
        QTest::newRow("cross DTCS to tone, split across the bands")
            << QByteArray("Location,Frequency,Duplex,Offset,Tone,cToneFreq,DtcsCode,"
                          "DtcsPolarity,CrossMode\n"
                          "5,145.5,split,435.0,Cross,77,754,RN,DTCS->Tone\n")
            << QStringList{"145.50000", "435.00000", "77.0", "D754I", "", "Wide", "Add", "High"};
        QTest::newRow("receive only, own columns in Chinese")
            << QByteArray("Location,Frequency,Duplex,Power,BusyLock,Skip,Mode\n"
                          "5,162.55,off,中,BTL,S,FM\n")
            << QStringList{"162.55000", "", "None", "", "", "Wide", "Del", "Mid"};
        // 145.0126 is rounded to 145.01250, and the + offset of 0.6 gives TX 145.61250.
        QTest::newRow("values rounded to the radio's steps")
            << QByteArray("Location,Frequency,Duplex,Offset\n5,145.0126,+,0.6\n")
            << QStringList{"145.01250", "145.61250", "None", "None", "", "Wide", "Add", "High"};
        // Tab separators let "145,5" be a decimal comma while "A,B" stays a plain name.
        const QString tabs = "Location\tName\tFrequency\tMode\r\n5\tA,B\t145,5\tNFM\r\n";
        const QStringList tabbed{"145.50000", "145.50000", "None", "None",
                                 "A,B",       "Narrow",    "Add",  "High"};
        QTest::newRow("tabs") << tabs.toUtf8() << tabbed;
        QTest::newRow("UTF-16 with its mark and tabs") << utf16(tabs, false, true) << tabbed;
        QTest::newRow("UTF-16 big-endian with its mark") << utf16(tabs, true, true) << tabbed;
        QTest::newRow("UTF-16 without a mark") << utf16(tabs, false, false) << tabbed;
        QTest::newRow("UTF-16 big-endian without a mark") << utf16(tabs, true, false) << tabbed;
        QTest::newRow("blank lines before a header of semicolons")
            << QByteArray("\r\n \r\nLocation;Name;Frequency\r\n5;A,B;145,5\r\n")
            << QStringList{"145.50000", "145.50000", "None", "None", "A,B", "Wide", "Add", "High"};
    }
    void headerVariants() {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, expected);
        RadioImage image = emptyChannels();
        // Every variant must write channel 5 only, without issues.
        const CsvImportResult result = importChannelsCsv(image, dualBand(), csv.toStdString(), 0);
        QVERIFY2(result.issues.empty(), issuesText(result).c_str());
        QCOMPARE(result.changedChannels, std::vector<int>{5});
        const RowTexts row = rowOf(image, 5);
        const int columns[] = {ColumnRx,   ColumnTx,         ColumnDecode, ColumnEncode,
                               ColumnName, ColumnWideNarrow, ColumnScan,   ColumnTxPower};
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(QString::fromStdString(row[columns[i]]), expected[i]);
        }
    }

    // Rows that break a rule are reported with line, column and reason and leave their
    // channel as it was; the others are imported.
    void refusedRows() {
        // Channels 1 to 6 hold OLD at 440, so a refused row can be seen to leave its channel as it
        // was.
        RadioImage image = emptyChannels();
        for (int n : {1, 2, 3, 4, 5, 6}) {
            writeFrequency(image, n, Side::Rx, "440");
            createChannel(image, n);
            writeTransmit(image, n, "440");
            writeChName(image, n, "OLD");
        }
        const RadioImage before = image;
        const std::string csv = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,Mode,PttId\n"
                                "1,GOOD,145.5,,,,,,\n"
                                "2,FAR,50.0,,,,,,\n"              // line 3: below the bands
                                "3,BADTONE,145.5,,,Tone,99.9,,\n" // line 4: no such tone
                                "300,NOCH,145.5,,,,,,\n"          // line 5: no such channel
                                "4,AM,145.5,,,,,AM,\n"            // line 6: a mode the radio lacks
                                "5,TX,145.5,+,30,,,,\n"           // line 7: transmit above band 1
                                "6,PTT,145.5,,,,,,sometimes\n"    // line 8
                                "\n"
                                "1,\"open,145.5\n"; // line 10: the quote never closes
        const CsvImportResult result = importChannelsCsv(image, dualBand(), csv, 0);

        QCOMPARE(result.rowsTaken, 1);
        QCOMPARE(result.rowsRefused, 7);
        QCOMPARE(result.changedChannels, std::vector<int>{1});
        QCOMPARE(rowOf(image, 1)[ColumnName], std::string("GOOD"));
        for (int n : {2, 3, 4, 5, 6}) {
            // Each channel's 16 record bytes are compared one by one.
            for (std::size_t i = 0; i < 16; ++i) {
                QCOMPARE(image.at(recordAddress(n) + i), before.at(recordAddress(n) + i));
            }
            QCOMPARE(readChName(image, n), std::string("OLD"));
        }

        struct Expected {
            int line;
            const char* column;
            std::string reason;
        };
        const Expected expected[] = {
            {3, "Frequency", text(1229, 0)},
            {4, "rToneFreq", "99.9 is not in the tone list."},
            {5, "Location", "No such channel (0-199)."},
            {6, "Mode", "\"AM\" is not a value this column takes."},
            {7, "Offset", text(1229, 0)},
            {8, "PttId", "\"sometimes\" is not a value this column takes."},
            {10, "Name", "The quote opened on line 10 is never closed."},
        };
        QCOMPARE(result.issues.size(), std::size(expected));
        for (std::size_t i = 0; i < result.issues.size(); ++i) {
            const CsvIssue& issue = result.issues[i];
            QCOMPARE(issue.line, expected[i].line);
            QCOMPARE(issue.column, std::string(expected[i].column));
            QCOMPARE(issue.reason, expected[i].reason);
            QVERIFY(issue.refused);
        }
        // The described issue appends what became of the row: channel 2 keeps its old contents.
        QCOMPARE(describeCsvIssue(result.issues[0], 0),
                 std::string("line 3, Frequency: Frequency is out of range. The row is not "
                             "imported: channel 2 keeps its old contents."));

        // The same in Chinese, with the grid's own message.
        RadioImage again = before;
        const CsvImportResult zh = importChannelsCsv(again, dualBand(), csv, 1);
        QCOMPARE(zh.issues.front().reason, text(1229, 1));
        QCOMPARE(describeCsvIssue(zh.issues.front(), 1),
                 "第 3 行，Frequency：" + text(1229, 1) + "该行未导入：信道 2 保留原有内容。");
    }

    // Rows whose shape leaves their meaning open are refused with where and why; the rows
    // around them are imported.
    void rowsOfUnclearShape_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("issues");
        QTest::addColumn<QList<int>>("taken"); // channels
        // A trailing empty cell is tolerated ("6,B,146," is taken), but a fourth cell with a value
        // is refused, with a hint about decimal commas because the separator is a comma.
        QTest::newRow("more cells than the header has columns")
            << QByteArray("Location,Name,Frequency\n5,A,145,500\n6,B,146,\n7,C,147\n")
            << QStringList{"line 2: The row has 4 cells, the header only 3 columns. A decimal "
                           "comma needs the value in quotes. The row is not imported."}
            << QList<int>{6, 7};
        QTest::newRow("more cells, semicolons")
            << QByteArray("Location;Frequency\n5;145;x\n")
            << QStringList{"line 2: The row has 3 cells, the header only 2 columns. The row is "
                           "not imported."}
            << QList<int>{};
        QTest::newRow("one Location twice")
            << QByteArray("Location,Frequency\n5,145\n5,146\n7,147\n05,148\n")
            << QStringList{"line 3, Location: Channel 5 is already given on line 2. The row is "
                           "not imported.",
                           "line 5, Location: Channel 5 is already given on line 2. The row is "
                           "not imported."}
            << QList<int>{5, 7};
        // An unclosed quote refuses only its own row: reading resumes on the next line, so
        // channels 3 and 4 are still taken.
        QTest::newRow("quote never closed")
            << QByteArray("Location,Name,Frequency\n1,A,141\n2,\"B,142\n3,C,143\r\n4,D,144\n")
            << QStringList{"line 3, Name: The quote opened on line 3 is never closed. The row is "
                           "not imported."}
            << QList<int>{1, 3, 4};
        QTest::newRow("quote never closed after one that spans lines")
            << QByteArray("Location,Comment,Frequency\n1,\"two\nlines\",141\n2,B,\"142\n3,C,143")
            << QStringList{"line 4, Frequency: The quote opened on line 4 is never closed. The "
                           "row is not imported."}
            << QList<int>{1, 3};
        // The value is cut to 40 characters and an ellipsis in the message; since the image starts
        // empty, channel 1 stays empty.
        QTest::newRow("long value cut in the message")
            << "Location,Frequency,Mode\n1,141," + QByteArray(5000, 'x') + "\n"
            << QStringList{"line 2, Mode: \"" + QString(40, 'x') +
                           "…\" is not a value this column takes. The row is not imported: "
                           "channel 1 stays empty."}
            << QList<int>{};
        // A control character is shown as <U+0001>. A bad Power is only noted, so the row is taken
        // and the channel keeps High.
        QTest::newRow("control character in a value")
            << QByteArray("Location,Frequency,Power\n1,141,Hi\x01gh\n")
            << QStringList{"line 2, Power: \"Hi<U+0001>gh\" is not a value this column takes. "
                           "The channel keeps High."}
            << QList<int>{1};
    }
    void rowsOfUnclearShape() {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, issues);
        QFETCH(QList<int>, taken);
        RadioImage image = emptyChannels();
        const CsvImportResult result = importChannelsCsv(image, dualBand(), csv.toStdString(), 0);
        QStringList described;
        for (const CsvIssue& issue : result.issues) {
            described << QString::fromStdString(describeCsvIssue(issue, 0));
        }
        QCOMPARE(described, issues);
        QCOMPARE(result.changedChannels, std::vector<int>(taken.begin(), taken.end()));
        // Every taken channel n was given 140 + n MHz: channel 7 reads 147.
        for (const int n : taken) {
            QCOMPARE(rowOf(image, n)[ColumnRx], formatFrequency((140 + n) * UnitsPerMHz));
        }
    }

    // A file of many refused rows lists its first issues and counts the others.
    void issuesPastTheListAreCounted() {
        std::string csv = "Location,Frequency\n";
        for (int i = 0; i < 5000; ++i) {
            // Channel 300 does not exist, so every one of the 5000 rows is refused.
            csv += "300,145\n";
        }
        RadioImage image = emptyChannels();
        const CsvImportResult result = importChannelsCsv(image, dualBand(), csv, 0);
        QCOMPARE(result.rowsRefused, 5000);
        QCOMPARE(result.issues.size(), MaxCsvIssues);
        QCOMPARE(result.issues.back().line, 1001);
        QCOMPARE(result.unlistedIssues, 4000);
        QCOMPARE(unlistedCsvIssues(4000, 0), std::string("…and 4000 more issues."));
        QCOMPARE(unlistedCsvIssues(4000, 1), std::string("……另有 4000 个问题。"));
    }

    // Values the radio cannot hold in full are taken with a note: names cut as typing cuts
    // them, a transmit tone of a channel that does not transmit, and once for the file, how
    // powers in watts were taken.
    void notes() {
        RadioImage image = emptyChannels();
        const CsvImportResult result =
            importChannelsCsv(image, dualBand(),
                              "Location,Name,Frequency,Duplex,Tone,rToneFreq,Power\n"
                              "0,Ballard \xC3\xA9,144.97,off,Tone,100,5.0W\n",
                              0);
        QCOMPARE(result.rowsTaken, 1);
        QCOMPARE(result.rowsRefused, 0);
        // Three notes, none of which refuses the row.
        QCOMPARE(result.issues.size(), std::size_t(3));
        for (const CsvIssue& issue : result.issues) {
            QVERIFY(!issue.refused);
            QCOMPARE(issue.line, issue.column == "Power" ? 0 : 2);
        }
        QCOMPARE(result.issues[0].column, std::string("Power"));
        QCOMPARE(result.issues[1].column, std::string("Tone"));
        QCOMPARE(result.issues[2].column, std::string("Name"));
        const RowTexts row = rowOf(image, 0);
        // "Ballard é" is cut to six characters, "Ballar".
        QCOMPARE(row[ColumnName], std::string("Ballar"));
        // Duplex off leaves no TX, so the Tone note is about a transmit tone the channel cannot
        // use.
        QCOMPARE(row[ColumnTx], std::string());
        QCOMPARE(row[ColumnTxPower], std::string("High"));
    }

    // Powers in watts become the lowest level that gives at least as much (Low at or below
    // Low's 1 W, High beyond High's 5 W), and the report says so once, whatever the rows.
    void powerInWatts_data() {
        QTest::addColumn<QString>("power");
        QTest::addColumn<QString>("level");
        for (const auto& [power, level] :
             std::initializer_list<std::pair<const char*, const char*>>{{"0.5W", "Low"},
                                                                        {"1.0W", "Low"},
                                                                        {"1 w", "Low"},
                                                                        {"1.5W", "Mid"},
                                                                        {"\"2,5W\"", "Mid"},
                                                                        {"4W", "High"},
                                                                        {"5.0W", "High"},
                                                                        {"8W", "High"},
                                                                        {"Mid", "Mid"}}) {
            // A quoted "2,5W" tests a decimal comma inside quotes.
            QTest::newRow(power) << QString(power) << QString(level);
        }
    }
    void powerInWatts() {
        QFETCH(QString, power);
        QFETCH(QString, level);
        RadioImage image = emptyChannels();
        std::string csv = "Location,Frequency,Power\n";
        for (int n = 0; n < 3; ++n) {
            csv += std::to_string(n) + ",446.00625," + power.toStdString() + "\n";
        }
        const CsvImportResult result = importChannelsCsv(image, dualBand(), csv, 0);
        QCOMPARE(result.rowsTaken, 3);
        for (int n = 0; n < 3; ++n) {
            QCOMPARE(QString::fromStdString(rowOf(image, n)[ColumnTxPower]), level);
        }
        // Mid is a level name, not watts, so no note is made.
        if (power == "Mid") {
            QVERIFY(result.issues.empty());
            return;
        }
        // One note for all three rows, giving the count.
        QCOMPARE(result.issues.size(), std::size_t(1));
        const std::string said = describeCsvIssue(result.issues[0], 0);
        // The note quotes the value without the CSV quotes.
        const QString shown = power.remove('"');
        QVERIFY2(
            said.starts_with("Power: Powers in watts are taken as the radio's levels (Low 1 "
                             "W, Mid 2.5 W, High 5 W;") &&
                said.ends_with(shown.toStdString() + " as " + level.toStdString() + " on 3 rows."),
            said.c_str());
    }

    // Starting from empty channels: the channels in use afterwards are exactly the rows taken,
    // and a refused row's channel says it stays empty rather than that it kept anything.
    void replaceChannels() {
        RadioImage image = emptyChannels();
        for (int n : {3, 11, 150}) {
            writeFrequency(image, n, Side::Rx, "469.9875");
            createChannel(image, n);
            writeChName(image, n, "OLD");
        }
        // Channels 3, 11 and 150 hold OLD; row 11's 50.2 MHz is out of range.
        const std::string csv = "Location,Name,Frequency\n3,NEW,145.5\n11,SIXM,50.2\n";
        RadioImage kept = image;
        // A plain import refuses row 11, which keeps OLD.
        const CsvImportResult over = importChannelsCsv(kept, dualBand(), csv, 0);
        QCOMPARE(rowOf(kept, 11)[ColumnName], std::string("OLD"));
        QCOMPARE(describeCsvIssue(over.issues.at(0), 0),
                 std::string("line 3, Frequency: Frequency is out of range. The row is not "
                             "imported: channel 11 keeps its old contents."));

        // With the last argument true, channels not taken are emptied: only channel 3 stays in
        // use, and 11 and 150 count as changed because they were emptied.
        const CsvImportResult result = importChannelsCsv(image, dualBand(), csv, 1, -1, 0, true);
        for (int n = 0; n < ChannelCount; ++n) {
            QCOMPARE(isChannelInUse(image, n), n == 3);
        }
        QCOMPARE(rowOf(image, 3)[ColumnName], std::string("NEW"));
        QCOMPARE(result.changedChannels, (std::vector<int>{3, 11, 150}));
        // The Chinese outcome says channel 11 stays empty, as nothing is kept.
        QCOMPARE(describeCsvIssue(result.issues.at(0), 1),
                 "第 3 行，Frequency：" + text(1229, 1) + "该行未导入：信道 11 仍为空。");
    }

    // From a start channel on, Location ignored; past channel 199 rows are refused.
    void fromStartChannel() {
        RadioImage image = emptyChannels();
        const CsvImportResult result = importChannelsCsv(
            image, dualBand(), "Location,Frequency\n0,145.1\n0,145.2\n0,145.3\n", 0, 198);
        QCOMPARE(result.changedChannels, (std::vector<int>{198, 199}));
        QCOMPARE(rowOf(image, 199)[ColumnRx], std::string("145.20000"));
        // The Location 0 in each row is not used: channel 0 stays empty.
        QCOMPARE(rowOf(image, 0)[ColumnRx], std::string());
        QCOMPARE(result.rowsRefused, 1);
        QCOMPARE(result.issues.front().line, 4);

        // Without Location the rows fill channels from 0 on.
        RadioImage plain = emptyChannels();
        QCOMPARE(
            importChannelsCsv(plain, dualBand(), "Frequency\n145.1\n145.2\n", 0).changedChannels,
            (std::vector<int>{0, 1}));
    }

    // A file with no usable header is refused whole and changes nothing.
    void wholeFileRefused_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("issue");
        const QString noHeader =
            "Frequency: The file has no header row with a Frequency column. Nothing is imported.";
        QTest::newRow("empty") << QByteArray() << noHeader;
        QTest::newRow("blank lines") << QByteArray("\r\n\r\n") << noHeader;
        QTest::newRow("no Frequency column")
            << QByteArray("Location,Name\n1,A\n") << "line 1, " + noHeader;
        // Bytes that are not text in UTF-8 or UTF-16 make the whole file refused.
        QTest::newRow("not CSV at all")
            << QByteArray("\x00\x01\x02\xff", 4)
            << "The file holds zero bytes: it is not text in UTF-8 or UTF-16. Nothing is "
               "imported.";
        QTest::newRow("a column twice")
            << QByteArray("\nLocation,Frequency,Name,FREQUENCY\n1,145,A,146\n")
            << "line 2, FREQUENCY: The header has this column twice (columns 2 and 4). "
               "Nothing is imported.";
        // FF FE followed by two zero bytes is read as UTF-32 and refused.
        QTest::newRow("UTF-32")
            << QByteArray("\xFF\xFE\0\0L\0\0\0", 8)
            << "The file is in UTF-32: save it as UTF-8 or UTF-16. Nothing is imported.";
        QTest::newRow("quote in the header never closed")
            << QByteArray("Location,\"Frequency\n1,145\n")
            << "line 1: The quote opened on line 1 is never closed. Nothing is imported.";
    }
    void wholeFileRefused() {
        QFETCH(QByteArray, csv);
        QFETCH(QString, issue);
        RadioImage image = emptyChannels();
        const RadioImage before = image;
        const CsvImportResult result =
            importChannelsCsv(image, dualBand(), std::string(csv.constData(), csv.size()), 0);
        QVERIFY(result.failed);
        QCOMPARE(result.issues.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(describeCsvIssue(result.issues[0], 0)), issue);
        // A refused file must leave the image exactly as it was.
        QCOMPARE(image, before);
    }

    // Lists made by other programs, as found in public repositories (see data/README.md).
    void realFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("taken");
        QTest::addColumn<QList<int>>("refusedLines");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QStringList>("expected"); // rx, tx, decode, encode, name, W/N, scan
        // Each row gives the file, the rows taken, the refused lines, one channel to check and its
        // expected cells.
        QTest::newRow("murs") << "murs.csv" << 5 << QList<int>{} << 4
                              << QStringList{"154.57000", "154.57000", "None", "None",
                                             "BlueDo",    "Narrow",    "Add"};
        QTest::newRow("winlink") << "winlink.csv" << 21 << QList<int>{12, 24} << 1
                                 << QStringList{"430.80000", "430.80000", "None", "None",
                                                "Bcn A",     "Wide",      "Add"};
        QTest::newRow("older layout, repeaters")
            << "htdualband_noob.csv" << 93 << QList<int>{94, 95} << 1
            << QStringList{"146.70000", "146.10000", "131.8", "131.8", "CADY11", "Wide", "Add"};
        QTest::newRow("older layout, receive only")
            << "htdualband_noob.csv" << 93 << QList<int>{94, 95} << 110
            << QStringList{"155.10000", "", "None", "", "CFIRE", "Narrow", "Add"};
        QTest::newRow("older layout, skipped")
            << "htdualband_noob.csv" << 93 << QList<int>{94, 95} << 26
            << QStringList{"144.39000", "144.39000", "None", "None", "APRS10", "Wide", "Del"};
    }
    void realFiles() {
        QFETCH(QString, file);
        QFETCH(int, taken);
        QFETCH(QList<int>, refusedLines);
        QFETCH(int, channel);
        QFETCH(QStringList, expected);
        const std::string csv = dataFile(file.toUtf8().constData());
        QVERIFY(!csv.empty());
        RadioImage image = emptyChannels();
        const CsvImportResult result = importChannelsCsv(image, dualBand(), csv, 0);
        QCOMPARE(result.rowsTaken, taken);
        QList<int> refused;
        for (const CsvIssue& issue : result.issues) {
            if (issue.refused) {
                refused.append(issue.line);
                // Every refused row in these files is refused over its Frequency.
                QCOMPARE(issue.column, std::string("Frequency")); // outside both bands
            }
        }
        QCOMPARE(refused, refusedLines);
        const RowTexts row = rowOf(image, channel);
        const int columns[] = {ColumnRx,   ColumnTx,         ColumnDecode, ColumnEncode,
                               ColumnName, ColumnWideNarrow, ColumnScan};
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(QString::fromStdString(row[columns[i]]), expected[i]);
        }
        // What was imported exports and imports again unchanged.
        const std::string again = exportChannelsCsv(image, dualBand());
        RadioImage copy = emptyChannels();
        QVERIFY(importChannelsCsv(copy, dualBand(), again, 0).issues.empty());
        // The imported image must come back equal after its own export and a new import.
        QCOMPARE(copy, image);
    }
};

// Runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestChannelCsv)
#include "test_channel_csv.moc"
