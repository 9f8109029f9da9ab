/*
 * Tests the to-do list helpers over the TreeTest document: sorting and filtering rows, the
 * header-click sort state, matching rows to the selected categories, cell and path texts, due
 * messages, the properties panel, the current user's branch and the new-item question. The
 * translator maps a few keys to words and returns every other key unchanged, so untranslated keys
 * appear literally in the expected strings. add() files items an hour apart on the test clock,
 * which gives the default sort's "newer first" a fixed order.
 */
#include "TreeFixture.h"

#include "core/lists/PlanRows.h"
#include "core/lists/PlanTexts.h"
#include "core/time/DateTime.h"
#include "core/time/DateTimeFormatter.h"

using namespace horvik::core;
using horvik::core::testing::TreeTest;

namespace {

class PlanRowsTest : public TreeTest {
protected:
    PlanRowsTest() {
        d.setTranslator([](const std::string& key) {
            static const std::map<std::string, std::string> kTexts = {
                {"today", "today"},         {"day", "day"},
                {"late", "late"},           {"Days", "Days"},
                {"main.isdue", "is due"},   {"main.sessionrun", "Running:"},
                {"task.completed", "done"}, {"task.notcompleted", "open"},
                {"task.nostop", "not yet"}, {"unknown", "unknown"}};
            const auto it = kTexts.find(key);
            // An unknown key comes back as it is, which is why the properties show
            // "[hourAb:minuteAb]".
            return it != kTexts.end() ? it->second : key;
        });
    }

    Plan* add(const std::string& text, int priority, double due, Category* project, Category* callCat = nullptr,
              bool done = false) {
        // Without a second category the item falls back to the Calls root, so it is filed in both
        // trees.
        Plan* p = d.newItem({project, callCat != nullptr ? callCat : calls->root()});
        p->text = text;
        p->priority = priority;
        p->dueDate = due;
        d.addItem(p);
        clock.advance(1.0 / 24); // each item is added an hour after the one before
        if (done) {
            d.setCompleted(p, 1);
        }
        return p;
    }

    std::vector<std::string> texts(const PlanSort& sort) const {
        std::vector<std::string> out;
        for (const Plan* p : planRows(d, sort)) {
            out.push_back(p->text);
        }
        return out;
    }
};

using Texts = std::vector<std::string>;

TEST_F(PlanRowsTest, EachColumnSortsBothWaysAndTiesKeepTheDocumentOrder) {
    // day is an arbitrary day number, and a due date of 0 stands for no due date, which sorts
    // after the dated items and gives an empty cell.
    const double day = 45000;
    add("b", 4, day + 2, beta);
    add("a", 4, 0, alpha);
    add("C", 1, day + 1, work, nullptr, true);
    add("ab", 9, day + 1, projectA);
    add("a", 2, day + 2, design);

    struct Case {
        int column;
        Texts ascending;
        Texts descending;
    };
    const Case cases[] = {
        // Open first, then priority, then due items by date before those without, then newer first.
        {PlanSort::kNone, {"a", "b", "a", "ab", "C"}, {"C", "ab", "a", "b", "a"}},
        {PlanSort::kState, {"b", "a", "ab", "a", "C"}, {"C", "b", "a", "ab", "a"}},
        {PlanSort::kPriority, {"C", "a", "b", "a", "ab"}, {"ab", "b", "a", "a", "C"}},
        // Byte-wise: capitals before small letters, a text before its continuations.
        {PlanSort::kText, {"C", "a", "a", "ab", "b"}, {"b", "ab", "a", "a", "C"}},
        {PlanSort::kDueDate, {"C", "ab", "b", "a", "a"}, {"a", "b", "a", "C", "ab"}},
        // Path order, case-insensitive: Alpha, beta, Work, Work \ Project A, Work \ Project A \ Design.
        {PlanSort::kFirstCategory, {"a", "b", "C", "ab", "a"}, {"a", "ab", "C", "b", "a"}},
        // Every item lies on the second tree's root; a column past the last tree orders nothing.
        {PlanSort::kFirstCategory + 1, {"b", "a", "C", "ab", "a"}, {"b", "a", "C", "ab", "a"}},
        {PlanSort::kFirstCategory + 2, {"b", "a", "C", "ab", "a"}, {"b", "a", "C", "ab", "a"}},
    };
    // Descending reverses only the key: ties keep document order both ways, as the two cases past
    // the first tree show.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(texts({c.column, false}), c.ascending);
        EXPECT_EQ(texts({c.column, true}), c.descending);
    }
}

TEST_F(PlanRowsTest, RowsFollowTheToDoFilter) {
    add("open", 4, 0, work);
    add("done", 4, 0, work, nullptr, true);
    add("elsewhere", 4, 0, beta);
    // Open items come first, so the completed "done" is last, and "elsewhere", added later, comes
    // before "open".
    EXPECT_EQ(texts({}), (Texts{"elsewhere", "open", "done"}));
    d.setHideCompleted(true);
    // Hiding completed items drops "done".
    EXPECT_EQ(texts({}), (Texts{"elsewhere", "open"}));
    d.setFilterCategory(projects, projectA);
    // An item filed above the filter category stays; one beside it goes.
    EXPECT_EQ(texts({}), (Texts{"open"}));
}

TEST(PlanSort, AHeaderClickStartsAscendingAndASecondClickReverses) {
    PlanSort sort;
    // A click on a new column starts ascending, a click on the current column flips the direction,
    // and switching columns starts ascending again.
    sort.clickColumn(PlanSort::kPriority);
    EXPECT_EQ(sort, (PlanSort{PlanSort::kPriority, false}));
    sort.clickColumn(PlanSort::kPriority);
    EXPECT_EQ(sort, (PlanSort{PlanSort::kPriority, true}));
    sort.clickColumn(PlanSort::kPriority);
    EXPECT_FALSE(sort.descending);
    sort.clickColumn(PlanSort::kPriority);
    sort.clickColumn(PlanSort::kText);
    EXPECT_EQ(sort, (PlanSort{PlanSort::kText, false}));
}

TEST_F(PlanRowsTest, BestMatchScoresParentStepsAndPrefersOpenItems) {
    Plan* onWork = add("work", 4, 0, work, call);
    Plan* onA = add("a", 4, 0, projectA, call);
    Plan* onB = add("b", 4, 0, projectB, call);
    Plan* onRoot = add("root", 4, 0, projects->root(), calls->root());
    const std::vector<const Category*> selected = {projectA, call};
    // Per tree, the score counts parent steps from the selection up to the item's category: Work
    // is one step above Project A, and the two roots are two and one steps up, 3 in all; Project B
    // is off the path and has no score.
    EXPECT_EQ(bestMatchScore(*onWork, selected), 1);
    EXPECT_EQ(bestMatchScore(*onA, selected), 0);
    EXPECT_EQ(bestMatchScore(*onB, selected), std::nullopt);
    EXPECT_EQ(bestMatchScore(*onRoot, selected), 3);
    // A tree without a selection does not count.
    EXPECT_EQ(bestMatchScore(*onB, {nullptr, call}), 0);

    std::vector<Plan*> rows = {onWork, onB, onA, onRoot};
    // Row 1 (Project B) does not match, so the best row is 2, Project A with score 0.
    EXPECT_EQ(bestMatchRow(rows, 1, selected), 2);
    // The selected row matches already: it stays.
    EXPECT_EQ(bestMatchRow(rows, 0, selected), std::nullopt);
    // Completed items count 200 more: open Work (1) beats completed Project A (200).
    d.setCompleted(onA, 1);
    EXPECT_EQ(bestMatchRow(rows, 1, selected), 0);
    d.setCompleted(onWork, 1);
    EXPECT_EQ(bestMatchRow(rows, 1, selected), 3); // the root item, 3, beats 200 and 201
    // Nothing matches: nothing changes.
    EXPECT_EQ(bestMatchRow({onB}, 0, selected), std::nullopt);
    EXPECT_EQ(bestMatchRow({}, -1, selected), std::nullopt);
}

TEST_F(PlanRowsTest, CellTextsShowOneLineAndTheCategoryPath) {
    Plan* p = add("first\r\nsecond\nthird\rfourth", 7, 0, design, customerX);
    const horvik::core::IsoDateTimeFormatter iso;
    // Each line-break form (\r\n, \n, \r) becomes one space.
    EXPECT_EQ(planCellText(*p, PlanSort::kText, iso), "first second third fourth");
    EXPECT_EQ(planCellText(*p, PlanSort::kPriority, iso), "7");
    EXPECT_EQ(planCellText(*p, PlanSort::kDueDate, iso), "");
    EXPECT_EQ(planCellText(*p, PlanSort::kFirstCategory, iso), "Work \\ Project A \\ Design");
    EXPECT_EQ(planCellText(*p, PlanSort::kFirstCategory + 1, iso), "Call \\ Customer X");
    EXPECT_EQ(planCellText(*p, PlanSort::kFirstCategory + 2, iso), "");
    d.setDueDate(p, encodeDate(2024, 2, 29));
    EXPECT_EQ(planCellText(*p, PlanSort::kDueDate, iso), "2024-02-29");
    EXPECT_EQ(categoryPath(*projects->root(), " / "), "Projects");
}

TEST_F(PlanRowsTest, DuePanelListsTheRunningSessionThenOverdueItemsByDate) {
    const double today = std::floor(clock.now());
    add("tomorrow", 4, today + 1, work);
    add("three", 4, today - 3, work);
    add("done", 4, today - 5, work, nullptr, true);
    add("today", 4, today, work);
    add("yesterday", 4, today - 1, work);
    add("none", 4, 0, work);
    const std::string on = ", Calls is due ";
    const auto date = [](double day) { return formatIsoDate(day); };
    // At 0.9 of today, open items due today or earlier are listed oldest first; "tomorrow", the
    // completed "done" and the undated "none" are left out.
    auto messages = dueMessages(d, today + 0.9);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text, "three, Work" + on + date(today - 3) + " (3 days late).");
    EXPECT_EQ(messages[1].text, "yesterday, Work" + on + date(today - 1) + " (1 day late).");
    EXPECT_EQ(messages[2].text, "today, Work" + on + date(today) + " (today).");
    EXPECT_EQ(messages[2].kind, DueMessage::Kind::DueItem);
    EXPECT_NE(messages[2].itemGid, -1);

    Period* s = d.newSession(clock.now(), {design, call});
    d.addSession(s);
    d.setCurrentSession(s);
    // With a running session its message comes first, ahead of the three due items.
    messages = dueMessages(d, today);
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].kind, DueMessage::Kind::RunningSession);
    EXPECT_EQ(messages[0].text, "Running: Design, Call.");
}

TEST_F(PlanRowsTest, PropertiesNameTheCategoriesTheTimeSpentAndTheFields) {
    Plan* p = add("Write", 3, 0, design, call);
    auto lines = planProperties(d, *p);
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_TRUE(lines[0].heading());
    EXPECT_EQ(lines[1].caption, "Projects:");
    EXPECT_EQ(lines[1].value, "Work / Project A / Design");
    EXPECT_EQ(lines[2].value, "Call");
    EXPECT_EQ(lines[4].value, "0:00 [hourAb:minuteAb]");
    EXPECT_EQ(lines[6].value, "open");
    EXPECT_EQ(lines[7].value, "3");
    EXPECT_EQ(lines[8].value, "Write");
    EXPECT_EQ(lines[10].value, "not yet");
    d.setCompleted(p, 1);
    EXPECT_EQ(planProperties(d, *p)[10].value,
              formatIsoDate(clock.now()) + " " + formatIsoTime(clock.now()).substr(0, 5));
    p->finishDate = 0; // an old file that knows no finish date
    EXPECT_EQ(planProperties(d, *p)[10].value, "unknown");
    d.setFilterCategory(projects, work);
    // A filter on Work, above Design, adds the untranslated in-filter note to the time line.
    EXPECT_EQ(planProperties(d, *p)[4].value, "0:00 [hourAb:minuteAb] taskprop.inFilter");
}

TEST_F(PlanRowsTest, RecordingOnAnItemKeepsToTheCurrentUsersBranch) {
    CatSys* users = d.addCategorySystem("Users", true);
    Category* ann = d.addChild(users->root(), "Ann");
    Category* team = d.addChild(ann, "Team");
    Category* bob = d.addChild(users->root(), "Bob");
    const auto item = [this](Category* project, Category* user) {
        Plan* p = d.newItem({project, call, user});
        d.addItem(p);
        return p;
    };
    Plan* onTeam = item(design, team);
    Plan* onRoot = item(work, users->root());
    Plan* onBob = item(work, bob);
    EXPECT_TRUE(belongsToCurrentUser(d, *onBob)); // no current user yet
    users->setSelected(ann);
    EXPECT_TRUE(belongsToCurrentUser(d, *onTeam));
    // An item on the Users root lies above Ann and counts as hers, while Bob's does not.
    EXPECT_TRUE(belongsToCurrentUser(d, *onRoot));
    EXPECT_FALSE(belongsToCurrentUser(d, *onBob));

    // The item's category is selected in each tree, except that a user category lying above the
    // current user keeps that user.
    selectItemCategories(d, *onRoot);
    EXPECT_EQ(projects->selected(), work);
    EXPECT_EQ(calls->selected(), call);
    EXPECT_EQ(users->selected(), ann); // the user stays: the item lies above them
    selectItemCategories(d, *onTeam);
    EXPECT_EQ(projects->selected(), design);
    EXPECT_EQ(users->selected(), team);
}

} // namespace

namespace {

TEST_F(TreeTest, ACategoryPathIsCutToItsCellFromTheTop) {
    const TextWidth measure = [](const std::string& s) { return static_cast<int>(s.size()); };
    const std::string whole = "Work \\ Project A \\ Design";
    struct Case {
        int width;
        std::string text;
        bool whole;
    };
    const Case cases[] = {{100, whole, true},
                          {static_cast<int>(whole.size()), whole, true},
                          {static_cast<int>(whole.size()) - 1, "Project A \\ Design", false},
                          {6, "Design", false},
                          {2, "Design", false}};
    for (const Case& c : cases) {
        const FittedPath fitted = fittedCategoryPath(*design, measure, c.width);
        EXPECT_EQ(fitted.text, c.text) << c.width;
        EXPECT_EQ(fitted.whole, c.whole) << c.width;
    }
}

} // namespace

namespace {

TEST_F(PlanRowsTest, TheNewItemQuestionQuotesTheTextAndNamesTheCategories) {
    Plan* p = d.newItem({design, customerX});
    p->text = "Call back";
    // Unknown keys pass through, so the keys frame the quoted text and the category names, and an
    // empty text uses task.emptyDescr instead of quotes.
    EXPECT_EQ(newItemQuestion(d, *p), "task.AddNew 'Call back' task.onCat Design, Customer X.");
    p->text.clear();
    EXPECT_EQ(newItemQuestion(d, *p), "task.AddNew task.emptyDescr task.onCat Design, Customer X.");
    // The item never went through addItem, so the test disposes of it itself with d.destroy.
    d.destroy(p);
}

} // namespace
