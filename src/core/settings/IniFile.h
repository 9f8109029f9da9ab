#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace horvik::core {

/// An INI text in memory: [sections] of key=value lines. Section and key names match regardless of case and
/// values are trimmed, as Windows reads INI files; comments and other lines it does not understand are kept
/// in place when the text is written again.
class IniFile {
public:
    static IniFile parse(std::string_view bytes);
    /// The text to write: the sections in their order, one blank line between them.
    std::string text() const;

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    std::string readString(std::string_view section, std::string_view key, std::string_view fallback) const;
    /// A decimal integer; a missing key or a value that is not a whole int32 gives the fallback.
    std::int32_t readInt(std::string_view section, std::string_view key, std::int32_t fallback) const;
    /// Stored as an integer: 0 is false and any other number true; anything else gives the fallback.
    bool readBool(std::string_view section, std::string_view key, bool fallback) const;

    /// Replaces the value in place, or adds the key at the end of its section (adding the section at the end).
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInt(std::string_view section, std::string_view key, std::int32_t value);
    /// Written as 1 or 0.
    void writeBool(std::string_view section, std::string_view key, bool value);

private:
    struct Line {
        std::string key; // empty for a line kept as it was
        std::string value;
    };
    struct Section {
        std::string name;
        bool head = false; // the lines before the first section header
        std::vector<Line> lines;
    };

    const Line* find(std::string_view section, std::string_view key) const;

    std::vector<Section> m_sections;
};

} // namespace horvik::core
