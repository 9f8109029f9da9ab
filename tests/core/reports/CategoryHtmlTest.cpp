/*
 * Tests categoryHtml, which writes a list of category rows with their tree levels as an HTML page
 * of time used per category. It also tests the two ways of getting those rows: expandedSubtree
 * takes every row under a category, and visibleSubtree takes what a CatTreeRows view shows for an
 * ExpandedSet. The fixture fixes the clock and the translated texts, so the title, the date and
 * the column headers are known. The tests compare whole pages, parts of pages, and pages built
 * from both row sources.
 */
#include "core/reports/CategoryHtml.h"

#include "core/lists/CatTreeRows.h"
#include "core/lists/ExpandedSet.h"
#include "core/model/AdvTimerFile.h"
#include "core/time/Clock.h"
#include "core/time/DateTime.h"

#include <gtest/gtest.h>

#include <map>

namespace horvik::core {
namespace {

// Work (R&D <new> (Design), Admin) in one tree; two hours on Design, 30 minutes on Admin.
class CategoryHtmlTest : public ::testing::Test {
protected:
    // The clock stands at 2024-03-13 10:30, which is why every page reads "Date: 2024-03-13"; the
    // document is built on this clock.
    CategoryHtmlTest() : clock(encodeDateTime({2024, 3, 13, 10, 30, 0, 0})), d(clock) {
        d.seedGids(3);
        // Keys not in the map come back as they are, so a missing text shows as its key rather
        // than failing.
        d.setTranslator([](const std::string& key) {
            static const std::map<std::string, std::string> kTexts = {
                {"timeUsed", "Time used"}, {"Date", "Date"},    {"filter.Filter", "Filter"}, {"Name", "Name"},
                {"hourAb", "h"},           {"minuteAb", "min"}, {"session.Length", "Length"}};
            const auto it = kTexts.find(key);
            return it != kTexts.end() ? it->second : key;
        });
        projects = d.addCategorySystem("Projects", false);
        work = d.addChild(projects->root(), "Work");
        rnd = d.addChild(work, "R&D <new>");
        design = d.addChild(rnd, "Design");
        admin = d.addChild(work, "Admin");
        // Lengths are fractions of a day: 2.0 / 24 is two hours on Design and 0.5 / 24 is 30
        // minutes on Admin, so Work totals 2:30 and R&D <new> 2:00.
        session(encodeDateTime({2024, 3, 12, 8, 0, 0, 0}), 2.0 / 24, design);
        session(encodeDateTime({2024, 3, 12, 11, 0, 0, 0}), 0.5 / 24, admin);
    }
    // Makes a finished session on one category: the stop is set before the session is added to the
    // document.
    void session(double start, double length, Category* category) {
        Period* s = d.newSession(start, {category});
        s->setStopRaw(start + length);
        d.addSession(s);
    }

    FixedClock clock;
    AdvTimerFile d;
    CatSys* projects;
    Category* work;
    Category* rnd;
    Category* design;
    Category* admin;
};

// With three levels, the header spans 3 columns and each deeper row adds a 20-pixel cell; font
// sizes run +1, +0, -1 from the top level down. Admin is listed before R&D <new> even though it
// was added after it.
TEST_F(CategoryHtmlTest, PageOfAThreeLevelSubtreeIndentsDeeperRowsAndEscapesNames) {
    const std::string expected = "<html><head>\r\n"
                                 "<title>Time used</title>\r\n"
                                 "</head><body>\r\n"
                                 "Date: 2024-03-13<br>\r\n"
                                 "<p><table>\r\n"
                                 "<tr><td colspan='3'><i>Name</i><td><i>Length (h:min)</i></tr>\r\n"
                                 "<tr>\r\n"
                                 "<td colspan='3'><font size='+1'>Work</font>"
                                 "<td align='right'><font size='+1'>2:30</font><tr>\r\n"
                                 "<td width='20'><td colspan='2'><font size='+0'>Admin</font>"
                                 "<td align='right'><font size='+0'>0:30</font><tr>\r\n"
                                 "<td width='20'><td colspan='2'><font size='+0'>R&amp;D &lt;new&gt;</font>"
                                 "<td align='right'><font size='+0'>2:00</font><tr>\r\n"
                                 "<td width='20'><td width='20'><td><font size='-1'>Design</font>"
                                 "<td align='right'><font size='-1'>2:00</font>"
                                 "</table></body></html>\r\n";
    EXPECT_EQ(categoryHtml(d, expandedSubtree(*work)), expected);
}

// With only one level shown, that level takes the deepest size, -1, and the header's colspan drops
// to 1.
TEST_F(CategoryHtmlTest, ACollapsedCategoryIsOneRowWithoutColspan) {
    ExpandedSet expanded;
    CatTreeRows rows(d, expanded, true);
    rows.load(projects->root());
    // Row 0 is the Projects root; opening it puts Work at row 1, with Work itself still closed.
    rows.expand(0); // Work shows, collapsed
    // Work's children are hidden, so the subtree from row 1 is Work alone.
    const auto visible = visibleSubtree(rows, 1);
    ASSERT_EQ(visible.size(), 1U);
    const std::string page = categoryHtml(d, visible);
    EXPECT_NE(page.find("<tr><td colspan='1'><i>Name</i>"), std::string::npos);
    EXPECT_NE(page.find("<tr>\r\n<td><font size='-1'>Work</font><td align='right'><font size='-1'>2:30</font>"
                        "</table>"),
              std::string::npos)
        << page;
}

// The rows are Projects 0, Work 1, Admin 2, R&D <new> 3 and Design 4; levels count from the root
// at 0.
TEST_F(CategoryHtmlTest, VisibleSubtreeStopsAtTheFirstRowNotDeeperThanTheSelection) {
    ExpandedSet expanded;
    expanded.insert(work->gid());
    expanded.insert(rnd->gid());
    CatTreeRows rows(d, expanded, true);
    rows.load(projects->root()); // Projects, Work, Admin, R&D <new>, Design
    std::vector<std::string> names;
    for (const HtmlRow& r : visibleSubtree(rows, 3)) {
        names.push_back(r.category->name() + "/" + std::to_string(r.level));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"R&D <new>/2", "Design/3"}));
    // Starting at Admin, the next row (R&D <new>) is not deeper, so only Admin is taken; row 9 is
    // past the end, so nothing is taken.
    EXPECT_EQ(visibleSubtree(rows, 2).size(), 1U); // Admin: its sibling below ends it
    EXPECT_TRUE(visibleSubtree(rows, 9).empty());
}

// Design is not in the set, but it has no children, so every row is open and both row sources must
// give the same page.
TEST_F(CategoryHtmlTest, AFullyExpandedTreeExportsWhatTheCommandLineExports) {
    ExpandedSet expanded;
    for (const Category* c : {projects->root(), work, rnd}) {
        expanded.insert(c->gid());
    }
    CatTreeRows rows(d, expanded, true);
    rows.load(projects->root());
    EXPECT_EQ(categoryHtml(d, visibleSubtree(rows, rows.rowOf(work->gid()))), categoryHtml(d, expandedSubtree(*work)));
    EXPECT_EQ(categoryHtml(d, visibleSubtree(rows, 0)), categoryHtml(d, expandedSubtree(*projects->root())));
}

// A filter adds a "Filter:" line after the date, with the category name escaped as in the table.
TEST_F(CategoryHtmlTest, AFilterInForceIsNamedWithEscapes) {
    d.setFilterCategory(projects, rnd);
    const std::string page = categoryHtml(d, expandedSubtree(*rnd));
    EXPECT_NE(page.find("Date: 2024-03-13<br>\r\nFilter: R&amp;D &lt;new&gt;<br>\r\n<p><table>"), std::string::npos)
        << page;
}

} // namespace
} // namespace horvik::core
