/*
 * Fills Delphi-style placeholders of a pattern with string arguments. formatText copies plain text
 * and parses each placeholder with readNumber and isTypeLetter. Arguments are inserted as they
 * stand, because the type letter only has to be a known one. Only s and S use the precision.
 */
#include "core/lang/Format.h"

#include <algorithm>
#include <cstddef>

namespace horvik::core {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads decimal digits at `i` (advancing it); caps the value so a silly width cannot exhaust memory.
std::size_t readNumber(std::string_view s, std::size_t& i) {
    std::size_t n = 0;
    while (i < s.size() && isDigit(s[i])) {
        // The cap is applied at each step, so the sum never overflows: "%99999999999s" gets a
        // width of 100000.
        n = std::min<std::size_t>(n * 10 + static_cast<std::size_t>(s[i] - '0'), 100000);
        ++i;
    }
    return n;
}

bool isTypeLetter(char c) {
    return c != '\0' && std::string_view("sSdDuUxXeEfFgGnNmMpP").find(c) != std::string_view::npos;
}

} // namespace

std::string formatText(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 32);
    // Updated after every placeholder, so "%1:s %s" takes argument 1 and then argument 2.
    std::size_t next = 0; // the argument a plain placeholder takes
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        const std::size_t start = i++;
        if (i < pattern.size() && pattern[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // %[index:][-][width][.precision]type
        std::size_t argIndex = next;
        std::size_t j = i;
        // A leading number is an index only when a ':' follows it. Otherwise j stays put and the
        // digits are read again below as the width: "%5s" has width 5, "%1:s" has index 1.
        if (j < pattern.size() && isDigit(pattern[j])) {
            std::size_t k = j;
            const std::size_t n = readNumber(pattern, k);
            if (k < pattern.size() && pattern[k] == ':') {
                argIndex = n;
                j = k + 1;
            }
        }
        const bool left = j < pattern.size() && pattern[j] == '-';
        if (left) {
            ++j;
        }
        const std::size_t width = readNumber(pattern, j);
        bool hasPrecision = false;
        std::size_t precision = 0;
        if (j < pattern.size() && pattern[j] == '.') {
            ++j;
            hasPrecision = true;
            precision = readNumber(pattern, j);
        }
        // i already points past the '%', so the characters after it are copied as plain text on
        // the following passes. "%*s" comes out as "%*s", and a trailing "%" stays "%".
        if (j >= pattern.size() || !isTypeLetter(pattern[j])) {
            // Malformed: copy the '%' and go on with the text after it.
            out += pattern[start];
            continue;
        }
        const char type = pattern[j];
        i = j + 1;
        // A missing argument is still padded: "%3s" with no arguments gives three spaces.
        std::string value = argIndex < args.size() ? args[argIndex] : std::string();
        next = argIndex + 1;
        if (hasPrecision && (type == 's' || type == 'S') && value.size() > precision) {
            value.resize(precision);
        }
        // Width and precision count bytes, not characters.
        if (value.size() < width) {
            const std::string pad(width - value.size(), ' ');
            value = left ? value + pad : pad + value;
        }
        out += value;
    }
    return out;
}

} // namespace horvik::core
