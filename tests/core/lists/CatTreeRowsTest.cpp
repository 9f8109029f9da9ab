/*
 * Tests the category tree's visible rows (CatTreeRows), moving a category, the number-column text
 * and the name-cell and drag geometry helpers, all over the TreeTest fixture's document d and its
 * shared expanded set. A CatTreeRows is built over the document, that set and a flag; load() on a
 * tree root lists the root expanded with its children, and expand, collapse, reveal and
 * removeCategory then reshape the rows. The flag decides whether expanding adds gids to the set,
 * while collapsing removes them either way. Rows keep gids, so category() looks each one up again.
 * moveCategory checks forbidden moves before it asks, looks both categories up again after the
 * answer, and these tests expect a journal move record only after a confirmed move.
 */
#include "TreeFixture.h"

#include "core/lists/CatTreeRows.h"
#include "core/lists/CategoryMove.h"
#include "core/records/RecordTags.h"
#include "core/records/ZolMemWalker.h"

using namespace horvik::core;
using horvik::core::testing::TreeTest;

namespace {

// "name/level/+" per row ("+" for an expanded row), for readable comparisons.
std::vector<std::string> shown(const CatTreeRows& rows) {
    std::vector<std::string> out;
    for (int r = 0; r < rows.count(); ++r) {
        const Category* c = rows.category(r);
        // category() can return null, as the deleted-gid test shows, so such a row prints as "?"
        // rather than being dereferenced.
        out.push_back((c != nullptr ? c->name() : std::string("?")) + "/" + std::to_string(rows.item(r).level) +
                      (rows.item(r).expanded ? "+" : ""));
    }
    return out;
}

} // namespace

TEST_F(TreeTest, LoadShowsTheRootExpandedWithItsChildrenInAscendingNameOrder) {
    // true makes this tree remember expansions in the shared set, and load() records the root
    // there, as the last check shows.
    CatTreeRows rows(d, expanded, true);
    rows.load(projects->root());
    // Alpha, beta, gamma, Work: the order ignores case, since a byte-wise order would put Work
    // before beta.
    EXPECT_EQ(shown(rows), (std::vector<std::string>{"Projects/0+", "Alpha/1", "beta/1", "gamma/1", "Work/1"}));
    EXPECT_TRUE(expanded.contains(projects->root()->gid()));
}

TEST_F(TreeTest, ExpandedSetIsSharedAndRestoresNestedExpansionInAnotherTree) {
    CatTreeRows admin(d, expanded, true);
    admin.load(projects->root());
    ASSERT_TRUE(admin.expand(admin.rowOf(work->gid())));
    ASSERT_TRUE(admin.expand(admin.rowOf(projectA->gid())));

    // A second tree over the same set restores both remembered levels on load, so it shows eight
    // rows.
    CatTreeRows other(d, expanded, true);
    other.load(projects->root());
    EXPECT_EQ(shown(other), (std::vector<std::string>{"Projects/0+", "Alpha/1", "beta/1", "gamma/1", "Work/1+",
                                                      "Project A/2+", "Design/3", "Project B/2"}));
    // Collapsing Work keeps Project A remembered for the next time Work opens.
    ASSERT_TRUE(other.collapse(other.rowOf(work->gid())));
    EXPECT_FALSE(expanded.contains(work->gid()));
    EXPECT_TRUE(expanded.contains(projectA->gid()));
    // Collapsing Work drops its three descendant rows, Project A, Design and Project B: 8 - 3 = 5.
    EXPECT_EQ(other.count(), 5);
    // collapse returns false for a row that is already collapsed, so a caller can tell whether the
    // rows changed.
    EXPECT_FALSE(other.collapse(other.rowOf(work->gid())));
}

TEST_F(TreeTest, PickerExpandsWithoutRememberingButCollapsingForgets) {
    // false: this tree shows its own expansions but never adds them to the shared set, yet
    // collapsing still erases the gid.
    CatTreeRows picker(d, expanded, false);
    picker.load(projects->root());
    EXPECT_FALSE(expanded.contains(projects->root()->gid()));
    ASSERT_TRUE(picker.expand(picker.rowOf(work->gid())));
    EXPECT_FALSE(expanded.contains(work->gid()));

    // Added by hand to show that even a non-remembering tree removes the gid on collapse.
    expanded.insert(work->gid());
    ASSERT_TRUE(picker.collapse(picker.rowOf(work->gid())));
    EXPECT_FALSE(expanded.contains(work->gid()));
}

TEST_F(TreeTest, ExpandingALeafOrAnExpandedRowDoesNothing) {
    CatTreeRows rows(d, expanded, true);
    rows.load(projects->root());
    // Alpha has no children, so expand refuses, and neither the row nor the set changes.
    EXPECT_FALSE(rows.expand(rows.rowOf(alpha->gid())));
    EXPECT_FALSE(rows.item(rows.rowOf(alpha->gid())).expanded);
    EXPECT_FALSE(expanded.contains(alpha->gid()));
    // Row 0 is the root, already expanded, while -1 and 99 lie outside the five rows; all three
    // return false and leave the count alone.
    EXPECT_FALSE(rows.expand(0));
    EXPECT_FALSE(rows.expand(-1));
    EXPECT_FALSE(rows.expand(99));
    EXPECT_EQ(rows.count(), 5);
}

TEST_F(TreeTest, RevealExpandsTheAncestorsAndFindsTheRow) {
    CatTreeRows rows(d, expanded, true);
    rows.load(projects->root());
    // reveal expands Design's ancestors Work and Project A, then returns Design's row at level 3
    // (root 0, Work 1, Project A 2).
    const int r = rows.reveal(design);
    ASSERT_GE(r, 0);
    EXPECT_EQ(rows.category(r), design);
    EXPECT_EQ(rows.item(r).level, 3u);
    EXPECT_TRUE(expanded.contains(work->gid()));
    EXPECT_TRUE(expanded.contains(projectA->gid()));
    EXPECT_EQ(rows.reveal(projects->root()), 0);
    // A category of another tree is not found, and nothing changes.
    const int before = rows.count();
    EXPECT_EQ(rows.reveal(customerX), -1);
    EXPECT_EQ(rows.count(), before);
}

TEST_F(TreeTest, RemovedCategoryTakesItsSubtreeAndTheSelectionFollowsTheRowsBelow) {
    expanded.insert(work->gid());
    expanded.insert(projectA->gid());
    CatTreeRows rows(d, expanded, true);
    rows.load(projects->root());
    // Projects, Alpha, beta, gamma, Work, Project A, Design, Project B
    int selected = 7; // Project B
    // Project A's row and Design's row below it go, so the selection at 7 moves up by two to 5 and
    // still shows Project B.
    rows.removeCategory(projectA->gid(), selected);
    EXPECT_EQ(selected, 5);
    EXPECT_EQ(rows.category(selected), projectB);

    selected = 4; // Work: its rows go and the selection now shows what slid up (nothing: past the end)
    rows.removeCategory(work->gid(), selected);
    EXPECT_EQ(selected, 4);
    EXPECT_EQ(rows.count(), 4);

    selected = 1;
    // After the earlier removals gamma is row 3, below the selection at 1, so the selection keeps
    // its index.
    rows.removeCategory(gamma->gid(), selected);
    EXPECT_EQ(selected, 1);
    rows.removeCategory(customerX->gid(), selected); // not shown: nothing happens
    // Only gamma's removal changed anything: 4 - 1 = 3 rows.
    EXPECT_EQ(rows.count(), 3);
}

TEST_F(TreeTest, ParentRowSearchesUpward) {
    expanded.insert(work->gid());
    CatTreeRows rows(d, expanded, true);
    rows.load(projects->root());
    const int b = rows.rowOf(projectB->gid());
    // parentRow climbs to the first row with a lower level: from Project B it passes its sibling
    // Project A (level 2) and stops at Work (level 1).
    EXPECT_EQ(rows.parentRow(b), rows.rowOf(work->gid()));
    EXPECT_EQ(rows.parentRow(rows.rowOf(work->gid())), 0);
    // The root has level 0, so no row above it can be its parent and the search returns -1.
    EXPECT_EQ(rows.parentRow(0), -1);
}

TEST_F(TreeTest, RowsHoldGidsSoADeletedCategoryIsNoLongerResolved) {
    CatTreeRows rows(d, expanded, true);
    rows.load(projects->root());
    const int r = rows.rowOf(gamma->gid());
    // The row holds Gamma's gid rather than a pointer, so once the category is deleted category(r)
    // finds nothing and returns null.
    d.deleteCategory(gamma);
    EXPECT_EQ(rows.category(r), nullptr);
    EXPECT_EQ(rows.category(-1), nullptr);
    EXPECT_EQ(rows.category(rows.count()), nullptr);
}

TEST_F(TreeTest, NumberColumnFollowsTheDisplayMode) {
    // A finished 1.5-hour session on Project A and a session on Design, under Project A, that
    // started half an hour ago and has no stop.
    Period* s = d.newSession(clock.now() - 1.0, {projectA, call});
    s->setStopRaw(clock.now() - 1.0 + 1.5 / 24);
    d.addSession(s);
    d.addSession(d.newSession(clock.now() - 0.5 / 24, {design, call}));
    d.addItem(d.newItem({work, call}));
    d.fullCalc();
    // Mode 0 shows time: 1.5 h plus the open half hour on Design gives 2:00, so both the subtree
    // and the unfinished session count.
    EXPECT_EQ(treeNumberText(d, *projectA, 0), "2:00");
    EXPECT_EQ(treeNumberText(d, *projectA, 1), "1");
    EXPECT_EQ(treeNumberText(d, *projectA, 2), "2");
    // Mode 3 counts the item filed on Work, which Project A lacks; modes 4 and -1 print "?".
    EXPECT_EQ(treeNumberText(d, *work, 3), "1");
    EXPECT_EQ(treeNumberText(d, *projectA, 3), "0");
    EXPECT_EQ(treeNumberText(d, *projectA, 4), "?");
    EXPECT_EQ(treeNumberText(d, *projectA, -1), "?");
}

TEST(TreeGeometry, NameCellPartsAndHitZonesFollowTheLevel) {
    const NameCellGeometry g = nameCellGeometry(0, 36, 2, 2);
    EXPECT_EQ(g.x0, 46);
    EXPECT_EQ(g.textX, 64);
    EXPECT_EQ(g.boxLeft, 34);
    EXPECT_EQ(g.boxTop, 40);
    // The box lies inside its level's band.
    EXPECT_TRUE(inExpandBand(g.boxLeft, 2));
    EXPECT_TRUE(inExpandBand(g.boxLeft + 8, 2));
    // The box spans 34 to 42 at level 2, while 32 and 48 fall just outside that level's band.
    EXPECT_FALSE(inExpandBand(32, 2));
    EXPECT_FALSE(inExpandBand(48, 2));
    EXPECT_TRUE(inRelatedMarker(15));
    EXPECT_FALSE(inRelatedMarker(16));
}

TEST(TreeGeometry, DragStartsPastSeventySquarePixels) {
    // The trailing comments give the squared distance: 8^2 = 64 and 5^2 + 5^2 = 50 stay at or
    // below 70, while 6^2 + 6^2 = 72 and 9^2 = 81 pass it.
    EXPECT_FALSE(dragThresholdPassed(10, 10, 18, 10)); // 64
    EXPECT_FALSE(dragThresholdPassed(10, 10, 15, 15)); // 50
    EXPECT_TRUE(dragThresholdPassed(10, 10, 16, 16));  // 72
    EXPECT_TRUE(dragThresholdPassed(10, 10, 10, 1));   // 81
}

namespace {

// Counts the move records among the journal's entries, walking them from enter(), so a test can
// see whether a move was written.
int moveRecords(AdvTimerFile& d) {
    int n = 0;
    for (auto w = ZolMemWalker::over(d.journal()).enter(); w.valid(); w.next()) {
        n += w.tag() == tags::kMoveRecord ? 1 : 0;
    }
    return n;
}

} // namespace

TEST_F(TreeTest, ForbiddenMovesEndQuietlyWithoutAsking) {
    int asked = 0;
    // Counts the questions so the test can show that no forbidden move reached the confirmation.
    const ConfirmMove yes = [&](const Category&, const Category&) {
        ++asked;
        return true;
    };
    // Moving a root, moving onto the current parent, and moving into a descendant, onto itself or
    // onto Call in the other tree each end before the question.
    EXPECT_EQ(moveCategory(d, projects->root()->gid(), work->gid(), expanded, -1, yes), MoveResult::IsRoot);
    EXPECT_EQ(moveCategory(d, projectA->gid(), work->gid(), expanded, -1, yes), MoveResult::AlreadyParent);
    EXPECT_EQ(moveCategory(d, work->gid(), design->gid(), expanded, -1, yes), MoveResult::IntoOwnSubtree);
    EXPECT_EQ(moveCategory(d, work->gid(), work->gid(), expanded, -1, yes), MoveResult::IntoOwnSubtree);
    EXPECT_EQ(moveCategory(d, work->gid(), call->gid(), expanded, -1, yes), MoveResult::IntoOwnSubtree);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(moveRecords(d), 0);
    EXPECT_EQ(projectA->parent(), work);
}

TEST_F(TreeTest, ConfirmedMoveIsJournalledAndShowsTheTargetExpanded) {
    std::vector<std::string> asked;
    const ConfirmMove no = [&](const Category& c, const Category& t) {
        asked.push_back(c.name() + ">" + t.name());
        return false;
    };
    // alpha's gid as the fifth argument names the category to expand after a move; the declined
    // move asks once, with the moving category first, and changes nothing.
    EXPECT_EQ(moveCategory(d, projectA->gid(), alpha->gid(), expanded, alpha->gid(), no), MoveResult::Declined);
    EXPECT_EQ(asked, (std::vector<std::string>{"Project A>Alpha"}));
    EXPECT_EQ(projectA->parent(), work);
    EXPECT_FALSE(expanded.contains(alpha->gid()));

    const ConfirmMove yes = [](const Category&, const Category&) { return true; };
    // The confirmed move reparents Project A, writes one move record, expands Alpha and leaves an
    // undo step.
    EXPECT_EQ(moveCategory(d, projectA->gid(), alpha->gid(), expanded, alpha->gid(), yes), MoveResult::Moved);
    EXPECT_EQ(projectA->parent(), alpha);
    EXPECT_EQ(moveRecords(d), 1);
    EXPECT_TRUE(expanded.contains(alpha->gid()));
    EXPECT_TRUE(d.canUndo());
}

TEST_F(TreeTest, MoveLooksTheCategoriesUpAgainAfterTheQuestion) {
    // The question deletes the target meanwhile (as a merging save might): the move is dropped.
    const ConfirmMove deleteTarget = [&](const Category&, const Category&) {
        d.deleteCategory(alpha);
        return true;
    };
    // The categories are looked up again by gid after the answer, and the missing target turns the
    // move into IntoOwnSubtree with nothing journalled.
    EXPECT_EQ(moveCategory(d, projectA->gid(), alpha->gid(), expanded, alpha->gid(), deleteTarget),
              MoveResult::IntoOwnSubtree);
    EXPECT_EQ(projectA->parent(), work);
    EXPECT_EQ(moveRecords(d), 0);
}
