// SPDX-License-Identifier: GPL-3.0-or-later
// Time and peak memory of reading outside input at and beyond its limits: apply's JSON
// documents (many keys, many values, the 16 MiB limit), apply reading standard input without
// end, and CSV channel lists of 16 MiB. Each case runs in a child process of its own, so its
// peak resident memory is its own; a case is stopped after a time limit and under a memory
// limit, so a fault shows as a figure, not as a machine out of memory.
// Usage: bench_input_limits [SECONDS_PER_CASE]
#include "channels/channel_csv.h"
#include "channels/channel_record.h"
#include "channels/default_image.h"
#include "config/config_apply.h"
#include "core/data_file.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace {

using namespace radio;

constexpr std::size_t MiB = 1024 * 1024;
// A case may take this much address space before its allocations fail.
constexpr rlim_t MemoryCeiling = 3072 * MiB;

long baselineKb = 0;
// Keeps the results from being optimised away.
volatile std::size_t sink = 0;

long peakKb(const rusage& usage) {
    return usage.ru_maxrss;
}

// Runs the case in a child: make builds its input there (so that this process stays small
// and the figure is the case's own), then use reads it. Prints the wall time of both, the peak
// memory above an idle child and its ratio to the input size. The processor time is the
// figure to compare where other work shares the machine.
void measure(const char* name, unsigned seconds, const std::function<std::string()>& make,
             const std::function<void(const std::string&)>& use) {
    std::fflush(stdout);
    int sizePipe[2];
    if (pipe(sizePipe) != 0) {
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(sizePipe[0]);
        const rlimit ceiling{MemoryCeiling, MemoryCeiling};
        setrlimit(RLIMIT_AS, &ceiling);
        alarm(seconds);
        const std::string input = make();
        const std::uint64_t size = input.size();
        (void)!write(sizePipe[1], &size, sizeof size);
        close(sizePipe[1]);
        use(input);
        std::fflush(stdout);
        _exit(0);
    }
    close(sizePipe[1]);
    std::uint64_t inputBytes = 0;
    (void)!read(sizePipe[0], &inputBytes, sizeof inputBytes);
    close(sizePipe[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long kb = peakKb(usage) - baselineKb;
    std::string outcome = "done";
    if (WIFSIGNALED(status)) {
        outcome = WTERMSIG(status) == SIGALRM
                      ? "stopped at the time limit"
                      : "killed by signal " + std::to_string(WTERMSIG(status));
    } else if (WEXITSTATUS(status) != 0) {
        outcome = "exit " + std::to_string(WEXITSTATUS(status));
    }
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::printf("%-44s %6.2f MB %8.2f s %8.2f s CPU %7.1f MiB peak", name, inputBytes / 1e6, s, cpu,
                kb / 1024.0);
    if (inputBytes > 0) {
        std::printf(" %6.1f x input", kb * 1024.0 / static_cast<double>(inputBytes));
    }
    std::printf("  (%s)\n", outcome.c_str());
}

std::string manyKeys(std::size_t count) {
    std::string text = "{";
    for (std::size_t i = 0; i < count; ++i) {
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    }
    return text + "}";
}

// The JSON text filled up to size with copies of unit inside a list under key.
std::string filled(const char* key, const std::string& unit, std::size_t size) {
    std::string text = std::string("{\"") + key + "\":[";
    while (text.size() + unit.size() + 3 < size) {
        text += unit;
        text += ',';
    }
    text += unit;
    return text + "]}";
}

void applyText(const std::string& text) {
    ConfigJson document;
    if (!parseConfig(text, document)) {
        return;
    }
    RadioImage image = defaultImage();
    sink = applyConfig(document, image, 0).size();
}

void importText(const std::string& csv) {
    RadioImage image = defaultImage();
    BandState band;
    band.setCode(2);
    sink = importChannelsCsv(image, band, csv, 0).issues.size();
}

std::string repeated(const std::string& header, const std::string& line, std::size_t size) {
    std::string text = header;
    text.reserve(size);
    while (text.size() + line.size() <= size) {
        text += line;
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    const unsigned seconds = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 120;
    {
        // What an idle child holds: subtracted from every figure.
        const pid_t child = fork();
        if (child == 0) {
            _exit(0);
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        baselineKb = peakKb(usage);
    }
    std::printf("each case at most %u s and %zu MiB of address space\n", seconds,
                static_cast<std::size_t>(MemoryCeiling / MiB));

    measure(
        "apply: 200k keys", seconds, [] { return manyKeys(200000); }, applyText);
    const std::size_t limit = 16 * MiB - 16;
    measure(
        "apply: keys up to the 16 MiB limit", seconds, [&] { return manyKeys(limit / 12); },
        applyText);
    for (const auto& [name, key, unit] :
         {std::tuple{"apply: 16 MiB list of 0", "channels", "0"},
          std::tuple{"apply: 16 MiB list of {}", "channels", "{}"},
          std::tuple{"apply: 16 MiB list of []", "channels", "[]"},
          std::tuple{"apply: 16 MiB list of \"\"", "channels", "\"\""},
          std::tuple{"apply: 16 MiB menu list of \"x\"", "options", "\"x\""}}) {
        measure(
            name, seconds,
            [&, key = std::string(key), unit = std::string(unit)] {
                return key == "options" ? "{\"options\":" + filled("menu", unit, limit) + "}"
                                        : filled(key.c_str(), unit, limit);
            },
            applyText);
    }
    measure(
        "apply: 16 MiB of nested lists", seconds,
        [&] { return std::string(limit / 2, '[') + std::string(limit / 2, ']'); }, applyText);

    // The program itself, reading standard input.
    char folder[] = "/tmp/bench_input_limitsXXXXXX";
    if (!mkdtemp(folder)) {
        return 1;
    }
    const std::string dir = folder;
    const std::string config = dir + "/Radio.INI";
    FILE* ini = std::fopen(config.c_str(), "w");
    std::fputs("[Setup]\r\nLang=0\r\n", ini);
    std::fclose(ini);
    const std::string data = dir + "/in.dat";
    (void)saveImageFile(data, defaultImage());
    const std::string out = dir + "/out.dat";
    const std::string cli = RADIOPROG_BIN_DIR "/radioprog-cli";
    // The program with standard input from /dev/zero, or only bytes of it through a pipe.
    const auto applyStdin = [&](std::size_t bytes) {
        return [&, bytes](const std::string&) {
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            dup2(open("/dev/zero", O_RDONLY), 0);
            if (bytes > 0) {
                int pipes[2];
                if (pipe(pipes) != 0) {
                    _exit(3);
                }
                if (fork() == 0) {
                    close(pipes[0]);
                    static char zeros[65536];
                    for (std::size_t left = bytes; left > 0;) {
                        const std::size_t n = std::min(left, sizeof zeros);
                        if (write(pipes[1], zeros, n) <= 0) {
                            _exit(0);
                        }
                        left -= n;
                    }
                    _exit(0);
                }
                close(pipes[1]);
                dup2(pipes[0], 0);
            }
            execl(cli.c_str(), cli.c_str(), "--config", config.c_str(), "apply", data.c_str(), "-",
                  "-o", out.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        };
    };
    measure(
        "apply - < 300 MB of zeros", seconds, [] { return std::string(); },
        applyStdin(300'000'000));
    measure(
        "apply - < /dev/zero", seconds, [] { return std::string(); }, applyStdin(0));
    unlink(data.c_str());
    unlink(config.c_str());
    unlink(out.c_str());
    rmdir(folder);

    // CSV channel lists at the importers' 16 MiB.
    const std::string header = "Location,Name,Frequency\r\n";
    for (const auto& [name, line] :
         {std::pair{"import: 16 MiB of blank lines", "\n"},
          std::pair{"import: 16 MiB of rows for channel 5", "5,A,145.5\r\n"},
          std::pair{"import: 16 MiB of rows past the channels", "300,,145\n"},
          std::pair{"import: 16 MiB of empty cells", ",,,,,,,,,,,,,,,,\n"}}) {
        measure(
            name, seconds,
            [&, line = std::string(line)] { return repeated(header, line, MaxCsvFileSize); },
            importText);
    }
    measure(
        "import: 16 MiB after a quote never closed", seconds,
        [&] { return header + "1,\"" + repeated("", "2,B,146\r\n", MaxCsvFileSize - 40); },
        importText);
    return 0;
}
