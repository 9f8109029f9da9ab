#include "../database/MemoryFiles.h"
#include "../model/ModelFixture.h"

#include "core/workspace/Workspace.h"
#include "core/util/Prompter.h"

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
    WorkspaceTest() : store(files), clock(at(2024, 3, 12, 9)), workspace(clock, files, &store) {
        workspace.setPrompter(&prompter);
    }
    AdvTimerFile& doc() { return workspace.document(); }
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
    EXPECT_EQ(workspace.closeStep(), Workspace::CloseStep::Nothing);
    EXPECT_EQ(doc().usersTree(), doc().systems()[2]);
}

TEST_F(WorkspaceTest, UntitledDatabaseAsksForANameOnceChangedOrShapedByTheUser) {
    workspace.newDatabase(defaultTrees());
    doc().addChild(root(0), "Website");
    EXPECT_EQ(workspace.closeStep(), Workspace::CloseStep::AskSave);

    // Trees the user chose in the new-database dialog are worth a save even before a change.
    workspace.newDatabase({{"Customers", -1, false}}, true);
    EXPECT_FALSE(doc().canUndo());
    EXPECT_EQ(workspace.closeStep(), Workspace::CloseStep::AskSave);
    workspace.saveAs(kDb);
    EXPECT_EQ(workspace.closeStep(), Workspace::CloseStep::Nothing);
}

TEST_F(WorkspaceTest, UntitledChangesNeverReachAJournalFile) {
    workspace.newDatabase(defaultTrees());
    doc().addChild(root(0), "Website");
    EXPECT_TRUE(workspace.changed());
    EXPECT_TRUE(files.files.empty());
}

TEST_F(WorkspaceTest, EveryChangeReachesTheJournalFileAndTheNextOpenReplaysIt) {
    workspace.newDatabase(defaultTrees());
    workspace.saveAs(kDb);
    doc().addChild(root(0), "Website");
    ASSERT_TRUE(workspace.changed());
    ASSERT_EQ(files.files.count(kDb + ".journal"), 1u);
    EXPECT_EQ(workspace.closeStep(), Workspace::CloseStep::Save);

    // A crash: another workspace on the same files finds the change through the journal file.
    Workspace after(clock, files, &store);
    after.open(kDb);
    EXPECT_EQ(after.document().systems()[0]->root()->children().size(), 1u);
    EXPECT_TRUE(after.needsSave());
    after.save();
    EXPECT_FALSE(after.needsSave());
    EXPECT_EQ(files.files.count(kDb + ".journal"), 0u);
}

TEST_F(WorkspaceTest, AJournalFileThatCannotBeWrittenDoesNotStopTheChange) {
    workspace.newDatabase(defaultTrees());
    workspace.saveAs(kDb);
    files.failWholeWrites = true;
    doc().addChild(root(0), "Website");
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
    EXPECT_FALSE(workspace.stopRunning());
    Period* session = doc().newSession(clock.now(), {root(0), root(1), root(2)});
    doc().addSession(session);
    doc().setCurrentSession(session);
    ASSERT_EQ(workspace.runningSession(), session);
    EXPECT_TRUE(workspace.stopRunning());
    EXPECT_TRUE(session->stopped());
    EXPECT_EQ(workspace.runningSession(), nullptr);
}

} // namespace
} // namespace horvik::core
