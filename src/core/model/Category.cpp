/*
 * Maintains category tree nodes: children ordered by name, path and depth queries, and
 * whole-subtree delete, restore and gid retirement. It also supplies the merge hooks that redirect
 * or reroute records about deleted categories, and writes category and tree records. A deleted
 * category leaves its parent's list but keeps its parent pointer and its own children. This lets
 * restore put the subtree back whole.
 */
#include "core/model/Category.h"

#include "core/model/AdvTimerFile.h"
#include "core/records/RecordTags.h"
#include "core/records/ZolMem.h"
#include "core/util/Text.h"

#include <algorithm>

namespace horvik::core {

Category::Category(AdvTimerFile& document, CatSys* system) : GidObj(document, Kind::Category), m_system(system) {}

void Category::insertChild(Category* child) {
    // Descending case-insensitive order: before the first child whose name is less than or equal.
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [&](const Category* c) { return text::compareNoCase(c->name(), child->name()) <= 0; });
    // Example: children "c", "a" plus new "b". "a" is the first child not greater than "b", so the
    // list becomes c, b, a. A new child goes before any equal name.
    m_children.insert(it, child);
    child->m_parent = this;
}

void Category::removeChild(Category* child) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end()) {
        m_children.erase(it);
    }
}

void Category::resort() {
    // A deleted category is out of its parent's list; reinserting it would put it back while still
    // marked deleted.
    if (m_parent != nullptr && !deleted()) {
        m_parent->removeChild(this);
        m_parent->insertChild(this);
    }
}

bool Category::isInSubtree(const Category* top) const {
    for (const Category* c = this; c != nullptr; c = c->m_parent) {
        if (c == top) {
            return true;
        }
    }
    return false;
}

std::string Category::pathText() const {
    if (m_parent == nullptr) {
        return m_name;
    }
    std::vector<const Category*> chain;
    for (const Category* c = this; c->m_parent != nullptr; c = c->m_parent) {
        chain.push_back(c);
    }
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) {
            out += " \\ ";
        }
        out += (*it)->m_name;
    }
    return out;
}

int Category::depth() const {
    int d = 0;
    for (const Category* c = m_parent; c != nullptr; c = c->m_parent) {
        ++d;
    }
    return d;
}

void Category::markDeleted() {
    // Deleting twice is a no-op, so the document is told once.
    if (deleted()) {
        return;
    }
    document().categoryDeleting(this);
    if (m_parent != nullptr) {
        m_parent->removeChild(this);
    }
    // Descendants stay linked below this category, so only this node leaves its parent's list.
    forSubtree([](Category* c) { c->GidObj::markDeleted(); });
}

void Category::restore() {
    forSubtree([](Category* c) { c->GidObj::restore(); });
    if (m_parent != nullptr) {
        // The old position is not kept; reinsertion places it by the name order.
        m_parent->insertChild(this);
    }
    document().restoreRebooked(this);
}

void Category::retireGid() {
    forSubtree([](Category* c) { c->GidObj::retireGid(); });
}

bool Category::redirectOnMerge() {
    if (m_parent == nullptr) {
        return false;
    }
    const std::int32_t target = m_parent->gid();
    // Every gid in the subtree points to the parent's gid. A root has no parent, so it returns
    // false and redirects nothing.
    forSubtree([&](Category* c) { document().merge().redirect[c->gid()] = target; });
    return true;
}

GidObj* Category::mergeTarget(std::uint32_t recordTag, std::uint32_t fieldTag) {
    // A move or related-file record naming this category as its main reference is dropped. Any
    // other record goes to the nearest undeleted category, starting with this one.
    if (fieldTag == tags::kMainRef && (recordTag == tags::kMoveRecord || recordTag == tags::kRelatedFileRecord)) {
        return nullptr;
    }
    for (Category* c = this; c != nullptr; c = c->m_parent) {
        if (!c->deleted()) {
            return c;
        }
    }
    return nullptr;
}

void Category::writeRecord(ZolMem& buffer, bool withRelatedFile) const {
    buffer.beginContainer(tags::kCategoryRecord);
    buffer.appendInt(gid(), tags::kGid);
    // A root refers to its tree's gid instead of a parent.
    buffer.appendInt(m_parent != nullptr ? m_parent->gid() : m_system->gid(), tags::kMainRef);
    buffer.appendText(m_name, tags::kName);
    if (withRelatedFile) {
        buffer.appendText(m_relatedFile, tags::kRelatedFile);
    }
    buffer.endContainer();
}

void CatSys::writeRecord(ZolMem& buffer, const Category* nested) const {
    buffer.beginContainer(tags::kCatSysRecord);
    buffer.appendInt(gid(), tags::kGid);
    // -1 means unknown, so that field is left out.
    if (m_usersFlag != -1) {
        buffer.appendInt(m_usersFlag, tags::kUsersFlag);
    }
    if (nested != nullptr) {
        nested->writeRecord(buffer);
    }
    buffer.endContainer();
}

const std::string& CatSys::name() const {
    // A static empty string lets a tree without a root still return a reference.
    static const std::string kEmpty;
    return m_root != nullptr ? m_root->name() : kEmpty;
}

void GidObj::retireGid() {
    m_document->merge().retired.insert(m_gid);
}

} // namespace horvik::core
