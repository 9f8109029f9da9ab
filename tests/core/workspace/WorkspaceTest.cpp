/*
 * Tests Workspace. It ties one document to a clock, a file layer and a store of running-session
 * signs of life. Everything runs on MemoryFiles and a FixedClock, so every step is deterministic:
 * no disk, and time moves only when a test sets or advances it. The tests follow how a database
 * becomes untitled, saved or journalled, when closing asks to save, how journal files carry
 * changes across a crash to the next open, and how two workspaces on the same files merge a
 * session that one of them stopped. Clock values are in days, so 5.0 / 1440 is five minutes.
 */
#include "../database/MemoryFiles.h"
#include "../model/ModelFixture.h"

#include "core/model/AwayTime.h"
#include "core/util/Prompter.h"
#include "core/workspace/Workspace.h"

#include <gtest/gtest.h>

namespace horvik::core {
namespace {

using testing::at;
using testing::MemoryFiles;
using testing::MemoryStore;

const std::string kDb = "/data/team.ppe";

std::vector<CatSysDescr> defaultTrees() {
    return {{"Projects", -1, false}, {"Activities", -1, false}, {"Users", -1, true}};
}

struct WorkspaceTest : ::testing::Test {
    // Members are built in declaration order. files must exist before store, and files, store and
    // clock before workspace, because each is handed to the next.
    WorkspaceTest() : store(files), clock(at(2024, 3, 12, 9)), workspace(clock, files, &store) {
        workspace.setPrompter(&prompter);
    }
    AdvTimerFile& doc() { return workspace.document(); }
    // Returns the root category of one tree, with systems indexed in the order given to
    // newDatabase.
    Category* root(std::size_t system) { return doc().systems()[system]->root(); }

    MemoryFiles files;
    MemoryStore store;
    FixedClock clock;
    ScriptedPrompter prompter;
    Workspace workspace;
};

TEST_F(WorkspaceTest, NewDatabaseStartsWithItsTreesAsBaselineNothingToUndoOrSave) {
    workspace.newDatabase(defaultTrees());
    EXPECT_EQ(doc().systemCount(), 3u);
    EXPECT_TRUE(workspace.untitled());
    EXPECT_FALSE(doc().canUndo());
    EXPECT_FALSE(workspace.needsSave());
    // A fresh database built from default trees counts as its own baseline, so closing has nothing
    // to ask.
    EXPECT_EQ(workspace.closeStep(), Workspace::CloseStep::Nothing);
    EXPECT_EQ(doc().usersTree(), doc().systems()[2]);
}

TEST_F(WorkspaceTest, UntitledDatabaseAsksForANameOnceChangedOrShapedByTheUser) {
    workspace.newDatabase(defaultTrees());
    doc().addChild(root(0), "Website");
    // The database is untitled and has a change, so closing must ask for a name.
    EXPECT_EQ(workspace.closeStep(), Workspace::CloseStep::AskSave);

    // Trees the user chose in the new-database dialog are worth a save even before a change.
    workspace.newDatabase({{"Customers", -1, false}}, true);
    // The chosen trees become the baseline with no undo step, yet the true flag still makes
    // closing ask.
    EXPECT_FALSE(doc().canUndo());
    EXPECT_EQ(workspace.closeStep(), Workspace::CloseStep::AskSave);
    workspace.saveAs(kDb);
    EXPECT_EQ(workspace.closeStep(), Workspace::CloseStep::Nothing);
}

TEST_F(WorkspaceTest, UntitledChangesNeverReachAJournalFile) {
    workspace.newDatabase(defaultTrees());
    doc().addChild(root(0), "Website");
    EXPECT_TRUE(workspace.changed());
    // Without a path there is nowhere to put a journal, so the in-memory file table stays empty.
    EXPECT_TRUE(files.files.empty());
}

TEST_F(WorkspaceTest, EveryChangeReachesTheJournalFileAndTheNextOpenReplaysIt) {
    workspace.newDatabase(defaultTrees());
    workspace.saveAs(kDb);
    doc().addChild(root(0), "Website");
    ASSERT_TRUE(workspace.changed());
    // Once the database has a name, each change is written to a journal file beside it, named with
    // the .journal suffix.
    ASSERT_EQ(files.files.count(kDb + ".journal"), 1u);
    // The database is titled and has unsaved changes, so closing saves without asking.
    EXPECT_EQ(workspace.closeStep(), Workspace::CloseStep::Save);

    // A crash: another workspace on the same files finds the change through the journal file.
    Workspace after(clock, files, &store);
    // Opening finds the journal beside the database and replays it over the saved contents.
    after.open(kDb);
    EXPECT_EQ(after.document().systems()[0]->root()->children().size(), 1u);
    // The replayed change is not in the database file yet, so it still needs a save.
    EXPECT_TRUE(after.needsSave());
    after.save();
    EXPECT_FALSE(after.needsSave());
    // A successful save makes the journal redundant, and it is removed.
    EXPECT_EQ(files.files.count(kDb + ".journal"), 0u);
}

TEST_F(WorkspaceTest, AJournalFileThatCannotBeWrittenDoesNotStopTheChange) {
    workspace.newDatabase(defaultTrees());
    workspace.saveAs(kDb);
    files.failWholeWrites = true;
    doc().addChild(root(0), "Website");
    // changed() reports that the journal write failed. The change itself stays in the document and
    // can be undone.
    EXPECT_FALSE(workspace.changed());
    EXPECT_TRUE(doc().canUndo());
    EXPECT_EQ(workspace.closeStep(), Workspace::CloseStep::Save);
}

TEST_F(WorkspaceTest, TreatAsSavedLeavesNothingToUndoOrSave) {
    workspace.newDatabase(defaultTrees());
    workspace.saveAs(kDb);
    doc().addChild(root(0), "Website");
    workspace.treatAsSaved();
    EXPECT_FALSE(doc().canUndo());
    EXPECT_FALSE(workspace.needsSave());
}

TEST_F(WorkspaceTest, StopRunningStopsOnlyThisCopysSession) {
    workspace.newDatabase(defaultTrees());
    // Nothing is running yet, so there is nothing to stop and the call reports false.
    EXPECT_FALSE(workspace.stopRunning());
    Period* session = doc().newSession(clock.now(), {root(0), root(1), root(2)});
    doc().addSession(session);
    doc().setCurrentSession(session);
    ASSERT_EQ(workspace.runningSession(), session);
    EXPECT_TRUE(workspace.stopRunning());
    EXPECT_TRUE(session->stopped());
    EXPECT_EQ(workspace.runningSession(), nullptr);
}

TEST_F(WorkspaceTest, AnAwayChoiceMadeAfterAnotherCopyStoppedTheSessionMergesWithThatStop) {
    workspace.newDatabase(defaultTrees());
    Period* session = doc().newSession(at(2024, 3, 12, 9), {root(0), root(1), root(2)});
    doc().setCurrentSession(session);
    doc().addSession(session);
    workspace.saveAs(kDb);
    const std::int32_t gid = session->gid();

    // Another machine's copy stops the session at 12:30 and saves.
    MemoryStore otherStore(files);
    Workspace other(clock, files, &otherStore);
    other.open(kDb);
    clock.set(at(2024, 3, 12, 12, 30));
    // The session is looked up by gid because the other workspace holds its own objects.
    other.document().stopSession(dynamic_cast<Period*>(other.document().findObject(gid)));
    other.save();

    // This copy takes the stop in with its next save; then the user discards 12:03 to 12:47.
    clock.set(at(2024, 3, 12, 12, 50));
    // This save also reads in the other copy's stop, so the local session is stopped before any
    // away choice is made.
    workspace.save();
    auto* mine = dynamic_cast<Period*>(doc().findObject(gid));
    ASSERT_NE(mine, nullptr);
    ASSERT_TRUE(mine->stopped());
    // Discarding from 12:03 to 12:47 in a stopped session moves its stop back to 12:03.
    applyAway(doc(), mine,
              planAway(awaySession(*mine), {{at(2024, 3, 12, 12, 3), at(2024, 3, 12, 12, 47)}}, AwayChoice::Discard));
    ASSERT_TRUE(workspace.changed());
    // The away plan would resume after 12:47 in a running session. Since this session was already
    // stopped, nothing resumes.
    EXPECT_EQ(workspace.runningSession(), nullptr); // nothing resumes: the session was stopped elsewhere
    workspace.save();

    other.save();
    ASSERT_EQ(other.document().sessions().size(), 1u);
    const Period* merged = other.document().sessions().front();
    EXPECT_TRUE(merged->stopped());
    // The earlier 12:03 stop from this copy wins over the other copy's 12:30 stop.
    EXPECT_TRUE(sameSecond(merged->stop(), at(2024, 3, 12, 12, 3)));
}

TEST_F(WorkspaceTest, ARunningSessionFoundAtOpenReportsTheStretchSinceItsLastHeartbeat) {
    workspace.newDatabase(defaultTrees());
    workspace.saveAs(kDb);
    Period* session = doc().newSession(clock.now(), {root(0), root(1), root(2)});
    doc().setCurrentSession(session);
    doc().addSession(session);
    // Five minutes pass before changed() records the heartbeat.
    clock.advance(5.0 / 1440);
    ASSERT_TRUE(workspace.changed()); // the change also gives a sign of life
    // The sign of life is stored per database path and names the running session's gid.
    ASSERT_EQ(store.beats.at(kDb).gid, session->gid());

    // Killed here; the next start is three hours later.
    const double lastSign = clock.now();
    clock.advance(3.0 / 24);
    Workspace next(clock, files, &store);
    // As the window does: every change signal, the load's too, gives a sign of life.
    struct Beating : view {
        Workspace* workspace;
        void subjectChanged(horvik::core::doc*) override { workspace->heartbeat(); }
    } beating;
    beating.workspace = &next;
    next.document().notifier().registerView(&beating);
    next.open(kDb);
    next.document().notifier().unregisterView(&beating);
    // Opening overwrote the stored sign with the current time. gapAtOpen must therefore use the
    // sign read before that.
    ASSERT_TRUE(sameSecond(store.beats.at(kDb).at, clock.now()));
    // The gap runs from the last sign before the kill to the open, three hours here, which passes
    // the ten-minute minimum.
    const auto gap = next.gapAtOpen(10.0 / 1440);
    ASSERT_TRUE(gap);
    EXPECT_TRUE(sameSecond(gap->from, lastSign));
    EXPECT_TRUE(sameSecond(gap->to, clock.now()));
    // A four-hour minimum is more than the three-hour gap, so no gap is reported.
    EXPECT_FALSE(next.gapAtOpen(4.0 / 24)) << "shorter than the minimum";

    // Stopping gives the database's last sign: nothing runs any more.
    next.stopRunning();
    next.changed();
    // Once nothing runs, the database's sign-of-life entry is removed from the store.
    EXPECT_EQ(store.beats.count(kDb), 0u);
}

} // namespace
} // namespace horvik::core
