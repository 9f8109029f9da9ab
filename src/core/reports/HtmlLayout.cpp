/*
 * Lays out a small HTML subset as positioned fragments for one control width. layoutHtml sends the
 * tokenizer's callbacks to a Layout. Layout keeps a pen position (m_x and the y that m_current
 * points to), style flags, a stack of list levels and up to ten table columns. Text is split into
 * words that wrap at the right edge, tags move the pen, and finish() measures the page height.
 * Inside a table each column keeps its own y, and m_current switches between the page y and the
 * column's y. htmlLinkAt later searches the finished fragments for a link under a point.
 */
#include "core/reports/HtmlLayout.h"

#include "core/reports/HtmlTokenizer.h"
#include "core/util/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace horvik::core {

namespace {

// Gap kept left and right of the text, and inside each table column.
constexpr int kMargin = 10;
// Width kept free on the right for a vertical scroll bar.
constexpr int kScrollBarRoom = 20;
// Lists nested deeper than this are only counted in m_ignoredLevels and add no indent.
constexpr std::size_t kMaxListLevels = 10;
// A td past the tenth column is ignored, so its text goes on in the tenth column.
constexpr std::size_t kMaxColumns = 10;
constexpr int kBodySize = 12;

bool isFoldedSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A word ends after white space, a control character or a hyphen, which stay with it.
bool endsWord(char c) {
    return static_cast<unsigned char>(c) <= ' ' || c == '-';
}

// counter counts the li items of one level, so an ordered list is numbered 1., 2., and so on.
struct ListLevel {
    bool ordered = false;
    int counter = 0;
};

// percent is a share of the width minus the scroll-bar room. left and right are pixel edges set by
// layoutColumns. y is where the column's next line goes.
struct Column {
    int percent = 0;
    int left = 0;
    int right = 0;
    int y = 0;
};

class Layout : public HtmlUser {
public:
    Layout(int width, std::string baseFolder, const HtmlMetrics& metrics)
        : m_width(width), m_base(std::move(baseFolder)), m_metrics(metrics) {
        // The default line is the body font's height plus 2 pixels; empty lines and paragraph gaps
        // use it.
        m_defaultLine = metrics.fontHeight(kBodySize, HtmlFragmentKind::Plain) + 2;
        m_page.defaultLineHeight = m_defaultLine;
        m_x = m_lineStart = kMargin;
        m_right = fullRight();
    }

    HtmlPage finish() {
        // The page bottom is the largest of the pen y, the bottom of an unfinished line that holds
        // content, and every fragment's bottom, so a table column reaching below the page y still
        // counts.
        int bottom = std::max(m_y, *m_current + (m_hasContent ? m_lineHeight : 0));
        for (const HtmlFragment& f : m_page.fragments) {
            bottom = std::max(bottom, f.y + f.height);
        }
        m_page.height = bottom;
        return std::move(m_page);
    }

    void startTag(const std::string& rawName) override {
        const std::string name = text::lower(rawName);
        if (name == "h1" || name == "h2" || name == "h3") {
            paragraphBreak();
            // The size holds until any heading's end tag, which goes back to the body size.
            m_size = name == "h1" ? 30 : name == "h2" ? 20 : 14;
        } else if (name == "p") {
            paragraphBreak();
        } else if (name == "br") {
            lineBreak();
        } else if (name == "b") {
            m_bold = true;
        } else if (name == "i") {
            m_italic = true;
        } else if (name == "a") {
            m_link = true;
        } else if (name == "ol" || name == "ul") {
            // Each real level indents by two default lines.
            if (m_lists.size() < kMaxListLevels) {
                m_lists.push_back({name == "ol", 0});
                m_lineStart += 2 * m_defaultLine;
            } else {
                ++m_ignoredLevels;
            }
            lineBreak();
        } else if (name == "li") {
            listItem();
        } else if (name == "table") {
            startTable();
        } else if (name == "tr") {
            if (m_inTable) {
                // A new row first brings every column down past the tallest one; then m_column
                // goes back to -1, so the next td is column 0.
                finishRow();
                m_column = -1;
            }
        } else if (name == "td") {
            nextColumn();
        } else if (name == "title") {
            m_inTitle = true;
        } else if (name == "body") {
            m_inBody = true;
        }
    }

    void endTag(const std::string& rawName) override {
        const std::string name = text::lower(rawName);
        if (name == "h1" || name == "h2" || name == "h3") {
            m_size = kBodySize;
            paragraphBreak();
        } else if (name == "b") {
            m_bold = false;
        } else if (name == "i") {
            m_italic = false;
        } else if (name == "a") {
            m_link = false;
            m_target.clear();
        } else if (name == "ol" || name == "ul") {
            // An end tag first cancels an ignored level before it pops a real one, so end tags
            // pair from the innermost list.
            if (m_ignoredLevels > 0) {
                --m_ignoredLevels;
            } else if (!m_lists.empty()) {
                m_lists.pop_back();
                m_lineStart -= 2 * m_defaultLine;
            }
            paragraphBreak();
        } else if (name == "table") {
            if (m_inTable) {
                m_current = &m_y;
                m_lineStart = kMargin;
                m_right = fullRight();
                finishRow();
                lineBreak();
                m_inTable = false;
                m_column = -1;
            }
        } else if (name == "title") {
            m_inTitle = false;
        } else if (name == "body") {
            m_inBody = false;
        }
    }

    // The tokenizer reports attributes only after their tag's start. A td width therefore applies
    // to the column nextColumn has just entered. An img is placed only here, since startTag does
    // nothing for it.
    void attribute(const std::string& rawTag, const std::string& rawName, const std::string& value) override {
        const std::string tag = text::lower(rawTag);
        const std::string name = text::lower(rawName);
        if (tag == "a" && name == "href") {
            m_target = value;
        } else if (tag == "td" && name == "width") {
            columnWidth(value);
        } else if (tag == "img" && name == "src") {
            image(value);
        }
    }

    void text(const std::string& raw) override {
        // Title text is collected as written, without decoding and without needing to be inside
        // body.
        if (m_inTitle) {
            m_page.title += raw;
            return;
        }
        if (!m_inBody) {
            return;
        }
        std::string decoded = decodeHtmlText(raw);
        // After folding, a line with no content yet drops its one leading space.
        if (!m_hasContent && !decoded.empty() && decoded.front() == ' ') {
            decoded.erase(0, 1);
        }
        if (decoded.empty()) {
            return;
        }
        place(decoded);
    }

private:
    // For example, width 400 gives a right edge of 370.
    int fullRight() const { return m_width - kMargin - kScrollBarRoom; }

    void clearLine() {
        m_lineHeight = 0;
        m_hasContent = false;
        m_openWord = kNone;
    }

    void lineBreak() {
        *m_current += m_hasContent ? m_lineHeight : m_defaultLine;
        m_x = m_lineStart;
        clearLine();
    }

    void paragraphBreak() {
        // A gap appears only after content. Repeated paragraph breaks add nothing more and only
        // reset the pen x.
        if (m_hasContent) {
            *m_current += m_lineHeight + m_defaultLine;
            clearLine();
        }
        m_x = m_lineStart;
    }

    void listItem() {
        lineBreak();
        if (m_lists.empty()) {
            return;
        }
        ListLevel& level = m_lists.back();
        ++level.counter;
        HtmlFragment f;
        if (level.ordered) {
            f.kind = HtmlFragmentKind::Plain;
            f.fontSize = m_size;
            f.text = std::to_string(level.counter) + ".";
            f.x = static_cast<int>(std::trunc(m_x - 1.4 * m_defaultLine));
            f.y = *m_current;
            f.width = m_metrics.textWidth(f.text, m_size, f.kind);
            f.height = m_metrics.fontHeight(m_size, f.kind);
        } else {
            f.kind = HtmlFragmentKind::Bullet;
            // A bullet is given no size, so its width and height stay 0.
            f.x = m_x - m_defaultLine;
            f.y = static_cast<int>(std::trunc(*m_current + 0.7 * m_defaultLine));
        }
        m_page.fragments.push_back(std::move(f));
    }

    // Columns take consecutive shares of the width minus the scroll-bar room, each inset by the
    // margin. Once the shares reach 100, later columns keep their old edges. For example, width
    // 420 with shares 30 and 70 gives edges 10..110 and 130..390.
    void layoutColumns() {
        int percentSum = 0;
        int pixelSum = 0;
        for (Column& c : m_columns) {
            if (percentSum >= 100) {
                break;
            }
            c.left = pixelSum + kMargin;
            pixelSum += (m_width - kScrollBarRoom) * c.percent / 100;
            c.right = pixelSum - kMargin;
            percentSum += c.percent;
        }
    }

    // Every column starts at the current y with no share. Column 0 then gets all of it, so a row
    // without width attributes lays out as one full-width column.
    void startTable() {
        lineBreak();
        m_inTable = true;
        for (Column& c : m_columns) {
            c = Column{};
            c.y = *m_current;
        }
        m_columns[0].percent = 100;
        layoutColumns();
        m_column = -1;
    }

    void enterColumn() {
        // Requires m_column >= 0, which nextColumn guarantees before calling here.
        const Column& c = m_columns[static_cast<std::size_t>(m_column)];
        m_x = m_lineStart = c.left;
        m_right = c.right;
    }

    void nextColumn() {
        if (!m_inTable || m_column + 1 >= static_cast<int>(kMaxColumns)) {
            return;
        }
        ++m_column;
        // The line position now comes from this column's own y, so text in this td stacks below
        // the earlier rows of the same column.
        m_current = &m_columns[static_cast<std::size_t>(m_column)].y;
        clearLine();
        enterColumn();
    }

    void columnWidth(const std::string& value) {
        // The value must have at least two characters. Only a leading number before the last
        // character is read, so "30%" gives 30. Values that do not start with digits, or fall
        // outside 0..100, are ignored.
        if (!m_inTable || m_column < 0 || value.size() < 2) {
            return;
        }
        int percent = 0;
        const char* last = value.data() + value.size() - 1; // the '%'
        if (std::from_chars(value.data(), last, percent).ec != std::errc{} || percent < 0 || percent > 100) {
            return;
        }
        m_columns[static_cast<std::size_t>(m_column)].percent = percent;
        int before = 0;
        // The first column without a share takes what remains of 100. For example, setting column
        // 0 to 30 gives column 1 a share of 70.
        for (Column& c : m_columns) {
            if (c.percent == 0) {
                c.percent = std::max(0, 100 - before);
                break;
            }
            before += c.percent;
        }
        layoutColumns();
        // A column that already holds text keeps its pen; only an empty one moves to the new
        // edges.
        if (!m_hasContent) {
            enterColumn();
        }
    }

    void finishRow() {
        int tallest = 0;
        for (const Column& c : m_columns) {
            tallest = std::max(tallest, c.y);
        }
        for (Column& c : m_columns) {
            c.y = static_cast<int>(std::trunc(tallest + 1.5 * m_defaultLine));
        }
        m_y = tallest + m_defaultLine;
        m_x = kMargin;
        clearLine();
    }

    void image(const std::string& source) {
        if (!m_inBody) {
            return;
        }
        // The source is appended to the base folder unchanged. A picture the metrics cannot size
        // is skipped.
        const std::string path = m_base + source;
        const std::optional<HtmlPictureSize> size = m_metrics.pictureSize(path);
        if (!size) {
            return;
        }
        HtmlFragment f;
        f.kind = HtmlFragmentKind::Image;
        f.x = m_x;
        f.y = *m_current;
        f.image = path;
        f.width = size->width;
        f.height = size->height;
        m_page.fragments.push_back(std::move(f));
        m_x += size->width + 2;
        m_lineHeight = std::max(m_lineHeight, size->height + 2);
        m_hasContent = true;
        // An image closes any open word, so a later word never wraps together with text placed
        // before the picture.
        m_openWord = kNone;
    }

    // Only one kind applies per fragment: link wins over italic, and italic over bold.
    HtmlFragmentKind currentKind() const {
        if (m_link) {
            return HtmlFragmentKind::Link;
        }
        if (m_italic) {
            return HtmlFragmentKind::Italic;
        }
        return m_bold ? HtmlFragmentKind::Bold : HtmlFragmentKind::Plain;
    }

    void place(const std::string& text) {
        const HtmlFragmentKind kind = currentKind();
        const int fontHeight = m_metrics.fontHeight(m_size, kind);
        // The line height grows to this font even if the text is then dropped. A right edge below
        // 30 pixels places no text at all.
        m_lineHeight = std::max(m_lineHeight, fontHeight + 2);
        if (m_right < 30) {
            return;
        }
        std::size_t start = 0;
        bool first = true;
        while (start < text.size()) {
            std::size_t end = start;
            // Each word keeps its trailing break character, so "well-known fact" gives "well-",
            // "known " and "fact".
            while (end < text.size() && !endsWord(text[end])) {
                ++end;
            }
            if (end < text.size()) {
                ++end;
            }
            placeWord(text.substr(start, end - start), kind, fontHeight, first);
            first = false;
            start = end;
        }
    }

    void placeWord(std::string word, HtmlFragmentKind kind, int fontHeight, bool first) {
        const int width = m_metrics.textWidth(word, m_size, kind);
        // A word can begin in an earlier piece of text (a bold first letter): it wraps as a whole.
        const bool continues = first && m_openWord != kNone;
        const int wordStart = continues ? m_page.fragments[m_openWord].x : m_x;
        // A word wraps when it runs past the right edge. It does not wrap when the line is still
        // empty, or when the open word it continues already starts the line; such a long word
        // overflows instead.
        if (m_x + width > m_right && m_x != m_lineStart && !(continues && wordStart == m_lineStart)) {
            *m_current += m_lineHeight;
            m_x = m_lineStart;
            m_lineHeight = fontHeight + 2;
            if (continues) {
                // Fragments already placed for the open word move with it, keeping their offsets.
                // The pen follows to the end of the last one.
                for (std::size_t i = m_openWord; i < m_page.fragments.size(); ++i) {
                    HtmlFragment& moved = m_page.fragments[i];
                    moved.x += m_lineStart - wordStart;
                    moved.y = *m_current;
                    m_lineHeight = std::max(m_lineHeight, moved.height + 2);
                    m_x = moved.x + moved.width;
                }
            }
        }
        HtmlFragment f;
        f.kind = kind;
        f.fontSize = m_size;
        f.x = m_x;
        f.y = *m_current;
        f.width = width;
        f.height = fontHeight;
        if (kind == HtmlFragmentKind::Link) {
            f.link = m_target;
        }
        // A word that does not end in a break stays open so the next text piece can join it.
        // m_openWord keeps the word's first fragment only.
        const bool open = !endsWord(word.back());
        f.text = std::move(word);
        m_page.fragments.push_back(std::move(f));
        m_x += width;
        m_hasContent = true;
        if (!open) {
            m_openWord = kNone;
        } else if (!continues) {
            m_openWord = m_page.fragments.size() - 1;
        }
    }

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    const int m_width;
    const std::string m_base;
    const HtmlMetrics& m_metrics;
    HtmlPage m_page;
    int m_defaultLine = 0;
    int m_y = 0;
    // Points at m_y outside a table and at the current column's y inside one. Every line advance
    // goes through this pointer.
    int* m_current = &m_y;
    int m_x = 0;
    int m_lineStart = 0;
    int m_right = 0;
    int m_lineHeight = 0;
    bool m_hasContent = false;
    std::size_t m_openWord = kNone; // the first fragment of a word still open at the end of the last text
    int m_size = kBodySize;
    bool m_bold = false;
    bool m_italic = false;
    bool m_link = false;
    std::string m_target;
    std::vector<ListLevel> m_lists;
    // Counts list levels beyond kMaxListLevels that are still open.
    int m_ignoredLevels = 0;
    std::array<Column, kMaxColumns> m_columns{};
    // -1 means no td has started in the current row.
    int m_column = -1;
    bool m_inTable = false;
    bool m_inTitle = false;
    bool m_inBody = false;
};

} // namespace

// Runs of white space become one space before entities are looked for. An ampersand that starts
// none of the three entities is copied as is. For example, "a \n\t b&amp;c" becomes "a b&c".
std::string decodeHtmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isFoldedSpace(c)) {
            out += ' ';
            while (i + 1 < text.size() && isFoldedSpace(text[i + 1])) {
                ++i;
            }
            continue;
        }
        if (c == '&') {
            const std::string_view rest = text.substr(i);
            if (rest.starts_with("&lt;")) {
                out += '<';
                i += 3;
                continue;
            }
            if (rest.starts_with("&gt;")) {
                out += '>';
                i += 3;
                continue;
            }
            if (rest.starts_with("&amp;")) {
                out += '&';
                i += 4;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// A fresh Layout is built for each call, so the page fits only the given width.
HtmlPage layoutHtml(std::string_view source, int width, const std::string& baseFolder, const HtmlMetrics& metrics) {
    Layout layout(width, baseFolder, metrics);
    tokenizeHtml(source, layout);
    return layout.finish();
}

// The first link in fragment order whose box holds the point is returned. The right and bottom
// edges lie outside the box.
const HtmlFragment* htmlLinkAt(const HtmlPage& page, int x, int y) {
    for (const HtmlFragment& f : page.fragments) {
        if (f.kind == HtmlFragmentKind::Link && x >= f.x && x < f.x + f.width && y >= f.y && y < f.y + f.height) {
            return &f;
        }
    }
    return nullptr;
}

} // namespace horvik::core
