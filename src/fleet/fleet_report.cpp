// SPDX-License-Identifier: GPL-3.0-or-later
#include "fleet/fleet_report.h"

#include "core/time_text.h"
#include "core/wording.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdio>

namespace radio {
namespace {

using Json = nlohmann::ordered_json;

// Each outcome's word in a report and its text in a window.
struct ResultWords {
    RadioResult result;
    std::string_view key;
    Wording text;
};

// Every lookup scans this table. A result with no row here is written as "failed" and gets no
// window text, so each outcome needs its row to keep its own word.
constexpr std::array<ResultWords, 6> ResultKeys{{
    {RadioResult::Ok, "ok", {"OK", "成功"}},
    {RadioResult::Failed, "failed", {"Failed", "失败"}},
    {RadioResult::Partial, "partial", {"Partly written", "部分写入"}},
    {RadioResult::Model, "model", {"Wrong model", "机型不符"}},
    {RadioResult::Skipped, "skipped", {"Skipped", "已跳过"}},
    {RadioResult::Cancelled, "cancelled", {"Cancelled", "已取消"}},
}};

// The report's own form, read back by fromLocalStamp: ISO 8601 without a zone.
std::string localStamp(std::time_t time) {
    // Local time to the second with no zone; fromLocalStamp reads exactly this shape back.
    return localTimeText(time, "%Y-%m-%dT%H:%M:%S");
}

std::optional<std::time_t> fromLocalStamp(const std::string& text) {
    std::tm local{};
    char tail = 0;
    // The trailing %c turns any text after the seconds into a seventh field. sscanf then returns 7
    // and the stamp is refused; fewer than six numbers fail in the same way.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &local.tm_year, &local.tm_mon,
                    &local.tm_mday, &local.tm_hour, &local.tm_min, &local.tm_sec, &tail) != 6) {
        return std::nullopt;
    }
    // struct tm counts years from 1900 and months from 0.
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    // -1 leaves daylight saving for mktime to work out for that local date.
    local.tm_isdst = -1;
    const std::time_t time = std::mktime(&local);
    // mktime gives -1 for a time it cannot represent.
    if (time == static_cast<std::time_t>(-1)) {
        return std::nullopt;
    }
    return time;
}

} // namespace

std::string_view resultKey(RadioResult result) {
    for (const ResultWords& words : ResultKeys) {
        if (words.result == result) {
            return words.key;
        }
    }
    return "failed";
}

std::optional<RadioResult> resultFromKey(std::string_view key) {
    for (const ResultWords& words : ResultKeys) {
        if (words.key == key) {
            return words.result;
        }
    }
    // An unknown word gives no result, and parseReport then refuses the whole report.
    return std::nullopt;
}

std::string resultText(RadioResult result, int lang) {
    for (const ResultWords& words : ResultKeys) {
        if (words.result == result) {
            return words.text.in(lang);
        }
    }
    return {};
}

std::string reportJson(const FleetReport& report) {
    Json radios = Json::array();
    for (const RadioOutcome& radio : report.radios) {
        Json applied = Json::object();
        // ordered_json keeps the paths in the outcome's order; a path given twice keeps its last
        // text.
        for (const auto& [path, text] : radio.applied) {
            applied[path] = text;
        }
        // A bandCode of -1 (unknown) and an absent backup are written as null. The seconds are
        // rounded to tenths, so 12.34 is written as 12.3.
        Json entry = {
            {"port", radio.port},
            {"esn", radio.esn},
            {"band", radio.bandCode >= 0 ? Json(radio.bandCode) : Json()},
            {"result", resultKey(radio.result)},
            {"blocks_written", radio.blocksWritten},
            {"verified", radio.verified},
            // Tenths are what a person reads of a radio's time; more is noise of the machine.
            {"seconds", std::round(radio.seconds * 10) / 10},
            {"backup", radio.backup ? Json(*radio.backup) : Json()},
            {"applied", std::move(applied)},
            {"message", radio.message},
        };
        // "file" and "started" appear only when known: a nonempty file, which only reads have, and
        // a nonzero start time.
        if (!radio.file.empty()) {
            entry["file"] = radio.file;
        }
        if (radio.started != 0) {
            entry["started"] = localStamp(radio.started);
        }
        radios.push_back(std::move(entry));
    }
    const Json document = {
        {"operation", report.operation},
        {"time", localStamp(report.time)},
        {"file", report.file},
        {"radios", std::move(radios)},
    };
    // Paths and messages are the user's own texts: a name that is not UTF-8 is kept readable
    // rather than failing the whole report.
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

Status parseReport(std::string_view text, FleetReport& report) {
    // Parsed without exceptions: text that is not JSON yields a discarded value instead of
    // throwing.
    const Json document = Json::parse(text, nullptr, false);
    const auto wrong = [](const std::string& what) {
        return Status::failure("This is no report of radioprog: " + what + ".");
    };
    if (document.is_discarded()) {
        return wrong("it is not JSON");
    }
    if (!document.is_object()) {
        return wrong("it is not a JSON object");
    }
    // Copies a string member into `into` and says whether it was present and a string. A missing
    // or non-string member leaves `into` unchanged.
    const auto textOf = [](const Json& object, const char* key, std::string& into) {
        const auto it = object.find(key);
        if (it == object.end() || !it->is_string()) {
            return false;
        }
        into = it->get<std::string>();
        return true;
    };
    // Everything is read into a fresh report and moved into `report` only at the end, so a failure
    // leaves the caller's report as it was.
    FleetReport read;
    std::string stamp;
    if (!textOf(document, "operation", read.operation) || !textOf(document, "file", read.file)) {
        return wrong("it has no \"operation\" or \"file\"");
    }
    if (!textOf(document, "time", stamp)) {
        return wrong("it has no \"time\"");
    }
    const auto time = fromLocalStamp(stamp);
    if (!time) {
        return wrong("its \"time\" is not a date and time");
    }
    read.time = *time;
    const auto radios = document.find("radios");
    if (radios == document.end() || !radios->is_array()) {
        return wrong("it has no list of \"radios\"");
    }
    for (const Json& entry : *radios) {
        // Radios are numbered from 1 in the messages, as in "radio 3 is not an object".
        const std::string at = "radio " + std::to_string(read.radios.size() + 1);
        if (!entry.is_object()) {
            return wrong(at + " is not an object");
        }
        RadioOutcome radio;
        std::string result;
        if (!textOf(entry, "port", radio.port) || !textOf(entry, "esn", radio.esn) ||
            !textOf(entry, "result", result)) {
            return wrong(at + " has no \"port\", \"esn\" or \"result\"");
        }
        const auto outcome = resultFromKey(result);
        if (!outcome) {
            return wrong(at + " has an unknown result \"" + result + "\"");
        }
        radio.result = *outcome;
        // Optional members that are missing or of the wrong type are skipped and keep
        // RadioOutcome's defaults: band -1, no blocks, not verified.
        if (const auto band = entry.find("band");
            band != entry.end() && band->is_number_integer()) {
            radio.bandCode = band->get<int>();
        }
        if (const auto blocks = entry.find("blocks_written");
            blocks != entry.end() && blocks->is_number_integer()) {
            radio.blocksWritten = blocks->get<int>();
        }
        if (const auto verified = entry.find("verified");
            verified != entry.end() && verified->is_boolean()) {
            radio.verified = verified->get<bool>();
        }
        if (const auto seconds = entry.find("seconds");
            seconds != entry.end() && seconds->is_number()) {
            radio.seconds = seconds->get<double>();
        }
        if (const auto backup = entry.find("backup");
            backup != entry.end() && backup->is_string()) {
            radio.backup = backup->get<std::string>();
        }
        if (const auto applied = entry.find("applied");
            applied != entry.end() && applied->is_object()) {
            // Non-string values in "applied" are dropped; the rest are kept in the file's order.
            for (const auto& [path, value] : applied->items()) {
                if (value.is_string()) {
                    radio.applied.emplace_back(path, value.get<std::string>());
                }
            }
        }
        textOf(entry, "message", radio.message);
        textOf(entry, "file", radio.file);
        if (std::string started; textOf(entry, "started", started)) {
            // A start time that does not parse counts as unknown (0) instead of failing the
            // report.
            radio.started = fromLocalStamp(started).value_or(0);
        }
        read.radios.push_back(std::move(radio));
    }
    report = std::move(read);
    return Status::success();
}

int fleetExitStatus(const std::vector<RadioOutcome>& radios) {
    // Worst first: a radio partly written, one written whole whose read-back found a difference
    // or did not finish, one of another model, anything else.
    constexpr int Rank[] = {0, 1, 0, 3, 5, 4}; // by exit status 0-5
    // Rank orders the exit statuses by severity: 4 ranks highest, then 5, 3 and 1, with 0 lowest.
    // The worst status seen so far wins.
    int status = 0;
    for (const RadioOutcome& radio : radios) {
        int own = 1;
        switch (radio.result) {
        case RadioResult::Ok:
            own = 0;
            break;
        case RadioResult::Partial:
            own = 4;
            break;
        case RadioResult::Model:
            own = 3;
            break;
        default:
            // A write that failed after blocks went out failed in its verify: a write that
            // stops midway is partial.
            own = radio.result == RadioResult::Failed && radio.blocksWritten > 0 ? 5 : 1;
            break;
        }
        // Example: Ok, then Model, then Failed after 10 blocks give 0, then 3 (rank 3), then 5
        // (rank 4), so the status is 5. A later Partial (rank 5) would make it 4.
        if (Rank[own] > Rank[status]) {
            status = own;
        }
    }
    return status;
}

} // namespace radio
