#pragma once

#include "core/model/CategoryList.h"
#include "core/model/GidObj.h"

#include <string>

namespace horvik::core {

class CatSys;
class ZolMem;

/// Common base of sessions and to-do items: exactly one category per category system, in system order.
class Booked : public GidObj {
public:
    using GidObj::GidObj;

    CategoryList& categories() { return m_categories; }
    const CategoryList& categories() const { return m_categories; }
    Category* categoryOf(std::size_t systemIndex) const {
        return systemIndex < m_categories.size() ? m_categories[systemIndex] : nullptr;
    }

    /// Appends the full record of this object.
    virtual void writeRecord(ZolMem& buffer) const = 0;
    /// Makes newCategory this object's category in its system.
    virtual void replaceCategory(std::size_t systemIndex, Category* newCategory) = 0;
    /// The text a list shows for this object.
    virtual std::string itemText() const;

protected:
    CategoryList m_categories;
};

} // namespace horvik::core
