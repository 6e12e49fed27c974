// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/program_exit.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include "core/win32.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <string>
#include <vector>
#endif

namespace radio {

void startProgram([[maybe_unused]] int& argc, [[maybe_unused]] char**& argv) {
#ifdef _WIN32
    // Static, so the pointers placed in argv stay valid after this returns. A later call rebuilds
    // both vectors. If CommandLineToArgvW fails, argc and argv are left as main received them.
    static std::vector<std::string> arguments;
    static std::vector<char*> pointers;
    int count = 0;
    if (wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        arguments.clear();
        for (int i = 0; i < count; ++i) {
            arguments.push_back(win32::narrow(wide[i]));
        }
        ::LocalFree(wide);
        pointers.clear();
        // Pointers are taken only after every string is stored, because growing arguments could
        // move short strings kept inside their objects.
        for (std::string& argument : arguments) {
            pointers.push_back(argument.data());
        }
        // By main's convention, argv[argc] is null.
        pointers.push_back(nullptr);
        argc = count;
        argv = pointers.data();
    }
    ::SetConsoleOutputCP(CP_UTF8);
    ::SetConsoleCP(CP_UTF8);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
#endif
}

int closeStandardOutput(const char* program, int status) {
    std::cout.flush();
    // errno is cleared so that a reported error comes only from this flush.
    errno = 0;
    const bool failed = !std::cout || std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    const int flushError = errno;
    // Closing can report a write error that flushing did not, so it is checked too. Standard
    // output cannot be used after this.
    const bool closeFailed = std::fclose(stdout) != 0;
    if (!failed && !closeFailed) {
        return status;
    }
    const int err = failed ? flushError : errno;
    std::cerr << program << ": cannot write to standard output"
              << (err != 0 ? std::string(": ") + std::strerror(err) : std::string()) << "\n";
    // A failure turns status 0 into 1 and keeps any nonzero status.
    return status == 0 ? 1 : status;
}

} // namespace radio
