// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings.h"
#include "link/clone_engine.h"

#include <chrono>
#include <string>
#include <vector>

namespace radio {

// A transfer's frames with the time each was sent or arrived, for a question to support: the
// program's version and the settings that time the exchanges first, then every frame, then
// how the transfer ended. Listens to an engine from begin() on.
class TransferTrace : public CloneListener {
public:
    // The first line of every trace: a file that does not begin with it is no trace.
    static constexpr const char* FirstLine = "radioprog transfer trace";

    // Starts a new trace of a transfer of what (a read, a write, ...) through port.
    void begin(const Settings& settings, const std::string& port, const std::string& what);
    // The last line: how the transfer ended (a failure's whole text; "completed").
    void end(const std::string& outcome);
    std::string text() const;
    bool empty() const { return frames_.empty(); }

    void cloneTrace(const std::string& line) override;
    void cloneCaption(const std::string& caption) override;
    void cloneError() override { failed_ = true; }
    bool failed() const { return failed_; }

    // One exchange: when its request went and when the last byte before the next request came
    // (ms from begin()); no reply: replied < 0. gap: the longest pause within the reply.
    struct Exchange {
        double sent = 0;
        double firstByte = -1;
        double replied = -1;
        double gap = 0;
    };
    const std::vector<Exchange>& exchanges() const { return exchanges_; }

private:
    double now() const;

    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::string header_;
    std::string frames_;
    std::string outcome_;
    std::vector<Exchange> exchanges_;
    bool failed_ = false;
};

// Whether the file at path may be written with a trace: nothing is there, or an earlier trace
// is (a data file named by mistake is never overwritten). Says why not in lang.
Status traceFileWritable(const std::string& path, int lang);

} // namespace radio
