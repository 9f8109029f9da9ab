#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace horvik::core {

/// Builds CSV lines the way every export of the program writes them: each field in double quotes (also empty
/// and numeric ones), a quote inside doubled, fields joined by ",". Line breaks inside a field are kept as they
/// are; the lines are joined with CR LF when the file is written.
class CsvWriter {
public:
    /// Adds one field to the line being built.
    void field(std::string_view text) { m_fields.emplace_back(text); }
    /// Appends the line built from the fields given so far and starts an empty one.
    void endLine();
    /// Appends one whole line at once.
    void line(const std::vector<std::string>& fields);

    const std::vector<std::string>& lines() const { return m_lines; }
    /// The file's bytes: every line followed by CR LF, UTF-8 without a byte-order mark.
    std::string text() const;

private:
    std::vector<std::string> m_fields;
    std::vector<std::string> m_lines;
};

/// One CSV line (without its line end) from its field texts.
std::string csvLine(const std::vector<std::string>& fields);

} // namespace horvik::core
