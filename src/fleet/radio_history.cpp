// SPDX-License-Identifier: GPL-3.0-or-later
#include "fleet/radio_history.h"

#include "core/data_file.h"
#include "core/file_io.h"
#include "core/frequency.h"
#include "core/path_text.h"
#include "core/plain_text.h"
#include "core/texts.h"
#include "core/time_text.h"
#include "link/clone_frames.h"
#include "link/radio_identity.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <system_error>

namespace radio {
namespace fs = std::filesystem;
namespace {

// A report is a few kilobytes a radio; anything far larger is no report of ours.
constexpr std::size_t MaxReportSize = 16 * 1024 * 1024;

// The band configuration whose model bytes the image holds; -1 for any other bytes.
int bandOfImage(const RadioImage& image) {
    for (int code = 0; code < 3; ++code) {
        const auto bytes = modelBytesOfBand(code);
        bool same = true;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            same = same && image.at(ModelAddress + i) == bytes[i];
        }
        if (same) {
            return code;
        }
    }
    return -1;
}

// The names in a folder that end with extension; nothing when it cannot be listed.
std::vector<std::string> namesIn(const std::string& folder, std::string_view extension) {
    std::vector<std::string> names;
    if (folder.empty()) {
        return names;
    }
    std::error_code error;
    for (fs::directory_iterator it(pathOf(folder), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = pathText(it->path().filename());
        if (name.size() > extension.size() && name.ends_with(extension)) {
            names.push_back(name);
        }
    }
    return names;
}

void addBackups(const std::string& folder, std::vector<HistoryEntry>& history) {
    std::vector<std::string> names = namesIn(folder, ".dat");
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const auto time = fileStampTime(name);
        const std::string stem = name.substr(0, name.size() - 4);
        if (!time || (stem.size() > 15 && stem[15] != '-') || stem.size() == 16) {
            continue;
        }
        // YYYYMMDD-HHMMSS[-ESN][-N]: the -N of a second backup within one second only where
        // the first one is there too, since an ESN may end in "-2" itself.
        std::string esn = stem.size() > 15 ? stem.substr(16) : std::string();
        if (const std::size_t dash = stem.rfind('-');
            dash > 15 && dash != std::string::npos && allDigits(stem.substr(dash + 1))) {
            const std::string first = stem.substr(0, dash) + ".dat";
            if (std::binary_search(names.begin(), names.end(), first)) {
                esn = dash > 16 ? stem.substr(16, dash - 16) : std::string();
            }
        } else if (stem.size() > 15 && allDigits(esn) && esn.size() <= 3 &&
                   std::binary_search(names.begin(), names.end(), stem.substr(0, 15) + ".dat")) {
            esn.clear(); // a second backup of a radio without an ESN
        }
        HistoryEntry entry;
        entry.time = *time;
        entry.esn = esn;
        entry.action = "read";
        entry.file = pathText(pathOf(folder) / name);
        RadioImage image;
        if (!loadImageFile(entry.file, image)) {
            continue;
        }
        entry.bandCode = bandOfImage(image);
        // The name keeps only the ESN's plain characters; the backup holds the ESN itself, as
        // the reports name it, where the two agree.
        if (!esn.empty()) {
            const std::string own = identityTextUtf8(esnText(image));
            if (own != esn && backupFileName(*time, own) == backupFileName(*time, esn)) {
                entry.esn = own;
            }
        }
        history.push_back(std::move(entry));
    }
}

void addReports(const std::string& folder, std::vector<HistoryEntry>& history) {
    for (const std::string& name : namesIn(folder, ".json")) {
        const std::string path = pathText(pathOf(folder) / name);
        std::string text;
        bool missing = false;
        FleetReport report;
        if (!readRegularFile(path, MaxReportSize, text, missing) || !parseReport(text, report)) {
            continue;
        }
        for (const RadioOutcome& radio : report.radios) {
            HistoryEntry entry;
            // A radio retried alone started later than its run.
            entry.time = radio.started != 0 ? radio.started : report.time;
            entry.esn = radio.esn;
            entry.bandCode = radio.bandCode;
            if (radio.result != RadioResult::Ok) {
                entry.action = resultKey(radio.result);
            } else if (report.operation == "read") {
                entry.action = "read";
            } else {
                entry.action = radio.verified ? "verified" : "written";
            }
            entry.port = radio.port;
            entry.file = path;
            entry.backup = radio.backup.value_or(std::string());
            entry.image = radio.file;
            history.push_back(std::move(entry));
        }
    }
}

} // namespace

std::string historyActionText(const std::string& action, int lang) {
    // An action's English word is also its name in a history entry.
    static constexpr Wording words[] = {
        {"read", "读取"}, {"written", "已写入"}, {"verified", "已写入并校验"}};
    for (const Wording& word : words) {
        if (action == word.english) {
            return word.in(lang);
        }
    }
    // Any other action is an outcome's report word: said as the fleet window says it.
    if (const std::optional<RadioResult> result = resultFromKey(action)) {
        std::string text = resultText(*result, lang);
        // Mid-sentence an English word (but OK) starts small; Chinese has no letter case.
        if (pick(lang, true, false) && !text.empty() && text != "OK") {
            text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
        }
        return text;
    }
    return action;
}

std::string historyBandText(int bandCode) {
    return bandCode >= 0 && bandCode <= 2 ? bandListText(bandCode) : std::string();
}

std::string historyTimeText(std::time_t time) {
    return localTimeText(time, "%Y-%m-%d %H:%M:%S");
}

std::string defaultReportFolder() {
    return userDataFolder("reports");
}

Status saveReportToHistory(const FleetReport& report, std::string* path,
                           const std::string& folder) {
    std::string operation;
    for (const char c : report.operation) {
        operation += (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : '_';
    }
    const SavedBackup saved =
        keepNewFile(folder, "reports", fileTimeStamp(report.time) + "-" + operation + ".json",
                    reportJson(report));
    if (saved.status && path) {
        *path = saved.path;
    }
    return saved.status;
}

std::vector<HistoryEntry> radioHistory(const std::string& backupFolder,
                                       const std::string& reportFolder) {
    std::vector<HistoryEntry> backups, history;
    addBackups(backupFolder, backups);
    addReports(reportFolder, history);
    // A backup taken for a write (or kept of a read) that a report names is shown beside that
    // report's radio, not as a read of its own.
    std::set<std::string> named;
    for (const HistoryEntry& entry : history) {
        if (!entry.backup.empty()) {
            named.insert(pathText(pathOf(entry.backup).lexically_normal()));
        }
    }
    for (HistoryEntry& entry : backups) {
        if (!named.contains(pathText(pathOf(entry.file).lexically_normal()))) {
            history.push_back(std::move(entry));
        }
    }
    // Within one second, a -2 before the first of its name; the names taken once, not on
    // every comparison (a report may hold many thousands of radios).
    std::vector<std::pair<std::string, std::size_t>> stems;
    stems.reserve(history.size());
    for (std::size_t i = 0; i < history.size(); ++i) {
        stems.emplace_back(pathText(pathOf(history[i].file).stem()), i);
    }
    std::stable_sort(stems.begin(), stems.end(), [&](const auto& a, const auto& b) {
        const std::time_t ta = history[a.second].time, tb = history[b.second].time;
        return ta != tb ? ta > tb : a.first > b.first;
    });
    std::vector<HistoryEntry> sorted;
    sorted.reserve(history.size());
    for (const auto& stem : stems) {
        sorted.push_back(std::move(history[stem.second]));
    }
    return sorted;
}

FleetReport singleWriteReport(const CloneEngine& engine, const SingleWrite& write, int lang) {
    RadioOutcome radio;
    radio.port = write.port;
    radio.esn = engine.radioEsn();
    radio.bandCode = engine.radioBandCode();
    radio.blocksWritten = engine.blocksWritten();
    radio.verified = engine.verifyResult() == CloneEngine::Verify::Passed;
    radio.seconds = write.seconds;
    if (engine.radioPartlyWritten()) {
        radio.result = RadioResult::Partial;
        radio.message = partlyWrittenText(lang, radio.blocksWritten);
    } else if (engine.verifyFailed()) {
        radio.result = RadioResult::Failed;
        radio.message = verifyFailedText(lang, engine.verifyResult(), engine.verifyMismatches());
    } else if (write.completed) {
        radio.result = RadioResult::Ok;
    } else {
        radio.result = engine.aborted()                              ? RadioResult::Model
                       : write.cancelled && radio.blocksWritten == 0 ? RadioResult::Cancelled
                                                                     : RadioResult::Failed;
        radio.message = write.message.empty()
                            ? std::string(pick(lang, "The write did not complete.", "写入未完成。"))
                            : write.message;
    }
    FleetReport report;
    report.operation = "write";
    report.file = write.file;
    report.time = write.time;
    report.radios.push_back(std::move(radio));
    return report;
}

} // namespace radio
