// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/dialogs.h"

#include "gui/editor/screen_fit.h"
#include "gui/qt_text.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QUrl>

namespace radio::gui {
namespace {

// The file the user picked; nothing when the dialog was cancelled.
std::optional<QString> chosenFile(QFileDialog& dialog) {
    // Placed on a visible screen area before it runs modally.
    keepOnScreen(dialog);
    // Cancel gives no file, and so does an accepted dialog with nothing selected. Otherwise the
    // first selected file is taken.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front();
}

// %1 becomes the kind and %2 the patterns, in the wording lang picks. For example, "CSV" with
// "*.csv *.txt" gives "CSV Files (*.csv *.txt)" in English.
QString fileFilter(int lang, const char* kind, const char* patterns) {
    return qpick(lang, "%1 Files (%2)", "%1 文件 (%2)")
        .arg(QLatin1String(kind), QLatin1String(patterns));
}

} // namespace

QString csvFileFilter(int lang, bool withText) {
    // withText also lets the user pick .txt files.
    return fileFilter(lang, "CSV", withText ? "*.csv *.txt" : "*.csv");
}

QString jsonFileFilter(int lang) {
    return fileFilter(lang, "JSON", "*.json");
}

std::optional<QString> QtDialogs::openFileName(QWidget* parent, const QString& initialPath,
                                               const QString& filter, const FileDialogText& text) {
    QFileDialog dialog(parent, text.title, initialPath, filter);
    dialog.setDefaultSuffix(text.defaultSuffix);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile lets the dialog accept only a single file that already exists.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    // Preselects the initial file's name in the dialog.
    dialog.selectFile(initialPath);
    return chosenFile(dialog);
}

std::optional<QString> QtDialogs::saveFileName(QWidget* parent, const QString& initialPath,
                                               const QString& filter, const FileDialogText& text) {
    QFileDialog dialog(parent, text.title, initialPath, filter);
    // The dialog adds the suffix before it asks about overwriting, so the question is about
    // the file that is really written.
    dialog.setDefaultSuffix(text.defaultSuffix);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user type a name that does not exist yet. AcceptSave gives the dialog a
    // Save button.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(initialPath);
    return chosenFile(dialog);
}

std::optional<QString> QtDialogs::folderName(QWidget* parent, const QString& initialPath,
                                             const FileDialogText& text) {
    QFileDialog dialog(parent, text.title, initialPath);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    // In Directory mode the chosen folder is returned, and ShowDirsOnly hides the files.
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    return chosenFile(dialog);
}

bool QtDialogs::setUpPrinter(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    // Turns on page range, collated copies, printing to a file and the page-size choice.
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintToFile |
                      QAbstractPrintDialog::PrintShowPageSize);
    keepOnScreen(dialog);
    // Only acceptance returns true, and the printer then carries the chosen settings.
    return dialog.exec() == QDialog::Accepted;
}

void QtDialogs::preview(QWidget* parent, QPrinter& printer,
                        const std::function<void(QPrinter&)>& paint) {
    QPrintPreviewDialog dialog(&printer, parent);
    // The preview asks for pages whenever it redraws. Capturing paint by reference holds, because
    // exec blocks until the dialog has closed.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&paint](QPrinter* target) { paint(*target); });
    // The starting size, set before the dialog is kept on screen.
    dialog.resize(900, 700);
    keepOnScreen(dialog);
    dialog.exec();
}

void Dialogs::showFolder(const QString& folder) {
    // The folder is opened as a local file URL, so the desktop picks the file manager. The result
    // is ignored.
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool Dialogs::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

} // namespace radio::gui
