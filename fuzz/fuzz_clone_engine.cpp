// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary radio replies, cut into chunks at random, against the clone engine in read and
// write transfers: every reply shape reaches examine(), the echo skipping, the stall and budget
// rules, retries and mismatches, with the timers and the port's notices in any order.
#include "channels/default_image.h"
#include "link/clone_engine.h"
#include "link/fake_link.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Takes bytes off the front of the input; zeros once it runs out.
struct Input {
    const std::uint8_t* data;
    std::size_t size;
    bool empty() const { return size == 0; }
    std::uint8_t next() {
        if (size == 0) {
            return 0;
        }
        --size;
        return *data++;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace radio;
    Input in{data, size};
    // Every input starts from the same state: the default image loaded and its band limits
    // read. Made once; each input works on a copy of its own.
    static const AppState loaded = [] {
        AppState s;
        s.loadImage(defaultImage());
        s.readBandLimits();
        return s;
    }();
    AppState state = loaded;
    test::ScriptedPort port;
    test::ManualTimer sendTimer;
    test::ManualTimer recvTimer;
    ScriptedPrompter prompter;
    CloneEngine engine(state, port, sendTimer, recvTimer, prompter);

    const std::uint8_t setup = in.next();
    engine.cloneMode = setup & 1 ? CloneWrite : CloneRead;
    engine.flagDebug = setup & 2;
    state.setLanguage((setup >> 2) & 1);
    engine.tickCountMax = (setup >> 3) & 3;
    engine.stallTime = in.next() % 64;
    engine.recvInterval = 1 + in.next() % 16;
    // Mostly whole transfers; sometimes a run of blocks, such as the ESN read.
    const std::uint8_t range = in.next();
    if (range & 0x80) {
        engine.stepData = range & 0x7F;
        engine.stepExit = engine.stepData + in.next();
    }
    const int answers = in.next() % 4;
    for (int i = 0; i < answers; ++i) {
        prompter.answers.push_back(PromptAnswer::Retry);
    }
    prompter.answers.push_back(PromptAnswer::Cancel);
    if (!engine.start("fuzz")) {
        return 0;
    }

    while (!in.empty() && engine.isRunning()) {
        const std::uint8_t op = in.next();
        switch (op & 7) {
        case 0:
            sendTimer.fire();
            break;
        case 1:
            recvTimer.fire();
            break;
        case 2:
        case 3: { // a chunk of reply bytes, with or without the port's notice
            std::vector<std::uint8_t> chunk(op >> 3);
            for (std::uint8_t& b : chunk) {
                b = in.next();
            }
            port.receive(chunk, op & 1);
            break;
        }
        case 4: // a good acknowledge, so that transfers get past the handshake
            port.receive({Ack}, op & 8);
            break;
        case 5: // the request echoed back, as some cables do
            if (!port.written.empty()) {
                port.receive(port.lastFrame(), op & 8);
            }
            break;
        case 6:
            port.fault = op & 8 ? "gone" : "";
            break;
        default:
            if (op == 0xFF) {
                engine.cancel();
            } else {
                sendTimer.armed ? sendTimer.fire() : recvTimer.fire();
            }
            break;
        }
    }
    // Whatever happened, the counts stay within the image.
    if (engine.blocksWritten() > BlockCount || engine.progress() < 0 || engine.progress() > 100) {
        std::abort();
    }
    return 0;
}
