// SPDX-License-Identifier: GPL-3.0-or-later
#include "signalling/fsk.h"

#include "../support/images.h"

#include <QtTest>

using namespace radio;

namespace {

using namespace radio::test;

// The local name's six bytes start here; with the four ID bytes after them they fill
// 0x1500-0x1509, the first range saveWritesOnlyItsFields expects saveFsk to write.
constexpr std::size_t Name = 0x1500;
// The ID code takes four bytes, 0x1506-0x1509, right after the name; call entries use the same
// four-byte encoding at fskCallAddress(n).
constexpr std::size_t Id = 0x1506;

} // namespace

class TestFsk : public QObject {
    Q_OBJECT
private slots:
    // An ID as stored, as shown, and as written back by OK without editing; then a typed text
    // and its bytes. The ID code and a call entry share the encoding.
    void ids_data() {
        // When true, the row works on call entry 16, stored at fskCallAddress(16) and held in
        // settings.calls[15], instead of on the ID code.
        QTest::addColumn<bool>("callEntry");
        QTest::addColumn<Bytes>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<Bytes>("rewritten");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Bytes>("written");
        // Each byte up to 0x0F is one hex digit, so 01 02 0E reads "12E"; a typed '*' is written
        // as 0x0E, and unused bytes are 0xFF.
        QTest::newRow("12* reads as 12E")
            << false << Bytes{0x01, 0x02, 0x0E, 0xFF} << "12E" << Bytes{0x01, 0x02, 0x0E, 0xFF}
            << "12*" << Bytes{0x01, 0x02, 0x0E, 0xFF};
        // 0xFF is skipped wherever it sits, so 01 FF 02 03 still reads "123". Saving repacks the
        // digits to the front with 0xFF after them, and an empty text writes four 0xFF.
        QTest::newRow("0xFF is skipped")
            << false << Bytes{0x01, 0xFF, 0x02, 0x03} << "123" << Bytes{0x01, 0x02, 0x03, 0xFF}
            << "" << Bytes{0xFF, 0xFF, 0xFF, 0xFF};
        // A byte above 0x0F reads as two hex digits, so 0x1F gives "1F". Saving "1F2F" unedited
        // puts one digit in each byte, 01 0F 02 0F, because four digits fit in four bytes and read
        // back the same.
        QTest::newRow("bytes above 0x0F as two digits")
            << true << Bytes{0x1F, 0x2F, 0xFF, 0xFF} << "1F2F" << Bytes{0x01, 0x0F, 0x02, 0x0F}
            << "905" << Bytes{0x09, 0x00, 0x05, 0xFF};
        // An all-0xFF record reads as empty, and an empty text writes it back unchanged.
        QTest::newRow("empty") << true << Bytes{0xFF, 0xFF, 0xFF, 0xFF} << ""
                               << Bytes{0xFF, 0xFF, 0xFF, 0xFF} << ""
                               << Bytes{0xFF, 0xFF, 0xFF, 0xFF};
        // 0x00 reads as a single "0", so 00 00 00 reads "000". On entry a character that is
        // neither a digit nor '*' is dropped and the rest keep their order: "1x2" becomes 01 02
        // and then 0xFF padding.
        QTest::newRow("a pasted non-digit is left out")
            << true << Bytes{0x00, 0x00, 0x00, 0xFF} << "000" << Bytes{0x00, 0x00, 0x00, 0xFF}
            << "1x2" << Bytes{0x01, 0x02, 0xFF, 0xFF};
        // More than four digits need bytes of two: written back so that they show again.
        QTest::newRow("six digits")
            << true << Bytes{0x66, 0x50, 0xBD, 0x03} << "6650BD3" << Bytes{0x66, 0x50, 0x0B, 0xD3}
            << "12345" << Bytes{0x01, 0x02, 0x03, 0x45};
        // All four bytes above 0x0F give eight digits, the most four bytes can show, and they are
        // written back as stored.
        QTest::newRow("eight digits")
            << false << Bytes{0xFE, 0x10, 0xA0, 0x99} << "FE10A099" << Bytes{0xFE, 0x10, 0xA0, 0x99}
            << "1*" << Bytes{0x01, 0x0E, 0xFF, 0xFF};
    }

    // Texts no four bytes show, as no reading of the image gives them: the text's first four
    // digits are written, as typed.
    void idsNoBytesShow_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Bytes>("written");
        // No byte reads as "00", since 0x00 reads as one "0", so four bytes can never show six
        // zeros.
        QTest::newRow("six zeros") << "000000" << Bytes{0x00, 0x00, 0x00, 0x00};
        // Four bytes show at most eight digits, so nine never fit.
        QTest::newRow("nine digits") << "123456789" << Bytes{0x01, 0x02, 0x03, 0x04};
        // Five digits would need one byte shown as two digits, and the only byte that would read
        // "FF" is 0xFF, which is skipped.
        QTest::newRow("FF is no byte") << "FFFFF" << Bytes{0x0F, 0x0F, 0x0F, 0x0F};
        // Stored digits read in upper case, so a lower-case letter never matches a reading; the
        // write still stores 'f' as 0x0F.
        QTest::newRow("lower case") << "1f2f3" << Bytes{0x01, 0x0F, 0x02, 0x0F};
    }
    void idsNoBytesShow() {
        QFETCH(QString, text);
        QFETCH(Bytes, written);
        // fskIdBytes finds no bytes for these texts, so writeFskId cannot use them and must write
        // the text another way.
        QVERIFY(!fskIdBytes(text.toStdString()));
        RadioImage image = test::erasedImage();
        writeFskId(image, Id, text.toStdString());
        QCOMPARE(bytesAt(image, Id, 4), written);
    }
    void ids() {
        QFETCH(bool, callEntry);
        QFETCH(Bytes, stored);
        QFETCH(QString, shown);
        QFETCH(Bytes, rewritten);
        QFETCH(QString, text);
        QFETCH(Bytes, written);
        // The ID and the call entries share one encoding, so the same rows check the ID at Id and
        // call entry 16.
        const std::size_t address = callEntry ? fskCallAddress(16) : Id;
        RadioImage image = test::erasedImage();
        putBytes(image, address, stored);
        FskSettings settings = loadFsk(image);
        // This is a reference, so the later assignment changes what the second saveFsk writes.
        std::string& field = callEntry ? settings.calls[15] : settings.id;
        QCOMPARE(QString::fromStdString(field), shown);
        // Saving without editing may still repack the bytes: rewritten is the form that loads back
        // to the same shown text, not necessarily the stored bytes.
        saveFsk(settings, image);
        QCOMPARE(bytesAt(image, address, 4), rewritten);
        field = text.toStdString();
        saveFsk(settings, image);
        QCOMPARE(bytesAt(image, address, 4), written);
    }

    void localName_data() {
        QTest::addColumn<Bytes>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Bytes>("written");
        // A leading 0xFF ends the name at once, so nothing shows; a shorter typed name is padded
        // with 0xFF to six bytes.
        QTest::newRow("AB padded with 0xFF") << Bytes{0xFF} << ""
                                             << "AB" << Bytes{0x41, 0x42, 0xFF, 0xFF, 0xFF, 0xFF};
        // Reading stops at the first byte outside 0x20-0x7A, so 0x7B hides the 'A' after it.
        // Writing instead drops '~' (0x7E) and keeps the 'A' that follows.
        QTest::newRow("stops outside 0x20-0x7A")
            << Bytes{0x7A, 0x20, 0x7B, 0x41} << "z "
            << "z~A" << Bytes{0x7A, 0x41, 0xFF, 0xFF, 0xFF, 0xFF};
        // Six characters fill the field with no padding.
        QTest::newRow("six characters") << Bytes{'R', 'A', 'D', 'I', 'O', '1'} << "RADIO1"
                                        << "RADIO1" << Bytes{'R', 'A', 'D', 'I', 'O', '1'};
    }
    void localName() {
        QFETCH(Bytes, stored);
        QFETCH(QString, shown);
        QFETCH(QString, text);
        QFETCH(Bytes, written);
        RadioImage image = test::erasedImage();
        putBytes(image, Name, stored);
        FskSettings settings = loadFsk(image);
        QCOMPARE(QString::fromStdString(settings.name), shown);
        settings.name = text.toStdString();
        saveFsk(settings, image);
        QCOMPARE(bytesAt(image, Name, 6), written);
    }

    void lengthCheck_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        // An empty ID is allowed; the committed rule refuses only lengths one and two, below the
        // three the field takes.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("one") << "1" << true;
        QTest::newRow("two") << "1*" << true;
        QTest::newRow("three") << "12*" << false;
    }
    void lengthCheck() {
        QFETCH(QString, text);
        QFETCH(bool, refused);
        // Both languages give the same verdict; only the notice text differs, English for language
        // 0 and Chinese for language 1.
        for (int lang : {0, 1}) {
            const RuleOutcome outcome = fskIdRule().committed(text.toStdString(), lang);
            QCOMPARE(outcome.refused, refused);
            if (refused) {
                const Notice expected{PromptIcon::None,
                                      lang == 0 ? "Invalid format!" : "请输入3个字符！", false};
                QCOMPARE(outcome.notices, std::vector<Notice>{expected});
            } else {
                QVERIFY(outcome.notices.empty());
            }
        }
    }

    void typing() {
        const auto accepts = [](const FieldRule& rule, char32_t c) {
            // accepts returns an optional; holding a value means the key is taken when typed into
            // an empty field.
            return rule.accepts("", false, c).has_value();
        };
        for (char32_t c : {U'0', U'9', U'*'}) {
            QVERIFY(accepts(fskIdRule(), c));
        }
        // Letters are refused, even 'E', which is how a stored 0x0E reads; only '*' types that
        // digit.
        for (char32_t c : {U'#', U'A', U'E', U' '}) {
            QVERIFY(!accepts(fskIdRule(), c));
        }
        // The name rule takes the same 0x20-0x7A range that loading reads: space and 'z' pass, '{'
        // and non-ASCII do not.
        QVERIFY(accepts(fskNameRule(), U' '));
        QVERIFY(accepts(fskNameRule(), U'z'));
        QVERIFY(!accepts(fskNameRule(), U'{'));
        QVERIFY(!accepts(fskNameRule(), U'é'));
        // Typed IDs are limited to three characters, although stored ones can show up to eight
        // digits.
        QCOMPARE(fskIdRule().maxLength, std::size_t(3));
        QCOMPARE(fskNameRule().maxLength, std::size_t(6));
    }

    // OK writes only the name, the ID and the call list: 0x150A-0x150F and all else stay.
    void saveWritesOnlyItsFields() {
        RadioImage image;
        // The pattern a*5+1 gives neighbouring addresses different bytes, so a stray write shows
        // up as a changed value.
        for (std::size_t a = 0; a < RadioImage::Size; ++a) {
            image.set(a, static_cast<std::uint8_t>(a * 5 + 1));
        }
        const RadioImage before = image;
        // Default settings have an empty name, ID and calls, so every byte that saveFsk owns
        // becomes 0xFF.
        saveFsk(FskSettings{}, image);
        for (std::size_t a = 0; a < RadioImage::Size; ++a) {
            // 0x1510-0x154F is 64 bytes, room for sixteen four-byte call entries.
            const bool ours = (a >= 0x1500 && a < 0x150A) || (a >= 0x1510 && a < 0x1550);
            QCOMPARE(image.at(a), ours ? std::uint8_t(0xFF) : before.at(a));
        }
    }

    void shownSection() {
        RadioImage image = test::erasedImage();
        putBytes(image, Id, {0x01, 0x02, 0x0E});
        putBytes(image, Name, {'A', 'B'});
        putBytes(image, fskCallAddress(2), {0x09, 0x00, 0x05});
        // This uses language 0; the section lists ID, name and calls in that order.
        const ShownSection section = shownArea(fskArea(), image, 0);
        QCOMPARE(section.name, std::string("fsk"));
        QCOMPARE(section.fields.size(), std::size_t(3));
        QCOMPARE(section.fields[0].first, std::string("id_code"));
        QCOMPARE(std::get<std::string>(section.fields[0].second), std::string("12E"));
        QCOMPARE(section.fields[1].first, std::string("local_name"));
        QCOMPARE(std::get<std::string>(section.fields[1].second), std::string("AB"));
        QCOMPARE(section.fields[2].first, std::string("call_list"));
        // Call 2 lands at index 1 of the sixteen shown calls; entries that were never set show as
        // empty strings.
        std::vector<std::string> calls(16);
        calls[1] = "905";
        QCOMPARE(std::get<std::vector<std::string>>(section.fields[2].second), calls);
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestFsk)
#include "test_fsk.moc"
