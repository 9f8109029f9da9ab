#include "core/lists/RelatedLinks.h"

#include "TreeFixture.h"

namespace horvik::core::testing {
namespace {

class RelatedLinksTest : public TreeTest {};

TEST_F(RelatedLinksTest, ListsLinkedCategoriesTreeByTreeParentsFirstAndDropsClearedOnes) {
    d.setRelatedFile(customerX, "https://example.org");
    d.setRelatedFile(design, "/home/me/design.odt");
    d.setRelatedFile(work, "/home/me/work");
    d.setRelatedFile(projects->root(), "/home/me"); // a root may carry one too
    d.setRelatedFile(gamma, "notes.txt");
    // Children are kept in descending name order: Work before gamma.
    EXPECT_EQ(linkedCategories(d), (std::vector<Category*>{projects->root(), work, design, gamma, customerX}));
    d.setRelatedFile(work, "");
    EXPECT_EQ(linkedCategories(d), (std::vector<Category*>{projects->root(), design, gamma, customerX}));
}

} // namespace
} // namespace horvik::core::testing
