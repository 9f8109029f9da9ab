#include "TreeFixture.h"

#include "core/lists/SelectionText.h"

#include <algorithm>

using namespace horvik::core;
using horvik::core::testing::TreeTest;

namespace {

// Seven pixels a character (bytes: the names here are ASCII).
const TextWidth kMeasure = [](const std::string& s) { return static_cast<int>(s.size()) * 7; };

int widthOf(const std::string& s) {
    return kMeasure(s);
}

} // namespace

TEST_F(TreeTest, NarrowSelectionShowsTheNamesAndSaysTheyDoNotFit) {
    const std::vector<const Category*> cats = {projectA, customerX};
    const auto narrow = selectionText(cats, kMeasure, widthOf("Project A, Customer X") + 5);
    EXPECT_EQ(narrow.text, "Project A, Customer X");
    EXPECT_FALSE(narrow.fits);
    // The hint text: computed without measuring, it shows both full paths.
    const auto full = selectionText(cats, nullptr, 0);
    EXPECT_EQ(full.text, "Work \\ Project A, Call \\ Customer X");
    EXPECT_TRUE(full.fits);
    const auto wide = selectionText(cats, kMeasure, 1000);
    EXPECT_EQ(wide.text, "Work \\ Project A, Call \\ Customer X");
    EXPECT_TRUE(wide.fits);
}

TEST_F(TreeTest, PathsGrowOneLevelPerRoundAcrossAllTrees) {
    const std::vector<const Category*> cats = {design, customerX};
    // Round one extends both entries by one level; round two would make Design's path too wide.
    const std::string oneLevel = "Project A \\ Design, Call \\ Customer X";
    const auto r = selectionText(cats, kMeasure, widthOf(oneLevel));
    EXPECT_EQ(r.text, oneLevel);
    EXPECT_FALSE(r.fits);
    // Room for the first entry's first step only: the second entry still tries its own step.
    const auto tight = selectionText(cats, kMeasure, widthOf("Project A \\ Design, Customer X"));
    EXPECT_EQ(tight.text, "Project A \\ Design, Customer X");
    EXPECT_FALSE(tight.fits);
    EXPECT_EQ(selectionText(cats, nullptr, 0).text, "Work \\ Project A \\ Design, Call \\ Customer X");
}

TEST_F(TreeTest, MissingCategoriesAndRootsShowWithoutPaths) {
    const std::vector<const Category*> cats = {nullptr, calls->root(), alpha};
    const auto r = selectionText(cats, kMeasure, 1000);
    EXPECT_EQ(r.text, "......, Calls, Alpha");
    EXPECT_TRUE(r.fits);
    EXPECT_EQ(plainSelectionText({design, nullptr}), "Design, ......");
    EXPECT_EQ(selectionText({}, kMeasure, 10).text, "");
}

TEST_F(TreeTest, PathOrderComparesNamesFromTheRootDown) {
    Category* alphaChild = d.addChild(alpha, "zeta");
    Category* sameName = d.addChild(projects->root(), "ALPHA");
    std::vector<const Category*> cats = {design, gamma, projectB, work, alphaChild, beta, projectA, alpha, sameName};
    std::sort(cats.begin(), cats.end(), categoryPathBefore);
    // Alpha and ALPHA compare equal by name and fall back to gid order; a parent precedes its children.
    const bool alphaFirst = alpha->gid() < sameName->gid();
    const Category* firstAlpha = alphaFirst ? alpha : sameName;
    const Category* secondAlpha = alphaFirst ? sameName : alpha;
    std::vector<const Category*> expected;
    expected.push_back(firstAlpha);
    if (firstAlpha == alpha) {
        expected.push_back(alphaChild);
        expected.push_back(secondAlpha);
    } else {
        expected.push_back(secondAlpha);
        expected.push_back(alphaChild);
    }
    for (const Category* c : {static_cast<const Category*>(beta), static_cast<const Category*>(gamma),
                              static_cast<const Category*>(work), static_cast<const Category*>(projectA),
                              static_cast<const Category*>(design), static_cast<const Category*>(projectB)}) {
        expected.push_back(c);
    }
    EXPECT_EQ(cats, expected);
    EXPECT_FALSE(categoryPathBefore(work, work));
    EXPECT_TRUE(categoryPathBefore(projects->root(), work));
    EXPECT_FALSE(categoryPathBefore(design, projectA));
}
