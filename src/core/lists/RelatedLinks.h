#pragma once

#include <vector>

namespace horvik::core {

class AdvTimerFile;
class Category;

/// The categories that carry a related file or web address: system by system in the document's order, each
/// tree depth first from its root, every category before its children, children in the order it keeps them.
std::vector<Category*> linkedCategories(const AdvTimerFile& document);

} // namespace horvik::core
