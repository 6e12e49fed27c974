// SPDX-License-Identifier: GPL-3.0-or-later
// Write plus verify to several virtual radios at once (radioprog-sim at 9600 baud, each a
// process of its own) against the same write to one radio alone, in the same run: the ratio
// of the times (each radio's transfers are paced by its own wire, so the goal is close to
// 1.0), and this program's own CPU time during the fleet's write as a share of one core.
// With --busy the machine's cores are kept busy by spinning processes meanwhile.
//
// Usage: bench-fleet [--radios N] [--runs N] [--busy]   (default 4 radios, 1 run)

#include "channels/default_image.h"
#include "core/app_state.h"
#include "fleet/fleet_run.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace radio;

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A virtual radio as a process of its own, started outside the event loop: a radio has a
// processor of its own, and watching the process (its pipes, its exit) would be this
// program's cost, not the fleet's. True once its link is there.
bool startRadio(const std::string& link, std::vector<pid_t>& pids) {
    const std::string program = RADIOPROG_BIN_DIR "/radioprog-sim";
    std::vector<std::string> args = {program, "--baud", "9600", "--link", link};
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        return false;
    }
    pids.push_back(pid);
    for (int i = 0; i < 500; ++i) {
        std::error_code ec;
        if (std::filesystem::is_symlink(link, ec)) {
            return true;
        }
        usleep(10'000);
    }
    return false;
}

struct Timing {
    double wall = 0;
    double cpu = 0;
    bool ok = false;
};

// One write plus verify of the default image to every port at once.
Timing writeAll(const AppState& state, const std::vector<std::string>& ports) {
    FleetJob job;
    job.mode = CloneWrite;
    job.image = state.image();
    job.file = "default image";
    job.verify = true;
    job.backupFolder.clear();
    FleetRun run(state, std::move(job), ports);
    QEventLoop loop;
    run.finished = [&] { loop.quit(); };
    const double cpu = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    run.start();
    if (run.running()) {
        loop.exec();
    }
    Timing t;
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    t.cpu = cpuSeconds() - cpu;
    t.ok = fleetExitStatus(run.report().radios) == 0;
    for (const RadioOutcome& r : run.report().radios) {
        if (r.result != RadioResult::Ok) {
            std::fprintf(stderr, "bench-fleet: %s: %s\n", r.port.c_str(), r.message.c_str());
        }
    }
    return t;
}

} // namespace

int main(int argc, char** argv) {
    // The event loop the command line runs its transfers on.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) {
        qputenv("QT_NO_GLIB", "1");
    }
    QCoreApplication app(argc, argv);
    int radios = 4;
    int runs = 1;
    bool busy = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--busy") {
            busy = true;
        } else if ((a == "--radios" || a == "--runs") && i + 1 < argc) {
            (a == "--radios" ? radios : runs) = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "Usage: bench-fleet [--radios N] [--runs N] [--busy]\n");
            return 2;
        }
    }

    AppState state;
    state.loadImage(defaultImage());
    state.readBandLimits();
    state.settings.recvInterval = 10; // the shipped ComInterval[ms]
    state.settings.tickCountMax = 50; // the shipped ComRecvCount

    QTemporaryDir dir;
    std::vector<pid_t> sims;
    std::vector<std::string> ports;
    const auto stopRadios = [&] {
        for (const pid_t pid : sims) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    };
    for (int i = 0; i <= radios; ++i) {
        const std::string link = dir.filePath("radio" + QString::number(i)).toStdString();
        if (!startRadio(link, sims)) {
            std::fprintf(stderr, "bench-fleet: radioprog-sim did not start\n");
            stopRadios();
            return 1;
        }
        ports.push_back(link);
    }
    const std::string alone = ports.back();
    ports.pop_back();

    std::vector<pid_t> spinners;
    if (busy) {
        for (int i = 0; i < QThread::idealThreadCount(); ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                volatile unsigned long spin = 0;
                for (;;) {
                    spin = spin + 1;
                }
            }
            spinners.push_back(pid);
        }
    }

    std::printf("write + verify at 9600 baud, ComInterval %d ms, ComRecvCount %d; %d radio(s) at "
                "once against one alone%s; %d run(s)\n",
                state.settings.recvInterval, state.settings.tickCountMax, radios,
                busy ? ", every core kept busy" : "", runs);
    std::printf("%4s %9s %9s %7s %9s %8s\n", "run", "alone s", "fleet s", "ratio", "fleet cpu",
                "% core");
    double sumRatio = 0, sumShare = 0;
    int status = 0;
    for (int r = 1; r <= runs; ++r) {
        const Timing one = writeAll(state, {alone});
        const Timing all = writeAll(state, ports);
        if (!one.ok || !all.ok) {
            std::fprintf(stderr, "bench-fleet: a write did not complete\n");
            status = 1;
            break;
        }
        const double ratio = all.wall / one.wall;
        const double share = all.cpu / all.wall * 100;
        sumRatio += ratio;
        sumShare += share;
        std::printf("%4d %9.3f %9.3f %7.3f %8.3fs %7.2f%%\n", r, one.wall, all.wall, ratio, all.cpu,
                    share);
        std::fflush(stdout);
    }
    if (status == 0) {
        std::printf("mean ratio %.3f (goal <= 1.10), mean CPU %.2f %% of one core (goal < 5 %%)\n",
                    sumRatio / runs, sumShare / runs);
    }

    for (const pid_t pid : spinners) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    stopRadios();
    return status;
}
