// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/pty_radio.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

namespace radio::sim {
namespace {

using Clock = std::chrono::steady_clock;

struct Timed {
    Clock::time_point at;
    std::uint8_t byte;
};

std::string errnoText() {
    return std::strerror(errno);
}

// Whether a virtual radio runs on the terminal at path now: each holds its own terminal
// locked for as long as it runs. A terminal another program holds exclusively (a serial port
// open on it) counts as in use too.
bool radioRunsOn(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno == EBUSY;
    }
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

} // namespace

PtyRadio::PtyRadio(const RadioImage& memory, RadioConfig config, int baud, bool echo,
                   CableTiming cable)
    : radio_(memory, std::move(config)),
      charTime_(baud > 0 ? std::chrono::nanoseconds(10'000'000'000LL / baud)
                         : std::chrono::nanoseconds(0)),
      echo_(echo), cable_(cable) {}

bool isTerminalLink(const std::string& path) {
    std::error_code ec;
    const std::string target = std::filesystem::read_symlink(path, ec).string();
    constexpr std::string_view prefix = "/dev/pts/";
    return !ec && target.size() > prefix.size() && target.starts_with(prefix) &&
           target.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

PtyRadio::~PtyRadio() {
    stop();
}

Status PtyRadio::open(const std::string& linkPath) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        const std::string why = errnoText();
        closeTerminal();
        return Status::failure("Cannot open a pseudo-terminal: " + why + ".");
    }
    char name[256] = {};
    if (::ptsname_r(master_, name, sizeof name) != 0) {
        const std::string why = errnoText();
        closeTerminal();
        return Status::failure("Cannot name the pseudo-terminal: " + why + ".");
    }
    path_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY);
    if (slave_ < 0) {
        const std::string why = errnoText();
        closeTerminal();
        return Status::failure("Cannot open " + path_ + ": " + why + ".");
    }
    // Marks the terminal as a running virtual radio's, so a second one started with the same
    // link leaves that link alone.
    ::flock(slave_, LOCK_EX | LOCK_NB);
    // Raw bytes: no echo or line editing by the terminal itself.
    termios tio{};
    ::tcgetattr(slave_, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(slave_, TCSANOW, &tio);
    if (!linkPath.empty()) {
        std::error_code ec;
        // Only a link an earlier virtual radio left behind may be replaced; whatever else is
        // there belongs to the user.
        if (std::filesystem::is_symlink(linkPath, ec)) {
            if (!isTerminalLink(linkPath)) {
                closeTerminal();
                return Status::failure("Cannot make the link " + linkPath +
                                       ": it is a link to something other than a terminal. It "
                                       "was left as it is; choose another path.");
            }
            const std::string target = std::filesystem::read_symlink(linkPath, ec).string();
            if (radioRunsOn(target)) {
                closeTerminal();
                return Status::failure("Cannot make the link " + linkPath +
                                       ": the virtual radio on " + target +
                                       " is running and uses it. It was left as it is; stop "
                                       "that one first or choose another path.");
            }
            std::filesystem::remove(linkPath, ec);
        } else if (std::filesystem::exists(std::filesystem::symlink_status(linkPath, ec))) {
            closeTerminal();
            return Status::failure("Cannot make the link " + linkPath +
                                   ": something is there already. It was left as it is; choose "
                                   "another path.");
        }
        std::filesystem::create_symlink(path_, linkPath, ec);
        if (ec) {
            closeTerminal();
            return Status::failure("Cannot make the link " + linkPath + ": " + ec.message() + ".");
        }
        linkPath_ = linkPath;
    }
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        const std::string why = errnoText();
        closeTerminal();
        return Status::failure("Cannot start the virtual radio: " + why + ".");
    }
    thread_ = std::thread([this] { run(); });
    return Status::success();
}

void PtyRadio::stop() {
    if (thread_.joinable()) {
        stopping_ = true;
        const char c = 0;
        [[maybe_unused]] const auto written = ::write(wake_[1], &c, 1);
        thread_.join();
    }
    closeTerminal();
    for (int& fd : wake_) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
    if (!linkPath_.empty()) {
        // Removed only while it is still our link.
        std::error_code ec;
        if (std::filesystem::read_symlink(linkPath_, ec) == path_ && !ec) {
            std::filesystem::remove(linkPath_, ec);
        }
        linkPath_.clear();
    }
}

void PtyRadio::closeTerminal() {
    if (slave_ >= 0) {
        ::close(slave_);
        slave_ = -1;
    }
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
}

RadioImage PtyRadio::memory() const {
    std::lock_guard lock(mutex_);
    return radio_.memory();
}

int PtyRadio::sessionsEnded() const {
    std::lock_guard lock(mutex_);
    return radio_.sessionsEnded();
}

void PtyRadio::run() {
    // Character times are about a millisecond: wake up on time.
    ::prctl(PR_SET_TIMERSLACK, 1000UL);
    std::deque<Timed> input;  // bytes read, each with the moment it counts as arrived
    std::deque<Timed> output; // reply bytes, each with the moment it is handed over
    Clock::time_point lastIn{};
    Clock::time_point lastOut{}; // wire time of the last byte sent
    std::uint8_t buffer[512];
    // A byte whose wire time has passed waits for the cable's next burst, on a fixed beat.
    const Clock::time_point beat = Clock::now();
    const auto handOver = [&](Clock::time_point wire) {
        if (cable_.burst <= Clock::duration::zero() || wire <= beat) {
            return wire;
        }
        const auto bursts = (wire - beat + cable_.burst - Clock::duration(1)) / cable_.burst;
        return beat + bursts * cable_.burst;
    };

    while (!stopping_) {
        Clock::time_point now = Clock::now();
        while (!input.empty() && input.front().at <= now && master_ >= 0) {
            const Timed in = input.front();
            input.pop_front();
            if (echo_) {
                lastOut = std::max(lastOut, in.at);
                output.push_back({handOver(lastOut), in.byte});
            }
            VirtualRadio::Output out;
            {
                std::lock_guard lock(mutex_);
                out = radio_.receive(in.byte);
            }
            const std::size_t first = output.size();
            for (const std::uint8_t b : out.reply) {
                lastOut = std::max(lastOut, in.at + cable_.latency) + charTime_;
                output.push_back({handOver(lastOut), b});
            }
            // A radio's UART sends a reply without a pause. Handed over whole once its last
            // byte is due, a reply cannot be split by this thread losing the processor midway
            // (a busy machine did that for longer than a reply may pause); the wire time is
            // the same. A cable's bursts are what a test of pacing asks for: kept byte by byte.
            if (cable_.burst <= Clock::duration::zero() && output.size() > first) {
                const Clock::time_point whole = output.back().at;
                for (std::size_t i = first; i < output.size(); ++i) {
                    output[i].at = whole;
                }
            }
            if (out.sessionEnded && sessionEnded) {
                sessionEnded(memory());
            }
            if (out.hangup) {
                closeTerminal();
                hungUp_ = true;
                input.clear();
                output.clear();
            }
        }
        if (master_ >= 0 && !output.empty() && output.front().at <= now) {
            std::size_t n = 0;
            while (n < output.size() && n < sizeof buffer && output[n].at <= now) {
                buffer[n] = output[n].byte;
                ++n;
            }
            // Nobody reading the terminal: the bytes are lost, as on an open line.
            [[maybe_unused]] const auto written = ::write(master_, buffer, n);
            output.erase(output.begin(), output.begin() + static_cast<std::ptrdiff_t>(n));
        }

        int timeoutNs = -1;
        if (master_ >= 0 && (!input.empty() || !output.empty())) {
            Clock::time_point next = Clock::time_point::max();
            if (!input.empty()) {
                next = input.front().at;
            }
            if (!output.empty()) {
                next = std::min(next, output.front().at);
            }
            now = Clock::now();
            // Below one second: ppoll refuses a timespec of 1e9 ns and would return at once.
            timeoutNs =
                next <= now
                    ? 0
                    : static_cast<int>(std::min<long long>((next - now).count(), 999'999'999LL));
        }
        pollfd fds[2] = {{wake_[0], POLLIN, 0}, {master_, POLLIN, 0}};
        const nfds_t count = master_ >= 0 ? 2 : 1;
        timespec ts{0, timeoutNs < 0 ? 0 : timeoutNs};
        ::ppoll(fds, count, timeoutNs < 0 ? nullptr : &ts, nullptr);
        if (count == 2 && (fds[1].revents & POLLIN)) {
            const ssize_t got = ::read(master_, buffer, sizeof buffer);
            const Clock::time_point readAt = Clock::now();
            for (ssize_t i = 0; i < got; ++i) {
                lastIn = std::max(lastIn, readAt) + charTime_;
                input.push_back({lastIn, buffer[i]});
            }
        }
    }
}

} // namespace radio::sim
