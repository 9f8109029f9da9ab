#include "core/exchange/JsonReader.h"

#include <charconv>

namespace horvik::core {

namespace {

// Deeper nesting than any export has is refused rather than followed down the stack.
constexpr int kMaxDepth = 64;

// Encodes a code point in one to four UTF-8 bytes; e.g. 0xE9 is below 0x800, so it gives 0xC0|3 =
// 0xC3 and 0x80|0x29 = 0xA9.
void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

// Linear search; when names repeat, the first member wins.
const JsonValue* JsonValue::member(std::string_view name) const {
    for (const auto& [key, value] : members) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

// Reports the line the reader is on now, which peek advances as it passes newlines.
void JsonReader::fail(const std::string& message) const { throw JsonError{m_line, message}; }

// Returns the next non-blank character without consuming it, leaving m_at on it, or returns 0 at
// the end of the text.
char JsonReader::peek() {
    while (m_at < m_text.size()) {
        const char ch = m_text[m_at];
        if (ch == '\n') {
            ++m_line;
        } else if (ch != ' ' && ch != '\t' && ch != '\r') {
            return ch;
        }
        ++m_at;
    }
    return 0;
}

void JsonReader::expect(char ch) {
    if (peek() != ch) {
        fail(std::string("expected '") + ch + "'");
    }
    ++m_at;
}

// Always leaves the current line first, then stops at the start of the first later line whose
// first non-blank character is ch, or at the end of the text; m_line counts every line passed.
void JsonReader::skipToLineStartingWith(char ch) {
    while (m_at < m_text.size()) {
        const std::size_t eol = m_text.find('\n', m_at);
        if (eol == std::string_view::npos) {
            m_at = m_text.size();
            return;
        }
        m_at = eol + 1;
        ++m_line;
        std::size_t first = m_at;
        while (first < m_text.size() && (m_text[first] == ' ' || m_text[first] == '\t')) {
            ++first;
        }
        if (first < m_text.size() && m_text[first] == ch) {
            return;
        }
    }
}

JsonValue JsonReader::value() { return value(0); }

JsonValue JsonReader::value(int depth) {
    // Depth grows by one per nested array or object, so anything nested more than 64 levels deep
    // is refused.
    if (depth > kMaxDepth) {
        fail("nested too deeply");
    }
    JsonValue v;
    const char ch = peek();
    // Recorded after peek, so the value's line is the line of its first character.
    v.line = m_line;
    switch (ch) {
    case '{':
        v.kind = JsonValue::Kind::Object;
        ++m_at;
        if (peek() == '}') {
            ++m_at;
            return v;
        }
        for (;;) {
            if (peek() != '"') {
                fail("expected a member name");
            }
            // string() expects m_at on the opening quote, which the check above ensures.
            std::string key = string();
            expect(':');
            v.members.emplace_back(std::move(key), value(depth + 1));
            // After each member a comma continues the loop and anything else must be the closing
            // brace, so a trailing comma fails at the member-name check.
            if (peek() == ',') {
                ++m_at;
                continue;
            }
            expect('}');
            return v;
        }
    case '[':
        v.kind = JsonValue::Kind::Array;
        ++m_at;
        if (peek() == ']') {
            ++m_at;
            return v;
        }
        for (;;) {
            // The same rule holds for array elements: a trailing comma leads into value(), which
            // fails on the bracket.
            v.items.push_back(value(depth + 1));
            if (peek() == ',') {
                ++m_at;
                continue;
            }
            expect(']');
            return v;
        }
    case '"':
        v.kind = JsonValue::Kind::String;
        v.text = string();
        return v;
    case 't':
        literal("true");
        v.kind = JsonValue::Kind::Boolean;
        v.boolean = true;
        return v;
    case 'f':
        literal("false");
        v.kind = JsonValue::Kind::Boolean;
        return v;
    case 'n':
        literal("null");
        // null leaves v with the kind a default JsonValue has.
        return v;
    case 0:
        fail("unexpected end of text");
    default:
        // Anything else is read as a number, so a stray character fails inside number().
        v.kind = JsonValue::Kind::Number;
        v.number = number();
        return v;
    }
}

void JsonReader::literal(std::string_view word) {
    // The full word must match, so "tru" or "nul" fail.
    if (m_text.substr(m_at, word.size()) != word) {
        fail("unexpected character");
    }
    m_at += word.size();
}

double JsonReader::number() {
    const std::size_t from = m_at;
    // Scans the run of number characters, then from_chars must consume all of it. "1.2.3" fails
    // because parsing stops at the second dot, and an empty run fails on from == m_at.
    // std::from_chars also refuses a leading '+'.
    while (m_at < m_text.size() && std::string_view("+-0123456789.eE").find(m_text[m_at]) != std::string_view::npos) {
        ++m_at;
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(m_text.data() + from, m_text.data() + m_at, v);
    if (from == m_at || ec != std::errc() || end != m_text.data() + m_at) {
        fail("unexpected character");
    }
    return v;
}

unsigned JsonReader::hex4() {
    // Needs four characters, and from_chars must consume all four as hex digits.
    if (m_at + 4 > m_text.size()) {
        fail("broken \\u escape");
    }
    unsigned v = 0;
    const auto [end, ec] = std::from_chars(m_text.data() + m_at, m_text.data() + m_at + 4, v, 16);
    if (ec != std::errc() || end != m_text.data() + m_at + 4) {
        fail("broken \\u escape");
    }
    m_at += 4;
    return v;
}

std::string JsonReader::string() {
    ++m_at; // the opening quote
    std::string out;
    for (;;) {
        if (m_at >= m_text.size()) {
            fail("string is not closed");
        }
        const char ch = m_text[m_at];
        if (ch == '\n') {
            fail("string is not closed"); // stays on this line, so a caller steps over just this one
        }
        if (static_cast<unsigned char>(ch) < 0x20) {
            fail("control character in a string");
        }
        ++m_at;
        if (ch == '"') {
            return out;
        }
        if (ch != '\\') {
            out += ch;
            continue;
        }
        if (m_at >= m_text.size()) {
            fail("string is not closed");
        }
        const char esc = m_text[m_at++];
        switch (esc) {
        case '"':
        case '\\':
        case '/':
            out += esc;
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            unsigned cp = hex4();
            if (cp >= 0xD800 && cp < 0xDC00) {
                if (m_text.substr(m_at, 2) != "\\u") {
                    fail("lone surrogate in \\u escape");
                }
                m_at += 2;
                const unsigned low = hex4();
                if (low < 0xDC00 || low >= 0xE000) {
                    fail("lone surrogate in \\u escape");
                }
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            } else if (cp >= 0xDC00 && cp < 0xE000) {
                fail("lone surrogate in \\u escape");
            }
            appendUtf8(out, cp);
            break;
        }
        default:
            fail("unknown escape in a string");
        }
    }
}

} // namespace horvik::core
