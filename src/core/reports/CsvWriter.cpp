/*
 * Formats CSV lines and collects them. appendQuoted quotes one field and csvLine joins the fields
 * with commas. CsvWriter stores finished lines, built either field by field until endLine or from
 * a whole list. text() ends each line with CR LF.
 */
#include "core/reports/CsvWriter.h"

namespace horvik::core {

namespace {

// The field is always quoted, even when empty, and each quote inside it is doubled, so a"b becomes
// "a""b".
void appendQuoted(std::string& out, std::string_view field) {
    out += '"';
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace

// An empty field list gives an empty line, with no quotes at all.
std::string csvLine(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ',';
        appendQuoted(out, fields[i]);
    }
    return out;
}

void CsvWriter::endLine() {
    m_lines.push_back(csvLine(m_fields));
    m_fields.clear();
}

void CsvWriter::line(const std::vector<std::string>& fields) {
    m_lines.push_back(csvLine(fields));
}

std::string CsvWriter::text() const {
    std::string out;
    for (const std::string& l : m_lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

} // namespace horvik::core
