#include "../support/unprivileged.h"
#include "core/app_state.h"
#include "core/data_file.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <sys/stat.h>

using namespace radio;

namespace {

RadioImage patternImage() {
    RadioImage image;
    for (std::size_t a = 0; a < RadioImage::Size; ++a) {
        image.set(a, static_cast<std::uint8_t>(a * 7 + 3));
    }
    return image;
}

void writeBytes(const std::string& path, std::size_t count, char value = 'x') {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << std::string(count, value);
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

class TestImageFile : public QObject {
    Q_OBJECT

private slots:
    void bitHelpers() {
        RadioImage image;
        image.set(0x10, 0b1010'0000);
        image.setBit(0x10, 0, 1);
        image.setBit(0x10, 7, 0);
        image.setBit(0x10, 5, 2); // neither 0 nor 1: unchanged
        QCOMPARE(image.at(0x10), std::uint8_t(0b0010'0001));
        QCOMPARE(RadioImage::getBit(0x80, 7), 1);
        QCOMPARE(RadioImage::getBit(0x80, 6), 0);
        image.setField(0x11, 7, 4, 0xA);
        QCOMPARE(image.at(0x11), std::uint8_t(0xA0));
        QCOMPARE(image.field(0x11, 7, 5), 5u);
    }

    void snapshotFollowsBytes() {
        AppState state;
        QVERIFY(!state.isImageModified()); // both start all 0x00
        state.image.set(0x1FFF, 1);
        QVERIFY(state.isImageModified());
        state.image.set(0x1FFF, 0);
        QVERIFY(!state.isImageModified());
        state.image.set(0, 9);
        state.takeSnapshot();
        QVERIFY(!state.isImageModified());
    }

    void saveAndLoadRoundTrip() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("radio.dat").toStdString();
        writeBytes(path, 20000); // a longer file of the same name is replaced whole
        const RadioImage image = patternImage();
        QVERIFY(saveImageFile(path, image).ok());
        QCOMPARE(readAll(path).size(), std::size_t(8192));

        AppState state;
        state.image.set(5, 5);
        const Status loaded = state.loadImageFile(path);
        QVERIFY2(loaded.ok(), loaded.error().c_str());
        QVERIFY(state.image == image);
        QVERIFY(!state.isImageModified());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void refusedFilesLeaveImageAndSnapshot_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("8191 bytes") << "8191"
                                    << "has 8191 bytes, and a data file has exactly 8192";
        QTest::newRow("8193 bytes") << "8193"
                                    << "has 8193 bytes";
        QTest::newRow("empty") << "0"
                               << "has 0 bytes";
        QTest::newRow("4 GiB sparse") << "huge"
                                      << "has 4294967296 bytes";
        QTest::newRow("missing") << "missing"
                                 << "No such file";
        QTest::newRow("folder") << "folder"
                                << "folder";
    }
    void refusedFilesLeaveImageAndSnapshot() {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        std::string path = dir.filePath("x.dat").toStdString();
        if (kind == "huge") {
            // Sparse: costs no disk, and must be refused by its size without being read.
            std::ofstream(path, std::ios::binary).close();
            QVERIFY(::truncate(path.c_str(), 4294967296LL) == 0);
        } else if (kind == "folder") {
            path = dir.path().toStdString();
        } else if (kind != "missing") {
            writeBytes(path, kind.toULong());
        }
        AppState state;
        state.image = patternImage();
        state.snapshot.take(RadioImage());
        const RadioImage before = state.image;
        const Status status = state.loadImageFile(path);
        QVERIFY(!status.ok());
        QVERIFY2(QString::fromStdString(status.error()).contains(expected), status.error().c_str());
        QVERIFY2(status.error().find(path) != std::string::npos, "the error names the file");
        QVERIFY(state.image == before);
        QVERIFY(state.snapshot.bytes() == RadioImage().bytes());
    }

    void unreadableFileIsRefused() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("locked.dat").toStdString();
        writeBytes(path, 8192);
        ::chmod(path.c_str(), 0000);
        ::chmod(dir.path().toLocal8Bit().constData(), 0755);
        QVERIFY(test::asOrdinaryUser([&] {
            RadioImage image;
            const Status status = loadImageFile(path, image);
            return !status.ok() && status.error().find("Permission denied") != std::string::npos &&
                   image == RadioImage();
        }));
    }

    void failedSaveKeepsThePreviousFile() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("keep.dat").toStdString();
        writeBytes(path, 8192, 'k');
        // A folder nobody but its owner may write: the temporary file cannot be created.
        ::chmod(dir.path().toLocal8Bit().constData(), 0755);
        QVERIFY(test::asOrdinaryUser([&] {
            const Status status = saveImageFile(path, patternImage());
            return !status.ok() && status.error().find(path) != std::string::npos;
        }));
        QCOMPARE(readAll(path), std::string(8192, 'k'));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void saveIntoMissingFolderFails() {
        const Status status = saveImageFile("/nonexistent-folder/radio.dat", RadioImage());
        QVERIFY(!status.ok());
        QVERIFY(status.error().find("/nonexistent-folder/radio.dat") != std::string::npos);
    }
};

QTEST_GUILESS_MAIN(TestImageFile)
#include "test_image_file.moc"
