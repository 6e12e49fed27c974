// SPDX-License-Identifier: GPL-3.0-or-later
// The identity texts as the service mode stores them: one byte per character, 0xFF padding,
// sixteen characters at most, and the characters no byte can hold found before anything is
// stored.
#include "link/radio_identity.h"

#include <QtTest>

using namespace radio;

// Registers std::u32string with Qt's meta-type system so that QTest data columns and QFETCH can
// hold it.
Q_DECLARE_METATYPE(std::u32string)

namespace {

// Copies the IdentityTextLength bytes that start at address into a byte array, so a row compares
// the stored bytes, padding included, as they are.
QByteArray field(const RadioImage& image, std::size_t address) {
    QByteArray bytes;
    for (std::size_t i = 0; i < IdentityTextLength; ++i) {
        bytes += static_cast<char>(image.at(address + i));
    }
    return bytes;
}

} // namespace

class TestRadioIdentity : public QObject {
    Q_OBJECT

private slots:
    void store_data() {
        QTest::addColumn<std::u32string>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("short, padded")
            << std::u32string(U"AB12") << QByteArray("AB12") + QByteArray(12, '\xFF');
        QTest::newRow("empty") << std::u32string() << QByteArray(16, '\xFF');
        QTest::newRow("sixteen") << std::u32string(U"0123456789ABCDEF")
                                 << QByteArray("0123456789ABCDEF");
        // Twenty characters: only the first sixteen, "HW-V2.0.1-2026-1", reach the image, and the
        // rest is dropped.
        QTest::newRow("twenty: sixteen stored")
            << std::u32string(U"HW-V2.0.1-2026-12-16") << QByteArray("HW-V2.0.1-2026-1");
        // U+00E9 is stored as the single byte 0xE9.
        QTest::newRow("Western European")
            << std::u32string(U"Caf\u00E9") << QByteArray("Caf\xE9") + QByteArray(12, '\xFF');
    }

    void store() {
        QFETCH(std::u32string, text);
        QFETCH(QByteArray, bytes);
        RadioImage image;
        // Zeroes 32 bytes from EsnAddress, so that a write that spilled into the ESN field would
        // show there as bytes that are not zero.
        image.fill(EsnAddress, 32, 0x00);
        writeIdentityText(image, HardwareTextAddress, text);
        QCOMPARE(field(image, HardwareTextAddress), bytes);
        QCOMPARE(field(image, EsnAddress), QByteArray(16, '\0')); // the neighbour untouched
        // What is stored reads back as the text (as far as it was stored).
        const std::string back = identityTextUtf8(hardwareText(image));
        // Compares with the first min(size, 16) code points, so the twenty-character row reads
        // back as its first sixteen.
        QCOMPARE(QString::fromStdString(back),
                 QString::fromUcs4(text.data(),
                                   static_cast<qsizetype>(std::min<std::size_t>(text.size(), 16))));
    }

    void unstorable_data() {
        QTest::addColumn<std::u32string>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << std::u32string(U"ABC-123") << -1 << QString();
        // Both characters lie below 0x100 and neither is 0xFF, so each fits one byte.
        QTest::newRow("Latin-1 top") << std::u32string(U"\u00E9\u00FE") << -1 << QString();
        QTest::newRow("Chinese") << std::u32string(U"AB\u4E2D\u6587") << 2
                                 << QString::fromUtf8("中");
        QTest::newRow("emoji") << std::u32string(U"\U0001F4FB") << 0 << QString::fromUtf8("📻");
        // U+00FF would be stored as 0xFF, the padding byte, so position 1 is reported.
        QTest::newRow("0xFF reads as padding")
            << std::u32string(U"x\u00FF") << 1 << QString::fromUtf8("ÿ");
    }

    void unstorable() {
        QFETCH(std::u32string, text);
        QFETCH(int, position);
        QFETCH(QString, shown);
        const std::size_t bad = firstUnstorable(text);
        // Maps npos to -1, the data column's value for a text that can be stored whole.
        QCOMPARE(bad == std::u32string::npos ? -1 : int(bad), position);
        if (position < 0) {
            return;
        }
        // Both languages, 0 and 1, must name the field and show the character; only language 0 is
        // checked for "Nothing was sent".
        for (int lang : {0, 1}) {
            const QString message = QString::fromStdString(unstorableText(lang, "ESN", text[bad]));
            QVERIFY2(message.contains("ESN") && message.contains(shown), qPrintable(message));
        }
        QVERIFY(QString::fromStdString(unstorableText(0, "ESN", text[bad]))
                    .contains("Nothing was sent"));
    }
};

QTEST_APPLESS_MAIN(TestRadioIdentity)
#include "test_radio_identity.moc"
