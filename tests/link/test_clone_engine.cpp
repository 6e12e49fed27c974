// SPDX-License-Identifier: GPL-3.0-or-later
// The clone engine against a scripted port and hand-turned timers: exact tick rules, the
// failure path, mismatches, and whole transfers answered by the virtual radio's protocol.

#include "channels/default_image.h"
#include "fake_link.h"
#include "link/clone_engine.h"
#include "link/radio_identity.h"
#include "sim/virtual_radio.h"
#include "support/image_fixture.h"

#include <QtTest>

using namespace radio;
using Bytes = std::vector<std::uint8_t>;

namespace {

struct Rig : CloneListener {
    AppState state;
    test::ScriptedPort port;
    test::ManualTimer sendTimer;
    test::ManualTimer recvTimer;
    ScriptedPrompter prompter;
    CloneEngine engine{state, port, sendTimer, recvTimer, prompter};
    sim::VirtualRadio radio;
    std::vector<std::string> events;
    std::vector<int> progress;

    explicit Rig(const RadioImage& radioMemory = defaultImage(), sim::RadioConfig config = {})
        : radio(radioMemory, std::move(config)) {
        fixtureImage(state) = defaultImage();
        state.readBandLimits();
        state.settings.softName = "RadioProg";
        engine.addListener(this);
        engine.tickCountMax = 3;
    }

    void cloneProgress(int percent) override { progress.push_back(percent); }
    void cloneExit(int mode) override { events.push_back("exit" + std::to_string(mode)); }
    void cloneError() override { events.push_back("error"); }
    void cloneClosed() override { events.push_back("closed"); }

    bool begin(int mode, int first, int last) {
        engine.cloneMode = mode;
        engine.stepData = first;
        engine.stepExit = last;
        return bool(engine.start("ttyTEST"));
    }
    // What the radio answers to the frame last sent.
    Bytes reply() {
        Bytes out;
        for (const std::uint8_t b : port.lastFrame()) {
            const auto r = radio.receive(b);
            out.insert(out.end(), r.reply.begin(), r.reply.end());
        }
        return out;
    }
    // Sends the next frame and lets the radio's reply be found by the first poll.
    void exchange() {
        QVERIFY(sendTimer.fire());
        port.receive(reply());
        QVERIFY(recvTimer.fire());
    }
    void runToEnd() {
        for (int guard = 0; engine.isRunning() && guard < 2000; ++guard) {
            if (sendTimer.armed) {
                exchange();
            } else {
                QVERIFY(recvTimer.fire());
            }
        }
        QVERIFY(!engine.isRunning());
    }
    // Sends frames while the radio answers, until the frame to `step` is sent.
    void exchangeUntil(int frames) {
        for (int i = 0; i < frames; ++i) {
            exchange();
        }
    }
};

RadioImage patterned(std::uint8_t seed) {
    RadioImage image = defaultImage();
    for (int k = 0; k < RadioImage::RecordCount; ++k) {
        if (k == ModelBlock) {
            continue; // model and band limits must match for any transfer to run
        }
        for (int i = 0; i < 16; ++i) {
            image.set(static_cast<std::size_t>(k * 16 + i),
                      static_cast<std::uint8_t>(seed + k * 7 + i));
        }
    }
    return image;
}

bool sameBlock(const RadioImage& a, const RadioImage& b, int k) {
    const auto x = a.record(k);
    const auto y = b.record(k);
    return std::equal(x.begin(), x.end(), y.begin());
}

} // namespace

class TestCloneEngine : public QObject {
    Q_OBJECT

private slots:
    void fullReadStagesBlocksUntilCompletion() {
        const RadioImage radioMemory = patterned(0x30);
        Rig rig(radioMemory);
        const RadioImage before = rig.state.image();
        QVERIFY(rig.begin(CloneRead, 0, 383));
        QCOMPARE(rig.engine.caption(), std::string("Reading..."));
        // Handshake, model check, identify, 383 blocks: the end frame is then sent.
        rig.exchangeUntil(3 + 383);
        QVERIFY(rig.sendTimer.fire());
        QCOMPARE(rig.port.lastFrame(), Bytes{FrameEnd});
        QVERIFY(rig.state.image() == before); // nothing reaches the image before completion
        QVERIFY(rig.events.empty());
        QVERIFY(rig.recvTimer.fire());

        QCOMPARE(rig.events, (std::vector<std::string>{"exit0", "closed"}));
        QVERIFY(rig.engine.flagComplete);
        QVERIFY(!rig.port.isOpen());
        QCOMPARE(rig.port.written.size(), std::size_t(387));
        QCOMPARE(rig.state.firmwareVersion, std::string("2.1.3"));
        QCOMPARE(rig.state.hardwareVersion, std::string("1.0.2"));
        for (int k = 0; k < RadioImage::RecordCount; ++k) {
            const bool transferred = k <= 383 && k != EsnBlock;
            QVERIFY2(sameBlock(rig.state.image(), transferred ? radioMemory : before, k),
                     qPrintable(QString("block %1").arg(k)));
        }
        QCOMPARE(rig.progress.back(), 100);
    }

    // A look at the radio's identity blocks without storing them: the image stays as it was,
    // the blocks are the engine's to show, and the next read stores again once asked to.
    void readWithoutStoring() {
        const RadioImage radioMemory = patterned(0x41);
        Rig rig(radioMemory);
        const RadioImage before = rig.state.image();
        rig.engine.storeRead = false;
        QVERIFY(rig.begin(CloneRead, EsnBlock, HardwareTextBlock));
        rig.runToEnd();
        QCOMPARE(rig.events, (std::vector<std::string>{"exit0", "closed"}));
        QVERIFY(rig.state.image() == before);
        QVERIFY(sameBlock(rig.engine.readBlocks(), radioMemory, EsnBlock));
        QVERIFY(sameBlock(rig.engine.readBlocks(), radioMemory, HardwareTextBlock));

        rig.engine.storeRead = true;
        QVERIFY(rig.begin(CloneRead, EsnBlock, HardwareTextBlock));
        rig.runToEnd();
        QVERIFY(sameBlock(rig.state.image(), radioMemory, EsnBlock));
        QVERIFY(sameBlock(rig.state.image(), radioMemory, HardwareTextBlock));
    }

    void fullWriteSendsTheSkippedRange() {
        Rig rig;
        fixtureImage(rig.state) = patterned(0x55);
        const RadioImage before = rig.radio.memory();
        QVERIFY(rig.begin(CloneWrite, 0, 383));
        QCOMPARE(rig.engine.caption(), std::string("Writting...  "));
        rig.runToEnd();
        QCOMPARE(rig.events, (std::vector<std::string>{"exit1", "closed"}));
        int written = 0;
        for (int k = 0; k < RadioImage::RecordCount; ++k) {
            const bool sent = k <= 383 && !(k >= 237 && k <= 248) && k != 334 && k != 335;
            written += sent;
            QVERIFY2(sameBlock(rig.radio.memory(), sent ? rig.state.image() : before, k),
                     qPrintable(QString("block %1").arg(k)));
        }
        QCOMPARE(written, 370);
        QCOMPARE(rig.port.written.size(), std::size_t(374));
    }

    // A reply is accepted up to and including poll tickCountMax + 1 after its request.
    void replyBudget_data() {
        QTest::addColumn<int>("tickCountMax");
        QTest::addColumn<int>("arrivalPoll");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("0: first poll") << 0 << 1 << true;
        QTest::newRow("0: second poll is late") << 0 << 2 << false;
        QTest::newRow("3: poll 4") << 3 << 4 << true;
        QTest::newRow("3: poll 5 is late") << 3 << 5 << false;
    }
    void replyBudget() {
        QFETCH(int, tickCountMax);
        QFETCH(int, arrivalPoll);
        QFETCH(bool, accepted);
        Rig rig;
        rig.engine.tickCountMax = tickCountMax;
        rig.prompter.answers = {PromptAnswer::Cancel};
        QVERIFY(rig.begin(CloneRead, 0, 383));
        rig.exchange(); // handshake
        QVERIFY(rig.sendTimer.fire());
        QCOMPARE(rig.recvTimer.interval, rig.engine.recvInterval);
        const Bytes reply = rig.reply();
        for (int poll = 1; poll < arrivalPoll && rig.recvTimer.armed; ++poll) {
            rig.recvTimer.fire();
        }
        rig.port.receive(reply);
        rig.recvTimer.fire();
        QCOMPARE(rig.sendTimer.armed, accepted);
        QCOMPARE(rig.prompter.asked.size(), std::size_t(accepted ? 0 : 1));
        if (!accepted) {
            QCOMPARE(rig.events, (std::vector<std::string>{"error", "closed"}));
        }
    }

    // A reply that has begun may pause (a USB adapter delivers in bursts); it fails only once
    // no byte has come for the stall time, here 50 ms of 10 ms polls.
    void stallTolerance_data() {
        QTest::addColumn<int>("silentPolls");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("two bursts 30 ms apart") << 3 << true;
        QTest::newRow("a pause just short of the stall time") << 4 << true;
        QTest::newRow("a reply that stops") << 5 << false;
    }
    void stallTolerance() {
        QFETCH(int, silentPolls);
        QFETCH(bool, accepted);
        Rig rig;
        rig.engine.tickCountMax = 50;
        rig.engine.recvInterval = 10;
        rig.engine.stallTime = 50;
        rig.prompter.answers = {PromptAnswer::Cancel};
        QVERIFY(rig.begin(CloneRead, 0, 383));
        rig.exchange();
        QVERIFY(rig.sendTimer.fire());
        const Bytes reply = rig.reply();
        rig.port.receive(Bytes(reply.begin(), reply.begin() + 8));
        QVERIFY(rig.recvTimer.fire());
        for (int poll = 1; poll < silentPolls; ++poll) {
            QVERIFY(rig.recvTimer.fire());
            QVERIFY(rig.prompter.asked.empty());
        }
        if (accepted) {
            QVERIFY(rig.recvTimer.fire()); // still silent, still within the stall time
            rig.port.receive(Bytes(reply.begin() + 8, reply.end()));
            QVERIFY(rig.recvTimer.fire());
            QVERIFY(rig.sendTimer.armed);
            QVERIFY(rig.prompter.asked.empty());
            return;
        }
        QVERIFY(rig.recvTimer.fire());
        QCOMPARE(rig.prompter.asked.size(), std::size_t(1));
        const Prompt& p = rig.prompter.asked[0];
        QVERIFY2(p.text.starts_with("Connection Fail!\n"), p.text.c_str());
        QCOMPARE(p.buttons, PromptButtons::RetryCancel);
        QCOMPARE(p.icon, PromptIcon::Critical);
        QCOMPARE(p.title, std::string());
    }

    void echoedRequestsAndEarlyReplies() {
        Rig rig;
        QVERIFY(rig.begin(CloneRead, 5, 5));
        rig.exchangeUntil(3);
        // Read of block 5 through an echoing cable; the poll sees the echo and part of the
        // reply, which fill the 20 bytes but are not the reply.
        QVERIFY(rig.sendTimer.fire());
        const Bytes echo = rig.port.lastFrame();
        const Bytes reply = rig.reply();
        Bytes first = echo;
        first.insert(first.end(), reply.begin(), reply.begin() + 16);
        rig.port.receive(first);
        QVERIFY(rig.recvTimer.fire());
        QVERIFY(!rig.sendTimer.armed);
        rig.port.receive(Bytes(reply.begin() + 16, reply.end()));
        QVERIFY(rig.recvTimer.fire());
        QVERIFY(rig.sendTimer.armed);
        rig.runToEnd();
        QVERIFY(sameBlock(rig.state.image(), rig.radio.memory(), 5));

        // A write of block 10 whose echo ends in 0x06: the echo alone is no acknowledge, the
        // acknowledge is taken the moment it arrives, without waiting for a poll.
        Rig writer;
        fixtureImage(writer.state).set(10 * 16 + 15, Ack);
        QVERIFY(writer.begin(CloneWrite, 10, 10));
        writer.exchangeUntil(3);
        QVERIFY(writer.sendTimer.fire());
        const Bytes frame = writer.port.lastFrame();
        QCOMPARE(frame.back(), Ack);
        const Bytes ack = writer.reply();
        writer.port.receive(frame, true);
        QVERIFY(!writer.sendTimer.armed);
        QVERIFY(writer.recvTimer.armed);
        writer.port.receive(ack, true);
        QVERIFY(writer.sendTimer.armed);
        QVERIFY(!writer.recvTimer.armed);
    }

    // The port is told how many more bytes can complete the reply, so that it wakes the
    // engine once per reply: never more than the reply still lacks (that would hold back a
    // reply that is whole), the echo of the request not counted, and one byte once a whole
    // but wrong reply is in.
    void arrivalThresholds() {
        Rig rig;
        QVERIFY(rig.begin(CloneRead, 5, 5));
        rig.exchangeUntil(3);
        QVERIFY(rig.sendTimer.fire());
        const Bytes echo = rig.port.lastFrame();
        const Bytes reply = rig.reply();
        QCOMPARE(rig.port.awaiting, reply.size());
        Bytes part = echo;
        part.insert(part.end(), reply.begin(), reply.begin() + 7);
        rig.port.receive(Bytes(part.begin(), part.begin() + 2)); // half the echo
        QVERIFY(rig.recvTimer.fire());
        QCOMPARE(rig.port.awaiting, reply.size());
        rig.port.receive(Bytes(part.begin() + 2, part.end())); // the echo's rest, 7 of the reply
        QVERIFY(rig.recvTimer.fire());
        QCOMPARE(rig.port.awaiting, reply.size() - 7);
        rig.port.receive(Bytes(reply.begin() + 7, reply.end()), true);
        QVERIFY(rig.sendTimer.armed); // taken between polls
        rig.runToEnd();
        QCOMPARE(rig.port.awaiting, std::size_t(0)); // the end frame awaits no reply

        // A whole reply that is not the right one: any further byte may complete one.
        Rig wrong;
        QVERIFY(wrong.begin(CloneRead, 5, 5));
        wrong.exchangeUntil(3);
        QVERIFY(wrong.sendTimer.fire());
        Bytes garbled = wrong.reply();
        garbled[0] = 0x00;
        wrong.port.receive(garbled, true);
        QVERIFY(!wrong.sendTimer.armed);
        QCOMPARE(wrong.port.awaiting, std::size_t(1));
    }

    void handshakeRetriesThenQuestion() {
        Rig rig;
        rig.engine.tickCountMax = 1;
        rig.prompter.answers = {PromptAnswer::Retry, PromptAnswer::Cancel};
        QVERIFY(rig.begin(CloneRead, 0, 383));
        for (int guard = 0; rig.engine.isRunning() && guard < 100; ++guard) {
            rig.sendTimer.armed ? rig.sendTimer.fire() : rig.recvTimer.fire();
        }
        // Three silent attempts, the question, Retry: one more attempt (the silent retries
        // are used up), the question again, Cancel.
        QCOMPARE(rig.port.written.size(), std::size_t(4));
        for (const Bytes& f : rig.port.written) {
            QCOMPARE(f[0], std::uint8_t(0x02));
        }
        QCOMPARE(rig.prompter.asked.size(), std::size_t(2));
        QCOMPARE(rig.events, (std::vector<std::string>{"error", "error", "closed"}));
        QVERIFY(!rig.port.isOpen());
    }

    void mismatches_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("otherModel");
        QTest::addColumn<int>("bandByte");
        QTest::addColumn<int>("imageBand");
        QTest::addColumn<QString>("message");
        QTest::newRow("model, read") << CloneRead << true << 3 << 2 << "Model Error!";
        QTest::newRow("model, write") << CloneWrite << true << 3 << 2 << "Model Error!";
        QTest::newRow("band, write") << CloneWrite << false << 1 << 2 << "Frequency not match!";
        QTest::newRow("band, read is not compared") << CloneRead << false << 1 << 2 << "";
        QTest::newRow("band byte 0 is VHF") << CloneWrite << false << 0 << 0 << "";
        QTest::newRow("band byte 4 is VHF") << CloneWrite << false << 4 << 0 << "";
        QTest::newRow("UHF") << CloneWrite << false << 2 << 1 << "";
    }
    void mismatches() {
        QFETCH(int, mode);
        QFETCH(bool, otherModel);
        QFETCH(int, bandByte);
        QFETCH(int, imageBand);
        QFETCH(QString, message);
        RadioImage radioMemory = defaultImage();
        if (otherModel) {
            radioMemory.set(ModelAddress + 5, radioMemory.at(ModelAddress + 5) ^ 1);
        }
        Rig rig(radioMemory, sim::RadioConfig{bandByte, "3.4.5", "6.7.8", {}});
        rig.state.band.setCode(imageBand);
        QVERIFY(rig.begin(mode, 0, 0));
        if (bandByte == 0 || bandByte == 4) {
            // The virtual radio only sends 1-3: answer the identify request by hand.
            rig.exchangeUntil(2);
            QVERIFY(rig.sendTimer.fire());
            rig.reply();
            rig.port.receive({ReplyIdentify, std::uint8_t(bandByte), 0x03, 0x45, 0, 0x06, 0x78});
            QVERIFY(rig.recvTimer.fire());
        }
        rig.runToEnd();
        if (message.isEmpty()) {
            QVERIFY(rig.prompter.asked.empty());
            QCOMPARE(rig.events.front(), "exit" + std::to_string(mode));
            QCOMPARE(rig.state.firmwareVersion, std::string("3.4.5"));
            return;
        }
        QCOMPARE(rig.prompter.asked.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(rig.prompter.asked[0].text), message);
        QCOMPARE(rig.prompter.asked[0].icon, PromptIcon::Critical);
        QCOMPARE(rig.events, std::vector<std::string>{"closed"}); // no CloneError, no CloneExit
        QVERIFY(rig.engine.aborted());
        QVERIFY(rig.engine.flagComplete);
        QCOMPARE(rig.port.written.size(), std::size_t(otherModel ? 2 : 3)); // no block frame
        QCOMPARE(rig.state.firmwareVersion, std::string("1.0.0"));
        QVERIFY(rig.state.image() == defaultImage());
    }

    void progressSteps() {
        Rig rig;
        QVERIFY(rig.begin(CloneRead, 5, 5));
        rig.exchangeUntil(3);
        QVERIFY(rig.sendTimer.fire()); // block 5: first and last
        QCOMPARE(rig.engine.progress(), 100);

        Rig whole;
        QVERIFY(whole.begin(CloneRead, 0, 383));
        whole.exchangeUntil(3 + 100);
        QVERIFY(whole.sendTimer.fire());       // block 100
        QCOMPARE(whole.engine.progress(), 26); // 100 / 383 of the way
        whole.port.receive(whole.reply());
        QVERIFY(whole.recvTimer.fire());
        whole.runToEnd();
        QVERIFY(whole.prompter.asked.empty());
        QVERIFY(std::is_sorted(whole.progress.begin(), whole.progress.end()));
        QCOMPARE(whole.progress.back(), 100);
    }

    // A read that does not complete leaves the image exactly as it was.
    void unfinishedReadKeepsImage_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancelled") << "cancel";
        QTest::newRow("failed") << "fail";
        QTest::newRow("port fault") << "fault";
    }
    void unfinishedReadKeepsImage() {
        QFETCH(QString, how);
        Rig rig(patterned(0x11));
        rig.prompter.answers = {PromptAnswer::Cancel};
        const RadioImage before = rig.state.image();
        QVERIFY(rig.begin(CloneRead, 0, 383));
        rig.exchangeUntil(3 + 100);
        QVERIFY(rig.sendTimer.fire());
        if (how == "cancel") {
            rig.engine.cancel();
            QVERIFY(rig.events.empty());
            QVERIFY(!rig.engine.flagComplete);
            QVERIFY(!rig.sendTimer.armed && !rig.recvTimer.armed);
        } else {
            if (how == "fault") {
                rig.port.fault = "The device went away.";
            }
            for (int guard = 0; rig.engine.isRunning() && guard < 10; ++guard) {
                rig.recvTimer.fire();
            }
            QCOMPARE(rig.events, (std::vector<std::string>{"error", "closed"}));
        }
        QVERIFY(!rig.engine.isRunning());
        QVERIFY(!rig.port.isOpen());
        QVERIFY(rig.state.image() == before);
    }

    // A write that ends early says how many blocks went out: the radio stores a block as its
    // frame arrives, so the frame whose acknowledgement never came counts too, and a write
    // that fails on its first block has already changed the radio. Each block is counted
    // once over retries; a read, or a write that ends before any block, is never partial.
    void partlyWrittenRadio_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("acknowledged");
        QTest::addColumn<int>("blocks");
        QTest::addColumn<bool>("partly");
        QTest::newRow("write cancelled at block 113")
            << CloneWrite << "cancel" << 113 << 114 << true;
        QTest::newRow("write failed at block 100") << CloneWrite << "fail" << 100 << 101 << true;
        QTest::newRow("retried from the start") << CloneWrite << "retry" << 100 << 101 << true;
        QTest::newRow("write failed at its first block") << CloneWrite << "fail" << 0 << 1 << true;
        QTest::newRow("write failed at the identify step")
            << CloneWrite << "before" << 0 << 0 << false;
        QTest::newRow("read failed") << CloneRead << "fail" << 50 << 0 << false;
        QTest::newRow("write completed") << CloneWrite << "complete" << 370 << 370 << false;
    }
    void partlyWrittenRadio() {
        QFETCH(int, mode);
        QFETCH(QString, how);
        QFETCH(int, acknowledged);
        QFETCH(int, blocks);
        QFETCH(bool, partly);
        Rig rig;
        fixtureImage(rig.state) = patterned(0x55);
        rig.prompter.answers = {PromptAnswer::Cancel};
        if (how == "retry") {
            rig.prompter.answers = {PromptAnswer::Retry, PromptAnswer::Cancel};
        }
        // The radio takes the frame just sent, but its answer is lost.
        const auto lastFrameTakenUnanswered = [&] {
            QVERIFY(rig.sendTimer.fire());
            [[maybe_unused]] const Bytes lost = rig.reply();
        };
        QVERIFY(rig.begin(mode, 0, 383));
        if (how == "complete") {
            rig.runToEnd();
        } else {
            // The radio answers up to here; the next frame (the identify request, or the
            // next block's) then goes unanswered.
            rig.exchangeUntil(how == "before" ? 2 : 3 + acknowledged);
            lastFrameTakenUnanswered();
            if (how == "cancel") {
                rig.engine.cancel();
            } else {
                const std::size_t framesBefore = rig.port.written.size();
                for (int guard = 0; rig.prompter.asked.empty() && guard < 10; ++guard) {
                    QVERIFY(rig.recvTimer.fire());
                }
                if (how == "retry") {
                    // The second attempt rewrites the first 20 blocks, then the answers are
                    // lost again.
                    rig.exchangeUntil(3 + 20);
                    QVERIFY(rig.port.written.size() > framesBefore);
                    lastFrameTakenUnanswered();
                    for (int guard = 0; rig.engine.isRunning() && guard < 10; ++guard) {
                        QVERIFY(rig.recvTimer.fire());
                    }
                }
            }
        }
        QVERIFY(!rig.engine.isRunning());
        QCOMPARE(rig.engine.blocksWritten(), blocks);
        QCOMPARE(rig.engine.radioPartlyWritten(), partly);
        if (mode == CloneWrite) {
            // The count is what the radio holds of the new data.
            int stored = 0;
            for (int k = 0; k < BlockCount; ++k) {
                stored += k != ModelBlock && sameBlock(rig.radio.memory(), rig.state.image(), k);
            }
            QCOMPARE(stored, blocks);
        }
    }

    void partlyWrittenTexts() {
        QCOMPARE(partlyWrittenText(0, 113),
                 std::string("The write did not complete after 113 blocks were written: the "
                             "radio holds part of the new data and must be written again before "
                             "use."));
        QVERIFY(partlyWrittenText(0, 1).find("1 block was written") != std::string::npos);
        QVERIFY(partlyWrittenText(1, 113).find("113") != std::string::npos);
        QVERIFY(partlyWrittenText(1, 113).find("重新写入") != std::string::npos);
    }

    // Stopping the read-back of a verified write is not a read-back that failed: the write
    // itself completed, only the check of what the radio holds was left undone.
    void verifyStopped_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::addColumn<std::string>("english");
        QTest::addColumn<std::string>("chinese");
        QTest::newRow("cancelled") << "cancel" << int(CloneEngine::Verify::Cancelled)
                                   << std::string("The verify was cancelled: the write itself "
                                                  "completed, but what the radio holds was not "
                                                  "checked")
                                   << std::string("校验已取消：写入本身已完成");
        QTest::newRow("reading back failed")
            << "fail" << int(CloneEngine::Verify::Unfinished)
            << std::string("The write completed but could not be verified: the radio's blocks "
                           "could not be read back.")
            << std::string("写入已完成，但未能读回");
    }
    void verifyStopped() {
        QFETCH(QString, how);
        QFETCH(int, result);
        QFETCH(std::string, english);
        QFETCH(std::string, chinese);
        Rig rig;
        fixtureImage(rig.state) = patterned(0x55);
        rig.engine.verifyAfterWrite = true;
        rig.prompter.answers = {PromptAnswer::Cancel};
        QVERIFY(rig.begin(CloneWrite, 0, 383));
        rig.exchangeUntil(3 + 370 + 1); // the write with its end frame
        QVERIFY(rig.engine.verifying());
        QCOMPARE(rig.engine.caption(), std::string("Verifying..."));
        rig.exchangeUntil(3 + 10);
        QVERIFY(rig.sendTimer.fire()); // the read of the eleventh block goes unanswered
        if (how == "cancel") {
            rig.engine.cancel();
        } else {
            for (int guard = 0; rig.engine.isRunning() && guard < 10; ++guard) {
                QVERIFY(rig.recvTimer.fire());
            }
        }
        QVERIFY(!rig.engine.isRunning());
        QCOMPARE(int(rig.engine.verifyResult()), result);
        QVERIFY(rig.engine.verifyFailed());
        QVERIFY(!rig.engine.radioPartlyWritten());
        QVERIFY(std::find(rig.events.begin(), rig.events.end(), "exit1") == rig.events.end());
        const auto verify = rig.engine.verifyResult();
        QVERIFY2(verifyFailedText(0, verify, {}).starts_with(english),
                 verifyFailedText(0, verify, {}).c_str());
        QVERIFY2(verifyFailedText(1, verify, {}).starts_with(chinese),
                 verifyFailedText(1, verify, {}).c_str());
    }

    // What a transfer learns of a radio (its ESN, band and model) belongs to that transfer:
    // after an ESN read, a whole read of another radio on the same cable, or a transfer that
    // fails, knows no ESN, so nothing is named after a radio it did not read.
    void radioKnowledgeBelongsToItsTransfer() {
        RadioImage radioA = defaultImage();
        radioA.fill(EsnAddress, 32, 0xFF);
        const std::string esn = "RADIO-A";
        for (std::size_t i = 0; i < esn.size(); ++i) {
            radioA.set(EsnAddress + i, static_cast<std::uint8_t>(esn[i]));
        }
        Rig rig(radioA);
        rig.prompter.answers = {PromptAnswer::Cancel};
        const auto esnRead = [&] {
            QVERIFY(rig.begin(CloneRead, EsnBlock, HardwareTextBlock));
            rig.runToEnd();
            QCOMPARE(rig.engine.radioEsn(), esn);
            QCOMPARE(rig.engine.radioBandCode(), 2);
        };
        esnRead();

        rig.radio = sim::VirtualRadio(patterned(0x21), {});
        QVERIFY(rig.begin(CloneRead, 0, 383));
        rig.runToEnd();
        QCOMPARE(rig.events.back(), std::string("closed"));
        QCOMPARE(rig.events[rig.events.size() - 2], std::string("exit0"));
        QCOMPARE(rig.engine.radioEsn(), std::string());

        rig.radio = sim::VirtualRadio(radioA, {});
        esnRead();
        sim::RadioConfig silent;
        silent.fault.kind = sim::Fault::Kind::Silent;
        rig.radio = sim::VirtualRadio(radioA, silent);
        QVERIFY(rig.begin(CloneRead, EsnBlock, HardwareTextBlock));
        rig.runToEnd();
        QVERIFY(rig.prompter.asked.back().text.starts_with(
            "Connection Fail!\nThe handshake: no reply at all.\n"));
        QCOMPARE(rig.engine.radioEsn(), std::string());
        QCOMPARE(rig.engine.radioBandCode(), -1);
        QVERIFY(rig.engine.radioModel().empty());
    }

    void startRefusals() {
        Rig rig;
        rig.port.openFailure = "Serial port ttyTEST does not exist.";
        QVERIFY(!rig.begin(CloneRead, 0, 383));
        QCOMPARE(rig.prompter.asked.size(), std::size_t(1));
        QCOMPARE(rig.prompter.asked[0].icon, PromptIcon::Warning);
        QCOMPARE(rig.prompter.asked[0].title, std::string("RadioProg"));
        QCOMPARE(rig.prompter.asked[0].text, rig.port.openFailure);
        QVERIFY(!rig.sendTimer.armed && !rig.engine.isRunning() && rig.events.empty());

        // A last block inside the range a write skips would run past the image.
        Rig skipped;
        QVERIFY(!skipped.begin(CloneWrite, 0, 240));
        QVERIFY(skipped.port.openedName.empty());
        QVERIFY(!skipped.sendTimer.armed);
    }

    void traceModeKeepsWindow() {
        Rig rig;
        rig.engine.flagDebug = true;
        rig.engine.tickCountMax = 50; // the ESN read's budget stays for later transfers
        QVERIFY(rig.begin(CloneRead, EsnBlock, HardwareTextBlock));
        rig.runToEnd();
        const std::string& log = rig.engine.debugLog();
        QVERIFY(log.starts_with("PC       : &H02 &H50 &H52 &H4F &H47 &H52 &H41 \r\n"
                                "RADIO: &H06 \r\n"
                                "PC       : &H52 &H0F &H80 &H10 \r\n"));
        QVERIFY(log.ends_with("PC       : &H45 \r\n"));
        QCOMPARE(rig.events, std::vector<std::string>{"exit0"}); // the window stays open
        QVERIFY(rig.port.isOpen());
        rig.engine.cancel();
        QVERIFY(!rig.port.isOpen());
        QCOMPARE(rig.engine.tickCountMax, 50);
        QCOMPARE(esnText(rig.state.image()), esnText(rig.radio.memory()));
    }
};

QTEST_APPLESS_MAIN(TestCloneEngine)
#include "test_clone_engine.moc"
