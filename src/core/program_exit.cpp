// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/program_exit.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace radio {

int closeStandardOutput(const char* program, int status) {
    std::cout.flush();
    errno = 0;
    const bool failed = !std::cout || std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    const int flushError = errno;
    const bool closeFailed = std::fclose(stdout) != 0;
    if (!failed && !closeFailed) {
        return status;
    }
    const int err = failed ? flushError : errno;
    std::cerr << program << ": cannot write to standard output"
              << (err != 0 ? std::string(": ") + std::strerror(err) : std::string()) << "\n";
    return status == 0 ? 1 : status;
}

} // namespace radio
