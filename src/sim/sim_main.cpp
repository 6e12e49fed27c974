#include "sim/sim_main.h"

#include "channels/default_image.h"
#include "core/app_state.h"
#include "core/data_file.h"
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
    }

    // The signals are taken by sigtimedwait below, on this thread alone.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    std::mutex saveMutex;
    const auto save = [&](const RadioImage& image) {
        if (options.savePath.empty()) {
            return;
        }
        std::lock_guard lock(saveMutex);
        if (Status s = saveImageFile(options.savePath, image); !s) {
            std::cerr << "radioprog-sim: " << s.error() << "\n";
        }
    };

    PtyRadio radio(memory, options.radio, options.baud, options.echo);
    radio.sessionEnded = [&](const RadioImage& image) {
        std::cerr << "radioprog-sim: session ended\n";
        save(image);
    };
    if (Status s = radio.open(options.linkPath); !s) {
        std::cerr << "radioprog-sim: " << s.error() << "\n";
        return 1;
    }
    std::cout << radio.path() << std::endl;

    int status = 0;
    for (;;) {
        const timespec tick{0, 100'000'000};
        const int got = sigtimedwait(&signals, nullptr, &tick);
        if (got == SIGINT || got == SIGTERM) {
            break;
        }
        if (radio.hungUp()) {
            std::cerr << "radioprog-sim: the terminal was closed (hangup fault)\n";
            status = 1;
            break;
        }
    }
    radio.stop();
    save(radio.memory());
    return status;
}

} // namespace radio::sim
