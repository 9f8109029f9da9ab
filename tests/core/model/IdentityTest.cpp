/*
 * Checks how the document hands out gids: seeded or fixed draws, the lowest-gap fallback walk, and
 * what counts as a free gid. It also checks the object limit, the errors for unknown gids, how the
 * users tree index follows each system's flag before and after finishUsersTreeAfterLoad, what
 * clear resets, and which views the catdoc notifies.
 */
#include "ModelFixture.h"

#include "core/util/Error.h"

using namespace horvik::core;
using namespace horvik::core::testing;

namespace {
// A bare document on the same fixed clock, without the trees the ModelTest fixture builds.
struct IdentityTest : ::testing::Test {
    FixedClock clock{at(2024, 3, 13, 10)};
    AdvTimerFile d{clock};
};
} // namespace

TEST_F(IdentityTest, NewDocumentIsEmptyWithAnOpenSpanOverTheLastWeek) {
    EXPECT_TRUE(d.systems().empty());
    EXPECT_EQ(d.usersTreeIndex(), -2);
    EXPECT_EQ(d.timeSpan().kind, 0);
    // The default span covers the six days before the clock's day plus that day: March 7 to March
    // 13.
    EXPECT_EQ(d.timeSpan().from, at(2024, 3, 7));
    EXPECT_EQ(d.timeSpan().to, at(2024, 3, 13));
    EXPECT_FALSE(d.canUndo());
}

TEST_F(IdentityTest, DrawsGidsInRangeAndNeverTwice) {
    // With a fixed seed, 2000 gids must each stay in 0..kMaxGid, never repeat, and map back to
    // their object through findObject.
    d.seedGids(7);
    std::set<std::int32_t> seen;
    CatSys* s = d.addCategorySystem("Root", false);
    for (int i = 0; i < 2000; ++i) {
        Category* c = d.addChild(s->root(), "c" + std::to_string(i));
        EXPECT_GE(c->gid(), 0);
        EXPECT_LE(c->gid(), AdvTimerFile::kMaxGid);
        EXPECT_TRUE(seen.insert(c->gid()).second);
        EXPECT_EQ(d.findObject(c->gid()), c);
    }
}

TEST_F(IdentityTest, TakesTheLowestFreeGidWhenTwentyDrawsCollide) {
    d.setGidSource([] { return 2u * 500u; }); // always draws gid 500
    CatSys* s = d.addCategorySystem("Root", false);
    // The first draw gives the system gid 500. The root's draws all collide with it, so the walk
    // hands it the lowest free gid, 0.
    EXPECT_EQ(s->gid(), 500);
    EXPECT_EQ(s->root()->gid(), 0);
    // The walk skips used gids, and gids that are retired, remapped or redirected.
    EXPECT_EQ(d.addChild(s->root(), "a")->gid(), 1);
    // Remapped, redirected and retired gids are not free.
    d.merge().remap[3] = 77;
    d.merge().redirect[4] = -1;
    d.merge().retired.insert(5);
    for (std::int32_t g : {3, 4, 5}) {
        EXPECT_FALSE(d.isFreeGid(g)) << g;
    }
    // A candidate that is not free skips the whole gap up to the next registered gid.
    d.merge().retired.insert(2);
    // Gids 0, 1 and 500 are registered, so the first gap starts at 2. Gid 2 is retired, so the
    // walk jumps past 500 and takes 501, although 6 is still free.
    EXPECT_EQ(d.addChild(s->root(), "b")->gid(), 501);
    EXPECT_FALSE(d.isFreeGid(-1));
    EXPECT_FALSE(d.isFreeGid(500));
    EXPECT_TRUE(d.isFreeGid(6));
}

TEST_F(IdentityTest, WalkContinuesAfterTheHighestGid) {
    d.setGidSource([] { return 2u * 7u; });
    CatSys* s = d.addCategorySystem("Root", false); // 7, then 0
    // Six children fill gids 1..6, leaving no gap below 7, so the walk must continue after the
    // highest gid.
    for (int i = 1; i <= 6; ++i) {
        d.addChild(s->root(), "x");
    }
    EXPECT_EQ(d.addChild(s->root(), "after")->gid(), 8);
}

TEST_F(IdentityTest, RefusesObjectsPastTheLimit) {
    // The system and its root fill the limit of two, so the next createGid must throw.
    d.setMaxObjects(2);
    d.addCategorySystem("Root", false); // system and root
    try {
        d.createGid();
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Maximum number of object reached.");
    }
}

TEST_F(IdentityTest, FailsWhenNoGidIsLeft) {
    d.setGidSource([] { return 0u; }); // every draw is gid 0
    CatSys* s = d.addCategorySystem("Root", false);
    ASSERT_EQ(s->gid(), 0);
    ASSERT_EQ(s->root()->gid(), 1);
    // Registry {0, 0x3FFFFFFF} with 1 retired: the walk finds no gap and nothing after the highest gid.
    d.unregisterObject(1);
    d.registerObject(AdvTimerFile::kMaxGid, s->root());
    d.merge().retired.insert(1);
    try {
        d.createGid();
        FAIL() << "a gid was drawn";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Cannot create an unique gid");
    }
}

TEST_F(IdentityTest, UnregisterIgnoresMinusOneAndReportsUnknownGids) {
    // -1 is accepted silently, while an unknown real gid throws with its number in the message.
    d.unregisterObject(-1);
    try {
        d.unregisterObject(17);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Removing unknown gid 17");
    }
    EXPECT_THROW(d.getObject(17), Error);
    // getObject throws on an unknown gid, whereas findObject returns nullptr.
    EXPECT_EQ(d.findObject(17), nullptr);
}

TEST_F(IdentityTest, UsersTreeIndexFollowsTheFlags) {
    struct Case {
        std::vector<int> flags;
        int index;
        int treeAfterLoad;
    };
    // The cases show the rule. A flag of 1 picks that system. Only zeros give -1. All -1 give -2,
    // and loading then picks the last system.
    const Case cases[] = {
        {{-1, -1, -1}, -2, 2}, // files without the flag: the last system is the users tree
        {{0, 0}, -1, -1},      // only zeros: no users tree
        {{0, 1, 0}, 1, 1},
        {{1, -1}, 0, 0},
    };
    for (const Case& c : cases) {
        AdvTimerFile doc(clock);
        for (int flag : c.flags) {
            // Systems are built directly rather than through addCategorySystem, so only the case's
            // flags decide the index.
            auto* system = doc.create<CatSys>();
            auto* root = doc.create<Category>(system);
            system->setRoot(root);
            system->setUsersFlag(flag);
            doc.appendSystem(system);
        }
        EXPECT_EQ(doc.usersTreeIndex(), c.index);
        doc.finishUsersTreeAfterLoad();
        EXPECT_EQ(doc.usersTreeIndex(), c.treeAfterLoad);
    }
}

TEST_F(IdentityTest, ClearFreesEverythingAndResetsState) {
    CatSys* s = d.addCategorySystem("Root", true);
    d.addChild(s->root(), "a");
    // clear must empty the registry and the system list and reset the users index to -2 and the
    // undo history.
    d.clear();
    EXPECT_EQ(d.objectCount(), 0u);
    EXPECT_TRUE(d.systems().empty());
    EXPECT_EQ(d.usersTreeIndex(), -2);
    EXPECT_FALSE(d.canUndo());
}

// A plain view hears only change signals, while a catview also hears category removals.
TEST(DocView, TellsRegisteredViewsAndCatviewsOnly) {
    CountingView plain;
    CountingCatView cat;
    catdoc subject;
    subject.registerView(&plain);
    subject.registerView(&cat);
    subject.changed();
    subject.categoryRemoved(nullptr);
    EXPECT_EQ(plain.changes, 1);
    EXPECT_EQ(cat.changes, 1);
    // The removal reaches the catview even for a null category and is recorded.
    EXPECT_EQ(cat.removed.size(), 1u);
    subject.unregisterView(&plain);
    subject.changed();
    // After unregistering, the plain view's count stays at 1 while the catview's count keeps
    // rising.
    EXPECT_EQ(plain.changes, 1);
    EXPECT_EQ(cat.changes, 2);
}
