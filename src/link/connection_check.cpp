// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/connection_check.h"

#include "core/frequency.h"
#include "core/texts.h"

#include <algorithm>
#include <cmath>

namespace radio {
namespace {

// Rounds to the nearest whole millisecond, with halves going away from zero: 2.5 gives "3".
std::string ms(double value) {
    return std::to_string(static_cast<long>(std::lround(value)));
}

} // namespace

int checkPolls(const Settings& settings) {
    // The interval is clamped to at least 1 so a zero setting cannot divide by zero.
    const int interval = std::max(settings.recvInterval, 1);
    // Ceiling division of the check limit, never fewer polls than the settings allow. For example,
    // interval 30 and tickCountMax 20 give max(20, ceil(2000/30) = 67) = 67 polls, about 2010 ms.
    return std::max(settings.tickCountMax, (CheckReplyLimit + interval - 1) / interval);
}

void judgeTiming(ConnectionCheck& check) {
    // Only a Works verdict with measured replies can be downgraded. Any other verdict already
    // names a failure.
    if (check.verdict != ConnectionCheck::Verdict::Works || check.replyTimes.empty()) {
        return;
    }
    const double slowest = *std::max_element(check.replyTimes.begin(), check.replyTimes.end());
    // Reaching the budget or the stall time exactly already counts as too slow.
    if (slowest >= check.replyBudget || check.longestPause >= check.stallTime) {
        check.verdict = ConnectionCheck::Verdict::TooSlow;
    }
}

std::string connectionCheckText(int lang, const ConnectionCheck& c) {
    using V = ConnectionCheck::Verdict;
    std::string out;
    const auto line = [&out](std::string_view text) {
        out += text;
        out += "\n";
    };
    // These four verdicts mean the port never opened, so its own message replaces the "opened"
    // line.
    const bool opened = c.verdict != V::NoSuchPort && c.verdict != V::NoPermission &&
                        c.verdict != V::InUse && c.verdict != V::OpenFailed;
    if (!opened) {
        line(c.detail);
    } else {
        line(pick(lang, "Port " + c.port + ": opened.", "串口 " + c.port + "：已打开。"));
    }
    if (c.echo) {
        line(pick(lang,
                  "The cable returns what it is sent (an echoing cable): radioprog skips the echo, "
                  "so this is no fault.",
                  "写频线会回显发送的字节：radioprog 会跳过回显，这不是故障。"));
    }
    // The identity is shown after a completed read, or when the model check turned the radio away.
    // The bandCode check keeps the line out until the radio's band was learned.
    if (c.readsDone > 0 || c.verdict == V::OtherModel) {
        if (c.bandCode >= 0) {
            line(pick(lang,
                      "The radio answers: band " + bandListText(c.bandCode) + ", firmware " +
                          c.firmware + ", hardware " + c.hardware + ", ESN " +
                          (c.esn.empty() ? "(none)" : c.esn) + ".",
                      "对讲机有应答：频段 " + bandListText(c.bandCode) + "，固件 " + c.firmware +
                          "，硬件 " + c.hardware + "，ESN " + (c.esn.empty() ? "（无）" : c.esn) +
                          "。"));
        }
    }
    if (!c.replyTimes.empty()) {
        std::vector<double> times = c.replyTimes;
        std::sort(times.begin(), times.end());
        // For an even count the median averages the middle two: 10, 20, 30, 40 gives (20 + 30) / 2
        // = 25 ms.
        const double median = times.size() % 2 == 1
                                  ? times[times.size() / 2]
                                  : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
        const std::string n = std::to_string(times.size());
        line(pick(lang,
                  "Reply time over " + n + (times.size() == 1 ? " exchange" : " exchanges") +
                      ": minimum " + ms(times.front()) + " ms, median " + ms(median) +
                      " ms, maximum " + ms(times.back()) + " ms; longest pause inside a reply " +
                      ms(c.longestPause) + " ms.",
                  n + " 次交换的应答时间：最短 " + ms(times.front()) + " 毫秒，中位 " + ms(median) +
                      " 毫秒，最长 " + ms(times.back()) + " 毫秒；应答内最长停顿 " +
                      ms(c.longestPause) + " 毫秒。"));
    }
    const std::string budget = std::to_string(c.replyBudget);
    const std::string stall = std::to_string(c.stallTime);
    switch (c.verdict) {
    case V::Works: {
        line(pick(lang,
                  "A whole transfer fits the settings: a reply may take " + budget +
                      " ms (ComRecvCount × ComInterval) and pause " + stall + " ms (ComStallTime).",
                  "完整传输在当前设置之内：每个应答最多可用 " + budget +
                      " 毫秒（ComRecvCount × ComInterval），停顿最多 " + stall +
                      " 毫秒（ComStallTime）。"));
        const double slowest = *std::max_element(c.replyTimes.begin(), c.replyTimes.end());
        // Warns once half the budget is used. For example, budget 600 and slowest reply 300 ms
        // triggers the ComRecvCount hint.
        if (slowest * 2 >= c.replyBudget) {
            line(pick(lang,
                      "The slowest reply used more than half of that: on a busy computer raise "
                      "ComRecvCount in the settings file.",
                      "最慢的应答已用去一半以上：电脑繁忙时请在设置文件中增大 ComRecvCount。"));
        }
        line(pick(lang, "Reading and writing the radio should work.", "读写对讲机应能正常进行。"));
        break;
    }
    case V::NoSuchPort:
    case V::NoPermission:
    case V::InUse:
    case V::OpenFailed:
        // No further line is added, because the detail line above already holds the port's own
        // message.
        break; // the port's own words say what to do
    case V::NothingAnswers:
        line(c.detail);
        line(pick(lang,
                  "Nothing answers on " + c.port + (c.echo ? " but the cable's echo" : "") +
                      ": the radio is switched off or not in programming mode, the cable is "
                      "unplugged, or this is not the cable's port.",
                  c.port + (c.echo ? " 上只有写频线的回显" : " 上没有任何应答") +
                      "：对讲机未开机或未进入写频模式、写频线未插好，或这不是写频线的端口。"));
        line(pick(lang,
                  "Switch the radio on in programming mode, check the cable, and check again.",
                  "请让对讲机开机并进入写频模式，检查写频线后再检查一次。"));
        break;
    case V::Garbled:
        line(c.detail);
        line(pick(
            lang,
            "Bytes come back, but garbled: a cable at the wrong speed, a noisy or loose "
            "cable, or another device on this port.",
            "有字节返回，但内容错乱：写频线速率不对、接触不良或受干扰，或该端口接的是其他设备。"));
        line(pick(lang, "Check the cable and that " + c.port + " is the radio's, then check again.",
                  "请检查写频线并确认 " + c.port + " 是对讲机的端口，然后再检查一次。"));
        break;
    case V::Stopped:
        line(c.detail);
        // Received and expected come from the engine's failure record, so the line tells how far
        // the reply got.
        line(pick(lang,
                  "A reply stopped after " + std::to_string(c.failure.received) + " of " +
                      std::to_string(c.failure.expected) + " bytes and paused longer than " +
                      "ComStallTime (" + stall + " ms).",
                  "应答在 " + std::to_string(c.failure.received) + "/" +
                      std::to_string(c.failure.expected) +
                      " 个字节后中断，停顿超过 ComStallTime（" + stall + " 毫秒）。"));
        line(pick(lang,
                  "Check again; a cable that delivers late needs a larger ComStallTime in the "
                  "settings file.",
                  "请再检查一次；写频线传输迟缓时，请在设置文件中增大 ComStallTime。"));
        break;
    case V::PortFailed:
        line(c.detail);
        line(pick(lang,
                  "The port failed during the check: plug the cable in again, then check again.",
                  "检查时串口出错：请重新插好写频线，然后再检查一次。"));
        break;
    case V::OtherModel:
        line(c.detail);
        break;
    case V::TooSlow: {
        // TooSlow is set only by judgeTiming, which runs only with reply times present.
        const double slowest = *std::max_element(c.replyTimes.begin(), c.replyTimes.end());
        // A pause over ComStallTime is reported first, since raising ComRecvCount would not help
        // it.
        if (c.longestPause >= c.stallTime) {
            line(pick(lang,
                      "A reply paused " + ms(c.longestPause) + " ms, longer than ComStallTime (" +
                          stall +
                          " ms) allows: a whole transfer would fail. Raise ComStallTime "
                          "in the settings file.",
                      "应答停顿了 " + ms(c.longestPause) + " 毫秒，超过 ComStallTime（" + stall +
                          " 毫秒）：完整传输会失败。请在设置文件中增大 ComStallTime。"));
        } else {
            // Twice the slowest reply leaves room for a busier moment.
            const std::string polls = std::to_string(
                static_cast<long>(std::ceil(slowest * 2 / std::max(c.pollInterval, 1))));
            // Worked example: slowest 450 ms with a 30 ms poll interval gives ceil(900 / 30) = 30
            // polls suggested.
            line(pick(lang,
                      "The slowest reply took " + ms(slowest) +
                          " ms, but a whole transfer allows " + budget +
                          " ms (ComRecvCount × ComInterval): it would fail. Raise "
                          "ComRecvCount in the settings file to about " +
                          polls + ".",
                      "最慢的应答用了 " + ms(slowest) + " 毫秒，而完整传输只允许 " + budget +
                          " 毫秒（ComRecvCount × ComInterval）：传输会失败。请在设置文件中将 "
                          "ComRecvCount 增大到约 " +
                          polls + "。"));
        }
        break;
    }
    }
    return out;
}

} // namespace radio
