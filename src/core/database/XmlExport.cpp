/*
 * Turns a document into one XML string and writes it to a file. buildXml reserves the string's
 * capacity once, then hands it to an XmlWriter that only appends to it. Each category system
 * becomes a tree cut at its filter category, with the filter category's ancestors wrapped around
 * it. Unless treesOnly is set, the sessions that pass the session filter follow, then every to-do
 * item. exportXml refuses a target that is the database itself before doing any work, then writes
 * the whole text in one call.
 */
#include "core/database/XmlExport.h"

#include "core/model/AdvTimerFile.h"
#include "core/database/FileAccess.h"
#include "core/time/DateTime.h"
#include "core/util/Error.h"
#include "core/util/Text.h"

#include <charconv>
#include <string_view>
#include <vector>

namespace horvik::core {

namespace {

// Each line() call and each raw(kEol) ends a line with these two bytes.
constexpr std::string_view kEol = "\r\n";

// Rough bytes per element, only to size the buffer once: a million sessions must not regrow it step by step.
constexpr std::size_t kHeaderBytes = 4096;
// These are estimates: sessions and tasks that are longer than this only make the string grow once
// more.
constexpr std::size_t kSessionBytes = 110;
constexpr std::size_t kTaskBytes = 190;
constexpr std::size_t kCategoryRefBytes = 30;

// Holds a reference to the caller's string, so that string must outlive the writer. Only escaped()
// changes the text; every other method appends exactly what it is given.
class XmlWriter {
public:
    explicit XmlWriter(std::string& out) : m_out(out) {}

    void raw(std::string_view text) { m_out.append(text); }
    void line(std::string_view text) {
        m_out.append(text);
        m_out.append(kEol);
    }

    void number(std::int64_t value) {
        // std::to_chars writes no terminator. The longest int64 value, the minimum, takes 20
        // characters, so 24 always fit.
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        m_out.append(buffer, result.ptr);
    }

    // Quotes stay as they are: the escaped texts only ever appear as element content. Characters XML cannot
    // hold at all (control characters other than tab and line breaks, U+FFFE, U+FFFF), which old files may
    // have in their texts, become U+FFFD so the document stays well-formed.
    void escaped(std::string_view text) {
        static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
        // plain is where the run not yet copied begins. Unchanged bytes are copied in one append
        // when a replacement is met. Example: "a<b" appends "a", then "&lt;", sets plain to 2, and
        // the final append adds "b".
        std::size_t plain = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            std::string_view entity;
            std::size_t length = 1;
            if (c == '&') {
                entity = "&amp;";
            } else if (c == '<') {
                entity = "&lt;";
            } else if (c == '>') {
                entity = "&gt;";
            } else if ((length = text::unstorableAt(text, i)) != 0) {
                entity = kReplacement;
            } else {
                continue;
            }
            m_out.append(text.substr(plain, i - plain));
            m_out.append(entity);
            plain = i + length;
            // Skips the remaining bytes of a replaced multi-byte sequence; the loop's ++i adds the
            // last step.
            i += length - 1;
        }
        m_out.append(text.substr(plain));
    }

    void element(std::string_view name, std::string_view content) {
        openTag(name);
        raw(content);
        closeTag(name);
    }
    void escapedElement(std::string_view name, std::string_view content) {
        openTag(name);
        escaped(content);
        closeTag(name);
    }
    void dateTimeElement(std::string_view name, double dateTime) { element(name, formatXmlDateTime(dateTime)); }

    // Writes one reference per slot, with no separators. A slot with no category is written with
    // id -1, so positions still line up with the systems.
    void categoryRefs(const Booked& item) {
        for (const Category* category : item.categories()) {
            raw("<category_ref id=\"");
            number(category != nullptr ? category->gid() : -1);
            raw("\" />");
        }
    }

private:
    void openTag(std::string_view name) {
        m_out += '<';
        m_out.append(name);
        m_out += '>';
    }
    void closeTag(std::string_view name) {
        m_out.append("</");
        m_out.append(name);
        m_out += '>';
    }

    std::string& m_out;
};

// Writes the start tag, the name and the optional children, but not the closing tag. Callers close
// it after the subtrees, or after the wrapped filter tree.
void writeOpeningPart(XmlWriter& xml, const AdvTimerFile& document, const Category& category) {
    xml.raw("<category id=\"");
    xml.number(category.gid());
    xml.line("\">");
    xml.escapedElement("name", category.name());
    xml.raw(kEol);
    const std::string length = document.lengthText(&category);
    // An empty length text leaves the element out entirely.
    if (!length.empty()) {
        // Hours and minutes ("36:05"), whatever the element's name says.
        xml.element("length-minutes", length);
        xml.raw(kEol);
    }
    if (!category.relatedFile().empty()) {
        xml.escapedElement("related_file", category.relatedFile());
        xml.raw(kEol);
    }
}

void writeSubtree(XmlWriter& xml, const AdvTimerFile& document, const Category& category) {
    writeOpeningPart(xml, document, category);
    // Children are kept in descending name order; from the end they come out ascending.
    const auto& children = category.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        writeSubtree(xml, document, **it);
    }
    xml.line("</category>");
}

void writeTree(XmlWriter& xml, const AdvTimerFile& document, const CatSys& system) {
    // A system with neither a filter category nor a root yields an empty category_tree element.
    const Category* top = system.filterCategory() != nullptr ? system.filterCategory() : system.root();
    if (top == nullptr) {
        return;
    }
    // Ancestors are collected from the parent upward and opened from the root downward, so the
    // filter subtree nests inside them. The loop below then closes exactly as many tags as were
    // opened.
    std::vector<const Category*> ancestors;
    for (const Category* c = top->parent(); c != nullptr; c = c->parent()) {
        ancestors.push_back(c);
    }
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        writeOpeningPart(xml, document, **it);
    }
    writeSubtree(xml, document, *top);
    for (std::size_t i = 0; i < ancestors.size(); ++i) {
        xml.line("</category>");
    }
}

void writeSession(XmlWriter& xml, const Period& session) {
    xml.raw("<session>");
    xml.dateTimeElement("start_time", session.start());
    // A session still running has no stop time, so it is marked with an empty running element
    // instead.
    if (session.stopped()) {
        xml.dateTimeElement("stop_time", session.stop());
    } else {
        xml.raw("<running />");
    }
    xml.categoryRefs(session);
    xml.line("</session>");
}

void writeTask(XmlWriter& xml, const Plan& item) {
    xml.raw("<task>");
    xml.element("state", item.isCompleted() ? "done" : "todo");
    xml.raw("<priority>");
    xml.number(item.priority);
    xml.raw("</priority>");
    xml.escapedElement("extra_text", item.text);
    // A reopened item keeps its old finish date; only a completed one reports it.
    if (item.isCompleted() && item.finishDate != 0) {
        xml.dateTimeElement("finish_date", item.finishDate);
    }
    xml.dateTimeElement("add_time", item.addTime);
    if (item.dueDate != 0) {
        xml.dateTimeElement("due_date", item.dueDate);
    }
    xml.categoryRefs(item);
    xml.line("</task>");
}

} // namespace

std::string buildXml(const AdvTimerFile& document, bool treesOnly) {
    std::string out;
    if (!treesOnly) {
        // Example: with 3 systems refBytes is 90, so 1000 sessions reserve 1000 × 200 bytes.
        // Trees-only output is small and gets no reservation.
        const std::size_t refBytes = document.systemCount() * kCategoryRefBytes;
        out.reserve(kHeaderBytes + document.sessions().size() * (kSessionBytes + refBytes) +
                    document.items().size() * (kTaskBytes + refBytes));
    }
    XmlWriter xml(out);
    xml.line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    xml.line("<horvik>");
    xml.line("<category_trees>");
    for (const CatSys* system : document.systems()) {
        xml.line("<category_tree>");
        writeTree(xml, document, *system);
        xml.line("</category_tree>");
    }
    xml.line("</category_trees>");
    if (!treesOnly) {
        xml.line("<sessions>");
        for (const Period* session : document.sessions()) {
            // Only sessions are filtered; every to-do item below is written.
            if (document.passesSessionFilter(session)) {
                writeSession(xml, *session);
            }
        }
        xml.line("</sessions>");
        xml.line("<tasks>");
        for (const Plan* item : document.items()) {
            writeTask(xml, *item);
        }
        xml.line("</tasks>");
    }
    xml.line("</horvik>");
    return out;
}

std::int64_t exportXml(const AdvTimerFile& document, const std::string& path, bool treesOnly, FileAccess& files) {
    refuseTargetIsDatabase(files, path, document.path()); // before the work of building the text
    const std::string bytes = buildXml(document, treesOnly);
    writeExport(files, path, bytes, document.path());
    // The count is the size of the built text, since writeExport writes it in one piece.
    return static_cast<std::int64_t>(bytes.size());
}

} // namespace horvik::core
