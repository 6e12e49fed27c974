// SPDX-License-Identifier: GPL-3.0-or-later
// Help > User Manual: which copy of the manual it opens, and that the built manual shows the
// windows' pictures in both languages.
#include "gui/shell/command_bar.h"
#include "gui/shell/main_form.h"
#include "gui/shell/manual.h"
#include "main_session.h"
#include "support/test_paths.h"

#include <QAction>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace radio;
using namespace radio::gui;
using namespace radio::gui::test;
using radio::test::buildPath;

namespace {

void touch(const QString& path) {
    // mkpath first creates any missing parent folders (e.g. root/manual), so the open below can
    // succeed; the callers only need the file to exist, so the content is minimal.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html></html>");
}

} // namespace

class TestManual : public QObject {
    Q_OBJECT
private slots:
    // Run from the build tree the program opens build/manual; installed, it finds the manual
    // under the prefix it is installed in, wherever that prefix is.
    void chosenCopy_data() {
        QTest::addColumn<bool>("builtCopy");
        QTest::newRow("build tree") << true;
        QTest::newRow("installed") << false;
    }
    void chosenCopy() {
        QFETCH(bool, builtCopy);
        // Each data row gets its own empty temporary root, so the two layouts never see each
        // other's files.
        QTemporaryDir root;
        QVERIFY(root.isValid());
        if (builtCopy) {
            QDir().mkpath(root.filePath("bin"));
            touch(root.filePath("manual/index.html"));
            // In the build-tree layout, the program folder is root/bin and the manual is expected
            // at root/manual/index.html.
            QCOMPARE(manualUrl(root.filePath("bin")),
                     QUrl::fromLocalFile(root.filePath("manual/index.html")));
        } else {
            const QString programs = root.filePath(RADIOPROG_INSTALL_APPDIR);
            QDir().mkpath(programs);
            // Joining the strings this way only compiles if RADIOPROG_INSTALL_MANUALDIR is a
            // string literal.
            const QString page = root.filePath(RADIOPROG_INSTALL_MANUALDIR "/index.html");
            touch(page);
            const QUrl url = manualUrl(programs);
            QCOMPARE(url, QUrl::fromLocalFile(page));
            // This also pins the install folder's tail, so changing RADIOPROG_INSTALL_MANUALDIR
            // breaks this check even when lookup still works.
            QVERIFY(url.toLocalFile().endsWith("share/doc/radioprog/manual/index.html"));
        }
    }

    // F1 and the Help menu hand the build tree's manual to the browser; About stays.
    void helpMenuOpensTheManual() {
        MainSession s;
        MainForm& form = s.start();
        // The action is looked up by its name; a null pointer means the command bar has no such
        // tool.
        QAction* manual = form.commandBar().tool("miManual");
        QVERIFY(manual);
        QCOMPARE(manual->text(), QStringLiteral("User Manual(&M)"));
        QCOMPARE(manual->shortcut(), QKeySequence(Qt::Key_F1));
        QVERIFY(form.commandBar().tool("miAbout"));
        manual->trigger();
        // One trigger must hand exactly one URL to the dialogs object, which records it rather
        // than opening a browser.
        QCOMPARE(s.dialogs.openedUrls.size(), std::size_t{1});
        const QUrl url = s.dialogs.openedUrls.front();
        QCOMPARE(url,
                 QUrl::fromLocalFile(buildPath("manual/index.html")));
        // The built manual must already exist, so this test depends on the manual being built
        // before the tests run.
        QVERIFY(QFileInfo::exists(url.toLocalFile()));
    }

    // Without a browser to start, F1 says where the manual's file is, in the user's language.
    void withoutABrowserTheManualIsShownWhereItIs_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("words");
        QTest::newRow("English") << 0 << "No web browser could be started";
        QTest::newRow("Chinese") << 1 << "无法启动网页浏览器";
    }
    void withoutABrowserTheManualIsShownWhereItIs() {
        QFETCH(int, lang);
        QFETCH(QString, words);
        ActiveSession s(lang);
        QVERIFY(s.active);
        // The browser launch is made to fail, yet the URL is still recorded, as the size check
        // below shows.
        s.dialogs.browserStarts = false;
        s.keys(QKeySequence(Qt::Key_F1));
        QCOMPARE(s.dialogs.openedUrls.size(), std::size_t{1});
        // Exactly one prompt: an information box with only an OK button.
        QCOMPARE(s.prompter.asked.size(), std::size_t{1});
        const Prompt& said = s.prompter.asked.front();
        QCOMPARE(said.icon, PromptIcon::Information);
        QCOMPARE(said.buttons, PromptButtons::Ok);
        const QString text = QString::fromStdString(said.text);
        QVERIFY2(text.startsWith(words), qPrintable(text));
        // The expected path uses native separators, because the message shows the path the way the
        // user's system writes it.
        const QString page = QDir::toNativeSeparators(s.dialogs.openedUrls.front().toLocalFile());
        // The path must be the last line of the message, after the translated sentence checked
        // above.
        QVERIFY2(text.endsWith("\n" + page), qPrintable(text));
        QVERIFY(QFileInfo::exists(page));

        // With a browser nothing is said.
        s.dialogs.browserStarts = true;
        s.keys(QKeySequence(Qt::Key_F1));
        // The count stays at one, so a successful launch adds no prompt.
        QCOMPARE(s.prompter.asked.size(), std::size_t{1});
    }

    // Every page's pictures are there and are real screenshots; both languages are shown.
    void builtManualHasItsPictures() {
        const QDir manual(buildPath("manual"));
        const QStringList pages = manual.entryList({"*.html"}, QDir::Files);
        QVERIFY(pages.contains("index.html"));
        QVERIFY(pages.contains("troubleshooting.html"));
        // Captures the src of each img tag; only double-quoted src attributes are found.
        const QRegularExpression img(QStringLiteral("<img [^>]*src=\"([^\"]+)\""));
        QStringList shown;
        for (const QString& page : pages) {
            QFile file(manual.filePath(page));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(file.readAll());
            for (auto it = img.globalMatch(html); it.hasNext();) {
                const QString src = it.next().captured(1);
                // src is resolved against the manual folder; a missing or unreadable file gives a
                // null image.
                const QImage picture(manual.filePath(src));
                QVERIFY2(!picture.isNull(), qPrintable(page + ": " + src));
                // The size floor rejects tiny placeholder images that load but are not
                // screenshots.
                QVERIFY2(picture.width() >= 100 && picture.height() >= 50,
                         qPrintable(page + ": " + src));
                shown << src;
            }
        }
        QVERIFY(shown.contains("pictures/main-en.png"));
        QVERIFY(shown.contains("pictures/main-zh.png"));
        // This counts references, not distinct files, so one Chinese picture used on two pages
        // counts twice.
        QVERIFY(shown.filter("-zh.png").size() >= 4);
        // Links between pages lead to pages that exist.
        for (const QString& page : pages) {
            QFile file(manual.filePath(page));
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Only bare page names made of word characters and hyphens are matched; external URLs
            // and paths with slashes do not match, and a fragment such as setup.html#x is checked
            // as setup.html.
            const QRegularExpression link(QStringLiteral("href=\"([\\w-]+\\.html)"));
            for (auto it = link.globalMatch(QString::fromUtf8(file.readAll())); it.hasNext();) {
                const QString target = it.next().captured(1);
                QVERIFY2(pages.contains(target), qPrintable(page + " -> " + target));
            }
        }
    }
};

// QTEST_MAIN runs every private slot in turn, feeding each slot the rows from its matching _data
// slot.
QTEST_MAIN(TestManual)
#include "test_manual.moc"
