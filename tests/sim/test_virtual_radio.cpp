// SPDX-License-Identifier: GPL-3.0-or-later
// The radio side of the protocol, its rehearsed faults, its options, and its pacing on a real
// pseudo-terminal.

#include "channels/default_image.h"
#include "link/clone_frames.h"
#include "link/radio_identity.h"
#include "sim/pty_radio.h"
#include "sim/sim_options.h"
#include "sim/virtual_radio.h"

#include <QtTest>

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace radio;
using namespace radio::sim;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Holds what a whole frame got back: the joined replies of its bytes, and whether any byte hung up
// or ended the session.
struct Answer {
    Bytes reply;
    bool hangup = false;
    bool sessionEnded = false;
};

// Feeds the frame to the radio one byte at a time, as a line would. The flags are ORed, so a flag
// raised by an early byte is kept even when later bytes bring replies.
Answer send(VirtualRadio& radio, const Bytes& frame) {
    Answer a;
    for (const std::uint8_t b : frame) {
        const auto out = radio.receive(b);
        a.reply.insert(a.reply.end(), out.reply.begin(), out.reply.end());
        a.hangup |= out.hangup;
        a.sessionEnded |= out.sessionEnded;
    }
    return a;
}

// The handshake is seven bytes long, as the echo count in cableOnATerminal shows.
const Bytes handshake(std::begin(HandshakeFrame), std::end(HandshakeFrame));
// Builds a four-byte read request for block k; a read request carries no data, so an empty image
// serves. The reply is 20 bytes: a four-byte header, then the block's 16 bytes from k*16.
Bytes readBlock(int k) {
    return frameFor(k, CloneRead, RadioImage()).bytes;
}

using Clock = std::chrono::steady_clock;

// The computer's side of a terminal, raw: a frame out, then the reply's bytes as each read()
// finds them, with the moment it did.
class Terminal {
public:
    // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal, and
    // cfmakeraw turns off echo, line buffering and character translation, so frames pass byte for
    // byte. If open fails, fd_ is negative and isOpen reports it.
    explicit Terminal(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY)) {
        termios tio{};
        ::tcgetattr(fd_, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(fd_, TCSANOW, &tio);
    }
    ~Terminal() { ::close(fd_); }
    // Copying would let two objects close the same descriptor.
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    bool isOpen() const { return fd_ >= 0; }

    struct Piece {
        Clock::duration at; // since the frame was written
        Bytes bytes;
    };
    // Times are measured from just before the write. Each read takes whatever has arrived, at most
    // 64 bytes, so the pieces show how the radio handed the reply over. The loop stops after want
    // bytes, after 5 s with nothing to read, or on a failed read; a short write returns no pieces.
    std::vector<Piece> exchange(const Bytes& frame, std::size_t want) {
        std::vector<Piece> pieces;
        const auto sent = Clock::now();
        if (::write(fd_, frame.data(), frame.size()) != ssize_t(frame.size())) {
            return pieces;
        }
        std::size_t got = 0;
        while (got < want) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0) {
                break;
            }
            std::uint8_t buffer[64];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            pieces.push_back({Clock::now() - sent, Bytes(buffer, buffer + n)});
            got += static_cast<std::size_t>(n);
        }
        return pieces;
    }

private:
    int fd_;
};

// Joins the pieces' bytes in order and drops their times.
Bytes joined(const std::vector<Terminal::Piece>& pieces) {
    Bytes all;
    for (const auto& p : pieces) {
        all.insert(all.end(), p.bytes.begin(), p.bytes.end());
    }
    return all;
}

} // namespace

class TestVirtualRadio : public QObject {
    Q_OBJECT

private slots:
    void answersEveryFrame() {
        RadioImage memory = defaultImage();
        // Marks byte 3 of block 5, at 5*16+3, so the test can find it in the read reply.
        memory.set(5 * 16 + 3, 0x5A);
        // Band 0 takes the band from memory, as bandByte shows.
        VirtualRadio radio(memory, RadioConfig{0, "12.3.4", "1.10.5", {}});
        // A read sent before any handshake gets no reply.
        QVERIFY(send(radio, readBlock(5)).reply.empty()); // no session yet
        // The radio abandons the first, broken handshake when a new one starts, and acknowledges
        // only the complete one, once.
        QCOMPARE(send(radio, Bytes{0x02, 'P', 0x02, 'P', 'R', 'O', 'G', 'R', 'A'}).reply,
                 Bytes{Ack}); // a broken handshake, then a whole one
        const Bytes data = send(radio, readBlock(5)).reply;
        // The header carries the address 0x0050 (5*16) and the length 0x10, followed by the 16
        // data bytes.
        QCOMPARE(data.size(), std::size_t(20));
        QCOMPARE(Bytes(data.begin(), data.begin() + 4), (Bytes{0x57, 0x00, 0x50, 0x10}));
        QCOMPARE(data[4 + 3], std::uint8_t(0x5A));
        QCOMPARE(send(radio, Bytes{0x4D, 0x02}).reply,
                 (Bytes{0x46, 0x03, 0x12, 0x34, 0x00, 0x01, 0xA5})); // dual band from memory

        // Only block 7 is written: the write is acknowledged, and the memory then equals target,
        // so no other byte changed.
        RadioImage target = memory;
        target.fill(7 * 16, 16, 0xC3);
        QCOMPARE(send(radio, frameFor(7, CloneWrite, target).bytes).reply, Bytes{Ack});
        QVERIFY(radio.memory() == target);
        // 0x45 ends the session with no reply; after it the radio answers nothing until a new
        // handshake.
        const Answer end = send(radio, Bytes{0x45});
        QVERIFY(end.reply.empty() && end.sessionEnded);
        QCOMPARE(radio.sessionsEnded(), 1);
        QVERIFY(send(radio, readBlock(5)).reply.empty()); // the session is over
    }

    void bandByte_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("expected");
        // Option 0 reads the band from the memory's limits, with code 0 giving 1 and code 1 giving
        // 2; the nonzero option in the last row is reported as given.
        QTest::newRow("from a VHF memory") << 0 << 0 << 1;
        QTest::newRow("from a UHF memory") << 0 << 1 << 2;
        QTest::newRow("--band overrides") << 2 << 2 << 2;
    }
    void bandByte() {
        QFETCH(int, option);
        QFETCH(int, code);
        QFETCH(int, expected);
        RadioImage memory = defaultImage();
        writeBandLimits(memory, bandLimitsOfCode(code));
        VirtualRadio radio(memory, RadioConfig{option, "1.0.0", "1.0.0", {}});
        QCOMPARE(int(radio.bandByte()), expected);
    }

    void faults_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("expected"); // what the first and second request of block 9 get
        QTest::newRow("silent") << "silent"
                                << "no handshake";
        QTest::newRow("nak") << "nak"
                             << "nak";
        // stall@9 answers half of block 9's 20 bytes, then nothing at all until a new session.
        QTest::newRow("stall") << "stall@9"
                               << "10 bytes, then nothing";
        QTest::newRow("garble") << "garble@9"
                                << "garbled once";
        QTest::newRow("drop") << "drop@9"
                              << "dropped once";
        QTest::newRow("hangup") << "hangup@9"
                                << "hangup";
        // A fault on block 10 leaves block 9 alone: both requests get the same full reply.
        QTest::newRow("other block") << "drop@10"
                                     << "normal";
    }
    void faults() {
        QFETCH(QString, fault);
        QFETCH(QString, expected);
        RadioConfig config;
        // parseFault fills config.fault; the rest of the config keeps its defaults.
        QVERIFY(parseFault(fault.toStdString(), config.fault).ok());
        VirtualRadio radio(defaultImage(), config);
        const Bytes hello = send(radio, handshake).reply;
        // silent and nak fail at the handshake, so the session never opens and reads go
        // unanswered.
        if (expected == "no handshake" || expected == "nak") {
            QCOMPARE(hello, expected == "nak" ? Bytes{Nak} : Bytes{});
            QVERIFY(send(radio, readBlock(9)).reply.empty());
            return;
        }
        QCOMPARE(hello, Bytes{Ack});
        const Answer first = send(radio, readBlock(9));
        const Answer second = send(radio, readBlock(9));
        if (expected == "normal") {
            QCOMPARE(first.reply.size(), std::size_t(20));
            QCOMPARE(second.reply, first.reply);
        } else if (expected == "10 bytes, then nothing") {
            QCOMPARE(first.reply.size(), std::size_t(10));
            QVERIFY(second.reply.empty());
            // During the stall even a request that is not a read gets nothing.
            QVERIFY(send(radio, Bytes{0x4D, 0x02}).reply.empty());
            QCOMPARE(send(radio, handshake).reply, Bytes{Ack}); // a new session answers again
        } else if (expected == "garbled once") {
            // ~ works on the value promoted to int, so the mask keeps the low byte: 0xA8, the
            // first header byte inverted once; the repeated request gets the plain byte.
            QCOMPARE(first.reply[0], std::uint8_t(~0x57 & 0xFF));
            QCOMPARE(second.reply[0], std::uint8_t(0x57));
        } else if (expected == "dropped once") {
            QVERIFY(first.reply.empty());
            QCOMPARE(second.reply.size(), std::size_t(20));
        } else {
            // hangup@9 raises hangup on the first request for block 9 and sends nothing.
            QVERIFY(first.hangup && first.reply.empty());
        }
    }

    // corrupt@K: the radio acknowledges every write of block K as it should, and reads back
    // what it stored, which is not what was sent; other blocks are stored faithfully.
    void corruptStoresOtherBytes() {
        RadioConfig config;
        QVERIFY(parseFault("corrupt@9", config.fault).ok());
        QCOMPARE(config.fault.kind, Fault::Kind::Corrupt);
        VirtualRadio radio(defaultImage(), config);
        QCOMPARE(send(radio, handshake).reply, Bytes{Ack});
        RadioImage target = defaultImage();
        // Blocks 8 and 9 are the 32 bytes from 8*16, all set to 0x3C.
        target.fill(8 * 16, 32, 0x3C);
        // Two passes show that the corruption is not used up after one write, unlike garble and
        // drop.
        for (int pass = 0; pass < 2; ++pass) {
            for (int k : {8, 9}) {
                QCOMPARE(send(radio, frameFor(k, CloneWrite, target).bytes).reply, Bytes{Ack});
            }
            const Bytes good = send(radio, readBlock(8)).reply;
            const Bytes bad = send(radio, readBlock(9)).reply;
            // Block 8 reads back exactly what was written.
            QCOMPARE(Bytes(good.begin() + 4, good.end()), Bytes(16, 0x3C));
            QCOMPARE(bad.size(), std::size_t(20));
            QCOMPARE(bad[0], std::uint8_t(0x57)); // an ordinary reply
            QVERIFY(Bytes(bad.begin() + 4, bad.end()) != Bytes(16, 0x3C));
        }
    }

    void options_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("ok");
        // One row uses every option with a valid value; only some of the parsed values are checked
        // below.
        QTest::newRow("all") << QStringList{"--image", "a.dat",   "--save",   "b.dat",
                                            "--link",  "/tmp/r",  "--baud",   "0",
                                            "--echo",  "--band",  "3",        "--firmware",
                                            "99.15.0", "--fault", "stall@511"}
                             << true;
        // The band goes up to 3.
        QTest::newRow("band 4") << QStringList{"--band", "4"} << false;
        QTest::newRow("negative baud") << QStringList{"--baud", "-1"} << false;
        // Versions are X.Y.Z with X up to 99 and Y up to 15; a version with two parts is refused.
        QTest::newRow("version X > 99") << QStringList{"--firmware", "100.0.0"} << false;
        QTest::newRow("version Y > 15") << QStringList{"--hardware", "1.16.0"} << false;
        QTest::newRow("version with two parts") << QStringList{"--hardware", "1.2"} << false;
        QTest::newRow("fault without block") << QStringList{"--fault", "drop"} << false;
        // A fault block must be below 512: 511 passes and 512 does not.
        QTest::newRow("fault past the image") << QStringList{"--fault", "drop@512"} << false;
        QTest::newRow("unknown fault") << QStringList{"--fault", "melt@1"} << false;
        QTest::newRow("corrupt without block") << QStringList{"--fault", "corrupt"} << false;
        QTest::newRow("missing value") << QStringList{"--save"} << false;
        // Latency and burst take plain whole numbers of milliseconds with no unit, at most 10000.
        QTest::newRow("latency not a number") << QStringList{"--latency", "16ms"} << false;
        QTest::newRow("negative burst") << QStringList{"--burst", "-16"} << false;
        QTest::newRow("latency past 10 s") << QStringList{"--latency", "10001"} << false;
        QTest::newRow("burst without value") << QStringList{"--burst"} << false;
        QTest::newRow("unknown option") << QStringList{"--speed", "1"} << false;
    }
    void options() {
        QFETCH(QStringList, args);
        QFETCH(bool, ok);
        std::vector<std::string> list;
        for (const QString& a : args) {
            list.push_back(a.toStdString());
        }
        SimOptions options;
        const Status status = parseSimOptions(list, options);
        QCOMPARE(status.ok(), ok);
        if (ok) {
            // Only the "all" row passes, so these are its values.
            QCOMPARE(options.baud, 0);
            QVERIFY(options.echo);
            QCOMPARE(options.radio.band, 3);
            QCOMPARE(options.radio.fault.kind, Fault::Kind::Stall);
            QCOMPARE(options.radio.fault.block, 511);
            QCOMPARE(options.savePath, std::string("b.dat"));
        }
    }

    // --esn takes what the ESN window's service mode takes: up to 16 characters of one byte
    // each; anything else is refused, saying why.
    void esnOption_data() {
        QTest::addColumn<QString>("esn");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("error");
        QTest::newRow("plain") << "RP24A0001" << QByteArray("RP24A0001") << "";
        QTest::newRow("sixteen") << "ABCDEFGHIJKLMNOP" << QByteArray("ABCDEFGHIJKLMNOP") << "";
        // An empty ESN is accepted and stored as nothing.
        QTest::newRow("empty") << "" << QByteArray() << "";
        // É is U+00C9, a single Latin-1 byte, so it is stored as 0xC9.
        QTest::newRow("Latin-1") << QString::fromUtf8("CAFÉ-1") << QByteArray("CAF\xC9-1") << "";
        QTest::newRow("seventeen")
            << "ABCDEFGHIJKLMNOPQ" << QByteArray() << "--esn: The ESN has at most 16 characters.";
        // A character beyond Latin-1 is refused, and the message names it.
        QTest::newRow("Chinese") << QString::fromUtf8("电台1") << QByteArray()
                                 << QString::fromUtf8("--esn: The ESN cannot hold \"电\"");
        // ÿ is U+00FF and would be stored as 0xFF, a byte that is read as padding, so it is
        // refused.
        QTest::newRow("reads as padding") << QString::fromUtf8("A\u00FF") << QByteArray()
                                          << QString::fromUtf8("--esn: The ESN cannot hold \"ÿ\"");
    }
    void esnOption() {
        QFETCH(QString, esn);
        QFETCH(QByteArray, stored);
        QFETCH(QString, error);
        SimOptions options;
        // Error messages are compared by prefix, so each row gives only their start.
        const Status status = parseSimOptions({"--esn", esn.toStdString()}, options);
        QCOMPARE(status.ok(), error.isEmpty());
        if (!status) {
            QVERIFY2(QString::fromStdString(status.error()).startsWith(error),
                     status.error().c_str());
            // A refused ESN leaves options.esn unset.
            QVERIFY(!options.esn);
            return;
        }
        QVERIFY(options.esn);
        RadioImage memory = defaultImage();
        // The accepted ESN is written into an image at EsnAddress and read back with esnText, so
        // the comparison is on the bytes actually stored.
        writeIdentityText(memory, EsnAddress, *options.esn);
        QCOMPARE(QByteArray::fromStdString(esnText(memory)), stored);
        // Not a UTF-8 text at all.
        QVERIFY(!parseSimOptions({"--esn", "\xFF\xFE"}, options).ok());
    }

    // The cable's timing: both options default to none, take milliseconds of 0-10000, say
    // what they need when refused, and are both in the help.
    void cableOptions_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("latency");
        QTest::addColumn<int>("burst");
        QTest::addColumn<QString>("error");
        QTest::newRow("none") << QStringList{} << 0 << 0 << "";
        QTest::newRow("both") << QStringList{"--latency", "16", "--burst", "16"} << 16 << 16 << "";
        // Options may come in any order, and 0 is allowed.
        QTest::newRow("largest") << QStringList{"--burst", "10000", "--latency", "0"} << 0 << 10000
                                 << "";
        // Only whole milliseconds are taken, so a value given in seconds is refused.
        QTest::newRow("latency in seconds")
            << QStringList{"--latency", "0.016"} << 0 << 0
            << "--latency needs a time in milliseconds, 0-10000 (0: no latency).";
        QTest::newRow("burst too long")
            << QStringList{"--burst", "10001"} << 0 << 0
            << "--burst needs a time in milliseconds, 0-10000 (0: no bursts).";
        // An empty value is refused too; only the start of its message is checked.
        QTest::newRow("empty burst")
            << QStringList{"--burst", ""} << 0 << 0 << "--burst needs a time in milliseconds";
    }
    void cableOptions() {
        QFETCH(QStringList, args);
        QFETCH(int, latency);
        QFETCH(int, burst);
        QFETCH(QString, error);
        std::vector<std::string> list;
        for (const QString& a : args) {
            list.push_back(a.toStdString());
        }
        SimOptions options;
        const Status status = parseSimOptions(list, options);
        QCOMPARE(status.ok(), error.isEmpty());
        if (!status) {
            QVERIFY2(QString::fromStdString(status.error()).startsWith(error),
                     status.error().c_str());
            return;
        }
        // count() is compared directly with the milliseconds given in the rows, so both durations
        // count milliseconds.
        QCOMPARE(options.cable.latency.count(), latency);
        QCOMPARE(options.cable.burst.count(), burst);
        // The help text must list both options.
        const std::string usage = SimUsage;
        QVERIFY(usage.find("--latency MS") != std::string::npos);
        QVERIFY(usage.find("--burst MS") != std::string::npos);
    }

    // Over a real pseudo-terminal at 9600 baud: a late cable holds each reply back by its
    // latency (the first byte of a block's reply comes no sooner); a bursting one hands the 20
    // bytes (21 ms of wire) over in at most three pieces on its beat, where a plain line
    // gives them byte by byte. With an echo, the echo is handed over in bursts too.
    void cableOnATerminal_data() {
        QTest::addColumn<int>("latency");
        QTest::addColumn<int>("burst");
        QTest::addColumn<bool>("echo");
        QTest::newRow("latency 40 ms") << 40 << 0 << false;
        QTest::newRow("bursts every 16 ms") << 0 << 16 << false;
        QTest::newRow("both, echoing") << 16 << 16 << true;
    }
    void cableOnATerminal() {
        QFETCH(int, latency);
        QFETCH(int, burst);
        QFETCH(bool, echo);
        using std::chrono::milliseconds;
        // The empty braces give the default radio config; 9600 baud paces the line at about 1.04
        // ms per ten-bit byte.
        PtyRadio radio(defaultImage(), {}, 9600, echo,
                       CableTiming{milliseconds(latency), milliseconds(burst)});
        QVERIFY(radio.open().ok());
        Terminal terminal(radio.path());
        QVERIFY(terminal.isOpen());
        // With echo, the request's own bytes come back first: seven for the handshake and four for
        // a read.
        const std::size_t echoed = echo ? 1 : 0;
        // Only the last byte is checked, the Ack that follows any echo.
        QCOMPARE(joined(terminal.exchange(handshake, 7 * echoed + 1)).back(), Ack);
        const auto pieces = terminal.exchange(readBlock(3), 4 * echoed + 20);
        const Bytes reply = joined(pieces);
        QCOMPARE(reply.size(), 4 * echoed + 20);
        QCOMPARE(reply[4 * echoed], std::uint8_t(0x57));
        const RadioImage memory = defaultImage();
        // The last 16 bytes must be record 3 of the same default memory.
        QCOMPARE(Bytes(reply.end() - 16, reply.end()),
                 Bytes(memory.record(3).begin(), memory.record(3).end()));
        // The request's 4 bytes and the first reply byte take 5 ms of wire before the latency.
        std::size_t before = 0;
        // Finds the first piece that reaches past the echoed request bytes, so the time checked
        // belongs to the first reply byte; that one check is enough, hence the break.
        for (const auto& piece : pieces) {
            if (before + piece.bytes.size() > 4 * echoed) {
                QVERIFY2(piece.at >= milliseconds(latency + 5),
                         qPrintable(QString::number(
                             std::chrono::duration<double, std::milli>(piece.at).count())));
                break;
            }
            before += piece.bytes.size();
        }
        if (burst > 0) {
            const std::size_t most = (echo ? 2 : 0) + 3; // the echo: 4 ms of wire, maybe 2 beats
            QVERIFY2(pieces.size() <= most, qPrintable(QString::number(pieces.size())));
            // Bursts keep to their schedule: a late one is followed by the next on time (it
            // catches up rather than stalls), so each piece is measured from the first.
            for (std::size_t i = 1; i < pieces.size(); ++i) {
                // Piece i must arrive at least i half-beats after the first: with a 16 ms beat,
                // the second comes no sooner than 8 ms and the third no sooner than 16 ms.
                QVERIFY(pieces[i].at - pieces[0].at >=
                        milliseconds(static_cast<int>(i) * burst / 2));
            }
        }
    }

    // Over a real pseudo-terminal: a block read costs at least the wire time of its 24 bytes,
    // and an echoing cable returns the request before the reply.
    void paceAndEchoOnATerminal_data() {
        QTest::addColumn<int>("baud");
        QTest::addColumn<bool>("echo");
        QTest::newRow("9600 baud") << 9600 << false;
        QTest::newRow("echo, unpaced") << 0 << true;
    }
    void paceAndEchoOnATerminal() {
        QFETCH(int, baud);
        QFETCH(bool, echo);
        // No cable timing is given here; baud 0 leaves the line unpaced.
        PtyRadio radio(defaultImage(), {}, baud, echo);
        QVERIFY(radio.open().ok());
        const int fd = ::open(radio.path().c_str(), O_RDWR | O_NOCTTY);
        QVERIFY(fd >= 0);
        termios tio{};
        ::tcgetattr(fd, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(fd, TCSANOW, &tio);
        // Works like Terminal::exchange but returns the bytes joined and untimed; a failed read
        // adds nothing.
        const auto exchange = [&](const Bytes& frame, std::size_t want) {
            Bytes got;
            if (::write(fd, frame.data(), frame.size()) != ssize_t(frame.size())) {
                return got;
            }
            while (got.size() < want) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 5000) <= 0) {
                    break;
                }
                std::uint8_t buffer[64];
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                got.insert(got.end(), buffer, buffer + std::max<ssize_t>(n, 0));
            }
            return got;
        };
        const std::size_t echoed = echo ? 1 : 0;
        // With echo, the handshake comes back before the Ack.
        Bytes hello = echo ? handshake : Bytes{};
        hello.push_back(Ack);
        QCOMPARE(exchange(handshake, hello.size()), hello);
        // The clock starts before the request is written, so took covers the request's wire time
        // as well as the reply's.
        const auto begin = std::chrono::steady_clock::now();
        const Bytes reply = exchange(readBlock(3), 4 * echoed + 20);
        const auto took = std::chrono::steady_clock::now() - begin;
        ::close(fd);
        QCOMPARE(reply.size(), 4 * echoed + 20);
        if (echo) {
            // The echoed request comes back whole, before the reply.
            QCOMPARE(Bytes(reply.begin(), reply.begin() + 4), readBlock(3));
        }
        QCOMPARE(reply[4 * echoed], std::uint8_t(0x57));
        if (baud > 0) {
            // 24 bytes (4 out, 20 back) at ten bits each: at 9600 baud, 24 × 10'000'000 / 9600 =
            // 25000 µs, so a block read can take no less than 25 ms.
            QVERIFY(took >= std::chrono::microseconds(24 * 10'000'000LL / baud));
        }
    }
};

// No Qt application object is created for these tests.
QTEST_APPLESS_MAIN(TestVirtualRadio)
#include "test_virtual_radio.moc"
