// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings.h"
#include "link/clone_engine.h"

#include <string>
#include <vector>

namespace radio {

// What a connection check found: the port opened (or why not), then a few reads of the
// radio's identity as the ESN window makes them, timed.
struct ConnectionCheck {
    enum class Verdict {
        Works,          // the radio answered every read in time for a whole transfer
        NoSuchPort,     // nothing at the port's name
        NoPermission,   // the port is there but this user may not open it
        InUse,          // another program holds the port
        OpenFailed,     // the port did not open for another reason
        NothingAnswers, // no reply at all (or only the echo of our own request)
        Garbled,        // replies came whose bytes were wrong
        Stopped,        // a reply began and stopped partway
        PortFailed,     // the port itself failed during the check
        OtherModel,     // the radio answered as a model or band this program does not take
        TooSlow,        // the radio answered, too slowly for a whole transfer's reply budget
    };
    Verdict verdict = Verdict::NothingAnswers;
    std::string port;
    // The port's words (it did not open, or failed), the engine's (which exchange failed and
    // how), or the model check's.
    std::string detail;
    ConnectionFailure failure; // NothingAnswers, Garbled, Stopped, PortFailed: where and how
    bool echo = false;         // the cable returns our own bytes
    int readsDone = 0;         // identity reads that completed
    // What the radio said of itself (after a completed read).
    int bandCode = -1;
    std::string esn;
    std::string firmware;
    std::string hardware;
    std::vector<double> replyTimes; // ms from a request to its reply's last byte
    double longestPause = 0;        // ms: the longest pause inside a reply
    // The settings a whole transfer is timed by.
    int replyBudget = 0; // ms a reply may take: ComRecvCount polls of ComInterval
    int pollInterval = 0; // ms: ComInterval
    int stallTime = 0;   // ms a reply may pause: ComStallTime
};

// The identity reads a check makes, and the polls each reply may take: those a whole
// transfer allows, and at least CheckReplyLimit ms, so that a radio too slow for the settings
// is measured rather than taken for one that does not answer.
inline constexpr int CheckReads = 3;
inline constexpr int CheckReplyLimit = 2000;
int checkPolls(const Settings& settings);

// Decides the verdict of a check whose reads completed, from the times measured against
// the settings' budget.
void judgeTiming(ConnectionCheck& check);

// The check's report in lang: one line per finding, the verdict and what to do last.
std::string connectionCheckText(int lang, const ConnectionCheck& check);

} // namespace radio
