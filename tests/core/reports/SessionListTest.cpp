/*
 * Tests the helpers behind the session list against the tree fixture's document `d`, which holds
 * the sessions, the filter, the journal and the notifier. The row helpers read
 * `d.filteredSessions()`, so the filter and the order sessions were added in decide what each row
 * shows. The pure layout helpers are checked with fixed numbers: the day bar, fitted category
 * paths, column widths and the focus after a delete. The bulk move and delete are checked for how
 * many journal entries and change signals they produce. The window listing, caption and CSV export
 * all take a category and an optional day number.
 */
#include "../lists/TreeFixture.h"

#include "core/reports/SessionList.h"
#include "core/time/DateTime.h"

using namespace horvik::core;
using horvik::core::testing::TreeTest;

namespace {

// Encodes a time on a day of March 2024, with the seconds and the last field zero, so that every
// session below falls in one known month.
double at(int day, int hour, int minute = 0) {
    return encodeDateTime({2024, 3, day, hour, minute, 0, 0});
}

// Day number of midnight on that March day, the key that day-bound helpers such as `dayBar` and
// `listedSessions` compare against.
int dayOf(int day) {
    return dayNumber(at(day, 0));
}

// Seven pixels a character (the names here are ASCII).
const TextWidth kMeasure = [](const std::string& s) { return static_cast<int>(s.size()) * 7; };

// Counts change notifications, so a test can register it with `d.notifier()` and check that a bulk
// edit produces exactly one signal.
class Signals : public view {
public:
    void subjectChanged(doc*) override { ++count; }
    int count = 0;
};

class SessionListTest : public TreeTest {
protected:
    // Fixes now at noon on the 14th, which is after every start used below, so running sessions
    // have a known length.
    SessionListTest() { clock.set(at(14, 12)); }

    // A stop of 0 or less leaves the stop unset, which is how the tests make a running session;
    // the session is complete before `addSession` puts it into the lists.
    Period* add(double start, double stop, Category* project, Category* phone) {
        Period* s = d.newSession(start, {project, phone});
        if (stop > 0) {
            s->setStopRaw(stop);
        }
        d.addSession(s);
        return s;
    }
};

// `third` is added last, so its row is 0 and `first` falls to row 2; `rowOfSession` must invert
// `sessionAtRow` for every row.
TEST_F(SessionListTest, RowsReadTheFilteredListBackwardsSoTheNewestIsOnTop) {
    Period* first = add(at(11, 9), at(11, 10), alpha, call);
    Period* second = add(at(12, 9), at(12, 10), beta, call);
    Period* third = add(at(10, 9), at(10, 10), alpha, customerX); // added last: on top, though it starts earliest
    ASSERT_EQ(sessionRowCount(d), 3U);
    EXPECT_EQ(sessionAtRow(d, 0), third);
    EXPECT_EQ(sessionAtRow(d, 2), first);
    // Row 3 equals the row count, so it is out of range and yields no session.
    EXPECT_EQ(sessionAtRow(d, 3), nullptr);
    for (Period* s : {first, second, third}) {
        EXPECT_EQ(sessionAtRow(d, static_cast<std::size_t>(rowOfSession(d, s))), s);
    }

    // Only `first` and `third` pass the alpha filter; reading backwards puts `third` on row 0 and
    // `first` on row 1, and the filtered-out `second` has no row.
    d.setFilterCategory(projects, alpha);
    EXPECT_EQ(sessionRowCount(d), 2U);
    EXPECT_EQ(rowOfSession(d, second), -1);
    EXPECT_EQ(rowOfSession(d, first), 1);
}

// Only start days are compared: `b` ends on the 12th but starts on the 11th like `a`, so there is
// no separator between them, and a missing neighbour never gets one.
TEST_F(SessionListTest, DaySeparatorsStandBetweenSessionsOfDifferentStartDays) {
    Period* a = add(at(11, 9), at(11, 10), alpha, call);
    Period* b = add(at(11, 23), at(12, 1), alpha, call); // ends on the next day, starts on the same
    Period* c = add(at(12, 8), at(12, 9), alpha, call);
    EXPECT_FALSE(daySeparatorBelow(*b, a));
    EXPECT_TRUE(daySeparatorBelow(*c, b));
    EXPECT_FALSE(daySeparatorBelow(*a, nullptr));
}

// With 48 pixels, each hour is 2 pixels: 9:00 to 12:00 gives 18 to 24, plus 1 for the stop pixel,
// which makes 25. A stop on a later day clamps to 48 with no extra pixel, and a start on an
// earlier day clamps to 0 (6:00 gives 12 + 1 = 13).
TEST(SessionDayBar, PlacesTimesOfItsDayByShareAndOtherDaysAtTheEdges) {
    struct Case {
        double start, stop;
        int left, right;
    };
    const Case cases[] = {
        {at(11, 9), at(11, 12), 18, 25}, // 9/24 and 12/24 of 48 pixels; the stop pixel is included
        {at(11, 23), at(12, 1), 46, 48}, // past midnight: to the right edge
        {at(10, 22), at(11, 6), 0, 13},  // from the day before: from the left edge
        {at(11, 0), at(11, 0), 0, 1},    // nothing long still shows one pixel
        {at(10, 8), at(12, 8), 0, 48},   // across the whole day
    };
    for (const Case& c : cases) {
        const DayBar bar = dayBar(c.start, c.stop, dayOf(11), 48);
        EXPECT_EQ(bar.left, c.left) << c.start;
        EXPECT_EQ(bar.right, c.right) << c.start;
    }
}

TEST_F(SessionListTest, CategoryPathsShowAsManyAncestorsAsFitButAlwaysTheName) {
    struct Case {
        const Category* category;
        int width;
        std::string text;
    };
    const Case cases[] = {
        {design, 1000, "Work \\ Project A \\ Design"},
        {design, kMeasure("Project A \\ Design"), "Project A \\ Design"},
        {design, kMeasure("Project A \\ Design") - 1, "Design"},
        {design, 0, "Design"},
        {projects->root(), 1000, "Projects"}, // a session on the root shows the root's name
        {nullptr, 1000, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fittedCategoryPath(c.category, kMeasure, c.width), c.text) << c.width;
    }
    // An empty measuring function gives the full path whatever the width.
    EXPECT_EQ(fittedCategoryPath(design, {}, 0), "Work \\ Project A \\ Design");
}

// Selections are row indices before the delete. For {2, 3} the row after the last is 4, which
// exists. For {1, 5} of 6, row 6 does not exist, so the row before the first, 0, is used. For {3,
// 1} of 4 the order does not matter, and the result is also 0. When no such row exists, the result
// is -1.
TEST(SessionListFocus, AfterDeletingTheRowAfterTheLastSelectedOrBeforeTheFirst) {
    struct Case {
        std::vector<int> selected;
        int count;
        int focus;
    };
    const Case cases[] = {
        {{2, 3}, 6, 4}, {{1, 5}, 6, 0}, {{0}, 1, -1}, {{3, 1}, 4, 0}, {{}, 4, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rowToFocusAfterDelete(c.selected, c.count), c.focus) << c.count;
    }
}

// The widths sum to 480; 961 pixels doubles each one to 960 and the last takes the leftover pixel,
// giving 241. With fewer pixels than the sum (199) the widths stay as given, and all-zero widths
// stay zero.
TEST(SessionListColumns, FitInProportionWithTheLastTakingTheRest) {
    const std::vector<int> widths = {40, 40, 120, 40, 120, 120};
    const std::vector<int> fitted = fitSessionColumns(widths, 961);
    EXPECT_EQ(fitted, (std::vector<int>{80, 80, 240, 80, 240, 241}));
    EXPECT_EQ(fitSessionColumns(widths, 199), widths);
    EXPECT_EQ(fitSessionColumns({0, 0}, 500), (std::vector<int>{0, 0}));

    // Grid columns: each case shows proportional widths, a floor of 5 pixels, an equal share when
    // all widths are zero, and a caption's width taken from the widest column; in the caption case
    // the first of the two widest columns gives up 10. Borrowing stops where the two columns meet
    // at 27.
    EXPECT_EQ(fitGridColumns({5, 20, 5, 20}, 110), (std::vector<int>{10, 40, 10, 40}));
    EXPECT_EQ(fitGridColumns({1, 100}, 60), (std::vector<int>{5, 49})); // at least 5
    EXPECT_EQ(fitGridColumns({0, 0, 0}, 90), (std::vector<int>{29, 29, 29}));
    // A column too narrow for its caption borrows from the widest one.
    EXPECT_EQ(fitGridColumns({5, 20, 5, 20}, 110, {0, 0, 20, 0}), (std::vector<int>{10, 30, 20, 40}));
    EXPECT_EQ(fitGridColumns({1, 100}, 60, {200, 0}), (std::vector<int>{27, 27})); // never past the widest
}

// `oneMove` measures the journal cost of a single move. Then `b`, already in beta, is skipped, so
// the bulk move changes 2 sessions, writes twice that cost and signals once. The second tree's
// category is left untouched.
TEST_F(SessionListTest, MovingSelectedSessionsChangesOnlyThoseWithAnotherCategoryInOneSignal) {
    Period* a = add(at(11, 9), at(11, 10), alpha, call);
    Period* b = add(at(12, 9), at(12, 10), beta, call);
    Period* c = add(at(13, 9), at(13, 10), alpha, call);
    const std::size_t before = d.journal().size();
    d.moveSession(c, projects, beta);
    const std::size_t oneMove = d.journal().size() - before;
    // Moves `c` back so that the bulk move below has two sessions to change.
    d.moveSession(c, projects, alpha);

    Signals signals;
    d.notifier().registerView(&signals);
    const std::size_t start = d.journal().size();
    EXPECT_EQ(moveSessions(d, {a, b, c}, projects, beta), 2);
    EXPECT_EQ(d.journal().size() - start, 2 * oneMove);
    EXPECT_EQ(signals.count, 1);
    for (Period* s : {a, b, c}) {
        EXPECT_EQ(s->categoryOf(0), beta);
        EXPECT_EQ(s->categoryOf(1), call);
    }
    // All three one-hour sessions now count under beta.
    EXPECT_EQ(d.lengthText(alpha), "0:00");
    EXPECT_EQ(d.lengthText(beta), "3:00");

    // Nothing left to move: no change and no further signal.
    EXPECT_EQ(moveSessions(d, {a, b}, projects, beta), 0);
    EXPECT_EQ(signals.count, 1);
    d.notifier().unregisterView(&signals);
}

// The delete removes the running, current session and a duplicated entry; the lists, running
// sessions, current session, lengths and rows must all update with one signal. Three reverts
// restore the sessions in their original order.
TEST_F(SessionListTest, DeletingSeveralSessionsCutsTheListsOnceSignalsOnceAndUndoBringsThemBack) {
    Period* a = add(at(11, 9), at(11, 10), alpha, call);
    Period* kept = add(at(11, 11), at(11, 12), alpha, call);
    Period* b = add(at(12, 9), at(12, 10), beta, call);
    Period* running = add(at(14, 9), 0, beta, call);
    d.setCurrentSession(running);
    Signals signals;
    d.notifier().registerView(&signals);
    // `a` is named twice, and deleting it is still expected to leave only `kept`.
    d.deleteSessions({a, running, b, a});
    EXPECT_EQ(signals.count, 1);
    EXPECT_EQ(d.sessions(), std::vector<Period*>{kept});
    EXPECT_EQ(d.filteredSessions(), std::vector<Period*>{kept});
    EXPECT_TRUE(d.runningSessions().empty());
    EXPECT_EQ(d.currentSession(), nullptr);
    EXPECT_EQ(d.lengthText(alpha), "1:00");
    EXPECT_EQ(d.lengthText(beta), "0:00");
    EXPECT_EQ(rowOfSession(d, a), -1);
    for (int i = 0; i < 3; ++i) {
        d.revertLast();
    }
    EXPECT_EQ(d.sessions(), (std::vector<Period*>{a, kept, b, running}));
    EXPECT_EQ(sessionRowCount(d), 4U);
    d.notifier().unregisterView(&signals);
}

// The window key is a category, compared exactly so that `design` below projectA is left out, and
// an optional day that a session only has to touch, which includes the overnight one. The newest
// start comes first; for equal starts, `twin`, added later, comes before `early`. A null category
// means any category, and the document filter still applies on top.
TEST_F(SessionListTest, TheWindowListsSessionsOnTheCategoryItselfTouchingTheDayLatestStartFirst) {
    Period* early = add(at(11, 9), at(11, 10), projectA, call);
    Period* overnight = add(at(10, 22), at(11, 2), projectA, call);
    Period* below = add(at(11, 12), at(11, 13), design, call);      // filed below: not listed
    Period* twin = add(at(11, 9), at(11, 11), projectA, customerX); // same start as `early`, added later
    Period* other = add(at(12, 9), at(12, 10), projectA, call);
    Period* running = add(at(14, 8), 0, projectA, call);
    (void)below;

    EXPECT_EQ(listedSessions(d, {projectA, std::nullopt}),
              (std::vector<Period*>{running, other, twin, early, overnight}));
    EXPECT_EQ(listedSessions(d, {projectA, dayOf(11)}), (std::vector<Period*>{twin, early, overnight}));
    EXPECT_EQ(listedSessions(d, {nullptr, dayOf(14)}), (std::vector<Period*>{running}));
    EXPECT_TRUE(listedSessions(d, {nullptr, dayOf(13)}).empty());
    EXPECT_EQ(listedSessions(d, {nullptr, std::nullopt}).size(), 6U);

    d.setFilterCategory(calls, customerX);
    EXPECT_EQ(listedSessions(d, {projectA, std::nullopt}), (std::vector<Period*>{twin}));
}

TEST_F(SessionListTest, CaptionNamesTheCategoryAndTheDay) {
    d.setTranslator([](const std::string& key) {
        return key == "sessionlist.caption" ? std::string("Sessions of %s")
               : key == "menu.Session1"     ? std::string("Session list")
                                            : key;
    });
    // The category's name fills the translated template and a day adds its ISO date; with no
    // category the menu text is used.
    EXPECT_EQ(sessionListCaption(d, {projectA, std::nullopt}), "Sessions of Project A");
    EXPECT_EQ(sessionListCaption(d, {projectA, dayOf(11)}), "Sessions of Project A 2024-03-11");
    EXPECT_EQ(sessionListCaption(d, {nullptr, std::nullopt}), "Session list");
}

// Customer X's name contains quotes and a comma, so the CSV shows quotes doubled inside quoted
// fields. The lines run newest-added first and end with CRLF. The span names both dates when it
// crosses midnight. A window on alpha, which has no sessions, leaves only the header.
TEST_F(SessionListTest, CsvExportHasTheHeaderAndOneLinePerSessionWithoutTheDayBar) {
    d.setTranslator([](const std::string& key) {
        return key == "TimeSpan" ? std::string("Time span") : key == "session.Length" ? std::string("Length") : key;
    });
    d.rename(customerX, "Customer \"X\", Ltd");
    add(at(10, 22), at(11, 2, 15), design, customerX);
    add(at(11, 9), at(11, 10, 30), projectB, call);
    add(at(11, 12), at(11, 13), design, call);

    const std::string header = "\"Time span\",\"Length\",\"Projects\",\"Calls\"\r\n";
    const std::string overnight = "\"4:15\",\"Work \\ Project A \\ Design\",\"Call \\ Customer \"\"X\"\", Ltd\"\r\n";
    EXPECT_EQ(sessionListCsv(d, {}),
              header +
                  "\"2024-03-11 12:00:00 - 13:00:00\",\"1:00\",\"Work \\ Project A \\ Design\",\"Call\"\r\n"
                  "\"2024-03-11 09:00:00 - 10:30:00\",\"1:30\",\"Work \\ Project B\",\"Call\"\r\n"
                  "\"2024-03-10 22:00:00 - 2024-03-11 02:15:00\"," +
                  overnight);
    // With a day, the time span names a date only where it is not that day.
    EXPECT_EQ(sessionListCsv(d, {design, dayOf(11)}),
              header + "\"12:00:00 - 13:00:00\",\"1:00\",\"Work \\ Project A \\ Design\",\"Call\"\r\n" +
                  "\"2024-03-10 22:00:00 - 2024-03-11 02:15:00\"," + overnight);
    EXPECT_EQ(sessionListCsv(d, {alpha, std::nullopt}), header);
}

} // namespace
