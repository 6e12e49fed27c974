// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace radio::test {

// Runs check in a child process that the system ends if it is still running after a generous
// bound, so a check that would block for ever (opening a FIFO that has no writer) fails the
// test instead of hanging the suite. The result is the child's verdict. (Windows has no fork:
// there the check runs in the test itself, and the test's own time limit is the bound.)
inline bool finishesInChild(const std::function<bool()>& check,
                            [[maybe_unused]] unsigned seconds = 30) {
#ifdef _WIN32
    return check();
#else
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(seconds);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

} // namespace radio::test
