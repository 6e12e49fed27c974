// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>

namespace radio {

// Outcome of an operation that can fail: empty error means success. The error is a complete
// sentence meant for the user (it names the file and what is wrong).
class [[nodiscard]] Status {
public:
    static Status success() { return Status(); }
    static Status failure(std::string error) { return Status(std::move(error)); }

    bool ok() const { return error_.empty(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

private:
    Status() = default;
    explicit Status(std::string error)
        : error_(error.empty() ? std::string("Unknown failure.") : std::move(error)) {}
    std::string error_;
};

} // namespace radio
