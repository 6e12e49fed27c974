// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/sim_main.h"

#include "channels/channel_record.h"
#include "channels/default_image.h"
#include "core/app_state.h"
#include "core/data_file.h"
#include "core/file_io.h"
#include "core/frequency.h"
#include "link/radio_identity.h"
#include "link/virtual_radios.h"
#include "sim/pty_radio.h"
#include "sim/sim_options.h"

#include <csignal>
#include <ctime>
#include <iostream>
#include <mutex>
#include <pthread.h>

namespace radio::sim {

int runSim(int argc, char** argv) {
    SimOptions options;
    if (Status s = parseSimOptions({argv + 1, argv + argc}, options); !s) {
        std::cerr << "radioprog-sim: " << s.error() << "\n\n" << SimUsage;
        return 2;
    }
    if (options.help) {
        std::cout << SimUsage;
        return 0;
    }
    if (options.version) {
        std::cout << "radioprog-sim " << VersionText << "\n";
        return 0;
    }
    RadioImage memory = defaultImage();
    if (!options.imagePath.empty()) {
        if (Status s = loadImageFile(options.imagePath, memory); !s) {
            std::cerr << "radioprog-sim: " << s.error() << "\n";
            return 1;
        }
    } else if (options.radio.band != 0) {
        // A radio of that band: its model bytes and band channels say so too.
        const int bandCode = options.radio.band - 1;
        writeBandLimits(memory, bandLimitsOfCode(bandCode));
        writeBandDefaultChannels(memory, bandCode);
    }
    if (options.esn) {
        writeIdentityText(memory, EsnAddress, *options.esn);
    }

    // The signals are taken by sigtimedwait below, on this thread alone.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP); // its terminal closed: stop as on Ctrl+C, memory saved
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    // A memory that could not be saved is found before the radio answers, not at the end.
    if (!options.savePath.empty()) {
        if (Status s = checkSaveTarget(options.savePath); !s) {
            std::cerr << "radioprog-sim: " << s.error() << "\n";
            return 1;
        }
    }
    std::mutex saveMutex;
    const auto save = [&](const RadioImage& image) {
        if (options.savePath.empty()) {
            return true;
        }
        std::lock_guard lock(saveMutex);
        if (Status s = saveImageFile(options.savePath, image); !s) {
            std::cerr << "radioprog-sim: " << s.error() << "\n";
            return false;
        }
        return true;
    };

    PtyRadio radio(memory, options.radio, options.baud, options.echo, options.cable);
    radio.sessionEnded = [&](const RadioImage& image) {
        std::cerr << "radioprog-sim: session ended\n";
        save(image);
    };
    if (Status s = radio.open(options.linkPath); !s) {
        std::cerr << "radioprog-sim: " << s.error() << "\n";
        return 1;
    }
    // The desktop application's port lists find the radio here (from the moment its path is
    // printed); a radio they cannot find still answers whoever names its terminal.
    VirtualRadioNotice notice;
    if (Status s = notice.announce(virtualRadioFolder(), radio.path(), options.linkPath); !s) {
        std::cerr << "radioprog-sim: " << s.error() << "\n";
    }
    std::cout << radio.path() << std::endl;

    int status = 0;
    for (;;) {
        const timespec tick{0, 100'000'000};
        const int got = sigtimedwait(&signals, nullptr, &tick);
        if (got == SIGINT || got == SIGTERM || got == SIGHUP) {
            break;
        }
        if (radio.hungUp()) {
            std::cerr << "radioprog-sim: the terminal was closed (hangup fault)\n";
            status = 1;
            break;
        }
    }
    notice.withdraw();
    radio.stop();
    if (!save(radio.memory())) {
        status = 1;
    }
    return status;
}

} // namespace radio::sim
