#pragma once

#include "core/model/GidObj.h"

#include <string>

namespace horvik::core {

class Category;
class ZolMem;

/// One category tree. Its name is its root's name.
class CatSys : public GidObj {
public:
    explicit CatSys(AdvTimerFile& document) : GidObj(document, Kind::CatSys) {}

    Category* root() const { return m_root; }
    void setRoot(Category* root) { m_root = root; }
    const std::string& name() const;
    Category* filterCategory() const { return m_filterCategory; }
    void setFilterCategoryRaw(Category* c) { m_filterCategory = c; }
    /// The selected category; in the users tree, the current user.
    Category* selected() const { return m_selected; }
    void setSelected(Category* c) { m_selected = c; }
    bool active() const { return m_active; }
    void setActive(bool v) { m_active = v; }
    /// 1 = users tree, 0 = not, -1 = unknown (never written).
    std::int32_t usersFlag() const { return m_usersFlag; }
    void setUsersFlag(std::int32_t v) { m_usersFlag = v; }
    /// The tree's record: its gid and users flag (when known), with `nested` (the root of a tree created in
    /// this copy) inside it, so that replaying the record creates the tree whole.
    void writeRecord(ZolMem& buffer, const Category* nested = nullptr) const;

private:
    Category* m_root = nullptr;
    Category* m_filterCategory = nullptr;
    Category* m_selected = nullptr;
    bool m_active = false;
    std::int32_t m_usersFlag = -1;
};

} // namespace horvik::core
