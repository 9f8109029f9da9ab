#pragma once

#include "core/model/GidObj.h"

#include <string>
#include <vector>

namespace horvik::core {

class CatSys;
class Plan;

/// A node of a category tree. Children are kept in descending case-insensitive name order, so walking the
/// list from its end gives ascending order.
class ZolMem;

class Category : public GidObj {
public:
    Category(AdvTimerFile& document, CatSys* system);

    /// The category's record: gid, parent (the tree for a root), name and related file. The record of a
    /// category just added under a parent leaves the related file out (it has none yet).
    void writeRecord(ZolMem& buffer, bool withRelatedFile = true) const;

    const std::string& name() const { return m_name; }
    void setNameRaw(std::string name) { m_name = std::move(name); }
    const std::string& relatedFile() const { return m_relatedFile; }
    void setRelatedFileRaw(std::string file) { m_relatedFile = std::move(file); }
    CatSys* system() const { return m_system; }
    void setSystem(CatSys* system) { m_system = system; }
    Category* parent() const { return m_parent; }
    bool isRoot() const { return m_parent == nullptr; }
    const std::vector<Category*>& children() const { return m_children; }
    bool isFilterCategory() const { return m_isFilterCategory; }
    void setIsFilterCategory(bool v) { m_isFilterCategory = v; }

    /// Inserts a child by the order rule and makes this its parent.
    void insertChild(Category* child);
    /// Takes a child out of the list (its parent pointer stays, so a deleted subtree knows where it was).
    void removeChild(Category* child);
    /// Takes this category out of its parent's list and inserts it again (after a rename).
    void resort();
    void setParentRaw(Category* parent) { m_parent = parent; }

    /// True when this is top or lies below it.
    bool isInSubtree(const Category* top) const;
    /// Names below the root down to this one, joined by " \ "; the root's own path text is its name.
    std::string pathText() const;
    /// Depth below the root (root 0).
    int depth() const;

    // Totals of the document filter.
    double finishedLength = 0;
    double runningLength = 0;
    int finishedCount = 0;
    int runningCount = 0;

    /// Whether this category lies in its system's filter subtree, as fullCalc found it (valid while the
    /// document's filter stamp and the filter category are those of the marking).
    std::uint32_t filterStamp = 0;
    const Category* markedFilter = nullptr;
    bool inFilter = false;

    /// Open to-do items filed directly on this category.
    std::vector<Plan*>& openTodos() { return m_openTodos; }
    const std::vector<Plan*>& openTodos() const { return m_openTodos; }
    int todoCount() const { return static_cast<int>(m_openTodos.size()); }

    void markDeleted() override;
    void retireGid() override;
    void restore() override;
    bool redirectOnMerge() override;
    GidObj* mergeTarget(std::uint32_t recordTag, std::uint32_t fieldTag) override;

    /// Calls f on this category and every descendant, pre-order, children in list order.
    template <typename F> void forSubtree(F&& f) {
        f(this);
        for (Category* c : m_children) {
            c->forSubtree(f);
        }
    }

private:
    std::string m_name;
    std::string m_relatedFile;
    CatSys* m_system;
    Category* m_parent = nullptr;
    std::vector<Category*> m_children;
    std::vector<Plan*> m_openTodos;
    bool m_isFilterCategory = false;
};

} // namespace horvik::core
