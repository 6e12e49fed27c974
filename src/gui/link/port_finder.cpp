// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/link/port_finder.h"

#include "core/texts.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace radio::gui {
namespace {

// A USB serial adapter that vanishes right after it appears has been taken by the braille
// display service, which claims some adapters' ids; where that service is installed it is
// the likely cause.
bool brailleServiceInstalled() {
    // Only these fixed paths are checked; the service installed anywhere else goes unnoticed.
    for (const char* path : {"/usr/bin/brltty", "/bin/brltty", "/usr/sbin/brltty"}) {
        if (QFileInfo::exists(path)) {
            return true;
        }
    }
    return false;
}

} // namespace

PortFinder::PortFinder(Lister lister, QObject* parent)
    : QObject(parent), lister_(std::move(lister)) {
    timer_ = new QTimer(this);
    // Single-shot: tick starts the timer again whenever looking should go on, so a look ends
    // simply by not restarting it.
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &PortFinder::tick);
}

std::string PortFinder::plugInText(int lang) {
    return std::string(pick(lang, "Plug the cable in now...", "请现在插上写频线..."));
}

void PortFinder::start(int waitMs, int pollMs, int lang) {
    // Every start takes a new snapshot of the ports before the cable and resets candidate,
    // vanished and elapsed.
    before_ = lister_();
    candidate_.clear();
    vanished_.clear();
    elapsedMs_ = 0;
    waitMs_ = waitMs;
    pollMs_ = pollMs;
    lang_ = lang;
    timer_->start(pollMs_);
}

bool PortFinder::active() const {
    return timer_->isActive();
}

void PortFinder::tick() {
    // Elapsed time counts looks rather than the clock: with wait 20000 and poll 250, time runs out
    // at the 80th look unless a candidate is still pending.
    elapsedMs_ += pollMs_;
    const std::vector<PortEntry> now = lister_();
    const bool listed = std::any_of(now.begin(), now.end(),
                                    [&](const PortEntry& p) { return p.name == candidate_; });
    // A candidate counts as found only when it is still listed one look after it first appeared.
    if (!candidate_.empty() && listed) {
        const std::string found = candidate_;
        end(found, std::string(pick(lang_, "Found the cable on ", "写频线在 ")) + found +
                       std::string(pick(lang_, ".", "。")));
        return;
    }
    // A candidate that is gone at the next look is remembered as one that vanished.
    if (!candidate_.empty()) {
        vanished_.insert(candidate_);
        candidate_.clear();
    }
    // The comparison is against the list taken at start, not the previous look, so a port that
    // comes back can become a candidate again.
    if (const std::optional<std::string> appeared = appearedPort(before_, now)) {
        candidate_ = *appeared;
    }
    // Looking goes on past the wait while a candidate is pending, so a port seen at the last look
    // still gets its confirming look.
    if (elapsedMs_ < waitMs_ || !candidate_.empty()) {
        timer_->start(pollMs_);
        return;
    }
    if (!vanished_.empty()) {
        // The set is ordered by name, so when several ports vanished, only the first name is
        // reported.
        const std::string name = *vanished_.begin();
        std::string message =
            std::string(
                pick(lang_, "A port appeared and went away again: ", "端口出现后又消失了：")) +
            name + std::string(pick(lang_, ".", "。"));
        if (brailleServiceInstalled()) {
            message += std::string(
                pick(lang_,
                     " The braille display service (brltty) takes some USB serial "
                     "adapters; if you use no braille display, remove it (sudo apt remove "
                     "brltty) and plug the cable in again.",
                     "盲文显示服务（brltty）会占用部分 USB 串口适配器；如不使用盲文显示器，"
                     "请将其卸载（sudo apt remove brltty）后重新插上写频线。"));
        }
        end({}, message);
        return;
    }
    end({}, std::string(pick(
                lang_, "No port appeared. Check the cable and its driver, then try Find again.",
                "没有出现新端口。请检查写频线及其驱动后再次查找。")));
}

void PortFinder::end(const std::string& found, const std::string& message) {
    // Without a callback the result is dropped; the timer has already stopped, since it was not
    // restarted.
    if (ended) {
        ended(found, message);
    }
}

} // namespace radio::gui
