#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace horvik::core {

/// A JSON value with the line it starts on.
struct JsonValue {
    enum class Kind { Null, Boolean, Number, String, Array, Object };
    Kind kind = Kind::Null;
    int line = 0;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;

    /// The member of that name in an object, or none.
    const JsonValue* member(std::string_view name) const;
};

/// Thrown on malformed JSON, with the line the fault is on.
struct JsonError {
    int line = 0;
    std::string message;
};

/// Reads JSON text one value at a time, counting lines, so that a caller can read the elements of a large
/// top-level array one by one and step over a broken one.
class JsonReader {
public:
    explicit JsonReader(std::string_view text) : m_text(text) {}

    /// Reads one value; JsonError when it is malformed.
    JsonValue value();
    /// Skips blanks; the next character or 0 at the end.
    char peek();
    /// Takes the expected character or throws.
    void expect(char ch);
    bool atEnd() { return peek() == 0; }
    int line() const { return m_line; }
    /// Moves to the start of the next line whose first non-blank character is `ch` (or to the end).
    void skipToLineStartingWith(char ch);

private:
    [[noreturn]] void fail(const std::string& message) const;
    JsonValue value(int depth);
    std::string string();
    double number();
    void literal(std::string_view word);
    unsigned hex4();

    std::string_view m_text;
    std::size_t m_at = 0;
    int m_line = 1;
};

} // namespace horvik::core
