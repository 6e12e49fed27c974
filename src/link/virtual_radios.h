// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/status.h"

#include <string>
#include <vector>

namespace radio {

// Running virtual radios say where they answer, so that the port lists can offer them: each
// keeps a small file in a folder of the user's own, locked for as long as it runs, and removes
// it when it stops. The file of a radio that was killed stays behind unlocked; it, and a file
// naming a process or a terminal that is gone, is ignored.

// $XDG_RUNTIME_DIR/radioprog when XDG_RUNTIME_DIR is an absolute path, otherwise
// /tmp/radioprog-UID.
std::string virtualRadioFolder();

struct RunningVirtualRadio {
    // The name to open: the link the radio was started with while it still leads to its
    // terminal (a name that stays the same from run to run), otherwise the terminal.
    std::string port;
    std::string terminal; // /dev/pts/N
    long pid = 0;
};

// The virtual radios running now, by port name. A folder that another user could write into
// is not trusted: nothing is read from it.
std::vector<RunningVirtualRadio> runningVirtualRadios(const std::string& folder);

// A virtual radio's own file in the folder, for as long as the object lives or until
// withdrawn.
class VirtualRadioNotice {
public:
    VirtualRadioNotice() = default;
    ~VirtualRadioNotice() { withdraw(); }
    VirtualRadioNotice(const VirtualRadioNotice&) = delete;
    VirtualRadioNotice& operator=(const VirtualRadioNotice&) = delete;

    // Says that this process answers on terminal (and on link, a symbolic link to it, when not
    // empty). The folder is made for the user alone when missing; the files of radios that
    // were killed are removed on the way.
    Status announce(const std::string& folder, const std::string& terminal,
                    const std::string& link = {});
    void withdraw();
    const std::string& path() const { return path_; }

private:
    int fd_ = -1; // holds the file's lock
    std::string path_;
};

} // namespace radio
