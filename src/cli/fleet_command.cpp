// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/fleet_command.h"

#include "channels/channel_csv.h"
#include "channels/channel_rows.h"
#include "core/file_io.h"
#include "core/path_text.h"
#include "core/utf8.h"
#include "fleet/fleet_run.h"
#include "fleet/radio_history.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>

namespace radio::cli {
namespace {

// The report names files as they are wherever it is read from.
std::string absolutePath(const std::string& path) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(pathOf(path), ec);
    return ec ? path : pathText(absolute.lexically_normal());
}

// Whether a file can be made in folder: one made and removed again.
bool canCreateFilesIn(const std::string& folder) {
    for (int n = 0; n < 100; ++n) {
        const std::string probe =
            pathText(pathOf(folder) / (".radioprog-probe-" + std::to_string(n)));
        bool taken = false;
        const Status made = saveNewFile(probe, "", taken);
        if (taken) {
            continue;
        }
        std::error_code ec;
        std::filesystem::remove(probe, ec);
        return made.ok();
    }
    return false;
}

// An ESN as the terminal shows it: the radio's sixteen bytes may hold anything, and a control
// character must not move the cursor, clear the screen or break a table's line.
std::string shownEsn(const std::string& esn) {
    return excerpt(esn, 64);
}

// "PORT ESN" as a progress line and the final table name a radio ("PORT" until the ESN is
// known).
std::string radioName(const FleetRadio& radio) {
    return radio.outcome.esn.empty() ? radio.port : radio.port + " " + shownEsn(radio.outcome.esn);
}

// Progress of every radio on standard error: a whole line when a radio enters a stage, about
// every tenth of a stage, and when it ends; each line written at once, so lines of different
// radios never mix.
class FleetProgress {
public:
    FleetProgress(std::ostream& err, const FleetRun& run, int lang)
        : err_(err), run_(run), lang_(lang), shown_(run.size()) {}

    void changed(std::size_t i) {
        const FleetRadio& radio = run_.radio(i);
        Shown& shown = shown_[i];
        const int tenth = radio.blocks > 0 ? radio.block * 10 / radio.blocks : 0;
        if (radio.stage == FleetStage::Waiting) {
            return;
        }
        if (radio.stage == shown.stage &&
            (radio.stage == FleetStage::Done || tenth == shown.tenth)) {
            return;
        }
        shown.stage = radio.stage;
        shown.tenth = tenth;
        std::string line = radioName(radio) + ": ";
        if (radio.stage == FleetStage::Done) {
            line += resultKey(radio.outcome.result);
            if (!radio.outcome.message.empty()) {
                line += ": " + radio.outcome.message;
            }
        } else {
            line += stageText(radio.stage, lang_) + " " + std::to_string(radio.block) + "/" +
                    std::to_string(radio.blocks);
        }
        line += "\n";
        err_ << line << std::flush;
    }

private:
    struct Shown {
        FleetStage stage = FleetStage::Waiting;
        int tenth = -1;
    };
    std::ostream& err_;
    const FleetRun& run_;
    int lang_;
    std::vector<Shown> shown_;
};

// The table of radios at the end: port, ESN, result, seconds, columns aligned.
void printTable(std::ostream& out, const FleetReport& report, int lang) {
    std::vector<std::array<std::string, 4>> rows;
    rows.push_back({std::string(pick(lang, "Port", "端口")), "ESN",
                    std::string(pick(lang, "Result", "结果")),
                    std::string(pick(lang, "Seconds", "秒"))});
    for (const RadioOutcome& radio : report.radios) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", radio.seconds);
        rows.push_back({radio.port, radio.esn.empty() ? "-" : shownEsn(radio.esn),
                        std::string(resultKey(radio.result)), seconds});
    }
    std::array<std::size_t, 4> width{};
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            width[c] = std::max(width[c], row[c].size());
        }
    }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            line += row[c];
            if (c + 1 < row.size()) {
                line += std::string(width[c] - row[c].size() + 2, ' ');
            }
        }
        out << line << "\n";
    }
    out << std::flush;
}

// Radios of one run that said the same ESN (two radios cloned from one image): a warning
// naming them, and for a read the files they were saved as.
void warnSharedEsns(std::ostream& err, const FleetReport& report, int lang) {
    std::map<std::string, std::vector<const RadioOutcome*>> byEsn;
    for (const RadioOutcome& radio : report.radios) {
        if (!radio.esn.empty()) {
            byEsn[radio.esn].push_back(&radio);
        }
    }
    for (const auto& [esn, radios] : byEsn) {
        if (radios.size() < 2) {
            continue;
        }
        std::string line = std::string(
            pick(lang, "radioprog-cli: warning: the radios on ", "radioprog-cli：警告：端口 "));
        for (std::size_t i = 0; i < radios.size(); ++i) {
            line += (i == 0 ? "" : ", ") + radios[i]->port;
            if (!radios[i]->file.empty()) {
                line += pick(lang, " (saved as ", "（保存为 ");
                line += radios[i]->file;
                line += pick(lang, ")", "）");
            }
        }
        line += pick(lang, " have one ESN, ", " 上的对讲机 ESN 相同：");
        line += shownEsn(esn);
        line += pick(lang, ".", "。");
        err << line << "\n";
    }
}

// Rows of the per-radio table that matched no radio of the run: a mistyped key must not pass
// unsaid.
void warnUnusedRows(std::ostream& err, const PerRadioTable& table, const FleetReport& report,
                    int lang) {
    for (const PerRadioRow& row : table.rows) {
        const bool used =
            std::any_of(report.radios.begin(), report.radios.end(),
                        [&](const auto& r) { return findRow(table, r.esn, r.port) == &row; });
        if (!used) {
            err << pick(lang, "radioprog-cli: warning: per-radio table line ",
                        "radioprog-cli：警告：每台对讲机表第 ")
                << row.line << pick(lang, " (", " 行（") << excerpt(row.key)
                << pick(lang, ") matched no radio of this run.", "）没有对应本次的任何对讲机。")
                << "\n";
        }
    }
}

// Runs the job on the ports until every radio has ended (or Ctrl+C and the like stopped them),
// then says what became of each and gives the exit status of the worst.
int runFleet(CliContext& context, const LinkOptions& link, const FleetOptions& options,
             FleetJob job) {
    std::unique_ptr<QCoreApplication> app;
    ensureApplication(app);
    const int lang = context.state.lang();
    job.retries = link.retries;
    const std::optional<PerRadioTable> perRadio = job.perRadio;

    FleetRun run(context.state, std::move(job), link.ports);
    FleetProgress progress(context.err, run, lang);
    QEventLoop loop;
    run.changed = [&](std::size_t i) { progress.changed(i); };
    run.finished = [&] { loop.quit(); };
    bool interrupted = false;
    {
        StopSignals stopSignals([&] {
            interrupted = true;
            run.cancel();
        });
        if (!stopSignals.watching()) {
            context.err << "radioprog-cli: cannot watch for Ctrl+C\n";
            return ExitFailed;
        }
        run.start();
        if (run.running()) {
            loop.exec();
        }
        const FleetReport report = run.report();
        if (interrupted) {
            context.err << "radioprog-cli: interrupted; every transfer was stopped\n";
            for (const RadioOutcome& radio : report.radios) {
                if (radio.result == RadioResult::Partial) {
                    context.err << "radioprog-cli: " << radio.port
                                << (radio.esn.empty() ? "" : " " + radio.esn) << ": "
                                << radio.message << "\n";
                }
            }
        }
        printTable(context.out, report, lang);
        warnSharedEsns(context.err, report, lang);
        if (perRadio) {
            warnUnusedRows(context.err, *perRadio, report, lang);
        }

        int status = fleetExitStatus(report.radios);
        if (options.report) {
            if (Status saved = saveFile(*options.report, reportJson(report)); !saved) {
                context.err << "radioprog-cli: " << saved.error() << "\n";
                status = status == 0 ? ExitFailed : status;
            }
        }
        if (!defaultReportFolder().empty()) {
            if (Status kept = saveReportToHistory(report); !kept) {
                context.err << "radioprog-cli: " << kept.error() << "\n";
            }
        }
        return status;
    }
}

// What every operation on several radios checks before anything is sent; inputs are the
// files the command reads, which the report must not be written over.
bool checkFleetArguments(CliContext& context, const char* command, const LinkOptions& link,
                         const FleetOptions& options, const std::vector<std::string>& inputs) {
    if (Status distinct = FleetRun::checkPorts(link.ports); !distinct) {
        context.err << "radioprog-cli " << command << ": " << distinct.error() << "\n";
        return false;
    }
    if (!link.trace.empty()) {
        context.err << "radioprog-cli " << command << ": --trace takes one port\n";
        return false;
    }
    if (options.report) {
        for (const std::string& input : inputs) {
            std::error_code ec;
            if (std::filesystem::equivalent(*options.report, input, ec)) {
                context.err << "radioprog-cli " << command << ": --report " << *options.report
                            << " is " << input
                            << ", which this command reads: give the report another name\n";
                return false;
            }
        }
        if (Status writable = checkSaveTarget(*options.report); !writable) {
            context.err << "radioprog-cli: " << writable.error() << "\n";
            return false;
        }
    }
    return true;
}

} // namespace

Status takeFleetOptions(std::vector<std::string>& args, bool write, FleetOptions& options) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool valued = a == "--report" || (write && a == "--per-radio");
        if (valued) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                return Status::failure(a + " needs a file name");
            }
            (a == "--report" ? options.report : options.perRadio) = args[++i];
        } else if (write && a == "--allow-missing") {
            options.allowMissing = true;
        } else if (write && a == "--backup-first") {
            options.backupFirst = true;
        } else {
            rest.push_back(a);
        }
    }
    if (options.allowMissing && !options.perRadio) {
        return Status::failure("--allow-missing needs --per-radio");
    }
    args = std::move(rest);
    return Status::success();
}

bool prepareImageToSend(CliContext& context, const std::string& path, RadioImage& sent) {
    AppState& state = context.state;
    if (Status loaded = state.loadImageFile(path); !loaded) {
        context.err << "radioprog-cli: " << loaded.error() << "\n";
        return false;
    }
    // As the main window does before a write, so a file programs the radio alike from both.
    makeImageAsShown(state);
    sent = state.image();
    setCurrentChannel(sent);
    state.loadImage(sent);
    return true;
}

int runFleetWrite(CliContext& context, const LinkOptions& link, const FleetOptions& options,
                  const std::string& file, bool verify) {
    std::vector<std::string> inputs{file};
    if (options.perRadio) {
        inputs.push_back(*options.perRadio);
    }
    if (!checkFleetArguments(context, "write", link, options, inputs)) {
        return ExitUsage;
    }
    FleetJob job;
    job.mode = CloneWrite;
    job.file = absolutePath(file);
    job.verify = verify;
    job.backupFirst = options.backupFirst;
    job.allowMissing = options.allowMissing;
    if (!prepareImageToSend(context, file, job.image)) {
        return ExitFailed;
    }
    // Every row is tried on the image before any radio hears a byte.
    if (options.perRadio) {
        std::string csv;
        bool missing = false;
        PerRadioTable table;
        Status read = readRegularFile(*options.perRadio, MaxCsvFileSize, csv, missing);
        if (read) {
            read = readPerRadioTable(csv, table);
        }
        if (read) {
            read = checkPerRadioTable(table, job.image, context.state.lang());
        }
        if (!read) {
            // One refusal a line, each with the program and the table it is about.
            const std::string& text = read.error();
            for (std::size_t from = 0; from <= text.size();) {
                const std::size_t end = std::min(text.find('\n', from), text.size());
                context.err << "radioprog-cli: " << *options.perRadio << ": "
                            << text.substr(from, end - from) << "\n";
                from = end + 1;
            }
            return ExitFailed;
        }
        job.perRadio = std::move(table);
    }
    return runFleet(context, link, options, std::move(job));
}

int runFleetRead(CliContext& context, const LinkOptions& link, const FleetOptions& options,
                 const std::string& folder) {
    if (!checkFleetArguments(context, "read", link, options, {})) {
        return ExitUsage;
    }
    // As a single read checks its file: before any port is opened, not after every radio
    // was read.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec) || !canCreateFilesIn(folder)) {
        context.err << "radioprog-cli: " << folder << ": not a folder that can be written to\n";
        return ExitFailed;
    }
    FleetJob job;
    job.mode = CloneRead;
    job.file = absolutePath(folder);
    job.folder = folder;
    return runFleet(context, link, options, std::move(job));
}

} // namespace radio::cli
