#include "ModelFixture.h"

#include "core/util/Prompter.h"

using namespace horvik::core;
using namespace horvik::core::testing;

TEST_F(ModelTest, NewItemHasDefaultsAndCountsOnlyWhereItIsFiled) {
    resetChangeCount();
    Plan* item = d.newItem({website, coding, ann});
    d.addItem(item);
    expectOneChange({tags::kTodoRecord});
    // A new item starts with priority 4, no due date and the clock's time as its add time.
    EXPECT_EQ(item->priority, 4);
    EXPECT_EQ(item->dueDate, 0);
    EXPECT_EQ(item->addTime, clock.now());
    EXPECT_EQ(website->todoCount(), 1);
    EXPECT_EQ(customerA->todoCount(), 0); // a child's item does not count for the parent
    EXPECT_EQ(item->itemText(), "Website, Coding, Ann");
    d.setText(item, "Call back");
    expectOneChange({tags::kChangeTodoRecord});
    // Once an item has text, that text comes first in itemText, ahead of the category names.
    EXPECT_EQ(item->itemText(), "Call back, Website, Coding, Ann");
}

TEST_F(ModelTest, CompletingLeavesTheOpenSetsAndKeepsTheFinishDate) {
    Plan* item = d.newItem({website, coding, ann});
    d.addItem(item);
    resetChangeCount();
    clock.set(at(2024, 3, 14, 16));
    // Completing removes the item from the open count of every category it is filed on and takes
    // the finish date from the clock.
    d.setCompleted(item, 1);
    expectOneChange({tags::kChangeTodoRecord});
    EXPECT_EQ(website->todoCount(), 0);
    EXPECT_EQ(coding->todoCount(), 0);
    EXPECT_EQ(item->finishDate, at(2024, 3, 14, 16));
    clock.set(at(2024, 3, 15, 8));
    // Reopening restores the count but keeps the earlier finish date.
    d.setCompleted(item, 0);
    EXPECT_EQ(website->todoCount(), 1);
    EXPECT_EQ(item->finishDate, at(2024, 3, 14, 16));
    // The item record, then a completion with its finish date, then a reopening without one.
    std::vector<std::size_t> fieldCounts;
    // Each top-level journal record is entered to count its fields.
    for (auto w = ZolMemWalker::over(d.journal()).enter(); w.valid(); w.next()) {
        std::size_t n = 0;
        for (auto f = w.enter(); f.valid(); f.next()) {
            ++n;
        }
        fieldCounts.push_back(n);
    }
    EXPECT_EQ(fieldCounts, (std::vector<std::size_t>{10, 3, 2}));
}

TEST_F(ModelTest, MovingAndDeletingAnItemUpdateTheCounts) {
    Plan* item = d.newItem({website, coding, ann});
    d.addItem(item);
    resetChangeCount();
    // Only the projects category changes, so the count moves from Website to Customer B.
    d.moveItem(item, projects, customerB);
    expectOneChange({tags::kChangeTodoRecord});
    EXPECT_EQ(website->todoCount(), 0);
    EXPECT_EQ(customerB->todoCount(), 1);
    d.setPriority(item, 1);
    expectOneChange({tags::kChangeTodoRecord});
    d.setDueDate(item, at(2024, 3, 20));
    expectOneChange({tags::kChangeTodoRecord});
    d.deleteItem(item);
    // Deletion writes a delete record and drops the item from the list and its category count.
    expectOneChange({tags::kDeleteRecord});
    EXPECT_TRUE(d.items().empty());
    EXPECT_EQ(customerB->todoCount(), 0);
}

TEST_F(ModelTest, ToggleAsksFirst) {
    ScriptedPrompter prompter;
    d.setPrompter(&prompter);
    Plan* item = d.newItem({website, coding, ann});
    item->text = "Invoice";
    d.addItem(item);
    prompter.answers = {Prompter::Answer::No, Prompter::Answer::Yes};
    // The first answer, No, leaves the item open and makes toggleCompleted return false.
    EXPECT_FALSE(d.toggleCompleted(item));
    EXPECT_FALSE(item->isCompleted());
    EXPECT_TRUE(d.toggleCompleted(item));
    EXPECT_TRUE(item->isCompleted());
    ASSERT_EQ(prompter.asked.size(), 2u);
    // The fixture translator brackets keys, so the prompt shows the raw keys.
    EXPECT_EQ(prompter.asked[0].text, "[task.SetCompleted]");
    EXPECT_EQ(prompter.asked[0].caption, "[task.Task]");
    prompter.answers = {Prompter::Answer::Yes};
    // The reopen message has two %s placeholders, and both are filled with the item's text.
    d.setTranslator([](const std::string& k) { return k == "task.SetUncompleted" ? "Reopen %s (%s)?" : k; });
    EXPECT_TRUE(d.toggleCompleted(item));
    // This is the third prompt, the one asked by the reopening toggle.
    EXPECT_EQ(prompter.asked[2].text, "Reopen Invoice (Invoice)?");
    EXPECT_FALSE(item->isCompleted());
    // The prompter is a local, so it is detached before it goes out of scope.
    d.setPrompter(nullptr);
}
