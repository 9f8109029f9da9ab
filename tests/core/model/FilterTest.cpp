#include "ModelFixture.h"

#include "core/time/TimeSpan.h"
#include "core/util/Error.h"

using namespace horvik::core;
using namespace horvik::core::testing;

TEST_F(ModelTest, TodaySpanCountsOnlyThePartOfAnOvernightSession) {
    // The clock stands at 2024-03-13 10:00. So this 23:00 to 01:00 session has one hour inside
    // today, and the other session lies entirely on an earlier day.
    Period* overnight = session(at(2024, 3, 12, 23), at(2024, 3, 13, 1), design, coding, ann);
    Period* older = session(at(2024, 3, 11, 8), at(2024, 3, 11, 9), design, coding, ann);
    const int before = counter.changes;
    // Changing the span must send exactly one change signal to the fixture's counting view.
    d.setTimeSpan(static_cast<int>(SpanKind::Today), 0, 0);
    EXPECT_EQ(counter.changes, before + 1);
    EXPECT_EQ(d.filteredSessions(), std::vector<Period*>{overnight});
    // Only the part after midnight is counted: 00:00 to 01:00 is "1:00", not the full two hours.
    EXPECT_EQ(d.lengthText(design), "1:00");
    EXPECT_EQ(design->finishedCount, 1);
    // The fixture translator wraps each key in brackets, so the span name is the translated key.
    EXPECT_EQ(d.spanName(), "[today]");
    EXPECT_EQ(d.filterText(), "[today]");
    d.setFilterCategory(activities, coding);
    EXPECT_EQ(d.categoryFilterText(), "Coding");
    // The category part comes first and the span part after it, joined by ", ".
    EXPECT_EQ(d.filterText(), "Coding, [today]");
    // Kind 0 with both bounds 0 drops the span part of the text and lets both sessions pass again.
    d.setTimeSpan(0, 0, 0);
    EXPECT_EQ(d.filterText(), "Coding");
    EXPECT_EQ(d.filteredSessions(), (std::vector<Period*>{overnight, older}));
    // Both sessions now count in full: the overnight 2 hours plus the older 1 hour make "3:00".
    EXPECT_EQ(d.lengthText(design), "3:00");
}

TEST_F(ModelTest, FilteredSessionsFollowEveryChangeInListOrder) {
    d.setTimeSpan(static_cast<int>(SpanKind::Today), 0, 0);
    Period* a = session(at(2024, 3, 13, 6), at(2024, 3, 13, 7), design, coding, ann);
    Period* b = session(at(2024, 3, 10, 6), at(2024, 3, 10, 7), design, coding, ann); // not today
    Period* c = session(at(2024, 3, 13, 8), at(2024, 3, 13, 9), design, coding, ann);
    // b lies on 2024-03-10, outside today, so only a and c are kept.
    EXPECT_EQ(d.filteredSessions(), (std::vector<Period*>{a, c}));
    d.setStartStop(b, at(2024, 3, 13, 7), at(2024, 3, 13, 7, 30)); // moves into today: between a and c
    EXPECT_EQ(d.filteredSessions(), (std::vector<Period*>{a, b, c}));
    // Moving a to March 1 takes it out of today, so it leaves the kept list while b and c stay in
    // order.
    d.setStartStop(a, at(2024, 3, 1, 7), at(2024, 3, 1, 8));
    EXPECT_EQ(d.filteredSessions(), (std::vector<Period*>{b, c}));
    d.setFilterCategory(users, bob);
    // Every session is booked on Ann, so filtering the users tree on Bob keeps none.
    EXPECT_TRUE(d.filteredSessions().empty());
    // Rebooking c on Bob must add it to the kept list without a full recalculation.
    d.moveSession(c, users, bob);
    EXPECT_EQ(d.filteredSessions(), std::vector<Period*>{c});
    // Bob's total is c alone, 08:00 to 09:00.
    EXPECT_EQ(d.lengthText(bob), "1:00");
    // The kept list is what a full recomputation gives.
    const auto kept = d.filteredSessions();
    d.fullCalc();
    EXPECT_EQ(d.filteredSessions(), kept);
}

TEST_F(ModelTest, TodoFilterKeepsItemsFiledAboveTheFilterCategory) {
    Plan* onCustomerA = d.newItem({customerA, coding, ann});
    // The projects root lies above Website, so this item passes the Website filter.
    Plan* onRoot = d.newItem({projects->root(), coding, ann});
    Plan* onSibling = d.newItem({customerB, coding, ann});
    Plan* onDesign = d.newItem({design, coding, ann});
    for (Plan* p : {onCustomerA, onRoot, onSibling, onDesign}) {
        d.addItem(p);
    }
    d.setFilterCategory(projects, website);
    EXPECT_TRUE(d.passesTodoFilter(onCustomerA));
    EXPECT_TRUE(d.passesTodoFilter(onRoot));
    EXPECT_FALSE(d.passesTodoFilter(onSibling));
    EXPECT_TRUE(d.passesTodoFilter(onDesign));
    // Failing one tree is enough.
    d.setFilterCategory(activities, meetings);
    // The item is filed on Coding, which is neither above nor below Meetings.
    EXPECT_FALSE(d.passesTodoFilter(onDesign));

    // Filtering activities on the tree's root lets Coding pass again, so only the completed state
    // decides below.
    d.setFilterCategory(activities, activities->root());
    d.setCompleted(onDesign, 1);
    d.setHideCompleted(true);
    EXPECT_FALSE(d.passesTodoFilter(onDesign));
    // With hide-completed on, the completed item fails. When true is passed as the second
    // argument, it passes anyway.
    EXPECT_TRUE(d.passesTodoFilter(onDesign, true));
}

// A DueDay span selects items whose due date falls on the given day. A due time of 17:00 on March
// 15 matches the day at(2024, 3, 15). The other item keeps its default due date.
TEST_F(ModelTest, DueDaySpanSelectsItemsByDueDateAndNoSessions) {
    session(at(2024, 3, 13, 6), at(2024, 3, 13, 7), design, coding, ann);
    Plan* due = d.newItem({design, coding, ann});
    Plan* other = d.newItem({design, coding, ann});
    d.addItem(due);
    d.addItem(other);
    d.setDueDate(due, at(2024, 3, 15, 17));
    d.setTimeSpan(static_cast<int>(SpanKind::DueDay), at(2024, 3, 15), 0);
    EXPECT_TRUE(d.passesTodoFilter(due));
    EXPECT_FALSE(d.passesTodoFilter(other));
    // Under a DueDay span no session passes, not even today's 06:00 session.
    EXPECT_TRUE(d.filteredSessions().empty());
    EXPECT_EQ(d.spanName(), "");
}

TEST_F(ModelTest, SessionWithTheWrongNumberOfCategoriesIsAnError) {
    Period* s = session(at(2024, 3, 13, 6), at(2024, 3, 13, 7), design, coding, ann);
    // The fixture has three trees, so a session holding only two categories breaks the
    // one-category-per-tree rule that passesSessionFilter enforces.
    s->categories().resize(2);
    EXPECT_THROW(d.passesSessionFilter(s), Error);
}

// spentTime returns days, so it is multiplied by 24 to get hours.
TEST_F(ModelTest, SpentTimeSumsSessionsAtOrBelowTheItemsCategories) {
    session(at(2024, 3, 13, 6), at(2024, 3, 13, 7), design, coding, ann);
    session(at(2024, 3, 13, 7), at(2024, 3, 13, 7, 30), website, coding, ann);
    session(at(2024, 3, 13, 8), at(2024, 3, 13, 9), customerB, coding, ann);
    running(at(2024, 3, 13, 9, 45), design, coding, ann);
    Plan* item = d.newItem({website, coding, users->root()});
    d.addItem(item);
    // The total is 1 h on Design (below Website) plus 0.5 h on Website plus 0.25 h for the running
    // session from 09:45 to the clock's 10:00, which makes 1.75. The Customer B hour is outside
    // Website, and the users root matches Ann.
    EXPECT_NEAR(d.spentTime(item) * 24, 1.75, 1e-9);
}

TEST_F(ModelTest, EmptyCategoryInsideTheFilterShowsZero) {
    EXPECT_EQ(d.lengthText(customerB), "0:00");
    d.setFilterCategory(projects, customerA);
    // Once the filter is on Customer A, Customer B lies outside it and shows an empty string
    // instead of "0:00".
    EXPECT_EQ(d.lengthText(customerB), "");
}

TEST_F(ModelTest, SessionsOfAndItemsOfListDirectBookings) {
    Period* s = session(at(2024, 3, 13, 6), at(2024, 3, 13, 7), design, coding, ann);
    Plan* p = d.newItem({website, coding, ann});
    d.addItem(p);
    EXPECT_EQ(d.sessionsOf(design), std::vector<Period*>{s});
    // Only direct bookings are listed: the Design session does not appear under Website, its
    // parent.
    EXPECT_TRUE(d.sessionsOf(website).empty());
    EXPECT_EQ(d.itemsOf(website), std::vector<Plan*>{p});
    d.moveSession(s, projects, website);
    EXPECT_EQ(d.sessionsOf(website), std::vector<Period*>{s});
    EXPECT_TRUE(d.sessionsOf(design).empty());
}

TEST_F(ModelTest, FilterSubtreeFollowsATreeChangeBeforeTheNextRecalculation) {
    Period* s = session(at(2024, 3, 13, 6), at(2024, 3, 13, 7), design, coding, ann);
    d.setFilterCategory(projects, customerA); // marks the subtree
    EXPECT_TRUE(d.passesSessionFilter(s));
    // Design sits below Website, so moving Website under Customer B takes the session out of the
    // marked Customer A subtree.
    d.moveRaw(website, customerB); // as the reader and undo move categories, without a recalculation
    EXPECT_FALSE(d.passesSessionFilter(s));
    d.moveRaw(website, customerA);
    EXPECT_TRUE(d.passesSessionFilter(s));
    // Filtering on the session's own category passes.
    d.setFilterCategory(projects, design);
    EXPECT_TRUE(d.passesSessionFilter(s));
    d.setFilterCategory(projects, customerB);
    EXPECT_FALSE(d.passesSessionFilter(s));
}
