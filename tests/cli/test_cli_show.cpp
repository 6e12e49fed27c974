// SPDX-License-Identifier: GPL-3.0-or-later
#include "../support/cli_run.h"
#include "channels/channel_record.h"
#include "core/data_file.h"
#include "core/frequency.h"
#include "support/test_paths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace radio;
using radio::test::fileBytes;
using radio::test::Run;
using radio::test::runCli;
using radio::test::binPath;

namespace {

// Dual band; channel 0 a repeater pair with tones and a name, channel 1 with a transmit side
// outside the bands, channel 2 outside the receive ranges, channel 9 low power narrow.
RadioImage sampleImage() {
    RadioImage image;
    // Every byte starts at 0xFF, so anything the builder below does not write keeps that fill; the
    // tests expect such untouched slots and cells to show as empty.
    image.fill(0, RadioImage::Size, 0xFF);
    // json() expects this code to come back as code 2 with the ranges 136–174 and 400–470, which
    // decide which channels below count as inside the bands.
    writeBandLimits(image, bandLimitsOfCode(2));
    // Each channel listed here goes through the same three steps in this order: receive side, then
    // createChannel, then transmit side.
    auto start = [&](int n, const char* rx, const char* tx) {
        writeFrequency(image, n, Side::Rx, rx);
        createChannel(image, n);
        writeTransmit(image, n, tx);
    };
    // A repeater pair 0.6 apart; json() expects both sides back with five decimals, "145.65000"
    // and "145.05000".
    start(0, "145.65", "145.05");
    // Tones are passed as text and json() expects the same texts back, "88.5" for decode and
    // "D023N" for encode.
    writeTone(image, 0, ToneSide::Decode, "88.5");
    writeTone(image, 0, ToneSide::Encode, "D023N");
    writeChName(image, 0, "RPT");
    // 300 lies outside both 136–174 and 400–470; json() expects this channel's tx and encode to
    // come back as empty strings, while the channel itself is still listed.
    start(1, "146.52", "300");
    // 120 is below 136, so the receive side is outside every range; json() counts only 3 channels
    // and chineseTable() checks that "120.00000" never appears.
    start(2, "120", "120");
    // Inside 400–470 with five decimals in use, so it checks that the shown value keeps all of
    // them: "446.00625".
    start(9, "446.00625", "446.00625");
    // json() expects these options back on channel 9 as Low, Narrow, BOTH, 2-Tone and call group
    // "16"; the stored 15 shows one higher.
    setOption(image, 9, ChannelField::TxPower, 0);
    setOption(image, 9, ChannelField::WideNarrow, 0);
    setOption(image, 9, ChannelField::PttId, 3);
    setOption(image, 9, ChannelField::OptSignal, 3);
    setOption(image, 9, ChannelField::CallGroup, 15);
    // VFO0 gets a shift from 435 down to 430, which json() expects as rx "435.00000" and tx
    // "430.00000".
    writeFrequency(image, Vfo0Record, Side::Rx, "435");
    updateVfoShift(image, Vfo0Record, "435", "430");
    // VFO1 gets only a receive side; json() expects its tx to equal it, "155.00000".
    writeFrequency(image, Vfo1Record, Side::Rx, "155");
    return image;
}

// The radio-wide settings on top of the sample: some lists out of range, menu items and
// receivers checked, bits no control owns set.
RadioImage optionsImage() {
    // Built on the sample, so channels, VFOs and the band stay as sampleImage() leaves them and
    // only the bytes below differ.
    RadioImage image = sampleImage();
    // Each pair is an address and the byte written there; the values are ints for readability and
    // narrowed to uint8_t when written.
    const std::pair<int, int> bytes[] = {
        {0x0FD0, 0x15}, {0x0FD1, 0x24}, {0x0FD2, 0xB6}, {0x0FD3, 0x0C}, {0x0FD4, 4},
        {0x0FD5, 8},    {0x0FD6, 2},    {0x0FDA, 2},    {0x0FDB, 7},    {0x0FDC, 20},
        {0x0FDD, 0x05}, {0x0FDE, 0x02}, {0x0FDF, 0xFC}, {0x0FE6, 0x51}, {0x0FE7, 9},
        {0x0FE8, 4},    {0x1556, 0xFD}};
    for (const auto& [address, byte] : bytes) {
        image.set(address, static_cast<std::uint8_t>(byte));
    }
    return image;
}

} // namespace

// Each private slot is a QtTest case; initTestCase() runs first and fills config and data, which
// the later cases read.
class TestCliShow : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Path of the test's own settings file; every CLI run in this class passes it with --config.
    QString config;
    // The sample image saved once; json(), chineseTable(), refusals() and
    // outputThatCannotBeWritten() all read this same file.
    QString data;

private slots:
    void initTestCase() {
        // Its own settings file, so the test reads and writes nothing of the build's.
        config = dir.filePath("Radio.INI");
        QFile ini(config);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // A minimal settings file with CRLF line ends, written before any run so the CLI finds it
        // in place.
        ini.write("[Setup]\r\nSoftName=Test\r\nLang=0\r\n");
        ini.close();
        data = dir.filePath("radio.dat");
        // ok() must be true or every case that reads data would fail for an unrelated reason.
        QVERIFY(saveImageFile(data.toStdString(), sampleImage()).ok());
    }

    void json() {
        // Snapshot of the file's bytes, compared again at the end to prove that show left the file
        // untouched.
        const QByteArray before = fileBytes(data);
        const Run run = runCli({"--config", config, "show", data, "--json"});
        QCOMPARE(run.exitCode, 0);
        // fromJson yields an empty object when the output is not valid JSON, so the check below
        // catches that and prints the raw output.
        const QJsonObject root = QJsonDocument::fromJson(run.out).object();
        QVERIFY2(!root.isEmpty(), run.out.constData());

        const QJsonObject band = root["band"].toObject();
        QCOMPARE(band["code"].toInt(), 2);
        QCOMPARE(band["band1"].toArray(), QJsonArray({136, 174}));
        QCOMPARE(band["band2"].toArray(), QJsonArray({400, 470}));
        QCOMPARE(band["span"].toInt(), 38);

        const QJsonArray vfos = root["vfos"].toArray();
        QCOMPARE(vfos.size(), 2);
        QCOMPARE(vfos[0]["name"].toString(), QString("VFO0"));
        QCOMPARE(vfos[0]["rx"].toString(), QString("435.00000"));
        QCOMPARE(vfos[0]["tx"].toString(), QString("430.00000"));
        // VFOs carry no scan key, unlike channels, which have "scan": "Add".
        QVERIFY(!vfos[0].toObject().contains("scan"));
        QCOMPARE(vfos[1]["tx"].toString(), QString("155.00000"));

        const QJsonArray channels = root["channels"].toArray();
        QCOMPARE(channels.size(), 3); // channel 2 is outside the receive ranges
        const QJsonObject c0 = channels[0].toObject();
        QCOMPARE(c0["channel"].toInt(), 0);
        QCOMPARE(c0["rx"].toString(), QString("145.65000"));
        QCOMPARE(c0["tx"].toString(), QString("145.05000"));
        QCOMPARE(c0["decode"].toString(), QString("88.5"));
        QCOMPARE(c0["encode"].toString(), QString("D023N"));
        QCOMPARE(c0["scan"].toString(), QString("Add"));
        QCOMPARE(c0["power"].toString(), QString("High"));
        QCOMPARE(c0["ptt_id"].toString(), QString("Off"));
        QCOMPARE(c0["name"].toString(), QString("RPT"));
        const QJsonObject c1 = channels[1].toObject();
        QCOMPARE(c1["channel"].toInt(), 1);
        // Both the out-of-band transmit side and its encode tone come back as "", not absent.
        QCOMPARE(c1["tx"].toString(), QString());
        QCOMPARE(c1["encode"].toString(), QString());
        // Index 2 holds channel 9 because channel 2 was dropped; array position is not the channel
        // number, hence the explicit channel check.
        const QJsonObject c9 = channels[2].toObject();
        QCOMPARE(c9["channel"].toInt(), 9);
        QCOMPARE(c9["rx"].toString(), QString("446.00625"));
        QCOMPARE(c9["power"].toString(), QString("Low"));
        QCOMPARE(c9["wide_narrow"].toString(), QString("Narrow"));
        QCOMPARE(c9["ptt_id"].toString(), QString("BOTH"));
        QCOMPARE(c9["opt_signal"].toString(), QString("2-Tone"));
        QCOMPARE(c9["call_group"].toString(), QString("16"));
        QCOMPARE(c9["mute"].toString(), QString("Carrier"));
        QCOMPARE(c9["bcl"].toString(), QString("Off"));

        QCOMPARE(fileBytes(data), before); // showing never changes the file
    }

    // The FM and AM tables as their dialogs show them on opening: empty slots as "", a stored
    // value out of range as its nearest end, the file untouched.
    void slotTables() {
        RadioImage image = sampleImage();
        // 0x0FF0 is the slot that comes back as the FM "vfo" value, "87.500".
        writeSlotFrequency(image, 0x0FF0, "87.5");
        // Slots are 4 bytes apart from each table's base; slot 3 gets 50, below the FM range, and
        // is expected to show as its nearest end, "76.000".
        writeSlotFrequency(image, 0x0C80 + 4 * 3, "50");
        writeSlotFrequency(image, 0x0C80 + 4 * 19, "101.7");
        // Zeroes the four bytes of FM slot 1 (base + 4 × 1); that slot still shows as "".
        for (std::size_t a = 0x0C84; a < 0x0C88; ++a) {
            image.set(a, 0x00); // channel 1 reads as 0
        }
        // AM slot 2 is written with more digits than shown; it is expected as "121.500", three
        // decimals.
        writeSlotFrequency(image, 0x0CD0 + 4 * 2, "121.5025");
        const QString file = dir.filePath("tables.dat");
        QVERIFY(saveImageFile(file.toStdString(), image).ok());
        const QByteArray before = fileBytes(file);

        const Run run = runCli({"--config", config, "show", file, "--json"});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject root = QJsonDocument::fromJson(run.out).object();
        QJsonArray fmChannels;
        QJsonArray amChannels;
        // Expected tables: 20 slots each, "" everywhere except the slots written above.
        for (int n = 0; n < 20; ++n) {
            fmChannels.append(n == 3 ? "76.000" : n == 19 ? "101.700" : "");
            amChannels.append(n == 2 ? "121.500" : "");
        }
        // Whole-object comparison, so no extra keys may appear in fm or am.
        QCOMPARE(root["fm"].toObject(), (QJsonObject{{"vfo", "87.500"}, {"channels", fmChannels}}));
        QCOMPARE(root["am"].toObject(), (QJsonObject{{"vfo", ""}, {"channels", amChannels}}));
        // The sections follow the channel list and the options, FM before AM.
        QCOMPARE(root.keys().size(), 10);
        const QByteArray out = run.out;
        // QJsonObject keeps keys sorted, so output order can only be checked on the raw bytes; a
        // newline plus two spaces picks out top-level keys of the indented output.
        const auto section = [&out](const char* name) {
            return out.indexOf("\n  \"" + QByteArray(name) + "\": ");
        };
        QVERIFY(section("channels") < section("options"));
        QVERIFY(section("options") < section("fm"));
        QVERIFY(section("fm") < section("am"));
        // Then the signalling tables.
        QVERIFY(section("am") < section("dtmf"));
        QVERIFY(section("dtmf") < section("two_tone"));
        QVERIFY(section("two_tone") < section("five_tone"));
        QVERIFY(section("five_tone") < section("fsk"));

        // The plain-text form prints each section as "[name]" followed by "key: value" lines, with
        // list cells joined by ", " and empty cells left blank.
        const Run table = runCli({"--config", config, "show", file, "--lang", "zh"});
        QCOMPARE(table.exitCode, 0);
        QVERIFY2(table.out.contains("[fm]\nvfo: 87.500\nchannels: , , , 76.000, "),
                 table.out.constData());
        QVERIFY(table.out.contains("[am]\nvfo: \nchannels: , , 121.500, "));
        QCOMPARE(fileBytes(file), before);
    }

    // The 2-Tone and 5-Tone sections: the lists' texts, and every entry of their lists as an
    // object of the cells the dialogs show, "" for an empty cell.
    void toneSections() {
        RadioImage image = sampleImage();
        // Each entry is a start address and the bytes written there in sequence.
        const std::pair<std::size_t, std::vector<std::uint8_t>> bytes[] = {
            {0x1550, {10, 5, 50, 21, 0xFF, 3, 0xF1}},
            {0x1560, {0x27, 0x10, 0x00, 0x00}},
            {0x1600, {'A', 'B', 0, 0, 0, 0}},
            {0x15A6, {0x0F, 0xA0, 0x0F, 0xA0, 0x63, 0x9C}},
            {0x1660, {4, 0, 0xFE}},
            {0x1676, {0x01, 0x02, 0x0A, 0x0D, 0x00, 0x06}},
            {0x16D6, {'A', 'l', ' ', '1', 0, 0}},
        };
        for (const auto& [address, values] : bytes) {
            for (std::size_t i = 0; i < values.size(); ++i) {
                image.set(address + i, values[i]);
            }
        }
        const QString file = dir.filePath("tones.dat");
        QVERIFY(saveImageFile(file.toStdString(), image).ok());
        const Run run = runCli({"--config", config, "show", file, "--json"});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject root = QJsonDocument::fromJson(run.out).object();

        const QJsonObject twoTone = root["two_tone"].toObject();
        // Exactly eight keys: six list texts plus the encode and decode arrays.
        QCOMPARE(twoTone.keys().size(), 8);
        QCOMPARE(twoTone["first_tone_time"].toString(), QString("1.0"));
        QCOMPARE(twoTone["second_tone_time"].toString(), QString("0.5"));
        QCOMPARE(twoTone["long_tone_time"].toString(), QString("5.0"));
        QCOMPARE(twoTone["interval_tone_time"].toString(), QString("0.1"));
        QCOMPARE(twoTone["side_tone"].toString(), QString("On"));
        QCOMPARE(twoTone["auto_reset_time"].toString(), QString("0.3"));
        const QJsonArray encode = twoTone["encode"].toArray();
        const QJsonArray decode = twoTone["decode"].toArray();
        QCOMPARE(encode.size(), 16);
        QCOMPARE(decode.size(), 16);
        // Encode entries have tone_a, tone_b and name; decode entries have group_call in place of
        // name.
        QCOMPARE(encode[0].toObject(),
                 (QJsonObject{{"tone_a", "1000.0"}, {"tone_b", ""}, {"name", "AB"}}));
        QCOMPARE(decode[1].toObject(),
                 (QJsonObject{{"tone_a", "400.0"}, {"tone_b", "400.0"}, {"group_call", "2550.0"}}));
        // An entry with nothing stored still appears, with every cell "".
        QCOMPARE(decode[0].toObject(),
                 (QJsonObject{{"tone_a", ""}, {"tone_b", ""}, {"group_call", ""}}));

        const QJsonObject fiveTone = root["five_tone"].toObject();
        QCOMPARE(fiveTone.keys().size(), 4);
        QCOMPARE(fiveTone["fixed_digits"].toString(), QString("4"));
        QCOMPARE(fiveTone["side_tone"].toString(), QString("Off"));
        QCOMPARE(fiveTone["auto_reset_time"].toString(), QString("Off"));
        const QJsonArray entries = fiveTone["entries"].toArray();
        QCOMPARE(entries.size(), 16);
        QCOMPARE(entries[1].toObject(),
                 (QJsonObject{{"id", "12AD0"}, {"standard", "ZVEI1"}, {"name", "Al 1"}}));
        QCOMPARE(entries[0].toObject(), (QJsonObject{{"id", ""}, {"standard", ""}, {"name", ""}}));
        // Keys in the dialogs' order.
        const QByteArray out = run.out;
        // The dtmf section comes before two_tone and also has "auto_reset_time", so the searches
        // start at two_tone's key to avoid matching it.
        const qsizetype twoToneAt = out.indexOf("\"two_tone\"");
        QVERIFY(out.indexOf("\"first_tone_time\"", twoToneAt) <
                out.indexOf("\"auto_reset_time\"", twoToneAt));
        QVERIFY(out.indexOf("\"tone_a\"", twoToneAt) < out.indexOf("\"group_call\"", twoToneAt));

        const Run table = runCli({"--config", config, "show", file, "--lang", "zh"});
        QCOMPARE(table.exitCode, 0);
        const QString text = QString::fromUtf8(table.out);
        // In the text form entries are numbered from 1, so encode[0] is "1." and decode[1] is
        // "2."; the on/off word follows the language, here 开.
        const QStringList lines{"[two_tone]",
                                "side_tone: 开",
                                "encode:",
                                "  1. tone_a: 1000.0, tone_b: , name: AB",
                                "  2. tone_a: 400.0, tone_b: 400.0, group_call: 2550.0",
                                "[five_tone]",
                                "entries:",
                                "  2. id: 12AD0, standard: ZVEI1, name: Al 1"};
        for (const QString& line : lines) {
            // Wrapping each line in newlines forces a whole-line match, not a match inside a
            // longer line.
            QVERIFY2(text.contains("\n" + line + "\n"), qPrintable(text));
        }
    }

    // Default table output in Chinese: translated headings, the channel name as stored, and
    // channel 2 left out.
    void chineseTable() {
        const Run run = runCli({"--config", config, "show", data, "--lang", "zh"});
        QCOMPARE(run.exitCode, 0);
        const QString out = QString::fromUtf8(run.out);
        QVERIFY2(out.contains("接收频率") && out.contains("两音") && out.contains("RPT"),
                 run.out.constData());
        QVERIFY(out.contains("145.65000"));
        QVERIFY(!out.contains("120.00000"));
    }

    // The options as the optional features dialog shows them on opening: every key, in order,
    // and nothing else.
    void options_data() {
        // One row per language; the expected words change with it while numbers and codes stay the
        // same.
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("onOff"); // Off, On
        QTest::addColumn<QStringList>("words"); // Auto, Name, English
        QTest::newRow("English") << "en" << QStringList{"Off", "On"}
                                 << QStringList{"Auto", "Name", "English"};
        QTest::newRow("Chinese") << "zh" << QStringList{"关", "开"}
                                 << QStringList{"自动", "名称", "英文"};
    }
    void options() {
        QFETCH(QString, lang);
        QFETCH(QStringList, onOff);
        QFETCH(QStringList, words);
        const QString file = dir.filePath("options.dat");
        // Both rows write the same file name, so each row overwrites the previous row's file with
        // the same image.
        QVERIFY(saveImageFile(file.toStdString(), optionsImage()).ok());
        const Run run = runCli({"--config", config, "show", file, "--json", "--lang", lang});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject root = QJsonDocument::fromJson(run.out).object();
        QVERIFY2(root.contains("options"), run.out.constData());
        const QString off = onOff[0];
        const QString on = onOff[1];
        // Compared as a whole object below, so every key must be present and no other key may
        // appear.
        const QJsonObject expected{
            {"time_out_timer", "120"},
            {"squelch", "3"},
            {"beep", on},
            {"key_lock", words[0]},
            {"display_mode", words[1]},
            {"scan_mode", "SE"},
            {"lamp", words[0]},
            {"battery_save", off},
            {"voice", words[2]},
            {"tbst", "1450Hz"},
            {"radio_channel", "07"},
            {"am_channel", "00"},
            {"ch_mode_only", on},
            {"am", off},
            {"radio", on},
            {"noaa_channel", "10"},
            {"noaa", on},
            {"auto_repeat", off},
            {"am_squelch", "4"},
            {"vox", on},
            {"vox_gain", "9"},
            {"vox_delay", "1.0"},
            {"menu", QJsonArray{"R-CDC", "STEP", "VOX LV", "SQL"}},
            {"reset_prohibition", true},
            {"tx_prohibition", false},
            {"receivers", QJsonArray{"FM", "SUB"}},
        };
        QCOMPARE(root["options"].toObject(), expected);
        // In the order the dialog's lists and frames give them.
        const QByteArray out = run.out;
        // Spot checks of key order in the raw output, since the object comparison ignores order.
        QVERIFY(out.indexOf("\"time_out_timer\"") < out.indexOf("\"am_squelch\""));
        QVERIFY(out.indexOf("\"am_squelch\"") < out.indexOf("\"vox\""));
        QVERIFY(out.indexOf("\"vox_delay\"") < out.indexOf("\"menu\""));
        QVERIFY(out.indexOf("\"tx_prohibition\"") < out.indexOf("\"receivers\""));
        // options follows channels at the top level.
        QVERIFY(out.indexOf("\"channels\"") < out.indexOf("\"options\""));

        const Run table = runCli({"--config", config, "show", file, "--lang", lang});
        QCOMPARE(table.exitCode, 0);
        const QString text = QString::fromUtf8(table.out);
        // In the text form booleans read yes or no in both languages, while the on/off words are
        // translated.
        const QStringList lines{"[options]",
                                "time_out_timer: 120",
                                "beep: " + on,
                                "menu: R-CDC, STEP, VOX LV, SQL",
                                "reset_prohibition: yes",
                                "tx_prohibition: no",
                                "receivers: FM, SUB"};
        for (const QString& line : lines) {
            QVERIFY2(text.contains("\n" + line + "\n"), qPrintable(line));
        }
    }

    // The DTMF and FSK sections as their dialogs show them on opening: exactly their keys, the
    // call entries that lie on the channel maps as null.
    void dtmfAndFsk_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("off");
        QTest::newRow("English") << "en"
                                 << "Off";
        QTest::newRow("Chinese") << "zh"
                                 << "关";
    }
    void dtmfAndFsk() {
        QFETCH(QString, lang);
        QFETCH(QString, off);
        RadioImage image = sampleImage(); // channels in use: the maps under entries 9-12
        // Address and byte pairs; the expected values below are the only statement of what they
        // show.
        const std::pair<int, int> bytes[] = {
            {0x14B0, 0xFE},
            {0x14B1, 0x40},
            {0x14B2, 0x02},
            {0x14B3, 0x0F},
            {0x14B4, 0x0C},
            {0x14B5, 0x0F},
            {0x14BD, 0x01},
            {0x14BE, 0x0A},
            {0x14C0, 0x0E},
            {0x14C1, 0x0D},
            {0x0D20, 0x00},
            {0x0D50, 0x05},
            {0x0ED0 - 24, 0x0A},
            // FSK: ID 12E, name "AB", call entry 1 stored as 1F2F, entry 16 as 905.
            {0x1500, 'A'},
            {0x1501, 'B'},
            {0x1506, 0x01},
            {0x1507, 0x02},
            {0x1509, 0x0E},
            {0x1510, 0x1F},
            {0x1511, 0x2F},
            {0x154C, 0x09},
            {0x154D, 0x00},
            {0x154E, 0x05}};
        for (const auto& [address, byte] : bytes) {
            image.set(static_cast<std::size_t>(address), static_cast<std::uint8_t>(byte));
        }
        const QString file = dir.filePath("signalling.dat");
        QVERIFY(saveImageFile(file.toStdString(), image).ok());
        const QByteArray before = fileBytes(file);
        const Run run = runCli({"--config", config, "show", file, "--json", "--lang", lang});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject root = QJsonDocument::fromJson(run.out).object();

        // Entries 9–12 lie on the channel maps, so they are expected as JSON null, not "".
        QJsonArray calls;
        for (int entry = 1; entry <= 16; ++entry) {
            if (entry >= 9 && entry <= 12) {
                calls.append(QJsonValue::Null);
            } else {
                // Among the other entries only the first and last hold a value.
                calls.append(entry == 1 ? "5" : entry == 16 ? "A" : "");
            }
        }
        // Exact object: these twelve keys and no others.
        const QJsonObject dtmf{{"side_tone", off},  {"transmitting_time", "50"},
                               {"pretime", "20"},   {"end_code", "#"},
                               {"group_code", "C"}, {"auto_reset_time", "1.5"},
                               {"ani", "1"},        {"stun", "*D"},
                               {"kill", ""},        {"bot", "0"},
                               {"eot", ""},         {"call_list", calls}};
        QCOMPARE(root["dtmf"].toObject(), dtmf);
        QJsonArray ids;
        for (int entry = 1; entry <= 16; ++entry) {
            ids.append(entry == 1 ? "1F2F" : entry == 16 ? "905" : "");
        }
        QCOMPARE(root["fsk"].toObject(),
                 (QJsonObject{{"id_code", "12E"}, {"local_name", "AB"}, {"call_list", ids}}));
        // The JSON keeps the order of the dialog.
        QVERIFY(run.out.indexOf("\"side_tone\"") < run.out.indexOf("\"call_list\""));

        const Run table = runCli({"--config", config, "show", file, "--lang", lang});
        QCOMPARE(table.exitCode, 0);
        // In the text form an empty entry leaves nothing between the commas.
        QVERIFY2(table.out.contains("[fsk]\nid_code: 12E\nlocal_name: AB\ncall_list: 1F2F, , "),
                 table.out.constData());
        // Entry 1, then fifteen separators, then entry 16: the null entries 9–12 print as blanks
        // like the empty ones.
        QVERIFY(table.out.contains("call_list: 5" + QByteArray(", ").repeated(15) + "A\n"));
        QCOMPARE(fileBytes(file), before);
    }

    void refusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // A 100-byte file is refused with a message naming its size and the required 8192 bytes.
        QTest::newRow("short file") << QStringList{"show", "SHORT"} << 1
                                    << "has 100 bytes, and a data file has exactly 8192 bytes";
        QTest::newRow("missing") << QStringList{"show", "/no/such.dat"} << 1 << "No such file";
        // Usage errors exit with 2 and file errors with 1.
        QTest::newRow("no file") << QStringList{"show"} << 2 << "Usage";
        QTest::newRow("bad language")
            << QStringList{"show", "x", "--lang", "fr"} << 2 << "en or zh";
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << "unknown command";
        // Nothing that is not a regular file is read, or waited for.
        QTest::newRow("FIFO") << QStringList{"show", "FIFO"} << 1 << "not a regular file";
        QTest::newRow("settings: FIFO")
            << QStringList{"--config", "FIFO", "show", "DATA"} << 1 << "not a regular file";
        // /dev/zero never ends, so it must be refused rather than read.
        QTest::newRow("settings: endless device")
            << QStringList{"--config", "/dev/zero", "show", "DATA"} << 1 << "not a regular file";
        // BIG becomes a 2 MiB file, refused as too large.
        QTest::newRow("settings: too large")
            << QStringList{"--config", "BIG", "show", "DATA"} << 1 << "too large";
    }
    void refusals() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // Rebuilt for every row so each placeholder has a real target whichever row runs.
        const QString shortFile = dir.filePath("short.dat");
        QFile f(shortFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100, 'x'));
        f.close();
        args.replaceInStrings("SHORT", shortFile);
        const QString fifo = dir.filePath("fifo");
#ifdef _WIN32
        if (args.join(' ').contains("FIFO")) {
            QSKIP("Windows has no FIFOs in its folders");
        }
#else
        // The FIFO persists in the shared folder across rows, so it is only created when it is not
        // already there.
        QVERIFY(QFile::exists(fifo) || ::mkfifo(fifo.toLocal8Bit().constData(), 0666) == 0);
#endif
        args.replaceInStrings("FIFO", fifo);
        const QString big = dir.filePath("big.ini");
        QFile b(big);
        QVERIFY(b.open(QIODevice::WriteOnly));
        // 2 MiB of zeroes, which the settings reader is expected to refuse as too large.
        QVERIFY(b.resize(2 * 1024 * 1024));
        b.close();
        args.replaceInStrings("BIG", big);
        args.replaceInStrings("DATA", data);
        // Rows that test the settings file carry a second --config after this default and expect
        // that one to be refused.
        const Run run = runCli(QStringList{"--config", config} + args);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
        // A refusal writes only to standard error.
        QVERIFY(run.out.isEmpty());
    }

    // Output that does not reach its file is a failure, not a success with a lost result.
    void outputThatCannotBeWritten_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("show --json") << QStringList{"show", "DATA", "--json"};
        QTest::newRow("show") << QStringList{"show", "DATA"};
        QTest::newRow("help") << QStringList{"--help"};
        QTest::newRow("a command's help") << QStringList{"read", "--help"};
        QTest::newRow("ports") << QStringList{"ports"};
    }
    void outputThatCannotBeWritten() {
        QFETCH(QStringList, args);
        args.replaceInStrings("DATA", data);
        QProcess process;
        // Every write to /dev/full fails, so any output the CLI produces cannot be written.
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(binPath("radioprog-cli"),
                      QStringList{"--config", config} + args);
        // The 30-second limit keeps the test from hanging if the process never exits.
        QVERIFY(process.waitForFinished(30000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // ports with no serial ports writes nothing, so no write fails and exit code 0 is expected
        // with silent stderr.
        if (args.first() == "ports" && process.exitCode() == 0) {
            QVERIFY(err.isEmpty()); // a system without serial ports prints nothing
            return;
        }
        // Anything else must exit with 1 and report the failed write.
        QCOMPARE(process.exitCode(), 1);
        QVERIFY2(err.contains("cannot write to standard output"), qPrintable(err));
    }
};

// Runs the cases under QCoreApplication with no GUI, since only child processes and files are
// involved.
QTEST_GUILESS_MAIN(TestCliShow)
#include "test_cli_show.moc"
