// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/transfer_trace.h"

#include "core/path_text.h"

#include "core/app_state.h"
#include "core/texts.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace radio {
namespace {

// Gives the wall-clock start time in UTC for the header, while the frame times come from the
// steady clock instead.
std::string utcNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
#ifdef _WIN32
    gmtime_s(&tm, &t);
#else
    gmtime_r(&t, &tm);
#endif
    // 32 bytes hold the 23 characters of the YYYY-MM-DD HH:MM:SS UTC pattern plus the terminator.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return text;
}

// Right-aligned in ten columns with three decimals and two trailing spaces, so frame times line
// up: 1234.5678 becomes "  1234.568 ms  ".
std::string milliseconds(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%10.3f ms  ", ms);
    return text;
}

} // namespace

// Clears every field, so one object can trace several transfers in turn; the clock restarts here
// and every later time counts in ms from this call.
void TransferTrace::begin(const Settings& settings, const std::string& port,
                          const std::string& what) {
    start_ = std::chrono::steady_clock::now();
    frames_.clear();
    outcome_.clear();
    exchanges_.clear();
    failed_ = false;
    // FirstLine must stay the very first line: traceFileWritable recognises an earlier trace by it
    // alone.
    header_ = std::string(FirstLine) + "\n";
    header_ += "Version: " + std::string(VersionText) + "\n";
    header_ += "Started: " + utcNow() + "\n";
    header_ += "Transfer: " + what + "\n";
    header_ += "Port: " + port + "\n";
    header_ += "Settings: ComInterval[ms]=" + std::to_string(settings.recvInterval) +
               " ComRecvCount=" + std::to_string(settings.tickCountMax) +
               " ComStallTime[ms]=" + std::to_string(settings.stallTime) +
               " ComSendDelay[ms]=" + std::to_string(settings.sendDelay) +
               " VerifyAfterWrite=" + (settings.verifyAfterWrite ? "1" : "0") + "\n";
    header_ += "Times are from the start; PC is what this computer sent, RADIO what came back.\n";
}

double TransferTrace::now() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
        .count();
}

// A line beginning with PC opens a new Exchange; any other line counts as reply to the latest one.
// The first reply line sets firstByte, each later one widens gap by the pause since the previous
// reply line, and replied always moves on. Example: PC at 0 and replies at 5, 8 and 20 give
// firstByte 5, replied 20 and gap 12. Reply lines before any PC line are logged but timed nowhere.
void TransferTrace::cloneTrace(const std::string& line) {
    const double at = now();
    frames_ += milliseconds(at) + line + "\n";
    if (line.rfind("PC", 0) == 0) {
        exchanges_.push_back({at, -1, -1, 0});
    } else if (!exchanges_.empty()) {
        Exchange& e = exchanges_.back();
        if (e.firstByte < 0) {
            e.firstByte = at;
        } else {
            e.gap = std::max(e.gap, at - e.replied);
        }
        e.replied = at;
    }
}

// Captions get a "-- " marker in the log but never touch the exchanges.
void TransferTrace::cloneCaption(const std::string& caption) {
    frames_ += milliseconds(now()) + "-- " + caption + "\n";
}

void TransferTrace::end(const std::string& outcome) {
    outcome_ = outcome;
}

// The Outcome line appears only after end() was given a non-empty outcome.
std::string TransferTrace::text() const {
    std::string text = header_ + frames_;
    if (!outcome_.empty()) {
        text += "Outcome: ";
        // Every line of a failure's text under the first, indented.
        for (const char c : outcome_) {
            text += c;
            if (c == '\n') {
                // Nine spaces match the width of "Outcome: ", so the later lines of a multi-line
                // failure line up under its first.
                text += "         ";
            }
        }
        text += "\n";
    }
    return text;
}

// A path whose status shows nothing there may be written. Otherwise only a regular file whose
// first line equals FirstLine exactly is accepted; a folder or another non-regular file leaves
// first empty and is refused.
Status traceFileWritable(const std::string& path, int lang) {
    std::error_code error;
    const auto status = std::filesystem::status(pathOf(path), error);
    if (!std::filesystem::exists(status)) {
        return Status::success();
    }
    std::string first;
    if (std::filesystem::is_regular_file(status)) {
        std::ifstream in(pathOf(path), std::ios::binary);
        std::getline(in, first);
    }
    if (first == TransferTrace::FirstLine) {
        return Status::success();
    }
    return Status::failure(pick(lang,
                                path + " exists and is not a trace: it is not overwritten. "
                                       "Choose another name.",
                                path + " 已存在且不是传输记录：不会覆盖它。请另选文件名。"));
}

} // namespace radio
