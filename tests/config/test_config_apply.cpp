// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/config_apply.h"
#include "config/config_diff.h"
#include "core/texts.h"
#include "support/bounded.h"
#include "support/random_config.h"

#include <QtTest>

using namespace radio;

namespace {

// Parses a document the test itself wrote. A text that fails to parse ends the run through qFatal,
// with the parser's message, rather than letting a broken table row show up as an apply result.
ConfigJson parsed(const char* text) {
    ConfigJson document;
    const Status status = parseConfig(text, document);
    if (!status) {
        qFatal("%s", status.error().c_str());
    }
    return document;
}

// The value entries of the differences (the channel maps and other bytes left out).
QStringList valueLines(const RadioImage& before, const RadioImage& after) {
    QStringList list;
    // Diffs with the default tone table and language 0, the same settings the expected lines in
    // the tables are written in.
    for (const DiffEntry& entry : diffImages(before, after, ToneTable(), 0)) {
        // Value entries carry a path that begins with '/', while leftover bytes are named by their
        // address. The first character alone is enough to tell them apart.
        if (entry.path.starts_with('/')) {
            list << QString::fromStdString(diffLine(entry));
        }
    }
    return list;
}

// Joins each error's path and message with ": " so a comparison shows both. An error with an empty
// path, such as the refusal of a document that is not an object, becomes ": message".
QStringList errorLines(const std::vector<ApplyError>& errors) {
    QStringList list;
    for (const ApplyError& error : errors) {
        list << QString::fromStdString(error.path + ": " + error.message);
    }
    return list;
}

} // namespace

// Data-driven QtTest cases. Each *_data slot declares columns and adds rows, and QtTest runs the
// slot of the same name once per row, with QFETCH reading that row's values.
class TestConfigApply : public QObject {
    Q_OBJECT

private slots:
    // A whole document makes any image show exactly as the one it came from, in either
    // language of its texts.
    void roundTrip_data() {
        // from is the image turned into a document, and onto is the image that document is applied
        // to. documentLang picks the texts and tone table the document is written with, and
        // applyLang is the language passed to applyConfig.
        QTest::addColumn<RadioImage>("from");
        QTest::addColumn<RadioImage>("onto");
        QTest::addColumn<int>("documentLang");
        QTest::addColumn<int>("applyLang");
        QTest::newRow("random onto default")
            << test::randomConfigImage(1) << defaultImage() << 0 << 0;
        QTest::newRow("default onto random")
            << defaultImage() << test::randomConfigImage(2) << 0 << 0;
        QTest::newRow("random onto random")
            << test::randomConfigImage(3) << test::randomConfigImage(4) << 0 << 0;
        // The rows named for Chinese texts pass language 1, either for writing the document or for
        // applying it.
        QTest::newRow("Chinese texts")
            << test::randomConfigImage(5) << test::randomConfigImage(6) << 1 << 0;
        // The second argument, 1.0, is what the diff tests' full images also pass: every value
        // present and as long as its field.
        QTest::newRow("full images")
            << test::randomConfigImage(7, 1.0) << test::randomConfigImage(8, 1.0) << 0 << 0;
        QTest::newRow("English texts, Chinese program")
            << test::randomConfigImage(9) << test::randomConfigImage(10) << 0 << 1;
        QTest::newRow("Chinese texts, Chinese program")
            << test::randomConfigImage(11) << defaultImage() << 1 << 1;
    }
    void roundTrip() {
        QFETCH(RadioImage, from);
        QFETCH(RadioImage, onto);
        QFETCH(int, documentLang);
        QFETCH(int, applyLang);
        // The document is written in documentLang, so the rows that differ from applyLang check
        // that applying reads texts written in the other language.
        const ConfigJson document = configDocument(from, ToneTable(documentLang), documentLang);
        RadioImage image = onto;
        // A whole document replaces the channels without being asked to.
        const auto errors = applyConfig(document, image, applyLang);
        // Comparing joined lines rather than a bare emptiness check makes a failure print every
        // error.
        QCOMPARE(errorLines(errors), QStringList());
        // An empty join means no value entry differs between the source and the result. Bytes
        // outside values are not compared here, so the next line also compares the two whole
        // documents in language 0.
        QCOMPARE(valueLines(from, image).join('\n'), QString());
        QCOMPARE(configDocument(image, ToneTable(), 0), configDocument(from, ToneTable(), 0));
        // Applied again it changes nothing.
        RadioImage again = image;
        QVERIFY(applyConfig(document, again, applyLang).empty());
        QCOMPARE(again, image);
    }

    // A part of a document sets exactly its values; channels it does not list stay.
    void subset_data() {
        // document is the JSON text, and expected holds the value lines diffImages gives against
        // defaultImage, in its order.
        QTest::addColumn<QString>("document");
        QTest::addColumn<QStringList>("expected");
        // The default image has squelch 3, so a document giving "5" yields exactly one line.
        QTest::newRow("one option")
            << R"({"options": {"squelch": "5"}})" << QStringList{"options.squelch: 3 → 5"};
        // The value is a language-1 text applied with applyLang 0. It is still accepted, and by
        // the expected line it reads as Off, printed in language 0.
        QTest::newRow("option in Chinese")
            << QString::fromStdString(R"({"options": {"beep": ")" + text(1101, 1) + R"("}})")
            << QStringList{"options.beep: On → Off"};
        // The menu is kept as a set of checked items. The document's order (SQL, STEP) is lost:
        // the result follows the fixed item order, STEP third and SQL last.
        QTest::newRow("menu items")
            << R"({"options": {"menu": ["SQL", "STEP"]}})"
            << QStringList{"options.menu: [\"R-CDC\",\"T-CDC\",\"STEP\",\"W/N\","
                           "\"BEEP\",\"LIGHT\",\"COLOR\",\"TOT\",\"OFFSET\","
                           "\"VOX LV\",\"VOX D\",\"LOCK\",\"CHNAME\",\"VOICE\","
                           "\"BCLO\",\"TBST\",\"SAVE\",\"SCAN-M\",\"SQL\"] → "
                           "[\"STEP\",\"SQL\"]"};
        // Each null leaves its entry, so only index 2 changes, and the digits come back upper-case
        // as 12AB.
        QTest::newRow("call list entry") << R"({"dtmf": {"call_list": [null, null, "12ab"]}})"
                                         << QStringList{"dtmf.call_list[2]: \"\" → 12AB"};
        // The diff lists power before name, the column order, whatever order the document gives
        // the keys in.
        QTest::newRow("channel name and power")
            << R"({"channels": [{"channel": 1, "name": "RPT", "power": "Low"}]})"
            << QStringList{"channel 1 power: High → Low", "channel 1 name: CALL2M → RPT"};
        // A frequency not in the shown five-decimal form is taken as typed and rounded to the
        // step: 145.5251 becomes 145.52500. Compare the row at 132, where the shown form is kept
        // as given.
        QTest::newRow("rx rounded to the grid's step")
            << R"({"channels": [{"channel": 0, "rx": "145.5251"}]})"
            << QStringList{"channel 0 rx: 136.02500 → 145.52500"};
        // Giving rx to an unused channel brings it into use with default values for the other
        // columns. With tx "" the expected lines hold no tx, and there is no encode or name line
        // either.
        QTest::newRow("new channel")
            << R"({"channels": [{"channel": 20, "rx": "145.5", "decode": "88.5", "tx": ""}]})"
            << QStringList{
                   "channel 20 rx: \"\" → 145.50000",     "channel 20 decode: \"\" → 88.5",
                   "channel 20 wide_narrow: \"\" → Wide", "channel 20 bcl: \"\" → Off",
                   "channel 20 scan: \"\" → Add",         "channel 20 power: \"\" → High",
                   "channel 20 mute: \"\" → Carrier",     "channel 20 ptt_id: \"\" → Off",
                   "channel 20 opt_signal: \"\" → None",  "channel 20 call_group: \"\" → 1"};
        // An empty rx deletes the channel: every column, the name included, becomes "".
        QTest::newRow("channel deleted")
            << R"({"channels": [{"channel": 2, "rx": ""}]})"
            << QStringList{"channel 2 rx: 145.65000 → \"\"",     "channel 2 tx: 145.05000 → \"\"",
                           "channel 2 decode: 88.5 → \"\"",      "channel 2 encode: 88.5 → \"\"",
                           "channel 2 wide_narrow: Wide → \"\"", "channel 2 bcl: Off → \"\"",
                           "channel 2 scan: Add → \"\"",         "channel 2 power: High → \"\"",
                           "channel 2 mute: Carrier → \"\"",     "channel 2 ptt_id: Off → \"\"",
                           "channel 2 opt_signal: None → \"\"",  "channel 2 call_group: 1 → \"\"",
                           "channel 2 name: RPT2M → \"\""};
        // A VFO is given by its index in the list, and a tx alone changes only the tx.
        QTest::newRow("VFO shift")
            << R"({"vfos": [{"tx": "451"}]})" << QStringList{"VFO0 tx: 456.00000 → 451.00000"};
        // Both frequencies are in the five-decimal form, so they are stored exactly, off the step
        // grid.
        QTest::newRow("frequencies as shown stand off the grid's steps")
            << R"({"channels": [{"channel": 0, "rx": "145.52510", "tx": "145.98765"}]})"
            << QStringList{"channel 0 rx: 136.02500 → 145.52510",
                           "channel 0 tx: 136.02500 → 145.98765"};
        // In the shown form, VFO frequencies are accepted out of band and even below zero. Typed
        // values out of range are refused (see the refusal row at 211).
        QTest::newRow("VFO frequencies as shown stand out of band and below zero")
            << R"({"vfos": [{"rx": "1.39925", "tx": "-0.00554"}, {"rx": "0.00000"}]})"
            << QStringList{"VFO0 rx: 456.00000 → 1.39925", "VFO0 tx: 456.00000 → -0.00554",
                           "VFO1 rx: 155.00000 → 0.00000"};
        // "" empties slot 0, null leaves slot 1, and "99.95" is stored and shown with three
        // decimals as 99.950.
        QTest::newRow("FM slot emptied and set")
            << R"({"fm": {"channels": ["", null, "99.95"]}})"
            << QStringList{"fm.channels[0]: 88.100 → \"\"", "fm.channels[2]: 101.700 → 99.950"};
        // Setting tone A of an empty decode entry fills tone B with the same value.
        QTest::newRow("2-Tone decode tone A brings tone B")
            << R"({"two_tone": {"decode": [{"tone_a": "1000"}]}})"
            << QStringList{"two_tone.decode[0].tone_a: \"\" → 1000.0",
                           "two_tone.decode[0].tone_b: \"\" → 1000.0"};
        QTest::newRow("5-Tone ID brings its standard")
            << R"({"five_tone": {"entries": [null, {"id": "12345"}]}})"
            << QStringList{"five_tone.entries[1].id: \"\" → 12345",
                           "five_tone.entries[1].standard: \"\" → CCIR1"};
        // The ID brings its standard wherever the document gives them.
        QTest::newRow("5-Tone standard given before its ID")
            << R"({"five_tone": {"entries": [null, {"standard": "EEA", "id": "12345"}]}})"
            << QStringList{"five_tone.entries[1].id: \"\" → 12345",
                           "five_tone.entries[1].standard: \"\" → EEA"};
        // A '*' in the FSK ID is stored and shown as E.
        QTest::newRow("FSK ID with star")
            << R"({"fsk": {"id_code": "12*"}})" << QStringList{"fsk.id_code: \"\" → 12E"};
        // Values equal to the image's own produce neither errors nor lines, for an option and for
        // a channel frequency in the shown form alike.
        QTest::newRow("values as shown change nothing")
            << R"({"options": {"squelch": "3"}, "channels": [{"channel": 0, "rx": "136.02500"}]})"
            << QStringList{};
    }
    // Every row starts from defaultImage and applies in language 0, the state the expected lines
    // assume.
    void subset() {
        QFETCH(QString, document);
        QFETCH(QStringList, expected);
        RadioImage image = defaultImage();
        // An error here would make the value comparison below meaningless, so errors are checked
        // first.
        QCOMPARE(errorLines(applyConfig(parsed(document.toUtf8().constData()), image, 0)),
                 QStringList());
        QCOMPARE(valueLines(defaultImage(), image).join('\n'), expected.join('\n'));
    }

    // Each refusal names the value's path, and the image is left as it was.
    void refusal_data() {
        // expected lists the error lines in the order applyConfig returns them.
        QTest::addColumn<QString>("document");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("not an object")
            << "[1]"
            << QStringList{": the document must be an object like the one show --json prints"};
        // Error paths use '/'-separated keys, unlike the dotted names of diff lines.
        QTest::newRow("unknown section")
            << R"({"colour": 1})" << QStringList{"/colour: unknown key"};
        QTest::newRow("unknown option")
            << R"({"options": {"volume": "3"}})" << QStringList{"/options/volume: unknown key"};
        // The path names the channel by its number (3), not by its place in the list (0).
        QTest::newRow("unknown channel key") << R"({"channels": [{"channel": 3, "shift": "+"}]})"
                                             << QStringList{"/channels/3/shift: unknown key"};
        QTest::newRow("VFO has no scan")
            << R"({"vfos": [null, {"scan": "Add"}]})" << QStringList{"/vfos/1/scan: unknown key"};
        // Squelch offers "0" to "9", and a refusal lists every choice.
        QTest::newRow("value no list offers")
            << R"({"options": {"squelch": "10"}})"
            << QStringList{
                   "/options/squelch: \"10\" is not in the list: \"0\", \"1\", \"2\", \"3\", "
                   "\"4\", \"5\", \"6\", \"7\", \"8\", \"9\""};
        QTest::newRow("channel option")
            << R"({"channels": [{"channel": 0, "power": "Max"}]})"
            << QStringList{
                   "/channels/0/power: \"Max\" is not in the list: \"Low\", \"Mid\", \"High\""};
        // Tones must match the tone list exactly. 88.5 is in it (row 113), while 88.6 is not.
        QTest::newRow("tone") << R"({"channels": [{"channel": 0, "encode": "88.6"}]})"
                              << QStringList{
                                     "/channels/0/encode: \"88.6\" is not in the tone list"};
        QTest::newRow("menu item")
            << R"({"options": {"menu": ["STEP", "ZOOM"]}})"
            << QStringList{"/options/menu/1: \"ZOOM\" is not one of \"R-CDC\", \"T-CDC\", "
                           "\"STEP\", \"W/N\", \"BEEP\", \"LIGHT\", \"COLOR\", \"TOT\", "
                           "\"OFFSET\", \"VOX LV\", \"VOX D\", \"LOCK\", \"CHNAME\", \"VOICE\", "
                           "\"BCLO\", \"TBST\", \"SAVE\", \"SCAN-M\", \"SQL\""};
        QTest::newRow("rx out of range")
            << R"({"channels": [{"channel": 12, "rx": "300"}]})"
            << QStringList{"/channels/12/rx: \"300\": Frequency is out of range."};
        // The shown form gives no way around the channel limits: 300.00000 is out of range, and
        // the '-' accepted for a VFO at 136 is refused here.
        QTest::newRow("frequencies as shown where the grid shows none")
            << R"({"channels": [{"channel": 0, "rx": "300.00000", "tx": "-1.00000"}]})"
            << QStringList{"/channels/0/rx: \"300.00000\": Frequency is out of range.",
                           "/channels/0/tx: \"-1.00000\": the character \"-\" is not accepted"};
        // A value longer than the field is refused as too long before its range is checked;
        // "1500.00000" has ten characters.
        QTest::newRow("VFO frequency typed out of range")
            << R"({"vfos": [{"rx": "0.5"}, {"tx": "1500.00000"}]})"
            << QStringList{"/vfos/0/rx: \"0.5\": Frequency is out of range.",
                           "/vfos/1/tx: \"1500.00000\": too long"};
        QTest::newRow("tx out of band")
            << R"({"channels": [{"channel": 0, "tx": "180"}]})"
            << QStringList{"/channels/0/tx: \"180\": Frequency is out of range."};
        QTest::newRow("FM slot out of range")
            << R"({"fm": {"vfo": "108.5"}})"
            << QStringList{"/fm/vfo: \"108.5\": Frequency is out of range."};
        // Every wrong value is reported in one pass. Options take strings, flags take booleans,
        // and the call list must be an array.
        QTest::newRow("wrong kinds")
            << R"({"options": {"squelch": 3, "reset_prohibition": "yes"}, "dtmf": {"call_list": "1"}})"
            << QStringList{"/options/squelch: expects a text",
                           "/options/reset_prohibition: expects true or false",
                           "/dtmf/call_list: expects a list"};
        QTest::newRow("character refused")
            << R"({"channels": [{"channel": 0, "rx": "145,5"}]})"
            << QStringList{"/channels/0/rx: \"145,5\": the character \",\" is not accepted"};
        // The document gives dtmf first, but the channel error comes first, so errors do not
        // follow the document's key order.
        QTest::newRow("too long")
            << R"({"dtmf": {"ani": "1234"}, "channels": [{"channel": 0, "name": "SEVENCH"}]})"
            << QStringList{"/channels/0/name: \"SEVENCH\": too long",
                           "/dtmf/ani: \"1234\": longer than 3 characters"};
        // These messages come from the fields' own checks, as distinct from the generic ones
        // above.
        QTest::newRow("refused by the field")
            << R"({"two_tone": {"encode": [{"tone_a": "300"}]}, "five_tone": {"entries": [{"id": "12"}]}, "fsk": {"id_code": "1*"}})"
            << QStringList{"/two_tone/encode/0/tone_a: \"300\": Invalid value!",
                           "/five_tone/entries/0/id: \"12\": Please input 5 characters!",
                           "/fsk/id_code: \"1*\": Invalid format!"};
        // The FM list holds 20 slots, so index 20, the 21st entry, is refused.
        QTest::newRow("list too long")
            << R"({"fm": {"channels": [null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, "90"]}})"
            << QStringList{"/fm/channels/20: the list has 20 entries"};
        // Indices 8 to 11 (entries 9-12) only accept null, since other data shares their storage.
        QTest::newRow("call list entry the radio does not keep")
            << R"({"dtmf": {"call_list": [null, null, null, null, null, null, null, null, "1"]}})"
            << QStringList{"/dtmf/call_list/8: entries 9-12 are not kept: the radio keeps its "
                           "channel maps there (null leaves them)"};
        // A channel with no rx cannot take other values.
        QTest::newRow("channel not in use")
            << R"({"channels": [{"channel": 30, "name": "X"}]})"
            << QStringList{"/channels/30/name: the channel is not in use: give its rx first"};
        // Entry 0 lacks "channel", and entry 1 gives 200, past 0-199. Entries 2 and 3 both give 1,
        // so the second is refused under /channels/1.
        QTest::newRow("channel numbers")
            << R"({"channels": [{"rx": "145"}, {"channel": 200}, {"channel": 1}, {"channel": 1}]})"
            << QStringList{"/channels: entry 0 needs its channel number 0-199 as \"channel\"",
                           "/channels: entry 1 needs its channel number 0-199 as \"channel\"",
                           "/channels/1: channel 1 is given twice"};
        // Unlike a channel, a VFO cannot be emptied by giving an empty rx.
        QTest::newRow("VFO frequency emptied")
            << R"({"vfos": [{"rx": ""}]})"
            << QStringList{"/vfos/0/rx: a VFO always has its frequencies"};
        // The VFO name is a row label shown by the document and cannot be set.
        QTest::newRow("row label")
            << R"({"vfos": [{"name": "VFO1"}]})"
            << QStringList{"/vfos/0/name: names the row; it cannot be changed"};
        // The span is derived from the band code. For code 2 the message gives 38, so any other
        // span is refused.
        QTest::newRow("band value from its code")
            << R"({"band": {"code": 2, "span": 30}})"
            << QStringList{"/band/span: follows from the band code: 38"};
        // The reverse of the row at 151: a standard needs an id in the same entry or already in
        // the image.
        QTest::newRow("5-Tone standard without ID")
            << R"({"five_tone": {"entries": [{"standard": "EEA"}]}})"
            << QStringList{"/five_tone/entries/0/standard: an entry without an id has no standard"};
    }
    // Applying is all or nothing. Whatever the errors, the image must still equal the default
    // afterwards.
    void refusal() {
        QFETCH(QString, document);
        QFETCH(QStringList, expected);
        RadioImage image = defaultImage();
        QCOMPARE(errorLines(applyConfig(parsed(document.toUtf8().constData()), image, 0)),
                 expected);
        QCOMPARE(image, defaultImage());
    }

    // A VFO keeps its transmit frequency when its receive frequency changes, as far as the
    // offset reaches; beyond, the document must give the tx too.
    void vfoTransmitBeyondTheOffsetsReach_data() {
        // rx is given once typed (136) and once in the shown form (0.00000). Both must hit the
        // same offset check.
        QTest::addColumn<QString>("rx");
        QTest::newRow("typed") << "136";
        QTest::newRow("as shown") << "0.00000";
    }
    void vfoTransmitBeyondTheOffsetsReach() {
        QFETCH(QString, rx);
        RadioImage image = defaultImage();
        // The shown form lets the tx be set to 1455.00000, far from any rx the test then gives.
        QVERIFY(applyConfig(parsed(R"({"vfos": [{"tx": "1455.00000"}]})"), image, 0).empty());
        const RadioImage before = image;
        // Changing rx alone would keep the tx, but the offset cannot reach 1455 from the new rx.
        // The change is refused and the image is left as it was.
        const std::string document = "{\"vfos\": [{\"rx\": \"" + rx.toStdString() + "\"}]}";
        QCOMPARE(errorLines(applyConfig(parsed(document.c_str()), image, 0)),
                 QStringList{"/vfos/0/rx: \"" + rx +
                             "\": the tx 1455.00000 is beyond the offset's reach from it; "
                             "give the tx too"});
        QCOMPARE(image, before);
        // Giving the tx along with the rx removes the conflict, and the tx reads back as
        // 456.00000.
        const std::string both =
            "{\"vfos\": [{\"rx\": \"" + rx.toStdString() + "\", \"tx\": \"456.00000\"}]}";
        QVERIFY(applyConfig(parsed(both.c_str()), image, 0).empty());
        QCOMPARE(configDocument(image, ToneTable(), 0)["vfos"][0]["tx"], "456.00000");
    }

    // A number beyond a double is refused as the document's error, not as a failure.
    void numberOutOfRangeIsASyntaxError() {
        ConfigJson document;
        // 6e333 is past the largest double (about 1.8e308). parseConfig must return it as a failed
        // Status carrying the parser's message.
        const Status status = parseConfig(R"({"options": 6e333})", document);
        QVERIFY(!status);
        QCOMPARE(status.error(), "not a JSON document: number overflow parsing '6e333'");
    }

    // A key given twice would lose its first value without a word: the document is refused
    // with the key's path, a channel named by its number where its entry gives one.
    void duplicateKeys_data() {
        // message is the whole error text, the path followed by the refusal.
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("message");
        QTest::newRow("section") << R"({"options": {"squelch": "1"}, "options": {"beep": "On"}})"
                                 << "/options: the key is given twice";
        QTest::newRow("option") << R"({"options": {"squelch": "1", "beep": "On", "squelch": "2"}})"
                                << "/options/squelch: the key is given twice";
        QTest::newRow("channel")
            << R"({"channels": [{"channel": 3}, {"channel": 12, "rx": "145", "rx": "146"}]})"
            << "/channels/12/rx: the key is given twice";
        // An entry without a channel number is named by its index, here "(entry 1)".
        QTest::newRow("channel without its number")
            << R"({"channels": [{"channel": 3}, {"rx": "145", "rx": "146"}]})"
            << "/channels/(entry 1)/rx: the key is given twice";
        QTest::newRow("record in a list")
            << R"({"two_tone": {"encode": [null, {"tone_a": "1000", "tone_a": "1100"}]}})"
            << "/two_tone/encode/1/tone_a: the key is given twice";
        // Builds forty keys k0 to k39, then closes with k7 again. The duplicate must be found
        // among many keys, not just next to its first use.
        QString many = R"({"fsk": {)";
        for (int i = 0; i < 40; ++i) {
            many += QStringLiteral(R"("k%1": 0, )").arg(i);
        }
        QTest::newRow("among many keys") << many + R"("k7": 1}})"
                                         << "/fsk/k7: the key is given twice";
    }
    void duplicateKeys() {
        QFETCH(QString, document);
        QFETCH(QString, message);
        ConfigJson parsedDocument;
        // Duplicates are refused by parseConfig itself, before applyConfig sees the document.
        const Status status = parseConfig(document.toStdString(), parsedDocument);
        QVERIFY(!status);
        QCOMPARE(QString::fromStdString(status.error()), message);
    }

    // Reading and applying take time and memory in proportion to the document: 200,000 keys
    // are read, refused and reported in far less than the generous bound (a document of
    // 16 MiB took hours when each key was looked up among those before it). The first hundred
    // errors are listed and the others counted.
    void manyKeysInLinearTime() {
        // The lambda returns true only if every check passes. 60 is the bound given to
        // finishesInChild.
        QVERIFY(test::finishesInChild(
            [] {
                // The ternary puts a comma before every key but the first, giving
                // {"k0":0,"k1":0,...}.
                std::string text = "{";
                for (int i = 0; i < 200000; ++i) {
                    text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
                }
                text += "}";
                ConfigJson document;
                // All 200,000 distinct keys must survive parsing.
                if (!parseConfig(text, document) || document.size() != 200000) {
                    return false;
                }
                RadioImage image = defaultImage();
                const auto errors = applyConfig(document, image, 0);
                // 100 listed errors plus one summary with an empty path: 200000 - 100 = 199900
                // more. Every key is unknown, so the image must stay unchanged.
                return errors.size() == 101 && errors[0].path == "/k0" &&
                       errors[100] == ApplyError{"", "and 199900 more values that cannot be set"} &&
                       image == defaultImage();
            },
            60));
    }

    // Lists nested beyond any shape show prints are refused before they take memory.
    void nestingIsBounded() {
        // 65 is one level past the limit, and 100000 is far past it. Both get the same message.
        for (const int depth : {65, 100000}) {
            ConfigJson document;
            const Status status =
                parseConfig(std::string(depth, '[') + std::string(depth, ']'), document);
            QVERIFY(!status);
            QVERIFY2(status.error().ends_with("nests deeper than 64 levels"),
                     status.error().c_str());
        }
        ConfigJson document;
        // Exactly 64 levels parse, and deep but odd shapes still parse. Refusing them is left to
        // applyConfig.
        QVERIFY(parseConfig(std::string(64, '[') + std::string(64, ']'), document));
        QVERIFY(parseConfig(R"({"options": {"menu": [[{"a": [1]}]]}})", document));
    }

    // Messages quote what the document gives cut to 40 characters, and name a refused
    // character as itself or, where it would not print, by its code.
    void messagesShowValuesReadably_data() {
        // QByteArray carries the raw bytes, including multi-byte UTF-8, into the document
        // unchanged.
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QStringList>("expected");
        // 100,000 digits are quoted as the first 40 followed by "…".
        const QByteArray longDigits(100000, '1');
        QTest::newRow("long value")
            << "{\"dtmf\": {\"ani\": \"" + longDigits + "\"}}"
            << QStringList{"/dtmf/ani: \"" + QString(40, '1') + "…\": longer than 3 characters"};
        QTest::newRow("long value not in a list")
            << "{\"options\": {\"squelch\": \"" + QByteArray(5000, 'x') + "\"}}"
            << QStringList{"/options/squelch: \"" + QString(40, 'x') +
                           "…\" is not in the list: \"0\", \"1\", \"2\", \"3\", \"4\", \"5\", "
                           "\"6\", \"7\", \"8\", \"9\""};
        // Keys are cut the same way within the path.
        QTest::newRow("long key") << "{\"options\": {\"" + QByteArray(300, 'k') + "\": 1}}"
                                  << QStringList{"/options/" + QString(40, 'k') + "…: unknown key"};
        QTest::newRow("NUL") << QByteArray(
                                    "{\"channels\": [{\"channel\": 0, \"name\": \"A\\u0000B\"}]}")
                             << QStringList{
                                    "/channels/0/name: \"A<U+0000>B\": the character U+0000 is not "
                                    "accepted"};
        QTest::newRow("line feed")
            << QByteArray("{\"dtmf\": {\"ani\": \"1\\n2\"}}")
            << QStringList{"/dtmf/ani: \"1<U+000A>2\": the character U+000A is not accepted"};
        // A printable character of two UTF-8 bytes is shown as itself.
        QTest::newRow("character of two bytes")
            << QByteArray("{\"channels\": [{\"channel\": 0, \"name\": \"Caf\\u00e9\"}]}")
            << QStringList{"/channels/0/name: \"Café\": the character \"é\" is not accepted"};
        // Four raw UTF-8 bytes form one character. Both the quote and the message keep it whole
        // rather than splitting its bytes.
        QTest::newRow("character of four bytes")
            << QByteArray("{\"fsk\": {\"local_name\": \"\xF0\x9F\x93\xBB\"}}")
            << QStringList{"/fsk/local_name: \"\U0001F4FB\": the character \"\U0001F4FB\" is "
                           "not accepted"};
    }
    void messagesShowValuesReadably() {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, expected);
        RadioImage image = defaultImage();
        ConfigJson parsedDocument;
        // Building the std::string with an explicit size keeps every byte of the document.
        const Status status =
            parseConfig(std::string(document.constData(), document.size()), parsedDocument);
        // These rows must parse, so that each message comes from applyConfig.
        QVERIFY2(status, status.error().c_str());
        QCOMPARE(errorLines(applyConfig(parsedDocument, image, 0)), expected);
    }

    // A syntax error quotes what the reader last read cut short too: a number of 5,000
    // digits, a string of a megabyte that ends in a raw control character.
    void syntaxErrorsShowWhatWasReadReadably_data() {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("expected");
        // The overflow quote is cut to 40 nines followed by "…".
        QTest::newRow("5,000 digits")
            << R"({"options": )" + QByteArray(5000, '9') + "}"
            << "not a JSON document: number overflow parsing '" + QString(40, '9') + "…'";
        // The explicit length 3 keeps the bytes \x01, '"' and '}'. The prefix {"options": " has 13
        // characters, and 1<<20 = 1048576 a's follow, so the \x01 sits at column 13 + 1048576 + 1
        // = 1048590. The quote holds '"' plus 39 a's, 40 characters.
        QTest::newRow("long string with a control character")
            << "{\"options\": \"" + QByteArray(1 << 20, 'a') + QByteArray("\x01\"}", 3)
            << "not a JSON document: at line 1, column 1048590: syntax error while parsing "
               "value - invalid string: control character U+0001 (SOH) must be escaped to "
               "\\u0001; last read: '\"" +
                   QString(39, 'a') + "…'";
    }
    void syntaxErrorsShowWhatWasReadReadably() {
        QFETCH(QByteArray, document);
        QFETCH(QString, expected);
        ConfigJson parsedDocument;
        const Status status =
            parseConfig(std::string(document.constData(), document.size()), parsedDocument);
        QVERIFY(!status);
        QCOMPARE(QString::fromStdString(status.error()), expected);
    }

    void syntaxErrorNamesItsPlace() {
        ConfigJson document;
        const Status status = parseConfig("{\n  \"options\": {\"squelch\": }\n}", document);
        QVERIFY(!status);
        QVERIFY2(status.error().find("line 2, column 26") != std::string::npos,
                 status.error().c_str());
    }
};

// Builds a main that runs every slot of the class without a GUI application.
QTEST_GUILESS_MAIN(TestConfigApply)
#include "test_config_apply.moc"
