/*
 * Converts and inspects UTF-8 text without a locale: a strict validity check, a Windows-1252
 * fallback for bytes that fail it, trimming, case folding limited to Latin letters, and a check
 * for characters an XML export cannot hold. The unnamed-namespace helpers do the byte work.
 * decodeOne reads one code point leniently, foldCase maps it to lowercase and appendUtf8 writes it
 * back; compareNoCase and lower are built from these three.
 */
#include "core/util/Text.h"

#include <array>
#include <cstdint>

namespace horvik::core::text {

namespace {

// Windows-1252 bytes 0x80..0x9F; 0 marks the five undefined ones, which map to U+FFFD.
constexpr std::array<char32_t, 32> kCp1252High = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes one code point as 1 to 4 bytes; U+00E9, for example, is below 0x800 and becomes C3 A9.
// Callers pass values up to U+10FFFF, the most the four-byte form holds.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one code point of valid UTF-8 at `i` (advancing it); invalid bytes come back as themselves.
char32_t decodeOne(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // The lead byte gives the number of continuation bytes; anything below 0xC0 (ASCII or a stray
    // continuation byte) has none.
    const int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
    // With too few bytes left for the sequence, the lead byte is returned alone and `i` still
    // moves by one, so callers' loops always advance.
    if (extra == 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return b0;
    }
    // Keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three extra
    // bytes.
    char32_t c = b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return b0;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return c;
}

char32_t foldCase(char32_t c) {
    if (c >= 'A' && c <= 'Z') {
        return c + 32;
    }
    // Latin-1 capitals sit 32 below their small letters; U+00D7 in that range is the
    // multiplication sign and has no small form.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return c + 32;
    }
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A pairs: even upper, odd lower, except the block 0x139..0x148 and 0x179..0x17E
        // where odd is upper; U+0130/U+0131 and U+0178 are their own cases.
        if (c == 0x178) {
            return 0xFF;
        }
        // Example: U+0141 is odd in this block and folds to U+0142; U+0148 is even and already
        // lower.
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
            return (c & 1) ? c + 1 : c;
        }
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) {
            return c;
        }
        return (c & 1) ? c : c + 1;
    }
    return c;
}

} // namespace

bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        int extra;
        char32_t min;
        // C0 and C1 are excluded because they could only start overlong two-byte forms; F5 and
        // above would exceed U+10FFFF.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            extra = 1;
            min = 0x80;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            extra = 2;
            min = 0x800;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            extra = 3;
            min = 0x10000;
        } else {
            return false;
        }
        // Fewer bytes remain than this sequence needs.
        if (n - i <= static_cast<std::size_t>(extra)) {
            return false;
        }
        char32_t c = b0 & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) {
                return false;
            }
            c = (c << 6) | (b & 0x3F);
        }
        // Rejects overlongs by the minimum for the length (E0 80 80 decodes to 0, under 0x800),
        // values past U+10FFFF and UTF-16 surrogates.
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return false;
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

std::string fromLegacyBytes(std::string_view s) {
    if (isValidUtf8(s)) {
        return std::string(s);
    }
    std::string out;
    // Each non-ASCII byte grows to two or three bytes, so this is only a first estimate.
    out.reserve(s.size() + s.size() / 2);
    for (char ch : s) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else if (b < 0xA0) {
            const char32_t c = kCp1252High[b - 0x80];
            appendUtf8(out, c ? c : 0xFFFD);
        } else {
            // Bytes 0xA0..0xFF equal their Latin-1 code points, so 0xE9 becomes U+00E9, written C3
            // A9.
            appendUtf8(out, b);
        }
    }
    return out;
}

std::string_view trim(std::string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    // Every byte up to 0x20 counts as space. UTF-8 multibyte sequences are all at 0x80 and above,
    // so they are never cut.
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') {
        ++b;
    }
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') {
        --e;
    }
    return s.substr(b, e - b);
}

int compareNoCase(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    // Compares folded code points by number, not by any language's sort order: "a" against "B"
    // folds to 0x61 against 0x62 and gives -1.
    while (i < a.size() && j < b.size()) {
        const char32_t ca = foldCase(decodeOne(a, i));
        const char32_t cb = foldCase(decodeOne(b, j));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    // One text ran out first; the longer one sorts after, so "ab" is above "a".
    if (i < a.size()) {
        return 1;
    }
    if (j < b.size()) {
        return -1;
    }
    return 0;
}

std::string lower(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        // A byte that is not valid UTF-8 comes back as a code point of the byte's own value and is
        // written out as that code point's UTF-8.
        appendUtf8(out, foldCase(decodeOne(s, i)));
    }
    return out;
}

std::size_t unstorableAt(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // C0 control characters other than tab, line feed and carriage return take one byte.
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
        return 1;
    }
    // EF BF BE and EF BF BF are the UTF-8 forms of U+FFFE and U+FFFF; the bound makes sure both
    // following bytes exist.
    if (c == 0xEF && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xBF &&
        (static_cast<unsigned char>(s[i + 2]) == 0xBE || static_cast<unsigned char>(s[i + 2]) == 0xBF)) {
        return 3;
    }
    return 0;
}

bool isStorable(std::string_view s) {
    // Checking every byte position works because a continuation byte is never below 0x20 and never
    // 0xEF, so only real starts can match.
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (unstorableAt(s, i) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace horvik::core::text
