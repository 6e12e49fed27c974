// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/clone_frames.h"
#include "link/radio_identity.h"

#include <QtTest>

using namespace radio;

// Qt test class that checks frame building, block stepping, reachability and reply-field
// formatting against fixed expected values; each slot builds its own image.
class TestCloneFrames : public QObject {
    Q_OBJECT

private slots:
    void frames() {
        RadioImage image;
        for (int i = 0; i < 16; ++i) {
            // Sets sixteen bytes from 0x14E0 to 0xA0 through 0xAF, so the write frame for block
            // 334 can be checked at its first and last payload bytes.
            image.set(0x14E0 + i, static_cast<std::uint8_t>(0xA0 + i));
        }
        using V = std::vector<std::uint8_t>;
        QCOMPARE(frameFor(StepHandshake, CloneRead, image).bytes,
                 (V{0x02, 0x50, 0x52, 0x4F, 0x47, 0x52, 0x41}));
        QCOMPARE(frameFor(StepModelCheck, CloneWrite, image).bytes, (V{0x52, 0x0F, 0x80, 0x10}));
        QCOMPARE(frameFor(StepIdentify, CloneRead, image).replyLength, std::size_t(7));
        QCOMPARE(frameFor(StepEnd, CloneRead, image).bytes, V{0x45});
        QCOMPARE(frameFor(StepEnd, CloneRead, image).replyLength, std::size_t(0));
        // Block 334 times 16 is 5344, which is 0x14E0, so the read frame carries that address and
        // length 0x10; the expected reply of 20 bytes matches the write frame's size.
        const Frame read = frameFor(334, CloneRead, image);
        QCOMPARE(read.bytes, (V{0x52, 0x14, 0xE0, 0x10}));
        QCOMPARE(read.replyLength, std::size_t(20));
        const Frame write = frameFor(334, CloneWrite, image);
        // The write frame is the four-byte header followed by the sixteen image bytes, so bytes 4
        // and 19 hold the first and last values set above, and only one reply byte is expected.
        QCOMPARE(write.bytes.size(), std::size_t(20));
        QCOMPARE(V(write.bytes.begin(), write.bytes.begin() + 4), (V{0x57, 0x14, 0xE0, 0x10}));
        QCOMPARE(write.bytes[4], std::uint8_t(0xA0));
        QCOMPARE(write.bytes[19], std::uint8_t(0xAF));
        QCOMPARE(write.replyLength, std::size_t(1));
    }

    // Each row gives the current block k, the last block, the mode and the expected next block;
    // reads and writes skip different ranges after blocks 236 and 333.
    void nextBlockRule_data() {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("next");
        QTest::newRow("read after 236") << 236 << 383 << CloneRead << 237;
        QTest::newRow("write after 236 skips model area") << 236 << 383 << CloneWrite << 249;
        QTest::newRow("read after 333 skips ESN") << 333 << 383 << CloneRead << 335;
        QTest::newRow("write after 333 skips ESN area") << 333 << 383 << CloneWrite << 336;
        // When k already equals last, the result is StepEnd rather than a block number.
        QTest::newRow("last block first") << 236 << 236 << CloneWrite << int(StepEnd);
        QTest::newRow("ESN read") << 334 << 335 << CloneRead << 335;
        QTest::newRow("plain") << 10 << 383 << CloneWrite << 11;
    }
    void nextBlockRule() {
        QFETCH(int, k);
        QFETCH(int, last);
        QFETCH(int, mode);
        QFETCH(int, next);
        QCOMPARE(nextBlock(k, last, mode), next);
    }

    // Endings inside a skipped range, reversed bounds or block 512 are expected to be unreachable,
    // while the single block 511 is accepted.
    void reachable_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("reaches");
        QTest::newRow("main read") << 0 << 383 << CloneRead << true;
        QTest::newRow("main write") << 0 << 383 << CloneWrite << true;
        QTest::newRow("ESN write") << 334 << 335 << CloneWrite << true;
        QTest::newRow("write ending in the model area") << 0 << 240 << CloneWrite << false;
        QTest::newRow("read ending on the ESN block") << 0 << 334 << CloneRead << false;
        QTest::newRow("backwards") << 10 << 5 << CloneRead << false;
        QTest::newRow("past the image") << 0 << 512 << CloneRead << false;
        QTest::newRow("single block") << 511 << 511 << CloneRead << true;
    }
    void reachable() {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, mode);
        QFETCH(bool, reaches);
        QCOMPARE(reachesBlock(first, last, mode), reaches);
    }

    void replyFields() {
        // The second byte is split into one field per nibble, so 0x34 gives 3.4.
        QCOMPARE(versionText(0x12, 0x34), std::string("12.3.4"));
        QCOMPARE(versionText(0x01, 0x00), std::string("1.0.0"));
        QCOMPARE(versionText(0x1A, 0xBC), std::string("20.11.12")); // nibbles above 9 kept
        // Bytes 1 to 3 map to codes 0 to 2, and any other byte, including 0 and 4, falls back to
        // 0.
        QCOMPARE(bandCodeOfByte(1), 0);
        QCOMPARE(bandCodeOfByte(2), 1);
        QCOMPARE(bandCodeOfByte(3), 2);
        QCOMPARE(bandCodeOfByte(0), 0);
        QCOMPARE(bandCodeOfByte(4), 0);
        const std::uint8_t bytes[] = {0x02, 0x0F, 0xAB};
        // Each byte is written as &H plus two uppercase hex digits and a space, including after
        // the last byte.
        QCOMPARE(traceBytes(bytes), std::string("&H02 &H0F &HAB "));
    }

    void identityFields() {
        RadioImage image;
        // The 32 bytes at EsnAddress are filled with 0xFF first, so the 0xFF among the written
        // bytes is dropped and the result is "ABC".
        image.fill(EsnAddress, 32, 0xFF);
        const std::uint8_t esn[] = {0x41, 0x42, 0xFF, 0x43};
        for (std::size_t i = 0; i < std::size(esn); ++i) {
            image.set(EsnAddress + i, esn[i]);
        }
        QCOMPARE(esnText(image), std::string("ABC"));
        // With no hardware bytes set, the text is expected to be empty.
        QCOMPARE(hardwareText(image), std::string());
        // The expected 16-letter result implies that IdentityTextLength is 16.
        for (std::size_t i = 0; i < IdentityTextLength; ++i) {
            image.set(HardwareTextAddress + i, static_cast<std::uint8_t>('a' + i));
        }
        QCOMPARE(hardwareText(image), std::string("abcdefghijklmnop"));
    }
};

// QTEST_APPLESS_MAIN runs the slots without creating a QApplication; the moc include is needed
// because Q_OBJECT is declared in this .cpp file.
QTEST_APPLESS_MAIN(TestCloneFrames)
#include "test_clone_frames.moc"
