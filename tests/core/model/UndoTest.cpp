/*
 * Exercises the document's undo. Each change writes a record to the journal, lastActionText names
 * the newest one, and undoLast reverts it after asking the prompter, if one is set, to confirm.
 * The fixture's document d and its categories (design, coding, ann, website, customerA and others)
 * are shared by all cases, and a ScriptedPrompter both answers and records each question.
 * groupUndoSince folds the records written after a payload offset into one step. treatAsSaved and
 * journal().reset() start the journal over, and undoStates().clear() drops the steps kept beside
 * it, so a case can make its setup not undoable.
 */
#include "ModelFixture.h"

#include "core/util/Error.h"
#include "core/util/Prompter.h"

using namespace horvik::core;
using namespace horvik::core::testing;

TEST_F(ModelTest, UndoRightAfterStartingRemovesTheRunningSession) {
    ScriptedPrompter prompter;
    d.setPrompter(&prompter);
    Period* s = running(at(2024, 3, 13, 9), design, coding, ann);
    d.setCurrentSession(s);
    const std::int32_t gid = s->gid();
    EXPECT_EQ(d.lastActionText(), "[actions.AddSession]");
    // With no scripted answers the prompter agrees, so undoLast goes ahead; the question it was
    // asked is checked next.
    ASSERT_TRUE(d.undoLast());
    // The question joins the undo prompt and the name of the last action, with the confirmation on
    // a second line, under the caption checked below.
    EXPECT_EQ(prompter.asked.back().text, "[undo.LastAction] [actions.AddSession]\n[undo.UndoLast]");
    EXPECT_EQ(prompter.asked.back().caption, "Horvik");
    EXPECT_TRUE(d.sessions().empty());
    EXPECT_TRUE(d.runningSessions().empty());
    EXPECT_EQ(d.currentSession(), nullptr);
    EXPECT_EQ(d.findObject(gid), nullptr);
    EXPECT_FALSE(d.canUndo());
    // Removing the running session also takes its time out of design's total.
    EXPECT_EQ(d.lengthText(design), "0:00");
    // The prompter is a local object, so it is unset before the case ends.
    d.setPrompter(nullptr);
}

TEST_F(ModelTest, UndoAnsweredNoChangesNothing) {
    ScriptedPrompter prompter;
    prompter.answers = {Prompter::Answer::No};
    d.setPrompter(&prompter);
    d.rename(design, "Layout");
    // A No answer makes undoLast return false and leaves both the new name and the undo step in
    // place.
    EXPECT_FALSE(d.undoLast());
    EXPECT_EQ(design->name(), "Layout");
    EXPECT_TRUE(d.canUndo());
    d.setPrompter(nullptr);
}

TEST_F(ModelTest, UndoOfTwoRenamesStepsBackOneNameAtATime) {
    d.rename(design, "Layout");
    d.rename(design, "Artwork");
    EXPECT_EQ(d.lastActionText(), "[actions.RenameCat]");
    // Without a prompter undo runs without asking; each rename is its own step, so two undos are
    // needed to reach the first name.
    d.undoLast();
    EXPECT_EQ(design->name(), "Layout");
    d.undoLast();
    EXPECT_EQ(design->name(), "Design");
    EXPECT_FALSE(d.canUndo());
    // With nothing left, undoLast returns false rather than throwing.
    EXPECT_FALSE(d.undoLast());
}

TEST_F(ModelTest, AGroupOfRecordsUndoesInOneStepOnceTheChangesAfterItAreUndone) {
    ScriptedPrompter prompter;
    d.setPrompter(&prompter);
    d.rename(design, "Layout");
    // mark is the payload size after the first rename, so the group below covers only the next two
    // renames.
    const std::size_t mark = d.journal().payloadSize();
    d.rename(design, "Artwork");
    d.rename(coding, "Programming");
    d.groupUndoSince(mark);
    d.groupUndoSince(d.journal().payloadSize()); // nothing written since: no group
    d.rename(ann, "Anna");

    // The rename of ann, written after the group, is undone on its own first; only then is the
    // group the newest step.
    ASSERT_TRUE(d.undoLast());
    EXPECT_EQ(ann->name(), "Ann");
    EXPECT_EQ(design->name(), "Artwork");
    // One undo reverts both renames in the group.
    ASSERT_TRUE(d.undoLast());
    EXPECT_EQ(design->name(), "Layout");
    EXPECT_EQ(coding->name(), "Coding");
    ASSERT_TRUE(d.undoLast());
    EXPECT_EQ(design->name(), "Design");
    EXPECT_FALSE(d.canUndo());

    // Saved, the journal starts over: an old group never swallows new records, even where the new journal
    // ends where the group did.
    d.rename(design, "Layout");
    d.rename(coding, "Programming");
    // This group starts at offset 0 and covers both renames; treatAsSaved then starts the journal
    // over.
    d.groupUndoSince(0);
    d.treatAsSaved();
    d.rename(design, "Sketch");
    d.rename(coding, "Development");
    // Only the newest rename is undone: coding goes back to Programming while design keeps Sketch,
    // so the group made before the save does not reach the new records.
    ASSERT_TRUE(d.undoLast());
    EXPECT_EQ(design->name(), "Sketch");
    EXPECT_EQ(coding->name(), "Programming");
    d.setPrompter(nullptr);
}

TEST_F(ModelTest, UndoOfACategoryDeleteBringsBackExactlyItsSessions) {
    Period* inside = session(at(2024, 3, 13, 6), at(2024, 3, 13, 7), design, coding, ann);
    Period* onWebsite = session(at(2024, 3, 13, 7), at(2024, 3, 13, 8), website, coding, ann);
    Period* alreadyOnParent = session(at(2024, 3, 13, 8), at(2024, 3, 13, 9), customerA, coding, ann);
    Plan* item = d.newItem({design, coding, ann});
    d.addItem(item);
    // website sits under customerA and is design's parent; undo must leave both website and design
    // not deleted and put every session and item back on its own category.
    d.deleteCategory(website);
    EXPECT_EQ(d.lastActionText(), "[actions.DelCat] Website.");
    d.undoLast();
    EXPECT_FALSE(website->deleted());
    EXPECT_FALSE(design->deleted());
    EXPECT_EQ(website->parent(), customerA);
    // customerA has website as its single child again, not a duplicate.
    EXPECT_EQ(customerA->children().size(), 1u);
    EXPECT_EQ(inside->categories()[0], design);
    EXPECT_EQ(onWebsite->categories()[0], website);
    // The session already on customerA is left as it was.
    EXPECT_EQ(alreadyOnParent->categories()[0], customerA);
    EXPECT_EQ(item->categories()[0], design);
    EXPECT_EQ(design->todoCount(), 1);
    EXPECT_EQ(customerA->todoCount(), 0);
    EXPECT_EQ(d.lengthText(design), "1:00");
    // customerA's length sums all three one-hour sessions in its subtree, while design counts only
    // its own.
    EXPECT_EQ(d.lengthText(customerA), "3:00");
}

TEST_F(ModelTest, UndoOfACategoryThatGotChildrenFailsAndChangesNothing) {
    Category* parent = d.addChild(customerB, "Parent");
    // parentOnly is the payload size holding only the parent's creation record.
    const std::size_t parentOnly = d.journal().payloadSize();
    d.addChild(parent, "Child");
    // The child's own record is gone (as after a merge dropped it): the parent's creation is the newest.
    d.journal().setPayloadSize(parentOnly);
    const std::vector<std::uint8_t> before(d.journal().data(), d.journal().data() + d.journal().size());
    try {
        d.undoLast();
        FAIL() << "undo removed a category with sub-categories";
    } catch (const Error& e) {
        // Undo refuses to remove a category that still has sub-categories and throws this Error.
        EXPECT_STREQ(e.what(), "Remove in undo, while category has sub-cats.");
    }
    // The refused undo leaves every journal byte and the tree as they were.
    EXPECT_EQ(std::vector<std::uint8_t>(d.journal().data(), d.journal().data() + d.journal().size()), before);
    EXPECT_EQ(d.findObject(parent->gid()), parent);
    EXPECT_EQ(parent->children().size(), 1u);
    EXPECT_EQ(customerB->children(), std::vector<Category*>{parent});
}

TEST_F(ModelTest, UndoRevertsEverySessionAndItemChange) {
    Period* s = running(at(2024, 3, 13, 9), design, coding, ann);
    Plan* p = d.newItem({website, coding, ann});
    d.addItem(p);
    // Resetting the journal and clearing the undo states makes the running session and the item
    // part of the starting state, so the eight changes below are the only steps.
    d.journal().reset();
    d.undoStates().clear();

    d.stopSession(s);
    d.moveSession(s, projects, customerB);
    d.setStart(s, at(2024, 3, 13, 8));
    d.setText(p, "New text");
    d.setCompleted(p, 1);
    d.moveItem(p, activities, meetings);
    d.deleteItem(p);
    d.deleteSession(s);
    EXPECT_EQ(d.lastActionText(), "[actions.DelSession]");
    // Steps come back in reverse order: the session delete first, then the item delete.
    d.undoLast();
    EXPECT_EQ(d.sessions(), std::vector<Period*>{s});
    EXPECT_EQ(d.lastActionText(), "[actions.DelTodo]");
    d.undoLast();
    EXPECT_EQ(d.items(), std::vector<Plan*>{p});
    EXPECT_EQ(meetings->todoCount(), 0); // completed
    // moveItem, setCompleted and setText are all recorded as EditToDo.
    EXPECT_EQ(d.lastActionText(), "[actions.EditToDo]");
    d.undoLast();
    // Undoing moveItem puts coding back as the item's second category.
    EXPECT_EQ(p->categories()[1], coding);
    d.undoLast();
    EXPECT_FALSE(p->isCompleted());
    EXPECT_EQ(website->todoCount(), 1);
    d.undoLast();
    EXPECT_EQ(p->text, "");
    // stopSession, moveSession and setStart are all recorded as EditSession.
    EXPECT_EQ(d.lastActionText(), "[actions.EditSession]");
    d.undoLast();
    EXPECT_EQ(s->start(), at(2024, 3, 13, 9));
    d.undoLast();
    EXPECT_EQ(s->categories()[0], design);
    d.undoLast();
    EXPECT_FALSE(s->stopped());
    EXPECT_EQ(d.runningSessions(), std::vector<Period*>{s});
    EXPECT_FALSE(d.canUndo());
    // Running again from 9:00, the session gives design one hour at the fixture clock's 10:00.
    EXPECT_EQ(d.lengthText(design), "1:00");
}

TEST_F(ModelTest, UndoOfMoveAndLinkAndSystem) {
    d.move(website, customerB);
    d.setRelatedFile(website, "/tmp/x");
    // The link is the newest record, so it is undone before the move.
    EXPECT_EQ(d.lastActionText(), "[actions.Link]");
    d.undoLast();
    EXPECT_EQ(website->relatedFile(), "");
    EXPECT_EQ(d.lastActionText(), "[actions.MoveCat]");
    d.undoLast();
    EXPECT_EQ(website->parent(), customerA);

    Period* s = session(at(2024, 3, 13, 6), at(2024, 3, 13, 7), design, coding, ann);
    // Resetting here keeps the session's creation out of the journal, so the only step is the new
    // system.
    d.journal().reset();
    d.addCategorySystem("Places", true);
    // After the add, the users tree index points at 3, the new fourth system.
    EXPECT_EQ(d.usersTreeIndex(), 3);
    EXPECT_EQ(d.lastActionText(), "[actions.AddCat]");
    d.undoLast();
    // Undo takes the system out again, and the session is left with three categories.
    EXPECT_EQ(d.systems().size(), 3u);
    EXPECT_EQ(s->categories().size(), 3u);
    EXPECT_EQ(d.lengthText(design), "1:00");
}

TEST_F(ModelTest, NothingToUndoOnceTheJournalIsEmpty) {
    d.rename(design, "Layout");
    d.journal().reset(); // what a save leaves
    d.undoStates().clear();
    EXPECT_FALSE(d.canUndo());
    // An empty journal gives empty text for the last action.
    EXPECT_EQ(d.lastActionText(), "");
    EXPECT_FALSE(d.undoLast());
    EXPECT_EQ(design->name(), "Layout");
}

TEST_F(ModelTest, LastActionNamesDeletesOfOtherObjects) {
    // A delete record is built by hand with the projects system as its reference rather than a
    // session, item or category, and the generic delete text is given for it.
    d.journal().beginContainer(tags::kDeleteRecord);
    d.journal().appendInt(projects->gid(), tags::kMainRef);
    d.journal().endContainer();
    EXPECT_EQ(d.lastActionText(), "[actions.DelObj]");
}
