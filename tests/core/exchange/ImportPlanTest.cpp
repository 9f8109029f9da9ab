/*
 * Checks that planImport reads a document without changing it, that applyImport reuses or creates
 * categories and can be undone as one step, and that a failing import leaves the document as it
 * was. It also checks that planSummary gives counts and totals per destination, and tests
 * detectImportFormat and unusableTagPosition. The fixture's source() is a hand-built ImportSource
 * that the TreeTest document meets both empty and after an earlier import. shapeOf lets a test
 * compare a document before and after an undo.
 */
#include "../lists/TreeFixture.h"

#include "core/exchange/ImportPlan.h"
#include "core/exchange/ImportReader.h"
#include "core/time/DateTime.h"
#include "core/util/Error.h"

using namespace horvik::core;
using horvik::core::testing::TreeTest;

namespace {

// Builds a local time in March 2024 on the hour.
double at(int day, int hour) { return encodeDateTime({2024, 3, day, hour, 0, 0, 0}); }

/// Everything an import can change, as text: every category, session and item with its categories.
std::string shapeOf(const AdvTimerFile& d) {
    std::string out;
    for (const CatSys* system : d.systems()) {
        system->root()->forSubtree([&](Category* c) { out += "cat " + c->pathText() + "\n"; });
    }
    // Gives one bracketed path per tree, in tree order, so a record whose category in a tree
    // changes also changes the text.
    auto paths = [&](const Booked& b) {
        std::string text;
        for (std::size_t s = 0; s < d.systemCount(); ++s) {
            text += " [" + b.categoryOf(s)->pathText() + "]";
        }
        return text;
    };
    for (const Period* p : d.sessions()) {
        out += "session " + std::to_string(p->start()) + "-" + std::to_string(p->stop()) + paths(*p) + "\n";
    }
    for (const Plan* item : d.items()) {
        out += "item " + item->text + paths(*item) + "\n";
    }
    return out;
}

class ImportPlanTest : public TreeTest {
protected:
    ImportSource source() {
        ImportSource s;
        s.sessions.push_back({2, at(10, 8), at(10, 9), {{0, {"Work", "Project A"}}, {1, {"Call"}}}});
        s.sessions.push_back({3, at(10, 9), at(10, 11), {{0, {"Work", "New", "Deeper"}}}});
        s.sessions.push_back({4, at(10, 11), at(10, 12), {{0, {"Work", "New"}}}});
        s.sessions.push_back({5, at(10, 8), at(10, 9), {{1, {"Call"}}, {0, {"Work", "Project A"}}}}); // line 2 again
        SourceItem done;
        done.line = 6;
        done.text = "Invoice";
        done.priority = 2;
        done.dueDate = encodeDate(2024, 3, 15);
        done.completed = true;
        done.finishDate = at(14, 17);
        // The item names only the Calls tree, so in Projects it lands on the root.
        done.destinations = {{1, {"Call", "Customer X"}}};
        s.items.push_back(done);
        s.problems.push_back({7, "broken"});
        return s;
    }
};

TEST_F(ImportPlanTest, PlansWithoutChangingTheDocument) {
    const std::size_t objects = d.objectCount();
    const ImportPlan plan = planImport(d, source());
    // Planning must add no object and no undo step.
    EXPECT_EQ(d.objectCount(), objects);
    EXPECT_FALSE(d.canUndo());
    EXPECT_EQ(plan.sessions.size(), 3u);
    EXPECT_EQ(plan.knownSessions, 1u); // the repeat inside the source
    EXPECT_EQ(plan.items.size(), 1u);
    EXPECT_EQ(plan.newCategories, 2u); // Work \ New once, Deeper
    ASSERT_EQ(plan.problems.size(), 1u);
    EXPECT_EQ(plan.problems[0].line, 7);
    // One summary line per destination combination, sorted by path. A tree with no destination is
    // shown by its root's name, and lengths are written as hours:minutes.
    EXPECT_EQ(planSummary(plan), "sessions: 3 new, 1 already there\n"
                                 "to-do items: 1 new, 0 already there\n"
                                 "categories: 2 new\n"
                                 "Projects \\ Work \\ New \\ Deeper; Calls: 1 sessions 2:00, 0 to-do items\n"
                                 "Projects \\ Work \\ New; Calls: 1 sessions 1:00, 0 to-do items\n"
                                 "Projects \\ Work \\ Project A; Calls \\ Call: 1 sessions 1:00, 0 to-do items\n"
                                 "Projects; Calls \\ Call \\ Customer X: 0 sessions 0:00, 1 to-do items\n");
}

TEST_F(ImportPlanTest, AppliesOntoExistingCategoriesAndASecondImportAddsNothing) {
    applyImport(d, planImport(d, source()));
    ASSERT_EQ(d.sessions().size(), 3u);
    EXPECT_EQ(d.sessions()[0]->categoryOf(0), projectA);
    EXPECT_EQ(d.sessions()[0]->categoryOf(1), call);
    EXPECT_EQ(d.sessions()[1]->categoryOf(0)->pathText(), "Work \\ New \\ Deeper");
    EXPECT_EQ(d.sessions()[2]->categoryOf(0), d.sessions()[1]->categoryOf(0)->parent()); // made once
    EXPECT_EQ(d.sessions()[1]->categoryOf(1), calls->root());
    EXPECT_TRUE(d.sessions()[1]->stopped());
    ASSERT_EQ(d.items().size(), 1u);
    const Plan* item = d.items()[0];
    EXPECT_EQ(item->categoryOf(0), projects->root());
    EXPECT_EQ(item->categoryOf(1), customerX);
    EXPECT_TRUE(item->isCompleted());
    EXPECT_EQ(item->finishDate, at(14, 17));
    EXPECT_EQ(item->priority, 2);
    // A completed item is not listed among its category's open to-dos.
    EXPECT_TRUE(customerX->openTodos().empty());
    EXPECT_TRUE(d.canUndo());

    const ImportPlan again = planImport(d, source());
    EXPECT_TRUE(again.sessions.empty());
    EXPECT_TRUE(again.items.empty());
    EXPECT_EQ(again.knownSessions, 4u);
    EXPECT_EQ(again.knownItems, 1u);
    EXPECT_EQ(again.newCategories, 0u);
}

TEST(ImportFormat, IsFoundFromTheFirstBytes) {
    const struct {
        const char* text;
        std::optional<ImportFormat> format;
    } cases[] = {
        {"\xEF\xBB\xBF\n  [\n{\"start\":\"20240311T070000Z\"}]", ImportFormat::Timewarrior},
        {"begin:vcalendar\r\nVERSION:2.0\r\n", ImportFormat::ICalendar},
        {"Project,Client,Start date\n", ImportFormat::TrackerCsv},
        {"Projekt;Kunde;Startdatum\r\n", ImportFormat::TrackerCsv},
        {"BEGIN:VCARD\r\n", std::nullopt},
        {" \r\n\t", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(detectImportFormat(c.text), c.format) << c.text;
    }
}

TEST(ImportFormat, ATagPositionOfZeroIsFoundAmongTheMappings) {
    const auto first = [](std::vector<const char*> keys) {
        std::vector<ImportMapping> mappings;
        for (const char* k : keys) {
            mappings.push_back({k, 0});
        }
        return unusableTagPosition(mappings);
    };
    // The result is the first key that is all digits and equal to zero, "0" here and "00" below.
    EXPECT_EQ(first({"1", "client:", "0"}), "0");
    EXPECT_EQ(first({"00", "2"}), "00");
    // "100" has three digits and "0x" is not all digits, so neither counts as a position.
    EXPECT_EQ(first({"1", "99", "100", "0x", "client:"}), std::nullopt); // three digits or more are a prefix
}

TEST_F(ImportPlanTest, OneUndoTakesTheWholeImportBackAndLeavesChangesAroundItAlone) {
    // The translator wraps each key in brackets, so lastActionText shows which action key was
    // recorded.
    d.setTranslator([](const std::string& k) { return "[" + k + "]"; });
    d.rename(beta, "Beta");
    const std::string before = shapeOf(d);
    const std::size_t journalBefore = d.journal().payloadSize();

    // Counts how often the view is told that the document changed.
    struct : view {
        int changes = 0;
        void subjectChanged(doc*) override { ++changes; }
    } counter;
    d.notifier().registerView(&counter);
    applyImport(d, planImport(d, source()));
    d.notifier().unregisterView(&counter);
    EXPECT_EQ(counter.changes, 1); // views are told once, not once per record
    ASSERT_NE(shapeOf(d), before);
    EXPECT_EQ(d.lastActionText(), "[actions.Import]");
    d.rename(gamma, "Gamma"); // after the import: undone on its own first
    EXPECT_EQ(d.lastActionText(), "[actions.RenameCat]");
    ASSERT_TRUE(d.undoLast());
    EXPECT_EQ(gamma->name(), "gamma");
    EXPECT_EQ(d.lastActionText(), "[actions.Import]");

    ASSERT_TRUE(d.undoLast());
    // Undoing the import restores both the document and the size of the journal.
    EXPECT_EQ(shapeOf(d), before);
    EXPECT_EQ(d.journal().payloadSize(), journalBefore);
    EXPECT_TRUE(customerX->openTodos().empty());
    EXPECT_EQ(d.lastActionText(), "[actions.RenameCat]"); // the change before the import is still there
    ASSERT_TRUE(d.undoLast());
    EXPECT_EQ(beta->name(), "beta");
    EXPECT_FALSE(d.canUndo());

    // The same import again, now from an empty journal, is again one step.
    applyImport(d, planImport(d, source()));
    ASSERT_TRUE(d.undoLast());
    EXPECT_FALSE(d.canUndo());
    EXPECT_TRUE(d.sessions().empty());
}

TEST_F(ImportPlanTest, ASavedImportIsUndoneRecordByRecord) {
    applyImport(d, planImport(d, source()));
    // Marks the document as saved after the import, then makes and undoes one later change.
    d.treatAsSaved();
    d.addChild(call, "Later");
    d.undoLast();
    // After the later change is undone, nothing is left to undo, and the imported sessions stay.
    EXPECT_FALSE(d.canUndo());
    EXPECT_EQ(d.sessions().size(), 3u); // the saved import is not reached by the later change's undo
}

TEST_F(ImportPlanTest, AnImportThatFailsHalfWayLeavesNothingBehind) {
    d.rename(beta, "Beta");
    const std::string before = shapeOf(d);
    const std::size_t journalBefore = d.journal().payloadSize();
    d.setMaxObjects(d.objectCount() + 3); // one session and two new categories fit, the next session does not
    // applyImport throws Error when the object limit is reached partway through.
    EXPECT_THROW(applyImport(d, planImport(d, source())), Error);
    EXPECT_EQ(shapeOf(d), before);
    EXPECT_EQ(d.journal().payloadSize(), journalBefore);
    ASSERT_TRUE(d.undoLast());
    EXPECT_EQ(beta->name(), "beta");
    // The rename made before the failed import is still the one undo step left.
    EXPECT_FALSE(d.canUndo());
}

} // namespace
