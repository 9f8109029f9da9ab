/*
 * Keeps the document's object identity and its category trees. Every object is found by gid in one
 * registry; sessions read from a file may live in the arena, everything else on the heap, and
 * dispose frees each from where it came. Each session's and to-do item's category list runs
 * parallel to m_systems, one entry per system, so adding, reordering or removing a system rewrites
 * those lists. The edits addChild, rename, setRelatedFile, move and deleteCategory append a
 * journal record and notify; changes that can alter which sessions pass the filter also run
 * fullCalc.
 */
#include "core/model/AdvTimerFile.h"

#include "core/records/RecordTags.h"
#include "core/time/Clock.h"
#include "core/time/DateTime.h"
#include "core/time/DateTimeFormatter.h"
#include "core/util/Error.h"

#include <algorithm>

namespace horvik::core {

AdvTimerFile::AdvTimerFile(const Clock& clock) : m_clock(&clock), m_rng(std::random_device{}()) {
    // The default span is seven whole values ending at today: with now() = 45000.6, today is
    // 45000, from 44994, to 45000.
    const double today = std::floor(now());
    m_timeSpan.kind = 0;
    m_timeSpan.from = today - 6;
    m_timeSpan.to = today;
    resolve(m_timeSpan, today);
}

AdvTimerFile::~AdvTimerFile() {
    freeAll();
}

double AdvTimerFile::now() const {
    return m_clock->now();
}

std::string AdvTimerFile::translate(const std::string& key) const {
    return m_translate ? m_translate(key) : key;
}

const DateTimeFormatter& AdvTimerFile::formatter() const {
    static const IsoDateTimeFormatter kIso;
    // Without a formatter set, a function-local static ISO formatter is used, so the returned
    // reference never dangles.
    return m_formatter != nullptr ? *m_formatter : kIso;
}

void AdvTimerFile::setActiveStore(ActiveSessionStore* store) {
    // Null falls back to the member store that remembers nothing, so activeStore() always has an
    // object to return.
    m_store = store != nullptr ? store : &m_noStore;
}

// --- Identity ---------------------------------------------------------------------------------------------------

void AdvTimerFile::freeAll() {
    // Heap objects are collected first and deleted only after the registry is cleared; arena
    // sessions are skipped here and freed together by m_arena.clear().
    std::vector<GidObj*> all;
    m_registry.forEach([&](std::int32_t, GidObj* o) {
        if (!m_arena.owns(o)) {
            all.push_back(o);
        }
    });
    m_registry.clear();
    for (GidObj* o : all) {
        delete o;
    }
    m_arena.clear(); // in file order, block by block
}

void AdvTimerFile::dispose(GidObj* object) {
    // Only sessions can come from the arena; a session made by create<Period> and every other kind
    // were allocated with new.
    if (object->kind() == GidObj::Kind::Period && m_arena.owns(object)) {
        m_arena.release(static_cast<Period*>(object));
    } else {
        delete object;
    }
}

void AdvTimerFile::clear() {
    freeAll();
    m_keptDeleted.clear();
    m_merge.clear();
    m_merge.replaying = false;
    abandonMerge();
    abandonLoadTotals();
    m_systems.clear();
    // -2 means the users tree is still undecided; usersTree then falls back to the last system.
    m_usersTreeIndex = -2;
    m_rebooked.clear();
    m_sessions.clear();
    m_filtered.clear();
    m_running.clear();
    m_current = nullptr;
    m_items.clear();
    m_nextSeq = 1;
    m_indexesDirty = true;
    m_sessionIndex.clear();
    m_itemIndex.clear();
    m_undo.clear();
    m_undoGroups.clear();
    m_openGroup.reset();
    m_journal.reset();
    m_journal.setClean(true);
    m_journal.setBaseSize(0);
}

void AdvTimerFile::treatAsSaved() {
    m_journal.reset();
    m_journal.setClean(true);
    m_undo.clear();
    m_undoGroups.clear();
}

bool AdvTimerFile::isFreeGid(std::int32_t gid) const {
    // A gid counts as free only when neither the registry nor any merge table knows it, so a gid
    // being remapped, retired or read from a file is never issued twice.
    return gid != -1 && !m_registry.contains(gid) && m_merge.remap.count(gid) == 0 && m_merge.redirect.count(gid) == 0 &&
           !m_merge.retired.contains(gid) && !m_merge.fileGids.contains(gid);
}

std::int32_t AdvTimerFile::createGid() {
    if (m_registry.size() >= m_maxObjects) {
        throw Error("Maximum number of object reached.");
    }
    for (int i = 0; i < 20; ++i) {
        // Masking to 31 bits and shifting by one keeps every draw within 0..kMaxGid, never -1:
        // 0xFFFFFFFF becomes 0x7FFFFFFF, then 0x3FFFFFFF.
        const auto drawn = static_cast<std::int32_t>((m_draw ? m_draw() : m_rng()) & 0x7FFFFFFFu) >> 1;
        if (isFreeGid(drawn)) {
            return drawn;
        }
    }
    // Twenty collisions: walk the registry upwards for the lowest usable gap. Rare, so sorting here is fine.
    Lifetime timer("createGid", &m_logger);
    std::vector<std::int32_t> keys = m_registry.keys();
    std::sort(keys.begin(), keys.end());
    // Fallback walk over the sorted keys: with keys 0, 1, 2, 5 the candidate reaches 3 after key
    // 2, and key 5 > 3 shows a gap, so 3 is returned if free; otherwise the candidate jumps to 6.
    // The 64-bit candidate keeps key + 1 from overflowing.
    std::int64_t candidate = 0;
    for (std::int32_t k : keys) {
        if (k > candidate && isFreeGid(static_cast<std::int32_t>(candidate))) {
            return static_cast<std::int32_t>(candidate);
        }
        candidate = static_cast<std::int64_t>(k) + 1;
    }
    // Past the highest key the candidate is accepted only up to kMaxGid.
    if (candidate <= kMaxGid && isFreeGid(static_cast<std::int32_t>(candidate))) {
        return static_cast<std::int32_t>(candidate);
    }
    throw Error("Cannot create an unique gid");
}

void AdvTimerFile::registerObject(std::int32_t gid, GidObj* object) {
    object->setGid(gid);
    m_registry.insert(gid, object);
}

bool AdvTimerFile::registerNew(std::int32_t gid, GidObj* object) {
    if (!m_registry.insertNew(gid, object)) {
        return false;
    }
    // The gid is set only after the insert succeeds, so a refused object keeps the gid it had.
    object->setGid(gid);
    return true;
}

Period* AdvTimerFile::makeLoadedSession() {
    return m_arena.make(*this);
}

void AdvTimerFile::discardLoadedSession(Period* session) {
    m_arena.release(session);
}

void AdvTimerFile::reserveObjects(std::size_t n) {
    m_registry.reserve(m_registry.size() + n);
    // The estimate is a little low for sessions filed in three trees or more; growing the list by a few percent
    // at the end of a load would copy all of it into fresh pages.
    m_sessions.reserve(m_sessions.size() + n + n / 8);
}

void AdvTimerFile::unregisterObject(std::int32_t gid) {
    // -1 is the gid of an unregistered object and is ignored; any other unknown gid throws.
    if (gid == -1) {
        return;
    }
    if (!m_registry.erase(gid)) {
        throw Error("Removing unknown gid " + std::to_string(gid));
    }
}

GidObj* AdvTimerFile::findObject(std::int32_t gid) const {
    GidObj* const* p = m_registry.find(gid);
    return p != nullptr ? *p : nullptr;
}

Category* AdvTimerFile::liveCategory(std::int32_t gid) const {
    GidObj* o = findObject(gid);
    // Null for a missing gid, an object of another kind, or a category marked deleted.
    return o != nullptr && o->kind() == GidObj::Kind::Category && !o->deleted() ? static_cast<Category*>(o) : nullptr;
}

GidObj* AdvTimerFile::getObject(std::int32_t gid) const {
    GidObj* o = findObject(gid);
    if (o == nullptr) {
        throw Error();
    }
    return o;
}

void AdvTimerFile::destroy(GidObj* object) {
    // Only the object passed in is marked deleted. A category is replaced by everything forSubtree
    // visits, so its whole subtree is freed with it.
    object->markDeleted();
    std::vector<GidObj*> doomed{object};
    if (object->kind() == GidObj::Kind::Category) {
        auto* c = static_cast<Category*>(object);
        doomed.clear();
        c->forSubtree([&](Category* d) { doomed.push_back(d); });
    }
    for (GidObj* o : doomed) {
        if (o->kind() == GidObj::Kind::Category) {
            m_rebooked.erase(static_cast<Category*>(o));
        }
        m_keptDeleted.erase(std::remove(m_keptDeleted.begin(), m_keptDeleted.end(), o), m_keptDeleted.end());
        // Another object may now hold this gid; only an entry that still points at this object is
        // erased. Every doomed object leaves all lists before the second loop frees any of them.
        if (findObject(o->gid()) == o) {
            m_registry.erase(o->gid());
        }
        forgetChanging(o);
    }
    for (GidObj* o : doomed) {
        dispose(o);
    }
}

void AdvTimerFile::clearMergeBookkeeping() {
    m_merge.clear();
    m_undo.clear();
    m_undoGroups.clear(); // a merge's replay may have dropped records, so the recorded offsets no longer hold
    // destroy erases from m_keptDeleted, so the list is moved out first and walked as a copy.
    const std::vector<GidObj*> kept = std::move(m_keptDeleted);
    m_keptDeleted.clear();
    for (GidObj* o : kept) {
        // A category freed with its deleted parent is gone already.
        if (findObject(o->gid()) == o) {
            destroy(o);
        }
    }
    m_rebooked.clear();
}

// --- Category systems -------------------------------------------------------------------------------------------

int AdvTimerFile::systemIndex(const CatSys* system) const {
    for (std::size_t i = 0; i < m_systems.size(); ++i) {
        if (m_systems[i] == system) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void AdvTimerFile::appendSystem(CatSys* system) {
    m_systems.push_back(system);
    // Flag 1 fixes the users tree to this system; flag 0 while undecided means none (-1); any
    // other flag leaves the index undecided.
    if (system->usersFlag() == 1) {
        m_usersTreeIndex = static_cast<int>(m_systems.size()) - 1;
    } else if (system->usersFlag() == 0 && m_usersTreeIndex == -2) {
        m_usersTreeIndex = -1;
    }
    // Every session and to-do item carries one category per system: existing ones get the new root.
    for (Period* s : m_sessions) {
        s->categories().push_back(system->root());
    }
    for (Plan* p : m_items) {
        p->categories().push_back(system->root());
        // Only uncompleted items join the root's open to-dos, and only when the system already has
        // a root.
        if (!p->isCompleted() && system->root() != nullptr) {
            system->root()->openTodos().push_back(p);
        }
    }
    invalidateFilterMarks();
    m_indexesDirty = true;
}

void AdvTimerFile::setSystemRoot(CatSys* system, Category* root) {
    invalidateFilterMarks();
    Category* old = system->root();
    // The new root becomes the filter category, a selection inside the old tree is cleared, items
    // are refiled, and only then is the old tree freed.
    root->setParentRaw(nullptr);
    root->setSystem(system);
    system->setRoot(root);
    if (system->filterCategory() != nullptr) {
        system->filterCategory()->setIsFilterCategory(false);
    }
    system->setFilterCategoryRaw(root);
    root->setIsFilterCategory(true);
    if (system->selected() != nullptr && old != nullptr && system->selected()->isInSubtree(old)) {
        system->setSelected(nullptr);
    }
    const int index = systemIndex(system);
    if (index >= 0) {
        const auto si = static_cast<std::size_t>(index);
        auto refile = [&](Booked* item) {
            Category* c = item->categoryOf(si);
            // Items with no category for this system (appended before the root was read, when
            // root() was null) or one in the old tree move to the new root.
            if (c == nullptr || (old != nullptr && c->isInSubtree(old))) {
                item->replaceCategory(si, root);
            }
        };
        for (Period* s : m_sessions) {
            refile(s);
        }
        for (Plan* p : m_items) {
            refile(p);
        }
    }
    // When the new root is the old one, freeing its tree would free the root just installed.
    if (old != nullptr && old != root) {
        std::vector<GidObj*> tree;
        m_registry.forEach([&](std::int32_t, GidObj* o) {
            if (o->kind() == GidObj::Kind::Category && static_cast<Category*>(o)->isInSubtree(old)) {
                tree.push_back(o);
            }
        });
        for (GidObj* o : tree) {
            // Its gid came from the file: keep it from being drawn again while the file is read.
            m_merge.fileGids.insert(o->gid());
            freeObject(o);
        }
    }
    m_indexesDirty = true;
}

CatSys* AdvTimerFile::addCategorySystem(const std::string& rootName, bool isUsersTree) {
    auto* system = create<CatSys>();
    auto* root = create<Category>(system);
    root->setNameRaw(rootName);
    system->setRoot(root);
    system->setFilterCategoryRaw(root);
    root->setIsFilterCategory(true);
    system->setUsersFlag(isUsersTree ? 1 : 0);
    appendSystem(system);

    system->writeRecord(m_journal, root);
    notify();
    return system;
}

CatSys* AdvTimerFile::usersTree() const {
    if (m_usersTreeIndex >= 0 && static_cast<std::size_t>(m_usersTreeIndex) < m_systems.size()) {
        return m_systems[static_cast<std::size_t>(m_usersTreeIndex)];
    }
    if (m_usersTreeIndex == -2 && !m_systems.empty()) {
        return m_systems.back();
    }
    return nullptr;
}

void AdvTimerFile::finishUsersTreeAfterLoad() {
    if (m_usersTreeIndex == -2 && !m_systems.empty()) {
        m_usersTreeIndex = static_cast<int>(m_systems.size()) - 1;
    }
}

Category* AdvTimerFile::currentUser() const {
    CatSys* users = usersTree();
    return users != nullptr ? users->selected() : nullptr;
}

void AdvTimerFile::selectUser(Category* user) {
    CatSys* users = usersTree();
    // Ignores a null user, a document without a users tree, and a category from another tree.
    if (users == nullptr || user == nullptr || user->system() != users) {
        return;
    }
    users->setSelected(user);
    fullCalc();
    notify();
}

// --- Categories -------------------------------------------------------------------------------------------------

Category* AdvTimerFile::addChild(Category* parent, const std::string& name) {
    auto* category = create<Category>(parent->system());
    category->setNameRaw(name);
    parent->insertChild(category);
    category->writeRecord(m_journal, false);
    m_indexesDirty = true;
    notify();
    return category;
}

void AdvTimerFile::rename(Category* category, const std::string& name) {
    // The snapshot holds both the name and the related file before either changes, the same shape
    // setRelatedFile pushes.
    m_undo.cats.push_back({category, category->name(), category->relatedFile()});
    category->setNameRaw(name);
    category->resort();
    m_journal.beginContainer(tags::kRenameRecord);
    m_journal.appendInt(category->gid(), tags::kMainRef);
    m_journal.appendText(name, tags::kName);
    m_journal.endContainer();
    notify();
}

void AdvTimerFile::setRelatedFile(Category* category, const std::string& text) {
    m_undo.cats.push_back({category, category->name(), category->relatedFile()});
    category->setRelatedFileRaw(text);
    m_journal.beginContainer(tags::kRelatedFileRecord);
    m_journal.appendInt(category->gid(), tags::kMainRef);
    m_journal.appendText(text, tags::kRelatedFile);
    m_journal.endContainer();
    notify();
}

int AdvTimerFile::canMove(const Category* category, const Category* newParent) {
    // Checks run in order, so a root gives 1 even when newParent is its parent. Moving A under its
    // own child gives 3, as the child lies in A's subtree.
    if (category->isRoot()) {
        return 1;
    }
    if (category->parent() == newParent) {
        return 2;
    }
    if (newParent == nullptr || newParent->isInSubtree(category) || newParent->system() != category->system()) {
        return 3;
    }
    return 0;
}

void AdvTimerFile::moveRaw(Category* category, Category* newParent) {
    category->parent()->removeChild(category);
    newParent->insertChild(category);
    invalidateFilterMarks();
}

void AdvTimerFile::move(Category* category, Category* newParent) {
    if (canMove(category, newParent) != 0) {
        return;
    }
    // The record is written before moveRaw so that parent() still gives the old parent.
    m_journal.beginContainer(tags::kMoveRecord);
    m_journal.appendInt(category->gid(), tags::kMainRef);
    m_journal.appendInt(category->parent()->gid(), tags::kOldParent);
    m_journal.appendInt(newParent->gid(), tags::kNewParent);
    m_journal.endContainer();
    moveRaw(category, newParent);
    fullCalc();
    notify();
}

void AdvTimerFile::deleteCategory(Category* category) {
    // The category is not freed: it stays marked deleted in m_keptDeleted until
    // clearMergeBookkeeping destroys it. Its parent is recorded under kNewParent.
    if (category->isRoot()) {
        throw Error("Cannot delete a root category");
    }
    m_journal.beginContainer(tags::kDeleteRecord);
    m_journal.appendInt(category->gid(), tags::kMainRef);
    m_journal.appendInt(category->parent()->gid(), tags::kNewParent);
    m_journal.endContainer();
    category->markDeleted();
    keepDeleted(category);
    m_notifier.categoryRemoved(category);
    notify();
}

void AdvTimerFile::categoryDeleting(Category* category) {
    invalidateFilterMarks();
    CatSys* system = category->system();
    const int index = systemIndex(system);
    Category* parent = category->parent();
    // A root (no parent) or a category of an unknown system re-books nothing.
    if (index < 0 || parent == nullptr) {
        return;
    }
    const auto si = static_cast<std::size_t>(index);
    std::vector<Rebooked> moved;
    // Items filed anywhere in the subtree move to the parent: a session in A/B/C moves to A when B
    // is deleted, and {session, C} is kept under B for restoreRebooked.
    auto rebook = [&](Booked* item) {
        Category* c = item->categoryOf(si);
        if (c != nullptr && c->isInSubtree(category)) {
            moved.push_back({item, c});
            item->replaceCategory(si, parent);
        }
    };
    for (Period* s : m_sessions) {
        rebook(s);
    }
    for (Plan* p : m_items) {
        rebook(p);
    }
    m_rebooked[category] = std::move(moved);
    if (system->selected() != nullptr && system->selected()->isInSubtree(category)) {
        system->setSelected(parent);
    }
    m_indexesDirty = true;
    // A filter inside the deleted subtree falls back to the root, which changes which sessions
    // pass, hence fullCalc.
    if (system->filterCategory() != nullptr && system->filterCategory()->isInSubtree(category)) {
        system->filterCategory()->setIsFilterCategory(false);
        system->setFilterCategoryRaw(system->root());
        system->root()->setIsFilterCategory(true);
        fullCalc();
    }
}

void AdvTimerFile::restoreRebooked(Category* category) {
    invalidateFilterMarks();
    auto it = m_rebooked.find(category);
    if (it == m_rebooked.end()) {
        return;
    }
    const int index = systemIndex(category->system());
    // When the category's system is gone, the remembered entries are dropped without being
    // applied.
    if (index >= 0) {
        for (const Rebooked& r : it->second) {
            r.item->replaceCategory(static_cast<std::size_t>(index), r.category);
        }
    }
    m_rebooked.erase(it);
    m_indexesDirty = true;
}

void AdvTimerFile::setFilterCategory(CatSys* system, Category* category) {
    // Choosing the current filter again neither recalculates nor notifies; no journal record is
    // written either way.
    if (system->filterCategory() == category) {
        return;
    }
    if (system->filterCategory() != nullptr) {
        system->filterCategory()->setIsFilterCategory(false);
    }
    category->setIsFilterCategory(true);
    system->setFilterCategoryRaw(category);
    fullCalc();
    notify();
}

void AdvTimerFile::editCategorySystems(const std::vector<CatSysDescr>& descriptions) {
    invalidateFilterMarks();
    const std::vector<CatSys*> before = m_systems;
    std::vector<CatSys*> order;
    for (const CatSysDescr& d : descriptions) {
        // A missing or out-of-range existingIndex makes a new system, which addCategorySystem
        // appends to m_systems and gives every item its root.
        if (d.existingIndex >= 0 && static_cast<std::size_t>(d.existingIndex) < before.size()) {
            CatSys* system = before[static_cast<std::size_t>(d.existingIndex)];
            if (system->name() != d.rootName) {
                rename(system->root(), d.rootName);
            }
            system->setUsersFlag(d.isUsersTree ? 1 : 0);
            order.push_back(system);
        } else {
            order.push_back(addCategorySystem(d.rootName, d.isUsersTree));
        }
    }
    // Rebuild every category list in the new order (new systems got their root when they were added).
    const std::vector<CatSys*> current = m_systems;
    auto rebuild = [&](Booked* item) {
        CategoryList rebuilt;
        for (CatSys* system : order) {
            const auto it = std::find(current.begin(), current.end(), system);
            const auto oldIndex = static_cast<std::size_t>(it - current.begin());
            rebuilt.push_back(item->categoryOf(oldIndex));
        }
        item->categories() = rebuilt;
    };
    for (Period* s : m_sessions) {
        rebuild(s);
    }
    for (Plan* p : m_items) {
        // Items leave their open to-do sets before the rebuild and re-enter after, so the sets
        // follow the new categories.
        p->leaveOpenSets();
        rebuild(p);
        p->enterOpenSets();
    }
    // Kept deleted sessions and items are rebuilt too, so undoing their deletion restores a list
    // in the new order.
    for (GidObj* o : m_keptDeleted) {
        if (o->kind() == GidObj::Kind::Period || o->kind() == GidObj::Kind::Plan) {
            rebuild(static_cast<Booked*>(o));
        }
    }
    m_systems = order;
    // Recomputed from the flags; the last flagged system wins, and none gives -1, not -2, so
    // usersTree no longer falls back to the last system.
    m_usersTreeIndex = -1;
    for (std::size_t i = 0; i < m_systems.size(); ++i) {
        if (m_systems[i]->usersFlag() == 1) {
            m_usersTreeIndex = static_cast<int>(i);
        }
    }
    std::vector<GidObj*> removed;
    m_registry.forEach([&](std::int32_t, GidObj* o) {
        // Deleted categories are no longer in their parent's list, so find the tree's members by system.
        CatSys* owner = o->kind() == GidObj::Kind::Category ? static_cast<Category*>(o)->system()
                        : o->kind() == GidObj::Kind::CatSys ? static_cast<CatSys*>(o)
                                                            : nullptr;
        if (owner != nullptr && std::find(order.begin(), order.end(), owner) == order.end()) {
            removed.push_back(o);
        }
    });
    // Everything of a dropped system leaves the registry and the lists before any of it is
    // disposed.
    for (GidObj* o : removed) {
        if (o->kind() == GidObj::Kind::Category) {
            m_rebooked.erase(static_cast<Category*>(o));
        }
        m_keptDeleted.erase(std::remove(m_keptDeleted.begin(), m_keptDeleted.end(), o), m_keptDeleted.end());
        m_registry.erase(o->gid());
    }
    for (GidObj* o : removed) {
        dispose(o);
    }
    m_indexesDirty = true;
    fullCalc();
    notify();
}

} // namespace horvik::core
