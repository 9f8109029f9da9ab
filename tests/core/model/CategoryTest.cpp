/*
 * Tests category operations on the model fixture's trees: child ordering, rename, add, move,
 * delete, filters and editing the set of systems. Each mutating call is expected to write exactly
 * one journal record of a given tag. The tests also check that session totals follow the category
 * they are booked on. Journal contents are read back field by field with ZolMemWalker to check
 * what each record stores.
 */
#include "ModelFixture.h"

#include "core/util/Error.h"

using namespace horvik::core;
using namespace horvik::core::testing;

namespace {
// Child names in stored order, so expected vectors show the sort directly.
std::vector<std::string> names(const Category* parent) {
    std::vector<std::string> out;
    for (const Category* c : parent->children()) {
        out.push_back(c->name());
    }
    return out;
}
} // namespace

TEST_F(ModelTest, ChildrenRunInDescendingCaseInsensitiveOrder) {
    Category* fruit = d.addChild(projects->root(), "Fruit");
    d.addChild(fruit, "Cherry");
    d.addChild(fruit, "banana");
    d.addChild(fruit, "apple");
    EXPECT_EQ(names(fruit), (std::vector<std::string>{"Cherry", "banana", "apple"}));
    // Equal without regard to case counts as less than or equal: lands right before banana.
    d.addChild(fruit, "Banana");
    // Banana and banana are equal ignoring case, and the new one is placed ahead of the existing
    // one.
    EXPECT_EQ(names(fruit), (std::vector<std::string>{"Cherry", "Banana", "banana", "apple"}));
}

TEST_F(ModelTest, RenameResortsAndIsJournalled) {
    resetChangeCount();
    d.rename(customerB, "AAA");
    expectOneChange({tags::kRenameRecord});
    // Descending order puts "Customer A" before "AAA", so the rename moved customerB to the end.
    EXPECT_EQ(names(projects->root()), (std::vector<std::string>{"Customer A", "AAA"}));
    d.setRelatedFile(customerB, "https://example.org/a?b=1");
    expectOneChange({tags::kRelatedFileRecord});
    EXPECT_EQ(customerB->relatedFile(), "https://example.org/a?b=1");
}

TEST_F(ModelTest, AddChildAndSystemWriteTheirRecords) {
    resetChangeCount();
    Category* c = d.addChild(design, "Logo");
    expectOneChange({tags::kCategoryRecord});
    // Enters the first record, then its fields in order: the new gid, the parent reference and the
    // name.
    auto rec = ZolMemWalker::over(d.journal()).enter();
    auto f = rec.enter();
    EXPECT_EQ(f.readGid(), c->gid());
    f.next();
    EXPECT_EQ(f.readRef(), design->gid());
    f.next();
    EXPECT_EQ(f.readText(), "Logo");
    f.next();
    EXPECT_FALSE(f.valid()); // no related file in an added category's record

    d.addCategorySystem("Places", false);
    expectOneChange({tags::kCatSysRecord});
}

TEST_F(ModelTest, PathTextLeavesOutTheRoot) {
    EXPECT_EQ(design->pathText(), "Customer A \\ Website \\ Design");
    EXPECT_EQ(customerA->pathText(), "Customer A");
    EXPECT_EQ(projects->root()->pathText(), "Projects");
    EXPECT_TRUE(design->isInSubtree(customerA));
    EXPECT_TRUE(design->isInSubtree(design));
    EXPECT_FALSE(customerA->isInSubtree(design));
}

TEST_F(ModelTest, CanMoveGivesItsReasons) {
    // Reason codes as the cases show: 1 when moving a root; 2 when the target is already the
    // parent (website sits under customerA); 3 when the target is the category itself, one of its
    // descendants, or in another tree; 0 when the move is allowed.
    EXPECT_EQ(AdvTimerFile::canMove(projects->root(), customerA), 1);
    EXPECT_EQ(AdvTimerFile::canMove(website, customerA), 2);
    EXPECT_EQ(AdvTimerFile::canMove(customerA, customerA), 3);
    EXPECT_EQ(AdvTimerFile::canMove(customerA, design), 3);
    EXPECT_EQ(AdvTimerFile::canMove(website, customerB), 0);
    EXPECT_EQ(AdvTimerFile::canMove(website, coding), 3); // another tree
}

TEST_F(ModelTest, MoveReparentsWritesOldAndNewParentAndMovesTotals) {
    session(at(2024, 3, 13, 8), at(2024, 3, 13, 9), design, coding, ann);
    EXPECT_EQ(d.lengthText(customerA), "1:00");
    // The journal is cleared so that the first record read below is the move record.
    d.journal().reset();
    resetChangeCount();
    d.move(website, customerB);
    expectOneChange({tags::kMoveRecord});
    EXPECT_EQ(website->parent(), customerB);
    EXPECT_EQ(d.lengthText(customerA), "0:00");
    EXPECT_EQ(d.lengthText(customerB), "1:00");
    // The move record holds the moved category, its old parent and its new parent, in that order.
    auto f = ZolMemWalker::over(d.journal()).enter().enter();
    EXPECT_EQ(f.readRef(), website->gid());
    f.next();
    EXPECT_EQ(f.readRef(), customerA->gid());
    f.next();
    EXPECT_EQ(f.readRef(), customerB->gid());
    // A refused move changes nothing.
    d.move(customerB, design);
    // The move of customerB under design gives code 3, so only the earlier move record is in the
    // journal.
    EXPECT_EQ(journalTags(d).size(), 1u);
}

TEST_F(ModelTest, DeleteRebooksOnTheParentAndResetsAFilterInside) {
    Period* s1 = session(at(2024, 3, 13, 8), at(2024, 3, 13, 9), design, coding, ann);
    Period* s2 = session(at(2024, 3, 12, 8), at(2024, 3, 12, 9), customerB, coding, ann);
    Plan* item = d.newItem({website, meetings, bob});
    d.addItem(item);
    d.setFilterCategory(projects, design);
    projects->setSelected(design);
    CountingCatView catView;
    d.notifier().registerView(&catView);
    resetChangeCount();

    // Website's whole subtree is deleted, yet the view is told only about website. Sessions and
    // the plan item on website or design are rebooked onto customerA, the parent. The filter and
    // the selection inside the subtree fall back to the root and to customerA.
    d.deleteCategory(website);
    expectOneChange({tags::kDeleteRecord});
    EXPECT_EQ(catView.removed, std::vector<Category*>{website});
    EXPECT_TRUE(website->deleted());
    EXPECT_TRUE(design->deleted());
    EXPECT_EQ(names(customerA), std::vector<std::string>{});
    EXPECT_EQ(s1->categories()[0], customerA);
    EXPECT_EQ(s2->categories()[0], customerB);
    EXPECT_EQ(item->categories()[0], customerA);
    EXPECT_EQ(customerA->todoCount(), 1);
    EXPECT_EQ(projects->filterCategory(), projects->root());
    EXPECT_TRUE(projects->root()->isFilterCategory());
    EXPECT_EQ(projects->selected(), customerA);
    EXPECT_EQ(d.lengthText(customerA), "1:00");
    // The deleted category stays findable by gid so undo can bring it back.
    EXPECT_EQ(d.findObject(website->gid()), website); // kept for undo
    d.notifier().unregisterView(&catView);

    EXPECT_THROW(d.deleteCategory(projects->root()), Error);
}

TEST_F(ModelTest, FilterCategoryChangeRecomputesTotals) {
    session(at(2024, 3, 13, 8), at(2024, 3, 13, 9), design, coding, ann);
    session(at(2024, 3, 13, 9), at(2024, 3, 13, 9, 30), customerB, coding, ann);
    EXPECT_EQ(d.lengthText(projects->root()), "1:30");
    const int before = counter.changes;
    // Changing the filter counts as one change and recomputes the totals.
    d.setFilterCategory(projects, customerA);
    EXPECT_EQ(counter.changes, before + 1);
    EXPECT_TRUE(customerA->isFilterCategory());
    EXPECT_FALSE(projects->root()->isFilterCategory());
    EXPECT_EQ(d.lengthText(customerA), "1:00");
    EXPECT_EQ(d.lengthText(customerB), "");        // outside the filter subtree
    EXPECT_EQ(d.lengthText(projects->root()), ""); // above it
    // Coding gets only an hour: the other tree's totals count just the sessions that pass the
    // projects filter.
    EXPECT_EQ(d.lengthText(coding), "1:00");
    EXPECT_EQ(d.filteredSessions().size(), 1u);
    d.setFilterCategory(projects, customerA); // same one: nothing happens
    EXPECT_EQ(counter.changes, before + 1);
}

TEST_F(ModelTest, AddingASystemGivesEveryItemItsRoot) {
    Period* s = session(at(2024, 3, 13, 8), at(2024, 3, 13, 9), design, coding, ann);
    Plan* item = d.newItem({website, meetings, bob});
    d.addItem(item);
    CatSys* places = d.addCategorySystem("Places", false);
    ASSERT_EQ(s->categories().size(), 4u);
    EXPECT_EQ(s->categories()[3], places->root());
    EXPECT_EQ(item->categories()[3], places->root());
    EXPECT_EQ(places->root()->todoCount(), 1);
    // The new root's total reads zero until fullCalc recomputes from the sessions.
    EXPECT_EQ(d.lengthText(places->root()), "0:00");
    d.fullCalc();
    EXPECT_EQ(d.lengthText(places->root()), "1:00");
}

TEST_F(ModelTest, EditCategorySystemsReordersAddsAndRemoves) {
    Period* s = session(at(2024, 3, 13, 8), at(2024, 3, 13, 9), design, coding, ann);
    Plan* item = d.newItem({website, meetings, bob});
    d.addItem(item);
    const std::int32_t codingGid = coding->gid();
    // Users first (renamed), then a new system, then Projects; Activities goes.
    d.editCategorySystems({{"People", 2, true}, {"Places", -1, false}, {"Projects", 0, false}});
    ASSERT_EQ(d.systems().size(), 3u);
    EXPECT_EQ(d.systems()[0], users);
    EXPECT_EQ(users->name(), "People");
    EXPECT_EQ(d.systems()[1]->name(), "Places");
    EXPECT_EQ(d.systems()[2], projects);
    EXPECT_EQ(d.usersTreeIndex(), 0);
    ASSERT_EQ(s->categories().size(), 3u);
    EXPECT_EQ(s->categories()[0], ann);
    EXPECT_EQ(s->categories()[1], d.systems()[1]->root());
    EXPECT_EQ(s->categories()[2], design);
    EXPECT_EQ(item->categories()[0], bob);
    EXPECT_EQ(bob->todoCount(), 1);
    EXPECT_EQ(d.lengthText(customerA), "1:00");
    // Categories of a removed system can no longer be found by gid.
    EXPECT_EQ(d.findObject(codingGid), nullptr);
}

// A full recomputation must give every category, at every depth of every tree, the totals that adding the
// sessions one by one kept.
TEST_F(ModelTest, FullRecalculationMatchesTotalsKeptSessionBySession) {
    session(at(2024, 3, 11, 8), at(2024, 3, 11, 9), design, coding, ann);
    session(at(2024, 3, 11, 9), at(2024, 3, 11, 9, 15), website, meetings, bob);
    session(at(2024, 3, 11, 10), at(2024, 3, 11, 12), customerA, activities->root(), ann);
    session(at(2024, 3, 12, 8), at(2024, 3, 12, 8, 40), customerB, coding, users->root());
    session(at(2024, 3, 12, 9), at(2024, 3, 12, 9, 5), projects->root(), meetings, bob);
    running(at(2024, 3, 13, 9), design, coding, ann);

    auto totals = [this] {
        std::vector<std::pair<double, int>> out;
        // The walk visits each root before its subtree, so index 0 is the projects root.
        for (CatSys* system : {projects, activities, users}) {
            system->root()->forSubtree([&out](Category* c) { out.emplace_back(c->finishedLength, c->finishedCount); });
        }
        return out;
    };
    const auto kept = totals();
    // The running session counts in neither the finished length nor the finished count.
    ASSERT_EQ(kept.front().second, 5); // every finished session reaches the root
    d.fullCalc();
    const auto recomputed = totals();
    ASSERT_EQ(recomputed.size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_NEAR(recomputed[i].first, kept[i].first, 1e-9) << "category " << i;
        EXPECT_EQ(recomputed[i].second, kept[i].second) << "category " << i;
    }
    EXPECT_EQ(d.lengthText(website), "2:15"); // with the running hour
    // The finished sessions sum to 4:00 (1:00 + 0:15 + 2:00 + 0:40 + 0:05), and the running
    // session adds the fifth hour.
    EXPECT_EQ(d.lengthText(projects->root()), "5:00");
}
