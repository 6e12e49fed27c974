// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using radio::test::buildPath;

// The Debian package as a user or a distribution gets it: built from this build tree (nothing
// is compiled again), unpacked into a scratch root, its programs run from there, each file
// where its reader looks, and lintian and the desktop validators clean.
namespace {

// The result of one process run; exitCode stays -1 when the program timed out or did not exit
// normally.
struct Ran {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts program with the given environment, and in folder when one is given, then waits up to
// timeoutMs, two minutes by default.
Ran run(const QString& program, const QStringList& args, const QString& folder = {},
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        int timeoutMs = 120000) {
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty()) {
        process.setWorkingDirectory(folder);
    }
    process.start(program, args);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waits again after the kill, so the process has ended before QProcess is destroyed.
        process.waitForFinished();
        // On a timeout the output is dropped, and err says which program hung.
        return {-1, {}, program + " did not finish"};
    }
    // A crash counts as -1, since exitCode only holds a meaning after a normal exit.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The maintainer's address is the packager's to set: its placeholder is not a fault here.
bool aboutMaintainerAddress(const QString& line) {
    // Static, so it is compiled once: it matches a lintian line whose tag follows ": " and is one
    // of the three tags about the maintainer's address.
    static const QRegularExpression tag(
        R"(: (bogus-mail-host|bogus-mail-host-in-debian-changelog|mail-address-loops-or-bogus)\b)");
    return tag.match(line).hasMatch();
}

} // namespace

// initTestCase builds and unpacks the package once, and every later test reads the shared deb_,
// root_ and environment_.
class TestPackage : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;
    // The path of the single .deb built from this tree.
    QString deb_;
    // The scratch folder that the package is unpacked into.
    QString root_;
    // The system environment, with the home folders pointed into the scratch folder once the
    // package is built.
    QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();

private slots:
    void initTestCase() {
        // Skips the whole test case when any of these tools is missing, since a QSKIP in
        // initTestCase skips every test.
        for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps", "lintian", "desktop-file-validate",
                                 "appstreamcli", "gzip"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty()) {
                QSKIP(
                    qPrintable(QString(tool) + " is not installed (scripts/test.sh installs it)"));
            }
        }
        QVERIFY(scratch_.isValid());
        const QString out = scratch_.filePath("out");
        // Runs cpack with the DEB generator and the build tree's CPackConfig.cmake in the build
        // folder, writing into the scratch folder; it gets ten minutes.
        const Ran cpack = run(QStringLiteral(RADIOPROG_CPACK),
                              {"-G", "DEB", "-B", out, "--config",
                               buildPath("CPackConfig.cmake")},
                              buildPath(), environment_, 600000);
        QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.out + cpack.err));
        const QStringList debs = QDir(out).entryList({"radioprog_*.deb"}, QDir::Files);
        // Exactly one package must match radioprog_*.deb.
        QCOMPARE(debs.size(), 1);
        deb_ = out + "/" + debs.first();

        root_ = scratch_.filePath("root");
        // dpkg-deb -x only extracts the files: nothing is installed and no maintainer script runs.
        const Ran unpacked = run("dpkg-deb", {"-x", deb_, root_});
        QVERIFY2(unpacked.exitCode == 0, qPrintable(unpacked.err));

        // The programs keep their settings in the user's folders: here, in the scratch folder.
        environment_.insert("HOME", scratch_.filePath("home"));
        environment_.insert("XDG_CONFIG_HOME", scratch_.filePath("home/.config"));
        environment_.insert("XDG_DATA_HOME", scratch_.filePath("home/.local/share"));
    }

    void programsRunFromTheRoot_data() {
        QTest::addColumn<QString>("program");
        QTest::newRow("radioprog") << "radioprog";
        QTest::newRow("radioprog-cli") << "radioprog-cli";
        QTest::newRow("radioprog-sim") << "radioprog-sim";
    }
    void programsRunFromTheRoot() {
        QFETCH(QString, program);
        const Ran version = run(root_ + "/usr/bin/" + program, {"--version"}, {}, environment_);
        QCOMPARE(version.exitCode, 0);
        // The string literals join with RADIOPROG_VERSION, so radioprog-cli must print exactly
        // "radioprog-cli " plus the version and a newline.
        QCOMPARE(version.out, program + " " RADIOPROG_VERSION "\n");
    }

    // The shipped settings and default image are found next to the program in the root.
    void showsTheShippedDefaultImage() {
        const QString image = root_ + "/usr/lib/radioprog/Default_144420.dat";
        QVERIFY(QFile::exists(root_ + "/usr/lib/radioprog/Radio.INI"));
        const Ran shown = run(root_ + "/usr/bin/radioprog-cli", {"show", image}, {}, environment_);
        // Stderr must also be empty: a warning about a setting that was not found would fail the
        // test.
        QVERIFY2(shown.exitCode == 0 && shown.err.isEmpty(), qPrintable(shown.err));
        QVERIFY2(shown.out.contains("VFO0") && shown.out.contains("[options]"),
                 qPrintable(shown.out));
        const Ran json =
            run(root_ + "/usr/bin/radioprog-cli", {"show", "--json", image}, {}, environment_);
        QCOMPARE(json.exitCode, 0);
        QVERIFY(json.out.startsWith("{"));
    }

    void filesWhereTheirReadersLook_data() {
        QTest::addColumn<QString>("path");
        // Each path becomes one row, named by the path itself.
        for (const char* path : {
                 "usr/share/man/man1/radioprog.1.gz",
                 "usr/share/man/man1/radioprog-cli.1.gz",
                 "usr/share/man/man1/radioprog-sim.1.gz",
                 "usr/share/bash-completion/completions/radioprog-cli",
                 "usr/share/zsh/vendor-completions/_radioprog-cli",
                 "usr/share/fish/vendor_completions.d/radioprog-cli.fish",
                 "usr/share/doc/radioprog/copyright",
                 "usr/share/doc/radioprog/changelog.gz",
                 "usr/share/doc/radioprog/manual/index.html",
                 "usr/share/doc/radioprog/manual/pictures/main-en.png",
                 "usr/share/doc/radioprog/manual/pictures/main-zh.png",
                 "usr/share/applications/org.radioprog.radioprog.desktop",
                 "usr/share/metainfo/org.radioprog.radioprog.metainfo.xml",
                 "usr/share/icons/hicolor/scalable/apps/radioprog.svg",
             }) {
            QTest::newRow(path) << path;
        }
    }
    void filesWhereTheirReadersLook() {
        QFETCH(QString, path);
        const QFileInfo file(root_ + "/" + path);
        // Each file must exist, be a regular file and not be empty.
        QVERIFY2(file.isFile() && file.size() > 0, qPrintable(path));
        if (path.endsWith(".1.gz")) {
            // Each man page is decompressed and must have an EXIT STATUS section.
            const Ran page = run("gzip", {"-dc", file.filePath()});
            QCOMPARE(page.exitCode, 0);
            QVERIFY(page.out.contains(".SH \"EXIT STATUS\""));
        }
    }

    // The changelog's first entry is this release; the copyright file is machine-readable.
    void changelogAndCopyright() {
        const Ran version = run("dpkg-deb", {"-f", deb_, "Version"});
        // The control file's Version field must equal the version of this build.
        QCOMPARE(version.out.trimmed(), QString(RADIOPROG_VERSION));
        const Ran changelog = run("gzip", {"-dc", root_ + "/usr/share/doc/radioprog/changelog.gz"});
        // The changelog's first line must open with "radioprog (<version>) ".
        QVERIFY(changelog.out.startsWith("radioprog (" RADIOPROG_VERSION ") "));

        QFile copyright(root_ + "/usr/share/doc/radioprog/copyright");
        QVERIFY(copyright.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(copyright.readAll());
        QVERIFY(text.startsWith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
        QVERIFY(text.contains("License: GPL-3.0-or-later\n"));

        const Ran description = run("dpkg-deb", {"-f", deb_, "Description"});
        // Every line of the Description field must be at most 80 characters.
        for (const QString& line : description.out.split('\n')) {
            QVERIFY2(line.size() <= 80, qPrintable(line));
        }
    }

    // The shell completion is loaded by bash's completion framework, which not every system
    // has.
    void recommendsBashCompletion() {
        const Ran recommends = run("dpkg-deb", {"-f", deb_, "Recommends"});
        QCOMPARE(recommends.exitCode, 0);
        // Matches bash-completion as a whole entry, at the start or after ", ", and ended by a
        // comma or the end of the field; "bash-completion (>= 2)" would not match.
        static const QRegularExpression listed(R"((^|, )bash-completion(,|\s*$))");
        QVERIFY2(recommends.out.contains(listed), qPrintable(recommends.out));
    }

    void lintianClean() {
        // With --fail-on none, lintian's exit code reports only whether it ran, and its findings
        // are judged from the lines of output.
        const Ran lintian = run("lintian", {"--fail-on", "none", deb_}, {}, environment_, 600000);
        QVERIFY2(lintian.exitCode == 0, qPrintable(lintian.err));
        QStringList faults;
        for (const QString& line : lintian.out.split('\n', Qt::SkipEmptyParts)) {
            // Only errors and warnings count, and the placeholder maintainer address is excused.
            if ((line.startsWith("E: ") || line.startsWith("W: ")) &&
                !aboutMaintainerAddress(line)) {
                faults << line;
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    void desktopEntryAndMetadata() {
        const Ran entry = run("desktop-file-validate",
                              {root_ + "/usr/share/applications/org.radioprog.radioprog.desktop"});
        // Any output at all, hints included, fails the test, not only a nonzero exit.
        QVERIFY2(entry.exitCode == 0 && entry.out.isEmpty() && entry.err.isEmpty(),
                 qPrintable(entry.out + entry.err));
        const Ran metadata = run(
            "appstreamcli", {"validate", "--no-net", "--explain",
                             root_ + "/usr/share/metainfo/org.radioprog.radioprog.metainfo.xml"});
        QVERIFY2(metadata.exitCode == 0, qPrintable(metadata.out + metadata.err));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no display.
QTEST_GUILESS_MAIN(TestPackage)
#include "test_package.moc"
