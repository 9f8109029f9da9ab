/*
 * NewHvkList edits the category trees for a new file: their names, their order, which entry is the
 * users tree, and whether the defaults are kept. These tests follow the users role through moves
 * and removals and check what accept leaves behind.
 */
#include "core/shell/NewHvkList.h"

#include <gtest/gtest.h>

using namespace horvik::core;

namespace {

std::vector<std::string> names(const NewHvkList& l) {
    std::vector<std::string> out;
    for (const auto& e : l.entries()) {
        out.push_back(e.name);
    }
    return out;
}

NewHvkList defaults() {
    NewHvkList l;
    // Three default trees, with the 2 making Users, the third entry, the users tree.
    l.setDefaults({{{}, -1, "Projects"}, {{}, -1, "Activities"}, {{}, -1, "Users"}}, 2);
    return l;
}

} // namespace

TEST(NewHvkList, TheUsersRoleFollowsItsEntryThroughMoves) {
    NewHvkList l = defaults();
    // moveUp and moveDown return the moved entry's new position.
    EXPECT_EQ(l.moveUp(2), 1u);
    EXPECT_EQ(names(l), (std::vector<std::string>{"Projects", "Users", "Activities"}));
    EXPECT_EQ(l.usersIndex(), 1) << "moving the users tree up keeps it the users tree";
    EXPECT_EQ(l.moveDown(0), 1u);
    EXPECT_EQ(l.usersIndex(), 0) << "the neighbour moved over it";
    // At either end a move does nothing and returns the index it was given.
    EXPECT_EQ(l.moveUp(0), 0u) << "the first line cannot move up";
    EXPECT_EQ(l.moveDown(2), 2u) << "the last line cannot move down";
    EXPECT_EQ(l.usersComboLine(), 1);
    l.chooseUsers(0);
    EXPECT_EQ(l.usersIndex(), -1);
}

TEST(NewHvkList, RemovingPassesTheUsersRoleUpOrToNone) {
    struct Case {
        std::size_t removed;
        int users;
        std::size_t selection;
    };
    // remove returns the entry above the removed one, or 0 for the first entry. Removing Users (2)
    // hands the role to Activities at 1, and removing an entry above Users shifts Users from 2 to
    // 1.
    const Case cases[] = {{2, 1, 1}, {1, 1, 0}, {0, 1, 0}};
    for (const Case& c : cases) {
        NewHvkList l = defaults();
        EXPECT_EQ(l.remove(c.removed), c.selection) << c.removed;
        EXPECT_EQ(l.usersIndex(), c.users) << c.removed;
    }
    NewHvkList l = defaults();
    l.chooseUsers(1); // Projects
    l.remove(0);
    EXPECT_EQ(l.usersIndex(), -1) << "the first entry had the role: nobody has it now";
}

TEST(NewHvkList, AcceptReportsChangesAndRefusesAnEmptyList) {
    NewHvkList l = defaults();
    l.add("Clients");
    l.rename(0, "Jobs");
    // Accepting with the defaults kept throws away the added Clients and the renamed Jobs and
    // reports no change.
    ASSERT_TRUE(l.accept(true)) << "with the default box checked the edits are ignored";
    EXPECT_FALSE(l.changed());
    EXPECT_EQ(names(l), (std::vector<std::string>{"Projects", "Activities", "Users"}));

    l.rename(1, "Tasks");
    ASSERT_TRUE(l.accept(false));
    EXPECT_TRUE(l.changed());
    // A renamed entry is described with existingIndex -1, and the users role stays on the third
    // entry.
    const auto d = l.descriptions();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[1].rootName, "Tasks");
    EXPECT_EQ(d[1].existingIndex, -1);
    EXPECT_FALSE(d[0].isUsersTree);
    EXPECT_TRUE(d[2].isUsersTree);

    l.remove(0);
    l.remove(0);
    l.remove(0);
    // Once all three entries are removed, accept refuses.
    EXPECT_FALSE(l.accept(false));
}
