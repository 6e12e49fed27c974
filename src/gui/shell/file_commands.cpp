// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/file_commands.h"

#include "channels/channel_rows.h"
#include "channels/default_image.h"
#include "gui/channels/channel_print.h"
#include "gui/editor/dialogs.h"
#include "gui/qt_text.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

#include <optional>

namespace radio::gui {
QString fileNamePart(const std::string& path) {
    const auto cut = path.find_last_of("/\\");
    return qs(cut == std::string::npos ? path : path.substr(cut + 1));
}

FileCommands::FileCommands(AppState& state, Prompter& prompter, Dialogs& dialogs, Window window)
    : state_(state), prompter_(prompter), dialogs_(dialogs), window_(std::move(window)) {}

void FileCommands::say(PromptIcon icon, const std::string& text) const {
    prompter_.ask({icon, PromptButtons::Ok, PromptAnswer::Ok, state_.settings.softName, text});
}

bool FileCommands::askToSaveChanges() {
    if (!state_.isImageModified()) {
        return true;
    }
    const PromptAnswer answer =
        prompter_.ask({PromptIcon::Warning, PromptButtons::YesNoCancel, PromptAnswer::Yes,
                       state_.settings.softName, state_.text(1111)});
    switch (answer) {
    case PromptAnswer::Yes:
        // Changes are only given up when the user says No: a save that was cancelled or
        // failed keeps the window and the image as they are.
        return save();
    case PromptAnswer::No:
        return true;
    default:
        return false;
    }
}

void FileCommands::newImage() {
    const PromptAnswer answer =
        prompter_.ask({PromptIcon::Warning, PromptButtons::OkCancel, PromptAnswer::Cancel,
                       state_.settings.softName,
                       std::string(pick(state_.lang(), "Clear All Data!", "清空所有数据!"))});
    if (answer != PromptAnswer::Ok) {
        return;
    }
    if (const Status loaded = loadDefaultImage(state_); !loaded) {
        say(PromptIcon::Critical, loaded.error());
    }
    makeImageAsShown(state_);
    window_.refreshData();
    state_.startHistory();
}

void FileCommands::open() {
    if (!askToSaveChanges()) {
        return;
    }
    const std::optional<QString> chosen = dialogs_.openFileName(
        window_.parent, qs(state_.currentFileName), QStringLiteral("Data File(*.dat)"));
    if (!chosen) {
        return;
    }
    load(chosen->toStdString());
}

bool FileCommands::openFile(const std::string& path) {
    return askToSaveChanges() && load(path);
}

bool FileCommands::load(const std::string& path) {
    if (const Status loaded = state_.loadImageFile(path); !loaded) {
        say(PromptIcon::Critical, loaded.error());
        return false;
    }
    state_.currentFileName = path;
    makeImageAsShown(state_);
    window_.refreshData();
    // The repairs the grid made while filling do not count as changes.
    state_.takeSnapshot();
    state_.startHistory();
    window_.updateCaption();
    state_.radioReadActive = false;
    return true;
}

bool FileCommands::save() {
    const std::optional<QString> chosen = dialogs_.saveFileName(
        window_.parent, qs(state_.currentFileName), QStringLiteral("KMX Data Files (*.dat)"));
    if (!chosen) {
        return false;
    }
    const std::string path = chosen->toStdString();
    if (const Status saved = state_.saveImageFile(path); !saved) {
        say(PromptIcon::Critical, saved.error());
        return false;
    }
    state_.takeSnapshot();
    state_.currentFileName = path;
    return true;
}

void FileCommands::setUpPrintJob(QPrinter& printer) const {
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setCollateCopies(true);
    // Printing to a file proposes the data file's name with .pdf, in the data file's folder
    // ("channels.pdf" for an untitled image). The printer dialog takes its proposal from the
    // document name; the folder it can only take from an output file, which would also
    // preselect printing to a file, so that is given only where there is no printer at all.
    const bool untitled = state_.currentFileName == UntitledFileName;
    const QFileInfo data(qs(state_.currentFileName));
    const QString pdfName =
        (untitled ? QStringLiteral("channels") : data.completeBaseName()) + QStringLiteral(".pdf");
    printer.setDocName(pdfName);
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        printer.setOutputFileName(untitled ? pdfName : data.dir().filePath(pdfName));
    }
}

void FileCommands::print() {
    QPrinter printer(QPrinter::HighResolution);
    setUpPrintJob(printer);
    if (!dialogs_.setUpPrinter(window_.parent, printer)) {
        return;
    }
    const PrintHeading heading{qs(state_.settings.softName), fileNamePart(state_.currentFileName),
                               QDate::currentDate(), state_.lang()};
    if (const Status printed = printChannelList(printer, window_.channelGrid(), heading);
        !printed) {
        say(PromptIcon::Critical, printed.error());
    }
}

void FileCommands::printPreview() {
    QPrinter printer(QPrinter::HighResolution);
    setUpPrintJob(printer);
    const PrintHeading heading{qs(state_.settings.softName), fileNamePart(state_.currentFileName),
                               QDate::currentDate(), state_.lang()};
    dialogs_.preview(window_.parent, printer, [this, &heading](QPrinter& target) {
        if (const Status printed = printChannelList(target, window_.channelGrid(), heading);
            !printed) {
            say(PromptIcon::Critical, printed.error());
        }
    });
}

} // namespace radio::gui
