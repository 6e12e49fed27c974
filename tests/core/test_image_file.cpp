// SPDX-License-Identifier: GPL-3.0-or-later
#include "../support/bounded.h"
#include "../support/unprivileged.h"
#include "core/app_state.h"
#include "core/data_file.h"
#include "core/file_io.h"
#include "support/image_fixture.h"

#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace radio;

namespace {

// Gives every address the value a*7+3 cut to a byte, so address 0 holds 3, address 36 holds 255
// and address 37 wraps to 6; neighbouring bytes always differ by 7 modulo 256, so a copy shifted
// by one byte or cut short cannot compare equal.
RadioImage patternImage() {
    RadioImage image;
    for (std::size_t a = 0; a < RadioImage::Size; ++a) {
        image.set(a, static_cast<std::uint8_t>(a * 7 + 3));
    }
    return image;
}

void writeBytes(const std::string& path, std::size_t count, char value = 'x') {
    // The trunc mode empties an existing file first, so the path ends up exactly count bytes of
    // value whatever length it had before.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << std::string(count, value);
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads to the end of the file in binary mode; a path that cannot be opened yields an empty
    // string rather than an error.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string imageText(const RadioImage& image) {
    // Views the image's bytes as a string so they can be compared directly with what readAll
    // returns.
    return std::string(reinterpret_cast<const char*>(image.bytes().data()), image.bytes().size());
}

struct stat statOf(const std::string& path) {
    // Zero-initialised and then filled by lstat, which describes a symlink itself rather than its
    // target; if the path does not exist the call fails and the zeroed struct comes back, with
    // st_ino and st_mode both 0.
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

// Used as the uid and gid in chown calls; handing a file to another owner fails unless the process
// is root, and the tests skip their row on that failure.
constexpr uid_t Nobody = 65534;

// The names in a folder, sorted.
QStringList namesIn(int folder) {
    QStringList names;
    // fdopendir takes over the descriptor it is given and closedir closes it, so a duplicate is
    // handed over and the caller's folder stays open; a null listing ends the loop at once and the
    // result is empty.
    DIR* listing = ::fdopendir(::dup(folder));
    while (const dirent* entry = listing ? ::readdir(listing) : nullptr) {
        const QString name = QString::fromLocal8Bit(entry->d_name);
        if (name != "." && name != "..") {
            names << name;
        }
    }
    if (listing) {
        ::closedir(listing);
    }
    // readdir returns entries in no fixed order; sorting lets callers compare the result with an
    // expected list.
    names.sort();
    return names;
}

// Removes everything in a folder, however deep (by descriptors: the paths may be too long).
void removeTree(int folder) {
    // All names are collected before anything is unlinked, so the removals do not disturb the
    // listing being walked.
    for (const QString& name : namesIn(folder)) {
        const QByteArray n = name.toLocal8Bit();
        // O_DIRECTORY with O_NOFOLLOW opens only a real folder; a symlink, even one to a folder,
        // fails here and is unlinked as a name, so nothing outside the tree is entered.
        FileDescriptor sub(::openat(folder, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW));
        if (sub.get() >= 0) {
            // The folder is emptied first because AT_REMOVEDIR removes only an empty one.
            removeTree(sub.get());
            ::unlinkat(folder, n.constData(), AT_REMOVEDIR);
        } else {
            ::unlinkat(folder, n.constData(), 0);
        }
    }
}

} // namespace

// Tests of saving, checking and loading the image file on disk, and of how AppState tracks whether
// its image differs from its snapshot.
class TestImageFile : public QObject {
    Q_OBJECT

private slots:
    void bitHelpers() {
        RadioImage image;
        image.set(0x10, 0b1010'0000);
        image.setBit(0x10, 0, 1);
        image.setBit(0x10, 7, 0);
        image.setBit(0x10, 5, 2); // neither 0 nor 1: unchanged
        // Traced from 0b1010'0000: setting bit 0 gives 0b1010'0001, clearing bit 7 gives
        // 0b0010'0001, and the value 2 leaves bit 5 as the 1 it already was.
        QCOMPARE(image.at(0x10), std::uint8_t(0b0010'0001));
        QCOMPARE(RadioImage::getBit(0x80, 7), 1);
        QCOMPARE(RadioImage::getBit(0x80, 6), 0);
        // Writes 0xA over bits 7 down to 4, giving 0xA0; bits 7 down to 5 of that are 101, which
        // reads back as 5.
        image.setField(0x11, 7, 4, 0xA);
        QCOMPARE(image.at(0x11), std::uint8_t(0xA0));
        QCOMPARE(image.field(0x11, 7, 5), 5u);
    }

    void snapshotFollowsBytes() {
        AppState state;
        QVERIFY(!state.isImageModified()); // both start all 0x00
        fixtureImage(state).set(0x1FFF, 1);
        QVERIFY(state.isImageModified());
        fixtureImage(state).set(0x1FFF, 0);
        // Modified is worked out by comparing the bytes with the snapshot, not by a flag set on
        // writes, so putting the byte back clears it again.
        QVERIFY(!state.isImageModified());
        fixtureImage(state).set(0, 9);
        // Taking a snapshot makes the current bytes, here with 9 at address 0, the new baseline.
        state.takeSnapshot();
        QVERIFY(!state.isImageModified());
    }

    void saveAndLoadRoundTrip() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("radio.dat").toStdString();
        // 20000 bytes of 'x' beforehand; the size check below shows the save leaves exactly 8192
        // bytes and none of the old tail.
        writeBytes(path, 20000); // a longer file of the same name is replaced whole
        const RadioImage image = patternImage();
        QVERIFY(saveImageFile(path, image).ok());
        QCOMPARE(readAll(path).size(), std::size_t(8192));

        AppState state;
        // A byte is changed before loading, so the load must both replace the image and take a new
        // snapshot for the modified check below to pass.
        fixtureImage(state).set(5, 5);
        const Status loaded = state.loadImageFile(path);
        QVERIFY2(loaded.ok(), loaded.error().c_str());
        QVERIFY(state.image() == image);
        QVERIFY(!state.isImageModified());
        // Only one file in the folder: the save left no temporary file behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void refusedFilesLeaveImageAndSnapshot_data() {
        // kind is a byte count to write, or huge, missing or folder; expected is a piece the error
        // text must contain.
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
            // 4294967296 is 2^32, one past what an unsigned 32-bit count holds; truncate extends
            // the empty file without writing any data.
            QVERIFY(::truncate(path.c_str(), 4294967296LL) == 0);
        } else if (kind == "folder") {
            path = dir.path().toStdString();
        } else if (kind != "missing") {
            // toULong turns the count in kind into the length, so "0" makes an empty file.
            writeBytes(path, kind.toULong());
        }
        AppState state;
        fixtureImage(state) = patternImage();
        // The snapshot is made to differ from the image, so the checks below can tell that a
        // refused load touched neither of them.
        state.snapshot.take(RadioImage());
        const RadioImage before = state.image();
        const Status status = state.loadImageFile(path);
        QVERIFY(!status.ok());
        QVERIFY2(QString::fromStdString(status.error()).contains(expected), status.error().c_str());
        // Every refusal must name the path it was given, including the folder case, where that
        // path is the temporary folder itself.
        QVERIFY2(status.error().find(path) != std::string::npos, "the error names the file");
        QVERIFY(state.image() == before);
        QVERIFY(state.snapshot.bytes() == RadioImage().bytes());
    }

    void unreadableFileIsRefused() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("locked.dat").toStdString();
        // The file gets mode 0000 while the folder gets 0755, so an ordinary user can reach the
        // name but the open fails with Permission denied, and the image passed in must stay
        // default.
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
        // Filled with 'k' so that any change the failed save made would show in the comparison
        // below.
        writeBytes(path, 8192, 'k');
        // A folder nobody but its owner may write: the temporary file cannot be created.
        ::chmod(dir.path().toLocal8Bit().constData(), 0755);
        QVERIFY(test::asOrdinaryUser([&] {
            const Status status = saveImageFile(path, patternImage());
            return !status.ok() && status.error().find(path) != std::string::npos;
        }));
        // The failed save left the old contents and added no temporary file.
        QCOMPARE(readAll(path), std::string(8192, 'k'));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void saveIntoMissingFolderFails() {
        const Status status = saveImageFile("/nonexistent-folder/radio.dat", RadioImage());
        QVERIFY(!status.ok());
        QVERIFY(status.error().find("/nonexistent-folder/radio.dat") != std::string::npos);
        // There was no previous file to keep.
        QVERIFY2(status.error().find("unchanged") == std::string::npos, status.error().c_str());
        // The check made before a save refuses the same path the save does.
        QVERIFY(!checkSaveTarget("/nonexistent-folder/radio.dat").ok());
    }

    // Every kind of thing a save may meet at its path. The check that read -o makes first
    // agrees with the save and changes nothing; the save writes the file a link names, keeps
    // owner, mode and links, and refuses what is not a regular file, leaving it as it was.
    void saveTargets_data() {
        // Each row names the thing placed at the path, whether the save must succeed, and for
        // refusals a piece its error text must contain.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("message");
        QTest::newRow("regular") << "regular" << true << "";
        QTest::newRow("new") << "new" << true << "";
        QTest::newRow("symlink") << "symlink" << true << "";
        QTest::newRow("dangling symlink") << "dangling" << true << "";
        QTest::newRow("hard link") << "hardlink" << true << "";
        QTest::newRow("other owner") << "owner" << true << "";
        QTest::newRow("unwritable folder") << "lockedfolder" << true << "";
        QTest::newRow("device node") << "device" << false << "not a regular file";
        QTest::newRow("symlink to a device") << "devicelink" << false << "not a regular file";
        QTest::newRow("FIFO") << "fifo" << false << "not a regular file";
        QTest::newRow("folder") << "folder" << false << "it is a folder";
        QTest::newRow("empty name") << "empty" << false << "no file name";
        // Read-only files are not written over although the folder would let a replacement
        // in: root's own (root may write anything), one a user owns, one behind a link, and
        // another's that nobody may write.
        QTest::newRow("write-protected") << "protected" << false << "write-protected";
        QTest::newRow("write-protected, the user's own")
            << "protecteduser" << false << "write-protected";
        QTest::newRow("link to a write-protected file")
            << "protectedlink" << false << "write-protected";
        QTest::newRow("write-protected, another's")
            << "protectedother" << false << "write-protected";
    }
    void saveTargets() {
        QFETCH(QString, kind);
        QFETCH(bool, saved);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString();
        const std::string file = folder + "/radio.dat";
        std::string path = file;    // what the save is given
        std::string written = file; // the file that must hold the image
        bool asUser = false;        // saved by an ordinary user rather than root
        const std::string old(8192, 'o');
        // These kinds start from an existing 8192-byte file of 'o' with mode 0640, so a kept mode
        // and kept contents can be told apart from new ones.
        if (kind == "regular" || kind == "hardlink" || kind == "owner" || kind == "symlink") {
            writeBytes(file, old.size(), 'o');
            ::chmod(file.c_str(), 0640);
        }
        if (kind.startsWith("protected")) {
            // Mode 0444: read-only for owner, group and others.
            writeBytes(file, old.size(), 'o');
            ::chmod(file.c_str(), 0444);
        }
        if (kind == "protectedlink") {
            // The link is relative, so it names radio.dat in the same folder.
            path = folder + "/link.dat";
            QVERIFY(::symlink("radio.dat", path.c_str()) == 0);
        } else if (kind == "protecteduser" || kind == "protectedother") {
            // The folder is the user's too, so a replacement would be let in.
            if (::chown(file.c_str(), Nobody, Nobody) != 0 ||
                ::chown(folder.c_str(), Nobody, Nobody) != 0) {
                QSKIP("giving a file away needs root");
            }
            // Only the user's own protected file is saved as the ordinary user; protectedother
            // keeps asUser false and is saved by the test's own process.
            asUser = kind == "protecteduser";
        }
        if (kind == "symlink") {
            path = folder + "/link.dat";
            QVERIFY(::symlink("radio.dat", path.c_str()) == 0);
        } else if (kind == "dangling") {
            // No file was made for this kind, so the link points at nothing and the save has to
            // create its target.
            path = folder + "/link.dat";
            QVERIFY(::symlink("radio.dat", path.c_str()) == 0);
        } else if (kind == "hardlink") {
            // A second name raises the link count to 2, which the rewritten file must keep.
            QVERIFY(::link(file.c_str(), (folder + "/other-name.dat").c_str()) == 0);
        } else if (kind == "owner") {
            if (::chown(file.c_str(), Nobody, Nobody) != 0) {
                QSKIP("giving a file away needs root");
            }
        } else if (kind == "lockedfolder") {
            // The user owns the file but may not write the folder: no room for a replacement.
            writeBytes(file, old.size(), 'o');
            if (::chown(file.c_str(), Nobody, Nobody) != 0) {
                QSKIP("giving a file away needs root");
            }
            ::chmod(folder.c_str(), 0755);
            asUser = true;
        } else if (kind == "device" || kind == "devicelink") {
            // A scratch copy of /dev/null: refused before anything is written to it.
            if (::mknod(file.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
                // Making a character device is refused without root, so the row is skipped rather
                // than failed.
                QSKIP("making a device node needs root");
            }
            if (kind == "devicelink") {
                path = folder + "/link.dat";
                QVERIFY(::symlink("radio.dat", path.c_str()) == 0);
            }
        } else if (kind == "fifo") {
            // Opening a FIFO for writing without O_NONBLOCK waits for a reader, so this row
            // expects a refusal by kind.
            QVERIFY(::mkfifo(file.c_str(), 0666) == 0);
        } else if (kind == "folder") {
            QVERIFY(::mkdir(file.c_str(), 0755) == 0);
        } else if (kind == "empty") {
            // An empty path goes to the check and the save; the file is never created, so its stat
            // stays the zeroed struct.
            path.clear();
        }
        // Taken of file, not path, and with lstat: for link kinds this is the target, and for
        // kinds that create no file it is the zeroed struct of a failed call.
        const struct stat before = statOf(file);
        // The full listing, hidden and system entries included, so it can be shown later that
        // neither the check nor a refused save added or removed anything.
        const QStringList entries =
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

        // Reports by its return value: false with a warning if the check's verdict differs from
        // saved, if the check changed the file's inode, modification nanoseconds or the folder
        // listing, if the save's result differs from saved, or if a refusal's text lacks message.
        const auto checkThenSave = [&] {
            const Status checked = checkSaveTarget(path);
            const struct stat afterCheck = statOf(file);
            if (checked.ok() != saved || afterCheck.st_ino != before.st_ino ||
                afterCheck.st_mtim.tv_nsec != before.st_mtim.tv_nsec ||
                QDir(QString::fromStdString(folder))
                        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                   QDir::NoDotAndDotDot) != entries) {
                qWarning("check: %s", checked.error().c_str());
                return false;
            }
            // The save is attempted only after the check agreed and left everything as it was.
            const Status status = saveImageFile(path, patternImage());
            if (status.ok() != saved ||
                (!saved && status.error().find(message.toStdString()) == std::string::npos)) {
                qWarning("save: %s", status.error().c_str());
                return false;
            }
            return true;
        };
        QVERIFY(asUser ? test::asOrdinaryUser(checkThenSave)
                       : test::finishesInChild(checkThenSave));

        const struct stat after = statOf(file);
        if (!saved) {
            // Left exactly as it was: same kind, same node, same contents.
            QCOMPARE(after.st_mode, before.st_mode);
            // Compared field by field, so a refused save that swapped in a new node or changed a
            // device's numbers is caught.
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(after.st_rdev, before.st_rdev);
            if (S_ISREG(before.st_mode)) {
                // Contents are read back only from a regular file; reading a FIFO would wait for a
                // writer.
                QCOMPARE(readAll(file), old);
            }
            QCOMPARE(QDir(dir.path())
                         .entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                    QDir::NoDotAndDotDot),
                     entries);
            return;
        }
        // written is the plain file name, so for link kinds this checks that the link's target
        // received the image.
        QCOMPARE(readAll(written), imageText(patternImage()));
        QVERIFY(S_ISREG(after.st_mode));
        if (kind == "symlink" || kind == "dangling") {
            // The link is still a link: the save wrote through it rather than replacing it.
            QVERIFY(S_ISLNK(statOf(path).st_mode));
        }
        if (kind == "regular") {
            // The mode stays 0640 although the inode changed, so the new file carries the old
            // file's mode.
            QCOMPARE(after.st_mode & 07777, mode_t(0640));
            QVERIFY(after.st_ino != before.st_ino); // replaced whole, never half-written
        }
        if (kind == "hardlink" || kind == "owner" || kind == "lockedfolder") {
            // Rewritten in place: the same file, with its owner, mode and other names.
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(after.st_uid, before.st_uid);
            QCOMPARE(after.st_mode, before.st_mode);
            QCOMPARE(after.st_nlink, before.st_nlink);
        }
        if (kind == "hardlink") {
            // The other name shows the new image too, which holds only if the same node was
            // written.
            QCOMPARE(readAll(folder + "/other-name.dat"), imageText(patternImage()));
        }
        // No temporary file is left behind.
        QCOMPARE(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .size(),
            entries.size() + (kind == "new" || kind == "dangling" ? 1 : 0));
    }

    // The temporary file of a replacement stays within the longest name the folder takes,
    // so a file whose name is near that limit is saved again and again, not only once.
    void longNamesSaveAgain_data() {
        // Names of 242+4 = 246 and 251+4 = 255 bytes; the third row is 83 characters of three
        // UTF-8 bytes each plus "ab.dat", 249 + 6 = 255 bytes.
        QTest::addColumn<QString>("name");
        QTest::newRow("246 bytes") << QString(242, 'a') + ".dat";
        QTest::newRow("255 bytes") << QString(251, 'b') + ".dat";
        // Shortened for the temporary name, never inside a character.
        QTest::newRow("255 bytes of UTF-8") << QString(83, QChar(0x4E2D)) + "ab.dat";
    }
    void longNamesSaveAgain() {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const std::string path = (dir.path() + "/" + name).toStdString();
        for (std::uint8_t round = 1; round <= 3; ++round) {
            RadioImage image = patternImage();
            // Byte 0 is set to the round number, so each save differs from the one before and the
            // readback proves the newest one landed.
            image.set(0, round);
            const Status saved = saveImageFile(path, image);
            QVERIFY2(saved.ok(), saved.error().c_str());
            QCOMPARE(readAll(path), imageText(image));
            // After every round the folder holds only that one name.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        }
    }

    // A file deep in folders, its path longer than the kernel takes at once (PATH_MAX), is
    // saved, saved again over itself, checked and read back.
    void pathLongerThanPathMax() {
        QTemporaryDir dir;
        // Too deep for QTemporaryDir to clear, whichever way the test ends.
        const struct Clearer {
            const QTemporaryDir& dir;
            ~Clearer() {
                // The top folder's own path is short enough to open; everything beneath it is
                // reached by descriptors in removeTree.
                FileDescriptor top(::open(dir.path().toLocal8Bit().constData(),
                                          O_RDONLY | O_DIRECTORY | O_CLOEXEC));
                removeTree(top.get());
            }
        } clearer{dir};
        // 25 components of 200 bytes, each with its separator, add 5025 bytes to the temporary
        // folder's path before "/radio.dat".
        const std::string component(200, 'd');
        std::string path = dir.path().toStdString();
        FileDescriptor at(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        for (int depth = 0; depth < 25; ++depth) {
            QVERIFY(::mkdirat(at.get(), component.c_str(), 0755) == 0);
            // Each level is made and opened relative to the one above, since the growing path soon
            // cannot be passed whole.
            at.reset(::openat(at.get(), component.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            QVERIFY(at.get() >= 0);
            path += "/" + component;
        }
        path += "/radio.dat";
        // Guards the premise: the path really is longer than PATH_MAX.
        QVERIFY(path.size() > PATH_MAX);

        // The first round creates the file and the second saves over the existing one, each with a
        // check before and a load after.
        for (std::uint8_t round = 1; round <= 2; ++round) {
            RadioImage image = patternImage();
            image.set(0, round);
            const Status checked = checkSaveTarget(path);
            QVERIFY2(checked.ok(), checked.error().c_str());
            const Status saved = saveImageFile(path, image);
            QVERIFY2(saved.ok(), saved.error().c_str());
            RadioImage got;
            const Status loaded = loadImageFile(path, got);
            QVERIFY2(loaded.ok(), loaded.error().c_str());
            QVERIFY(got == image);
        }
        // Nothing beside it: the replacement left no temporary file.
        QCOMPARE(namesIn(at.get()), QStringList{"radio.dat"});
    }

    // Reading never waits for a writer and never takes anything but a regular file.
    void readRefusals_data() {
        // kind is either a path starting with '/', used as it stands, or fifo or folder, made
        // inside the temporary folder.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("FIFO") << "fifo"
                              << "not a regular file";
        QTest::newRow("device") << "/dev/zero"
                                << "not a regular file";
        // An empty message matches any error text, as find of an empty string returns 0.
        QTest::newRow("terminal") << "/dev/tty"
                                  << "";
        QTest::newRow("folder") << "folder"
                                << "folder";
    }
    void readRefusals() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        std::string path =
            kind.startsWith('/') ? kind.toStdString() : dir.filePath("x").toStdString();
        if (kind == "fifo") {
            QVERIFY(::mkfifo(path.c_str(), 0666) == 0);
        } else if (kind == "folder") {
            QVERIFY(::mkdir(path.c_str(), 0755) == 0);
        }
        // Both loaders must refuse, the missing flag must stay false since the path exists, and
        // the image passed in must stay default.
        QVERIFY(test::finishesInChild([&] {
            RadioImage image;
            std::string text;
            bool missing = false;
            const Status data = loadImageFile(path, image);
            // Given a limit of 1024 bytes and a flag for a missing file, which must not be set
            // here.
            const Status any = readRegularFile(path, 1024, text, missing);
            return !data.ok() && !any.ok() && !missing && image == RadioImage() &&
                   data.error().find(message.toStdString()) != std::string::npos &&
                   data.error().find(path) != std::string::npos;
        }));
    }
};

QTEST_GUILESS_MAIN(TestImageFile)
#include "test_image_file.moc"
