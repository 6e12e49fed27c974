// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/interchange_commands.h"

#include "channels/channel_csv.h"
#include "channels/channel_record.h"
#include "config/config_diff.h"
#include "core/data_file.h"
#include "core/file_io.h"
#include "gui/editor/dialogs.h"
#include "gui/qt_text.h"
#include "gui/shell/command_table.h"
#include "gui/tools/frm_compare.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace radio::gui {
// Holds references only, so the state, prompter and dialogs must outlive these commands.
InterchangeCommands::InterchangeCommands(AppState& state, Prompter& prompter, Dialogs& dialogs,
                                         Window window)
    : state_(state), prompter_(prompter), dialogs_(dialogs), window_(std::move(window)) {}

// Shows a single-button message titled with the software name and waits for OK.
void InterchangeCommands::say(PromptIcon icon, const std::string& text) const {
    prompter_.ask({icon, PromptButtons::Ok, PromptAnswer::Ok, state_.settings.softName, text});
}

// An untitled image gives a bare "channels.csv" with no folder. Otherwise the extension is swapped
// in the data file's own folder: "/data/radio.dat" becomes "/data/radio.csv". completeBaseName
// keeps everything before the last dot, so "a.b.dat" becomes "a.b.csv".
QString InterchangeCommands::proposedName(const char* extension) const {
    if (state_.currentFileName == UntitledFileName) {
        return QStringLiteral("channels.") + extension;
    }
    const QFileInfo data(qs(state_.currentFileName));
    return data.dir().filePath(data.completeBaseName() + "." + extension);
}

// findTool's result is dereferenced without a check, so every command passed here must be in the
// tool table. The caption loses its access-key marker so it reads as a plain dialog title.
QString InterchangeCommands::title(const char* command) const {
    return qs(plainCaption(toolCaption(*findTool(command), state_.lang())));
}

// The whole CSV text is built in memory from the image and the band plan, then written in one
// call. A cancelled dialog does nothing; a failed write is reported as critical and nothing else
// changes.
void InterchangeCommands::exportChannels() {
    // A name typed without an extension gets .csv, or the import dialog's filter would hide it.
    const std::optional<QString> chosen =
        dialogs_.saveFileName(window_.parent, proposedName("csv"), csvFileFilter(state_.lang()),
                              {title("miExportChannels"), QStringLiteral("csv")});
    if (!chosen) {
        return;
    }
    const std::string csv = exportChannelsCsv(state_.image(), state_.band);
    if (const Status saved = saveFile(chosen->toStdString(), csv); !saved) {
        say(PromptIcon::Critical, saved.error());
    }
}

void InterchangeCommands::importChannels() {
    const std::optional<QString> chosen =
        dialogs_.openFileName(window_.parent, proposedName("csv"),
                              csvFileFilter(state_.lang(), true), {title("miImportChannels")});
    if (!chosen) {
        return;
    }
    std::string csv;
    bool missing = false;
    // The file is read with a size cap of MaxCsvFileSize. Any read failure is reported and leaves
    // the image untouched, before any question is asked.
    if (const Status read = readRegularFile(chosen->toStdString(), MaxCsvFileSize, csv, missing);
        !read) {
        say(PromptIcon::Critical, read.error());
        return;
    }
    // Rows go to the channels their Location names; a list without one fills the channels
    // from the current row on.
    const int current = window_.currentChannel ? window_.currentChannel() : 0;
    const int lang = state_.lang();
    // A list meant as the radio's whole set of channels must not leave old channels between
    // its own; asked only where there are channels to lose.
    bool replace = false;
    // The loop stops at the first channel in use. replace is true only if at least one channel
    // holds data; it is then reused to hold the user's answer.
    for (int n = 0; n < ChannelCount && !replace; ++n) {
        replace = isChannelInUse(state_.image(), n);
    }
    if (replace) {
        // No is the proposed answer, so Enter keeps the existing channels.
        const PromptAnswer answer = prompter_.ask(
            {PromptIcon::Question, PromptButtons::YesNoCancel, PromptAnswer::No,
             state_.settings.softName,
             pick(lang,
                  "Empty every channel before importing?\n\nYes: only the list's channels "
                  "remain; every other channel is deleted.\nNo: the rows go over the channels "
                  "they name; the other channels keep their contents.",
                  "导入前清空所有信道吗？\n\n是：只保留列表中的信道，其他信道全部删除。\n"
                  "否：各行写入其指定的信道，其他信道保留原有内容。")});
        if (answer == PromptAnswer::Cancel) {
            return;
        }
        replace = answer == PromptAnswer::Yes;
    }
    CsvImportResult result;
    // The import runs as one undoable step labelled "Import Channels". Undo therefore takes back
    // both the emptying and every imported row together.
    window_.edit({"Import Channels", "导入信道"}, [&](RadioImage& image) {
        result =
            importChannelsCsv(image, state_.band, csv, lang, -1, std::max(current, 0), replace);
    });
    const std::string taken = std::to_string(result.rowsTaken);
    const std::string refused = std::to_string(result.rowsRefused);
    std::string report = pick(lang, taken + " rows imported, " + refused + " refused.",
                              "已导入 " + taken + " 行，拒绝 " + refused + " 行。");
    // A message box shows the first issues; a longer list would not fit on the screen.
    constexpr std::size_t Shown = 20;
    // At most 20 issues are listed. For example, 25 issues plus 3 unlisted ones show 20 lines, and
    // unshown is (25 - 20) + 3 = 8, reported on one extra line.
    for (std::size_t i = 0; i < std::min(result.issues.size(), Shown); ++i) {
        report += "\n" + describeCsvIssue(result.issues[i], lang);
    }
    const auto unshown =
        static_cast<int>(result.issues.size() - std::min(result.issues.size(), Shown)) +
        result.unlistedIssues;
    if (unshown > 0) {
        report += "\n" + unlistedCsvIssues(unshown, lang);
    }
    // The report is a warning when the import failed or refused any row; otherwise it is
    // informational.
    say(result.failed || result.rowsRefused ? PromptIcon::Warning : PromptIcon::Information,
        report);
}

// Proposes the current data file name; a cancelled dialog opens nothing.
void InterchangeCommands::compareWith() {
    const std::optional<QString> chosen =
        dialogs_.openFileName(window_.parent, qs(state_.currentFileName),
                              QStringLiteral("Data File(*.dat)"), {title("miCompare")});
    if (chosen) {
        compareWithFile(*chosen);
    }
}

// The other file loads into its own RadioImage, so the open image and its history stay untouched
// even when loading fails. The differences are worked out with the state's tones in the current
// language. They are shown in a modal window titled with the file's name.
void InterchangeCommands::compareWithFile(const QString& path) {
    RadioImage other;
    if (const Status loaded = loadImageFile(path.toStdString(), other); !loaded) {
        say(PromptIcon::Critical, loaded.error());
        return;
    }
    const std::vector<DiffEntry> entries =
        diffImages(state_.image(), other, state_.tones, state_.lang());
    FrmCompare window(QFileInfo(path).fileName(), entries, state_.lang(), window_.parent);
    window.exec();
}

} // namespace radio::gui
