/*
 * Tests how the filter editor builds its text from the category filters and a span kind, how typed
 * custom-range fields are checked, and how applying an edit changes the document. The fixture's
 * translator returns "today" for that key and wraps every other key in angle brackets, so the
 * expected strings show which translated words each text uses. In these tests kind 0 adds no span
 * text, kind 1 is the typed range, kind 2 is today and kind 4 is this week.
 */
#include "TreeFixture.h"

#include "core/lists/FilterEditing.h"
#include "core/time/DateTime.h"
#include "core/time/TimeSpan.h"

using namespace horvik::core;
using horvik::core::testing::TreeTest;

namespace {

class FilterEditingTest : public TreeTest {
protected:
    FilterEditingTest() {
        // Wrapping unknown keys makes each lookup visible in the output, such as "<from>" and
        // "<to>".
        d.setTranslator([](const std::string& key) { return key == "today" ? std::string("today") : "<" + key + ">"; });
    }
};

TEST_F(FilterEditingTest, TextJoinsCategoryFiltersAndTheDialogsSpanOrShowsOnlyTheSpanOnceRemoved) {
    const double from = encodeDate(2024, 3, 1);
    const double to = encodeDate(2024, 3, 7);
    // Kind 0 with no category filter adds nothing, so the text is empty.
    EXPECT_EQ(editedFilterText(d, false, 0, from, to), "");
    EXPECT_EQ(editedFilterText(d, false, 2, from, to), "today");
    EXPECT_EQ(editedFilterText(d, false, 1, from, to), "<from> 2024-03-01 <to> 2024-03-07");

    d.setFilterCategory(projects, projectA);
    d.setFilterCategory(calls, customerX);
    // Each filter's category name is joined with ", " in the order the trees are listed, and any
    // span text follows them.
    EXPECT_EQ(editedFilterText(d, false, 0, from, to), "Project A, Customer X");
    EXPECT_EQ(editedFilterText(d, false, 2, from, to), "Project A, Customer X, today");
    // true leaves the category filters out of the text, so only the span remains, or nothing for
    // kind 0.
    EXPECT_EQ(editedFilterText(d, true, 2, from, to), "today");
    EXPECT_EQ(editedFilterText(d, true, 0, from, to), "");
}

TEST(CustomRange, RefusesWhatIsNotADayOfTheSupportedYearsInOrder) {
    using P = RangeCheck::Problem;
    struct Case {
        RangeEdits edits;
        P problem;
        int field;
    };
    // Fields 0-2 are the first day's year, month and day and 3-5 the last day's; a missing date,
    // an out-of-range year or a reversed range points at field 0 or 3, and a leading space counts
    // as not a number.
    const Case cases[] = {
        {{"2024", "3", "1", "2024", "3", "31"}, P::None, -1},
        {{"2024", "3", "1", "2024", "3", "1"}, P::None, -1}, // one day
        {{"2024", "abc", "1", "2024", "3", "31"}, P::NotANumber, 1},
        {{"2024", "3", "1", "2024", "3", ""}, P::NotANumber, 5},
        {{"2024", "3", "1", "2024", " 3", "1"}, P::NotANumber, 4},
        {{"2024", "4", "31", "2024", "5", "1"}, P::NoSuchDate, 0}, // April has 30 days
        {{"2024", "3", "1", "2023", "2", "29"}, P::NoSuchDate, 3},
        {{"1899", "12", "31", "2024", "1", "1"}, P::OutOfRange, 0},
        {{"2024", "1", "1", "10000", "1", "1"}, P::OutOfRange, 3},
        {{"2024", "3", "8", "2024", "3", "7"}, P::Reversed, 0}, // refused, not swapped
    };
    for (const Case& c : cases) {
        const RangeCheck check = checkCustomRange(c.edits);
        EXPECT_EQ(check.problem, c.problem) << c.edits[0] << "-" << c.edits[1] << "-" << c.edits[2];
        EXPECT_EQ(check.field, c.field) << c.edits[1];
    }
    const RangeCheck ok = checkCustomRange({"2024", "3", "1", "2024", "3", "31"});
    EXPECT_EQ(ok.first, encodeDate(2024, 3, 1));
    EXPECT_EQ(ok.last, encodeDate(2024, 3, 31));
    // dateEdits drops the time of day: noon on 7 March still gives 2024, 3 and 7, without zero
    // padding.
    EXPECT_EQ(dateEdits(encodeDate(2024, 3, 7) + 0.5), (std::array<std::string, 3>{"2024", "3", "7"}));
}

TEST_F(FilterEditingTest, ApplyingSetsTheSpanAndRemovesEveryCategoryFilterOnlyWhenAsked) {
    d.setFilterCategory(projects, projectA);
    const double from = encodeDate(2024, 3, 1);
    const double to = encodeDate(2024, 3, 7);
    // With false the Projects filter stays, and kind 1 stores a Range from the day numbers of from
    // and to.
    applyFilterEdit(d, false, 1, from, to);
    EXPECT_EQ(projects->filterCategory(), projectA);
    EXPECT_TRUE(d.timeSpan().is(SpanKind::Range));
    EXPECT_EQ(d.timeSpan().firstDay, dayNumber(from));
    EXPECT_EQ(d.timeSpan().lastDay, dayNumber(to));

    // true resets the Projects filter to its root, and kind 4 becomes ThisWeek.
    applyFilterEdit(d, true, 4, from, to);
    EXPECT_EQ(projects->filterCategory(), projects->root());
    EXPECT_TRUE(projects->root()->isFilterCategory());
    EXPECT_FALSE(projectA->isFilterCategory());
    EXPECT_TRUE(d.timeSpan().is(SpanKind::ThisWeek));
    EXPECT_EQ(d.timeSpan().from, from); // kept whatever the kind
}

} // namespace
