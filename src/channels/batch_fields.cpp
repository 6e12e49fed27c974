#include "channels/batch_fields.h"

#include "core/numbers.h"

#include <cmath>

namespace radio::batch {
namespace {

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

std::string whole(double v) {
    return std::to_string(static_cast<long long>(v));
}

} // namespace

bool rangeAcceptsDigit(const std::string& current) {
    return numericValue(current) <= 200;
}

std::optional<std::string> rangeCorrected(const std::string& text) {
    if (numericValue(text) > 199) {
        return std::string("199");
    }
    return std::nullopt;
}

std::string rangeValidated(const std::string& text) {
    const double v = numericValue(text);
    if (v < 1) {
        return "1";
    }
    return v > 199 ? "199" : whole(v);
}

int rangeUp(int value) {
    return value <= 1 ? 199 : value - 1;
}
int rangeDown(int value) {
    return value >= 199 ? 1 : value + 1;
}

bool stepAccepts(const std::string& current, char32_t c) {
    return (isDigit(c) || c == U'.') && numericValue(current) <= 1000;
}

std::optional<std::string> stepCorrected(const std::string& text) {
    if (numericValue(text) > 1000) {
        return std::string("1000");
    }
    return std::nullopt;
}

std::string stepValidated(const std::string& text) {
    // In kHz: on the channel grid it is a frequency of v / 1000 MHz.
    const std::string kHz = std::to_string(std::min(numericValue(text), 1000.0));
    const std::int64_t units = frequencyUnits(roundToStep(formatFrequency(scaledValue(kHz, 2))));
    // 10 Hz units as kHz, written as a plain number: 750 -> "7.5", 1250 -> "12.5".
    std::string result = std::to_string(units / 100);
    if (const std::int64_t rest = units % 100; rest != 0) {
        result += "." + std::to_string(rest / 10);
        if (rest % 10 != 0) {
            result += std::to_string(rest % 10);
        }
    }
    return result;
}

bool intervalAcceptsDigit(const std::string& current) {
    return numericValue(current) <= 20;
}

std::optional<std::string> intervalCorrected(const std::string& text) {
    if (numericValue(text) > 20) {
        return std::string("20");
    }
    return std::nullopt;
}

std::string intervalValidated(const std::string& text) {
    const double v = numericValue(text);
    return v > 20 ? "20" : whole(std::max(v, 0.0));
}

int intervalUp(int value) {
    return value <= 0 ? 20 : value - 1;
}
int intervalDown(int value) {
    return value >= 20 ? 0 : value + 1;
}

bool frequencyAccepts(char32_t c) {
    return isDigit(c) || c == U'.';
}

std::string startValidated(const std::string& text, const BandState& band,
                           const Messenger& messenger) {
    return limitToBand(text, true, band, messenger);
}

std::string offsetValidated(const std::string& text, const BandState& band,
                            const Messenger& messenger) {
    return limitOffset(text, band, messenger);
}

std::optional<char> nameChar(const std::string& current, bool hasSelection, char32_t c) {
    if (c < 32 || c > 122 || (current.size() >= 6 && !hasSelection)) {
        return std::nullopt;
    }
    char ch = static_cast<char>(c);
    if (ch >= 'a' && ch <= 'z') {
        ch = static_cast<char>(ch - 'a' + 'A');
    }
    return ch;
}

} // namespace radio::batch
