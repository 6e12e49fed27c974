// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the clone benches share: the bytes a transfer puts on the wire, and one timed transfer
// against a port on a Qt event loop.

#include "qtlink/clone_link.h"

#include <QEventLoop>

#include <chrono>
#include <cstdio>
#include <string>

namespace radio::bench {

class Quiet : public Prompter {
public:
    PromptAnswer ask(const Prompt& prompt) override {
        std::fprintf(stderr, "bench: %s\n", prompt.text.c_str());
        return PromptAnswer::Cancel;
    }
};

class Done : public CloneListener {
public:
    explicit Done(QEventLoop& loop) : loop_(loop) {}
    void cloneExit(int) override { completed = true; }
    void cloneClosed() override { loop_.quit(); }
    bool completed = false;

private:
    QEventLoop& loop_;
};

// Calls f(request bytes, reply bytes) for every frame of a transfer of blocks first..last, in
// order; the end frame awaits no reply (0). A verify adds a session reading the blocks of the
// write, in the write's order.
template <typename F> void forEachFrame(int mode, int first, int last, bool verify, F&& f) {
    if (verify) {
        forEachFrame(mode, first, last, false, f);
    }
    const RadioImage image;
    const int frameMode = verify ? CloneRead : mode;
    const auto add = [&](int step) {
        const Frame frame = frameFor(step, frameMode, image);
        f(frame.bytes.size(), frame.replyLength);
    };
    for (int step : {StepHandshake, StepModelCheck, StepIdentify}) {
        add(step);
    }
    for (int k = first; k != StepEnd; k = nextBlock(k, last, mode)) {
        add(k);
    }
    add(StepEnd);
}

// Bytes on the wire, both ways, frames, and the exchanges among them (frames that await a
// reply: all but the end frame).
struct WireCount {
    long bytes = 0;
    int frames = 0;
    int exchanges = 0;
};
inline WireCount wireCount(int mode, int first, int last, bool verify = false) {
    WireCount count;
    forEachFrame(mode, first, last, verify, [&](std::size_t request, std::size_t reply) {
        count.bytes += static_cast<long>(request + reply);
        ++count.frames;
        count.exchanges += reply > 0 ? 1 : 0;
    });
    return count;
}

// Seconds from start() until the engine's window would close; ok: the transfer completed.
inline double runOnce(AppState& state, const std::string& port, int mode, bool verify, bool& ok) {
    Quiet prompter;
    QtCloneLink link(state, prompter);
    CloneEngine& engine = link.engine();
    QEventLoop loop;
    Done done(loop);
    engine.addListener(&done);
    engine.cloneMode = mode;
    engine.stepData = 0;
    engine.stepExit = 383;
    engine.verifyAfterWrite = verify;
    const auto begin = std::chrono::steady_clock::now();
    if (!engine.start(port)) {
        ok = false;
        return 0;
    }
    loop.exec();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    ok = done.completed;
    return took.count();
}

} // namespace radio::bench
