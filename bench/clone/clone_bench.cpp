// Full read and full write against the virtual radio on a pseudo-terminal at 9600 baud, with
// the shipped poll settings (ComInterval 10 ms, ComRecvCount 50). Prints each time and its
// ratio to the wire time: every byte of every frame and reply, both ways, at 10 bits per byte.
//
// Usage: bench-clone [--baud N] [--runs N]

#include "channels/default_image.h"
#include "qtlink/clone_link.h"
#include "sim/pty_radio.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace radio;

class Quiet : public Prompter {
public:
    PromptAnswer ask(const Prompt& prompt) override {
        std::fprintf(stderr, "bench-clone: %s\n", prompt.text.c_str());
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

// Bytes on the wire, both ways, of a transfer of blocks first..last.
long wireBytes(int mode, int first, int last) {
    const RadioImage image;
    long bytes = 0;
    for (int step : {StepHandshake, StepModelCheck, StepIdentify}) {
        const Frame f = frameFor(step, mode, image);
        bytes += static_cast<long>(f.bytes.size() + f.replyLength);
    }
    for (int k = first; k != StepEnd; k = nextBlock(k, last, mode)) {
        const Frame f = frameFor(k, mode, image);
        bytes += static_cast<long>(f.bytes.size() + f.replyLength);
    }
    return bytes + 1; // the end frame
}

double runOnce(AppState& state, const std::string& port, int mode, bool& ok) {
    Quiet prompter;
    QtCloneLink link(state, prompter);
    CloneEngine& engine = link.engine();
    QEventLoop loop;
    Done done(loop);
    engine.addListener(&done);
    engine.cloneMode = mode;
    engine.stepData = 0;
    engine.stepExit = 383;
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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int baud = 9600;
    int runs = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--baud") {
            baud = std::atoi(argv[i + 1]);
        } else if (a == "--runs") {
            runs = std::atoi(argv[i + 1]);
        }
    }

    AppState state;
    state.image = defaultImage();
    state.readBandLimits();
    state.settings.recvInterval = 10; // the shipped ComInterval[ms]
    state.settings.tickCountMax = 50; // the shipped ComRecvCount

    sim::PtyRadio radio(state.image, {}, baud);
    if (Status s = radio.open(); !s) {
        std::fprintf(stderr, "bench-clone: %s\n", s.error().c_str());
        return 1;
    }
    std::printf("clone over a pseudo-terminal at %d baud, ComInterval %d ms, ComRecvCount %d\n",
                baud, state.settings.recvInterval, state.settings.tickCountMax);
    std::printf("%-6s %10s %10s %8s\n", "", "wire s", "took s", "ratio");
    for (const int mode : {CloneRead, CloneWrite}) {
        const double wire = static_cast<double>(wireBytes(mode, 0, 383)) * 10.0 / baud;
        double best = 0;
        double sum = 0;
        for (int r = 0; r < runs; ++r) {
            bool ok = false;
            const double took = runOnce(state, radio.path(), mode, ok);
            if (!ok) {
                std::fprintf(stderr, "bench-clone: the transfer did not complete\n");
                return 1;
            }
            best = r == 0 ? took : std::min(best, took);
            sum += took;
        }
        const double mean = sum / runs;
        std::printf("%-6s %10.3f %10.3f %8.3f   (best %.3f s, ratio %.3f; mean of %d runs)\n",
                    mode == CloneRead ? "read" : "write", wire, mean, mean / wire, best,
                    best / wire, runs);
    }
    return 0;
}
