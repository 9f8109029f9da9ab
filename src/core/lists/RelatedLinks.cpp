/*
 * Collects every category whose related file is not empty, walking each system's tree from its
 * root and skipping systems that have no root.
 */
#include "core/lists/RelatedLinks.h"

#include "core/model/AdvTimerFile.h"

namespace horvik::core {

std::vector<Category*> linkedCategories(const AdvTimerFile& document) {
    std::vector<Category*> out;
    for (CatSys* system : document.systems()) {
        if (system->root() == nullptr) {
            continue;
        }
        system->root()->forSubtree([&out](Category* c) {
            if (!c->relatedFile().empty()) {
                out.push_back(c);
            }
        });
    }
    return out;
}

} // namespace horvik::core
