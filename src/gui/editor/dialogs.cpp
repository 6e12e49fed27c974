// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/dialogs.h"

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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front();
}

} // namespace

std::optional<QString> QtDialogs::openFileName(QWidget* parent, const QString& initialPath,
                                               const QString& filter, const FileDialogText& text) {
    QFileDialog dialog(parent, text.title, initialPath, filter);
    dialog.setDefaultSuffix(text.defaultSuffix);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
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
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(initialPath);
    return chosenFile(dialog);
}

std::optional<QString> QtDialogs::folderName(QWidget* parent, const QString& initialPath,
                                             const FileDialogText& text) {
    QFileDialog dialog(parent, text.title, initialPath);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    return chosenFile(dialog);
}

bool QtDialogs::setUpPrinter(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintToFile |
                      QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted;
}

void QtDialogs::preview(QWidget* parent, QPrinter& printer,
                        const std::function<void(QPrinter&)>& paint) {
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&paint](QPrinter* target) { paint(*target); });
    dialog.resize(900, 700);
    dialog.exec();
}

void Dialogs::showFolder(const QString& folder) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void Dialogs::openUrl(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

} // namespace radio::gui
