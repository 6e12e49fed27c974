// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/sim_options.h"

#include "link/radio_identity.h"

#include <charconv>

namespace radio::sim {
namespace {

// Far beyond any adapter: a larger value is a typing error.
constexpr int MaxCableDelay = 10'000;

} // namespace

// Each option named in this text is one that parseSimOptions below accepts, so a new option needs
// an entry in both places.
const char* const SimUsage =
    "Usage: radioprog-sim [OPTIONS]\n"
    "A virtual radio on a pseudo-terminal. The first line of output is the terminal's path;\n"
    "open it as the serial port (radioprog-cli read --port PATH). While it runs, the port\n"
    "lists of radioprog offer it as a virtual radio.\n\n"
    "Options:\n"
    "  --image FILE         initial memory (default: the default image)\n"
    "  --save FILE          write the memory to FILE after every session that ended with the\n"
    "                       end frame, and on exit\n"
    "  --link PATH          also make PATH a symbolic link to the terminal\n"
    "  --baud N             pace every byte at 10/N s each way (default 9600; 0: no pacing)\n"
    "  --echo               echo every received byte first, as some cables do\n"
    "  --latency MS         hold each reply back MS milliseconds before its first byte, as a\n"
    "                       USB serial adapter does (default 0)\n"
    "  --burst MS           hand the bytes over in bursts, once every MS milliseconds, as a\n"
    "                       USB serial adapter does (default 0: each byte as it comes)\n"
    "  --band 1|2|3         band byte of the identify reply: 1 VHF, 2 UHF, 3 both\n"
    "                       (default: as the memory's band limits say); without --image\n"
    "                       the memory is that of a radio of this band\n"
    "  --esn TEXT           the radio's ESN, in place of the memory's own: up to 16\n"
    "                       characters of one byte each (letters, digits, Western European\n"
    "                       characters), as the Embedded Message window takes it\n"
    "  --firmware X.Y.Z     firmware version of the identify reply (X 0-99, Y and Z 0-15)\n"
    "  --hardware X.Y.Z     hardware version of the identify reply (X 0-99, Y and Z 0-15)\n"
    "  --fault KIND         silent, nak, stall@K, garble@K, drop@K or hangup@K (K: block);\n"
    "                       corrupt@K acknowledges block K but stores other bytes\n"
    "  -h, --help           show this help\n"
    "  --version            show the version\n\n"
    "Exit status:\n"
    "  0   stopped by Ctrl+C, SIGTERM or SIGHUP (the memory saved where --save asks)\n"
    "  1   the image could not be read, the terminal could not be made, the memory could not\n"
    "      be saved, or the terminal was closed (hangup@K)\n"
    "  2   usage, or a value an option does not take (an ESN or a version the radio cannot\n"
    "      hold)\n";

// Reads the arguments left to right into options, which keeps its defaults for anything not given.
// A repeated option overwrites the earlier value. The first bad argument returns its failure at
// once, so options may already hold the values parsed before it. --help and --version do not stop
// the walk, so an invalid argument after them still fails.
Status parseSimOptions(const std::vector<std::string>& args, SimOptions& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            options.help = true;
            continue;
        }
        if (a == "--version") {
            options.version = true;
            continue;
        }
        if (a == "--echo") {
            options.echo = true;
            continue;
        }
        // Every argument that is none of these, including a plain word with no dashes, is reported
        // as an unknown option.
        const bool takesValue = a == "--image" || a == "--save" || a == "--link" || a == "--baud" ||
                                a == "--band" || a == "--firmware" || a == "--hardware" ||
                                a == "--esn" || a == "--fault" || a == "--latency" ||
                                a == "--burst";
        if (!takesValue) {
            return Status::failure("Unknown option \"" + a + "\".");
        }
        // Catches a value option given last, such as a trailing "--baud".
        if (i + 1 >= args.size()) {
            return Status::failure(a + " needs a value.");
        }
        // The value is taken unseen, so "--image --echo" makes "--echo" the image path.
        const std::string& v = args[++i];
        // The whole text must be one integer inside [low, high]: "96O0" fails because from_chars
        // stops before the end, "+5" fails because from_chars takes no plus sign, and "-1" parses
        // but is below every low bound used here.
        const auto number = [&](int& out, int low, int high) {
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
            return ec == std::errc() && end == v.data() + v.size() && out >= low && out <= high;
        };
        if (a == "--image") {
            options.imagePath = v;
        } else if (a == "--save") {
            options.savePath = v;
        } else if (a == "--link") {
            options.linkPath = v;
        } else if (a == "--baud") {
            // A rate of 0 stays legal and turns pacing off, as the field's own comment says.
            if (!number(options.baud, 0, 4'000'000)) {
                return Status::failure("--baud needs a rate in bit/s (0: no pacing).");
            }
        } else if (a == "--latency" || a == "--burst") {
            // Both options share one range and one message. The ternary picks which CableTiming
            // member receives the value, so "--burst 16" sets cable.burst to 16 ms and leaves the
            // latency alone.
            int ms = 0;
            if (!number(ms, 0, MaxCableDelay)) {
                return Status::failure(
                    a + " needs a time in milliseconds, 0-" + std::to_string(MaxCableDelay) +
                    " (0: " + (a == "--latency" ? "no latency" : "no bursts") + ").");
            }
            (a == "--latency" ? options.cable.latency : options.cable.burst) =
                std::chrono::milliseconds(ms);
        } else if (a == "--band") {
            // Only 1, 2 or 3 are written. The default of 0 can only come from leaving --band out,
            // and then the band is taken from the memory's band limits.
            if (!number(options.radio.band, 1, 3)) {
                return Status::failure("--band needs 1 (VHF), 2 (UHF) or 3 (both).");
            }
        } else if (a == "--esn") {
            std::u32string esn;
            // The text must fit the ESN field's rules. The converter's own message is kept after
            // an "--esn: " prefix.
            if (Status s = identityTextFromUtf8(esnField(), v, esn); !s) {
                return Status::failure("--esn: " + s.error());
            }
            options.esn = esn;
        } else if (a == "--fault") {
            // parseFault reports its own message naming every kind, so it is passed on unchanged.
            if (Status s = parseFault(v, options.radio.fault); !s) {
                return s;
            }
        } else {
            // Only --firmware and --hardware reach this branch. The parsed bytes are thrown away:
            // the check only proves the text can be parsed, and the text itself is stored for
            // VirtualRadio to parse again.
            std::uint8_t major = 0, minor = 0;
            if (Status s = parseVersion(v, major, minor); !s) {
                return s;
            }
            (a == "--firmware" ? options.radio.firmware : options.radio.hardware) = v;
        }
    }
    return Status::success();
}

} // namespace radio::sim
