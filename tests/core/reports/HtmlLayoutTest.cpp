#include "core/reports/HtmlLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace horvik::core {
namespace {

// Every character 6 pixels wide at 12 points (bold one more); a font is size + 4 pixels high, so the default
// line height is 18.
class FakeMetrics : public HtmlMetrics {
public:
    int textWidth(std::string_view text, int pointSize, HtmlFragmentKind kind) const override {
        const int perChar = pointSize / 2 + (kind == HtmlFragmentKind::Bold ? 1 : 0);
        return static_cast<int>(text.size()) * perChar;
    }
    int fontHeight(int pointSize, HtmlFragmentKind) const override { return pointSize + 4; }
    std::optional<HtmlPictureSize> pictureSize(const std::string& path) const override {
        const auto it = pictures.find(path);
        return it == pictures.end() ? std::nullopt : std::optional(it->second);
    }

    std::map<std::string, HtmlPictureSize> pictures;
};

constexpr int kLine = 18;

HtmlPage lay(std::string_view body, int width = 400, const FakeMetrics& metrics = FakeMetrics()) {
    return layoutHtml("<body>" + std::string(body) + "</body>", width, "pages/", metrics);
}

// The page as lines of text, "y:text" per line, for the text fragments only.
std::vector<std::string> lines(const HtmlPage& page) {
    std::map<int, std::string> byY;
    for (const HtmlFragment& f : page.fragments) {
        if (f.kind != HtmlFragmentKind::Bullet && f.kind != HtmlFragmentKind::Image) {
            byY[f.y] += f.text;
        }
    }
    std::vector<std::string> out;
    for (const auto& [y, text] : byY) {
        out.push_back(std::to_string(y) + ":" + text);
    }
    return out;
}

using Lines = std::vector<std::string>;

TEST(HtmlLayout, PlacesTextLineByLine) {
    struct Case {
        const char* body;
        Lines lines;
    };
    const Case cases[] = {
        // Line ends and runs of spaces fold into one space.
        {"one\n  two\tthree", {"0:one two three"}},
        {"  leading", {"0:leading"}},
        // Only the three entities are decoded; an escaped tag is text, not bold.
        {"&lt;b&gt;x&lt;/b&gt; &amp; &nbsp;&copy;", {"0:<b>x</b> & &nbsp;&copy;"}},
        // A break written as a tag with a space before the slash breaks; "<br/>" is an unknown tag.
        {"a<br />b", {"0:a", "18:b"}},
        {"a<br/>b", {"0:ab"}},
        {"a<br><br>b", {"0:a", "36:b"}},
        // A paragraph leaves a blank line after a line with content, none after an empty one.
        {"<p>a<p>b", {"0:a", "36:b"}},
        {"<p><p>b", {"0:b"}},
        // Headings take their size; the line is as high as its tallest font.
        {"<h1>T</h1>x", {"0:T", "54:x"}},
        // Unknown tags and comments change nothing.
        {"a<span class=x>b</span><!-- c -->c", {"0:abc"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lines(lay(c.body)), c.lines) << c.body;
    }
}

TEST(HtmlLayout, KeepsTheTitleAndIgnoresTextOutsideTheBody) {
    const HtmlPage page = layoutHtml("<html><title>Tips</title>lost<body>shown</body>after", 400, "", FakeMetrics());
    EXPECT_EQ(page.title, "Tips");
    EXPECT_EQ(lines(page), (Lines{"0:shown"}));
}

TEST(HtmlLayout, WrapsWordsAtTheRightLimitAndKeepsASplitWordTogether) {
    // Width 100: the right limit is 100 - 10 - 20 = 70 pixels, room for 10 characters after the margin.
    EXPECT_EQ(lines(lay("aaaa bbbb cccc", 100)), (Lines{"0:aaaa bbbb ", "18:cccc"}));
    // Hyphens end words too.
    EXPECT_EQ(lines(lay("well-known-word", 100)), (Lines{"0:well-", "18:known-word"}));
    // "cc" + bold "cc" is one word: both parts move to the next line.
    const HtmlPage page = lay("aaaa bb cc<b>cc</b>", 100);
    EXPECT_EQ(lines(page), (Lines{"0:aaaa bb ", "18:cccc"}));
    ASSERT_EQ(page.fragments.size(), 4u);
    EXPECT_EQ(page.fragments[2].x, 10);
    EXPECT_EQ(page.fragments[3].x, 22);
    EXPECT_EQ(page.fragments[3].kind, HtmlFragmentKind::Bold);
    // A word longer than the line stays on its line.
    EXPECT_EQ(lines(lay("abcdefghijklmnop", 100)), (Lines{"0:abcdefghijklmnop"}));
    // Too narrow to place anything.
    EXPECT_TRUE(lay("text", 50).fragments.empty());
}

TEST(HtmlLayout, IndentsListsAndMarksTheirItems) {
    const HtmlPage page = lay("<ul><li>one<li>two</ul><ol><li>first</ol>after");
    // The list indents by two line heights; an item's line break after an empty line is one line height.
    std::vector<HtmlFragment> marks;
    for (const HtmlFragment& f : page.fragments) {
        if (f.kind == HtmlFragmentKind::Bullet || f.text == "1.") {
            marks.push_back(f);
        }
    }
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].kind, HtmlFragmentKind::Bullet);
    EXPECT_EQ(marks[0].x, 10 + 2 * kLine - kLine);
    EXPECT_EQ(marks[0].y, 2 * kLine + 12); // trunc(36 + 0.7 * 18)
    EXPECT_EQ(marks[1].y, 3 * kLine + 12);
    EXPECT_EQ(marks[2].x, 20); // trunc(46 - 1.4 * 18)
    EXPECT_EQ(lines(page), (Lines{"36:one", "54:two", "126:1.first", "162:after"}));
    for (const HtmlFragment& f : page.fragments) {
        if (f.text == "one" || f.text == "first") {
            EXPECT_EQ(f.x, 46) << f.text;
        }
        if (f.text == "after") {
            EXPECT_EQ(f.x, 10);
        }
    }
}

TEST(HtmlLayout, LinksCarryTheirTargetAndAreFoundUnderThePoint) {
    const HtmlPage page = lay("see <a href=\"next.html\">next page</a> now");
    ASSERT_EQ(page.fragments.size(), 5u);
    EXPECT_EQ(page.fragments[1].kind, HtmlFragmentKind::Link);
    EXPECT_EQ(page.fragments[1].link, "next.html");
    EXPECT_EQ(page.fragments[2].link, "next.html");
    EXPECT_EQ(page.fragments[3].kind, HtmlFragmentKind::Plain);
    EXPECT_TRUE(page.fragments[3].link.empty());
    // "see " is 24 pixels from the margin: the link covers x 34..88 and y 0..16.
    ASSERT_NE(htmlLinkAt(page, 40, 5), nullptr);
    EXPECT_EQ(htmlLinkAt(page, 40, 5)->link, "next.html");
    EXPECT_EQ(htmlLinkAt(page, 20, 5), nullptr);
    EXPECT_EQ(htmlLinkAt(page, 40, 17), nullptr);
    // Styles nest: a link wins over bold and italic, italic over bold.
    const HtmlPage styled = lay("<b><i>a </i>b <a href=x>c</a></b>");
    ASSERT_EQ(styled.fragments.size(), 3u);
    EXPECT_EQ(styled.fragments[0].kind, HtmlFragmentKind::Italic);
    EXPECT_EQ(styled.fragments[1].kind, HtmlFragmentKind::Bold);
    EXPECT_EQ(styled.fragments[2].kind, HtmlFragmentKind::Link);
}

TEST(HtmlLayout, PlacesPicturesByNameFromTheBaseFolder) {
    FakeMetrics metrics;
    metrics.pictures["pages/shot.png"] = {50, 40};
    const HtmlPage page = lay("<img src=\"shot.png\">text<img src=\"missing.png\">end<br>next", 400, metrics);
    ASSERT_EQ(page.fragments[0].kind, HtmlFragmentKind::Image);
    EXPECT_EQ(page.fragments[0].image, "pages/shot.png");
    EXPECT_EQ(page.fragments[0].x, 10);
    EXPECT_EQ(page.fragments[1].x, 62); // after the picture and 2 pixels
    // The missing picture is skipped; the line is as high as the picture + 2.
    EXPECT_EQ(lines(page), (Lines{"0:textend", "42:next"}));
}

TEST(HtmlLayout, LaysTablesOutInColumnsAndStartsARowBelowTheTallestCell) {
    // Width 420: columns share 400 pixels. The first row starts 1.5 line heights below the table's line.
    const HtmlPage page = lay("<table><tr><td width=\"25%\">a<br>b<br>c<td>right<tr><td>next</table>after", 420);
    const int rowOne = 18 + 27; // trunc(18 + 1.5 * 18)
    const int rowTwo = rowOne + 2 * kLine + 27;
    EXPECT_EQ(lines(page), (Lines{std::to_string(rowOne) + ":aright", std::to_string(rowOne + kLine) + ":b",
                                  std::to_string(rowOne + 2 * kLine) + ":c", std::to_string(rowTwo) + ":next",
                                  std::to_string(rowTwo + 2 * kLine) + ":after"}));
    for (const HtmlFragment& f : page.fragments) {
        if (f.text == "right") {
            EXPECT_EQ(f.x, 110); // the second column starts at 25 % of 400 + the margin
        }
        if (f.text == "a" || f.text == "next" || f.text == "after") {
            EXPECT_EQ(f.x, 10) << f.text;
        }
    }
}

TEST(HtmlLayout, SurvivesStrayAndUnbalancedTags) {
    const HtmlPage page = lay("</ul></ol></table><tr><td>x</li><li>y</b></a>");
    EXPECT_EQ(lines(page), (Lines{"0:x", "18:y"}));
    for (const HtmlFragment& f : page.fragments) {
        EXPECT_EQ(f.x, 10) << f.text;
    }
}

} // namespace
} // namespace horvik::core
