// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/app_state.h"
#include "core/prompt.h"
#include "gui/application.h"
#include "gui/editor/dialogs.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPrinter>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

using radio::test::binPath;


namespace radio::gui::test {

// File and printer dialogs answered in advance: the next file name (or nothing for Cancel)
// and the PDF file a print goes to.
class ScriptedDialogs : public Dialogs {
public:
    std::deque<std::optional<QString>> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::deque<std::optional<QString>> folderAnswers;
    std::optional<QString> printToPdf; // nothing: the printer dialog is cancelled
    int fromPage = 0;
    int toPage = 0;
    QStringList initialPaths;
    QStringList filters;
    std::vector<FileDialogText> texts; // title and default suffix of each dialog asked for
    int previews = 0;
    QStringList shownFolders; // what Show Folder would have opened

    // What a real dialog does while it is open (take the keyboard focus, say), before the
    // answer; nothing by default.
    std::function<void(QWidget* parent)> whileOpen;

    std::optional<QString> openFileName(QWidget* parent, const QString& initialPath,
                                        const QString& filter,
                                        const FileDialogText& text = {}) override {
        texts.push_back(text);
        if (whileOpen) {
            whileOpen(parent);
        }
        return next(openAnswers, initialPath, filter);
    }
    std::optional<QString> saveFileName(QWidget*, const QString& initialPath, const QString& filter,
                                        const FileDialogText& text = {}) override {
        texts.push_back(text);
        return next(saveAnswers, initialPath, filter);
    }
    std::optional<QString> folderName(QWidget*, const QString& initialPath,
                                      const FileDialogText& text = {}) override {
        texts.push_back(text);
        return next(folderAnswers, initialPath, {});
    }
    QString proposedDocName; // what the printer dialog was given to propose
    QString proposedOutputFile;
    bool setUpPrinter(QWidget*, QPrinter& printer) override {
        proposedDocName = printer.docName();
        proposedOutputFile = printer.outputFileName();
        if (!printToPdf) {
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*printToPdf);
        printer.setFromTo(fromPage, toPage);
        return true;
    }
    void showFolder(const QString& folder) override { shownFolders << folder; }
    std::vector<QUrl> openedUrls; // what the browser would have opened
    bool browserStarts = true;    // false: as on a desktop without a web browser
    bool openUrl(const QUrl& url) override {
        openedUrls.push_back(url);
        return browserStarts;
    }
    void preview(QWidget*, QPrinter& printer,
                 const std::function<void(QPrinter&)>& paint) override {
        ++previews;
        if (printToPdf) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(*printToPdf);
            paint(printer);
        }
    }

private:
    std::optional<QString> next(std::deque<std::optional<QString>>& answers,
                                const QString& initialPath, const QString& filter) {
        initialPaths << initialPath;
        filters << filter;
        if (answers.empty()) {
            return std::nullopt;
        }
        std::optional<QString> answer;
        answer.swap(answers.front());
        answers.pop_front();
        return answer;
    }
};

// A private application folder holding a settings file (and the shipped default image
// unless told otherwise), with the state set up from it as the program does at start-up.
struct AppFolder {
    QTemporaryDir dir;

    explicit AppFolder(int lang = 0, bool withDefaultImage = true) {
        writeSettings(lang);
        if (withDefaultImage) {
            QFile::copy(binPath("Default_144420.dat"), path("Default_144420.dat"));
        }
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    std::string folder() const { return (dir.path() + "/").toStdString(); }
    void writeSettings(int lang) {
        QFile file(path("Radio.INI"));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(QStringLiteral("[Setup]\r\nSoftName=TestSoft\r\nDate =2026-01-02\r\nLang=%1\r\n"
                                  "Port=3\r\nComInterval[ms]=5\r\nComRecvCount =40\r\n")
                       .arg(lang)
                       .toUtf8());
    }
    void setUp(AppState& state) const {
        if (const Status status = setUpState(state, folder(), ""); !status) {
            qFatal("%s", status.error().c_str());
        }
    }
};

// A window's widget by its control name; a missing one ends the test run with its name.
template <class T> T* child(QWidget* parent, const char* name) {
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found) {
        qFatal("no widget %s", name);
    }
    return found;
}

// A window icon with nothing to see (a window that is to show none).
inline bool blankIcon(const QIcon& icon) {
    const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                return false;
            }
        }
    }
    return true;
}

inline QByteArray imageBytes(const RadioImage& image) {
    return QByteArray(reinterpret_cast<const char*>(image.bytes().data()),
                      static_cast<qsizetype>(image.bytes().size()));
}

// count bytes of the image from address up.
inline QByteArray bytes(const RadioImage& image, std::size_t address, int count) {
    return imageBytes(image).mid(static_cast<qsizetype>(address), count);
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Lets the window system's events of a step (activation, focus moves) all arrive.
inline void settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
    }
}

} // namespace radio::gui::test
