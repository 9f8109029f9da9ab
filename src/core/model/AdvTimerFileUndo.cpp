// Undo: the journal holds one record per change since the last save, newest last; undo reverts the newest
// record with the help of the snapshots that changes pushed, and removes it from the journal. A command that
// writes several records groups them, so they go back in one step.
#include "core/model/AdvTimerFile.h"
#include "core/records/RecordTags.h"
#include "core/records/ZolMemWalker.h"
#include "core/util/Error.h"

#include <algorithm>

namespace horvik::core {

namespace {

// A located record: its offset and tag, with found left false when the walked level held no
// record.
struct Located {
    std::size_t offset = 0;
    std::uint32_t tag = 0;
    bool found = false;
};

// The last record of a container walker's level.
Located lastOf(ZolMemWalker w) {
    // Starts as a default Located (found false, offset 0), so an empty level returns it unchanged,
    // and callers must check found before using offset.
    Located last;
    for (; w.valid(); w.next()) {
        last = {w.offset(), w.tag(), true};
    }
    return last;
}

// Offsets of the top-level records of the journal, oldest first.
std::vector<std::pair<std::size_t, std::uint32_t>> topLevel(SavingZolMem& journal) {
    std::vector<std::pair<std::size_t, std::uint32_t>> out;
    // Entering the root container gives the first top-level record; the pairs come out in journal
    // order, so the last pair is the newest record.
    for (auto w = ZolMemWalker::over(journal).enter(); w.valid(); w.next()) {
        out.emplace_back(w.offset(), w.tag());
    }
    return out;
}

// A walker standing on the record at offset (top level of the journal). Offsets come from a walk of the top
// level, so the walker starts there instead of stepping over every record before it: reverting the whole journal
// stays linear in its length.
ZolMemWalker recordAt(SavingZolMem& journal, std::size_t offset) {
    constexpr std::size_t kRootHeader = 8;
    // No top-level record can sit before the root header, so such an offset cannot come from a
    // top-level walk.
    if (offset < kRootHeader) {
        throw Error();
    }
    ZolMemWalker w = ZolMemWalker::from(journal, offset - kRootHeader).enter();
    // The walker must land exactly on the requested offset; landing anywhere else means the offset
    // was not a top-level record start.
    if (!w.valid() || w.offset() != offset) {
        throw Error();
    }
    return w;
}

// Returns the first field with the tag, read as a gid when the tag carries kOwnGid and as a
// reference otherwise; -1 when the record has no such field.
std::int32_t firstField(ZolMemWalker record, std::uint32_t fieldTag) {
    for (auto f = record.enter(); f.valid(); f.next()) {
        if (f.tag() == fieldTag) {
            return tags::has(fieldTag, tags::kOwnGid) ? f.readGid() : f.readRef();
        }
    }
    return -1;
}

} // namespace

std::string AdvTimerFile::lastActionText() const {
    // The walkers take a non-const SavingZolMem, so the journal is cast for this const method.
    auto& journal = const_cast<SavingZolMem&>(m_journal);
    if (journal.empty()) {
        return {};
    }
    // A group without a name of its own is named by its newest record.
    if (const UndoGroup* group = newestGroup(); group != nullptr && !group->actionKey.empty()) {
        return translate(group->actionKey);
    }
    // The newest top-level record names the action when no named group covers the journal's end.
    Located last = lastOf(ZolMemWalker::over(journal).enter());
    std::size_t offset = last.offset;
    // A category-system record holds its root's record: name the last thing inside it.
    while (last.found && last.tag == tags::kCatSysRecord) {
        ZolMemWalker w = ZolMemWalker::over(journal).enter();
        while (w.valid() && w.offset() != offset) {
            w.next();
        }
        // Only children whose tag carries kContainer count, so plain fields are skipped; the last
        // such child is the newest one inside.
        Located inner;
        for (auto c = w.enter(); c.valid(); c.next()) {
            if (tags::has(c.tag(), tags::kContainer)) {
                inner = {c.offset(), c.tag(), true};
            }
        }
        // A category-system record with no record inside keeps its own tag and is named "AddCat"
        // below.
        if (!inner.found) {
            break;
        }
        last = inner;
        offset = inner.offset;
    }
    // Each record tag maps to one translation key; tags not listed give an empty text.
    switch (last.tag) {
    case tags::kSessionRecord:
        return translate("actions.AddSession");
    case tags::kCategoryRecord:
    case tags::kCatSysRecord:
        return translate("actions.AddCat");
    case tags::kTodoRecord:
        return translate("actions.AddToDo");
    case tags::kMoveRecord:
        return translate("actions.MoveCat");
    case tags::kRelatedFileRecord:
        return translate("actions.Link");
    case tags::kChangeTodoRecord:
        return translate("actions.EditToDo");
    case tags::kChangeSessionRecord:
        return translate("actions.EditSession");
    case tags::kRenameRecord:
        return translate("actions.RenameCat");
    case tags::kDeleteRecord: {
        // The deleted object is found by its kMainRef; only a category adds its name, e.g. the
        // DelCat text, then " Work.".
        const GidObj* o = findObject(firstField(recordAt(journal, offset), tags::kMainRef));
        if (o != nullptr && o->kind() == GidObj::Kind::Category) {
            return translate("actions.DelCat") + " " + static_cast<const Category*>(o)->name() + ".";
        }
        if (o != nullptr && o->kind() == GidObj::Kind::Period) {
            return translate("actions.DelSession");
        }
        if (o != nullptr && o->kind() == GidObj::Kind::Plan) {
            return translate("actions.DelTodo");
        }
        return translate("actions.DelObj");
    }
    default:
        return {};
    }
}

bool AdvTimerFile::undoLast() {
    if (!canUndo()) {
        return false;
    }
    if (m_prompter != nullptr) {
        const std::string question =
            translate("undo.LastAction") + " " + lastActionText() + "\n" + translate("undo.UndoLast");
        // Only an explicit No cancels; any other answer goes on to undo.
        if (m_prompter->askYesNo(question, "Horvik", Prompter::Icon::Information) == Prompter::Answer::No) {
            return false;
        }
    }
    if (const UndoGroup* group = newestGroup()) {
        // The group's begin is copied first because erasing from m_undoGroups invalidates `group`;
        // the group and every newer entry are dropped, since they all lie in the part being cut
        // away.
        const std::size_t begin = group->begin;
        m_undoGroups.erase(m_undoGroups.begin() + (group - m_undoGroups.data()), m_undoGroups.end());
        revertSince(begin);
    } else {
        revertLast();
    }
    // Recalculation and notification run once, after every record has been reverted.
    fullCalc();
    notify();
    return true;
}

void AdvTimerFile::beginUndoGroup(std::string actionKey) {
    // Only one group can be open at a time, so a second begin throws instead of replacing the
    // first.
    if (m_openGroup) {
        throw Error("Undo groups do not nest");
    }
    // Both bounds start at the current payload size; endUndoGroup moves the end.
    const std::size_t at = m_journal.payloadSize();
    m_openGroup = UndoGroup{at, at, std::move(actionKey)};
}

void AdvTimerFile::endUndoGroup() {
    if (!m_openGroup) {
        return;
    }
    m_openGroup->end = m_journal.payloadSize();
    // Groups further back than the newest record are left from records undone another way: they never match.
    while (!m_undoGroups.empty() && m_undoGroups.back().end > m_openGroup->begin) {
        m_undoGroups.pop_back();
    }
    // A group during which no record was written is not stored.
    if (m_openGroup->end > m_openGroup->begin) {
        m_undoGroups.push_back(std::move(*m_openGroup));
    }
    m_openGroup.reset();
}

void AdvTimerFile::abandonUndoGroup() {
    if (!m_openGroup) {
        return;
    }
    // The group is closed before reverting, so the records it wrote are reverted like any others
    // and the journal is cut back to where the group began.
    const std::size_t begin = m_openGroup->begin;
    m_openGroup.reset();
    revertSince(begin);
    fullCalc();
    notify();
}

// Groups after the fact every record written since `journalSize`, e.g. a mark of 120 and a size of
// 200 give the group {120, 200} with no key, so lastActionText names it by its newest record.
// Nothing happens while a group is open or when no record was written.
void AdvTimerFile::groupUndoSince(std::size_t journalSize) {
    const std::size_t end = m_journal.payloadSize();
    if (m_openGroup || end <= journalSize) {
        return;
    }
    while (!m_undoGroups.empty() && m_undoGroups.back().end > journalSize) {
        m_undoGroups.pop_back();
    }
    m_undoGroups.push_back(UndoGroup{journalSize, end, {}});
}

// Scans from the newest stored group. Groups ending past the journal size were cut away and are
// passed over; the first group that fits decides. It is returned only when it ends exactly at the
// journal's end. Example: groups {0, 50} and {50, 150} at size 150 give the second; at size 170
// the newest record lies outside any group, so the result is nullptr.
const AdvTimerFile::UndoGroup* AdvTimerFile::newestGroup() const {
    const std::size_t size = m_journal.payloadSize();
    for (auto it = m_undoGroups.rbegin(); it != m_undoGroups.rend(); ++it) {
        if (it->end <= size) {
            return it->end == size ? &*it : nullptr;
        }
    }
    return nullptr;
}

void AdvTimerFile::revertSince(std::size_t offset) {
    // Group bounds are payload sizes, while walker offsets count the root header (the 8 also used
    // by recordAt). A record written at payload size `offset` therefore starts at walker offset
    // offset + 8 or later.
    const auto records = topLevel(m_journal);
    // Newest first, because each change record pops the newest snapshot from its m_undo stack, and
    // the stacks were pushed in journal order.
    for (auto it = records.rbegin(); it != records.rend() && it->first >= offset + 8; ++it) {
        revertRecord(it->first, it->second);
    }
    // The min keeps this from ever growing the journal.
    m_journal.setPayloadSize(std::min(offset, m_journal.payloadSize()));
}

void AdvTimerFile::revertLast() {
    const auto records = topLevel(m_journal);
    if (records.empty()) {
        return;
    }
    const auto [offset, tag] = records.back();
    // The length is read before reverting, while the walker still points at the record.
    const std::size_t length = recordAt(m_journal, offset).length();
    revertRecord(offset, tag);
    // The newest record is the last bytes of the journal.
    m_journal.setPayloadSize(m_journal.payloadSize() - length);
}

void AdvTimerFile::revertAll() {
    // Reverts every record, newest first, for the same snapshot order as revertSince, but leaves
    // the journal's size unchanged.
    const auto records = topLevel(m_journal);
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        revertRecord(it->first, it->second);
    }
}

void AdvTimerFile::freeObject(GidObj* object) {
    m_keptDeleted.erase(std::remove(m_keptDeleted.begin(), m_keptDeleted.end(), object), m_keptDeleted.end());
    // The registry entry is erased only when the gid still maps to this very object, so another
    // object registered under the same gid stays.
    if (findObject(object->gid()) == object) {
        m_registry.erase(object->gid());
    }
    forgetChanging(object);
    dispose(object);
}

void AdvTimerFile::revertRecord(std::size_t offset, std::uint32_t tag) {
    // Creation records free the object they made. Change records restore the newest snapshot of
    // their kind. A delete record restores the object. An object that cannot be found, or has the
    // wrong type, leaves nothing to revert.
    ZolMemWalker record = recordAt(m_journal, offset);
    switch (tag) {
    case tags::kSessionRecord: {
        auto* s = dynamic_cast<Period*>(findObject(firstField(record, tags::kGid)));
        if (s == nullptr) {
            return;
        }
        // A session already deleted is off the lists, so only a live one is unlisted before it is
        // freed.
        if (!s->deleted()) {
            unlistSession(s);
        }
        freeObject(s);
        recomputeRunning();
        break;
    }
    case tags::kCategoryRecord: {
        auto* c = dynamic_cast<Category*>(findObject(firstField(record, tags::kGid)));
        if (c == nullptr) {
            return;
        }
        // Only a leaf can go. Its sub-categories came from newer records, so they must have been
        // reverted first.
        if (!c->children().empty()) {
            throw Error("Remove in undo, while category has sub-cats.");
        }
        if (c->parent() == nullptr) {
            // A root goes only with its category system's record.
            throw Error("Cannot undo the creation of a root category");
        }
        if (c->parent() != nullptr) {
            c->parent()->removeChild(c);
        }
        // Nothing in the model may keep pointing at it.
        if (CatSys* system = c->system(); system != nullptr && c->parent() != nullptr) {
            // The selection and the filter category both fall back to the parent, so neither is
            // left on the freed category.
            if (system->selected() == c) {
                system->setSelected(c->parent());
            }
            if (system->filterCategory() == c) {
                c->setIsFilterCategory(false);
                system->setFilterCategoryRaw(c->parent());
                c->parent()->setIsFilterCategory(true);
                invalidateFilterMarks();
            }
        }
        // The category is also dropped from m_rebooked, so that set keeps no pointer to the freed
        // object.
        m_rebooked.erase(c);
        freeObject(c);
        m_indexesDirty = true;
        break;
    }
    case tags::kTodoRecord: {
        auto* p = dynamic_cast<Plan*>(findObject(firstField(record, tags::kGid)));
        if (p == nullptr) {
            return;
        }
        if (!p->deleted()) {
            p->leaveOpenSets();
            unlistItem(p);
        }
        freeObject(p);
        break;
    }
    case tags::kMoveRecord: {
        // kMainRef is the moved category and kOldParent its former parent; nothing is moved when
        // either is missing or the category is a root.
        auto* c = dynamic_cast<Category*>(findObject(firstField(record, tags::kMainRef)));
        auto* oldParent = dynamic_cast<Category*>(findObject(firstField(record, tags::kOldParent)));
        if (c != nullptr && oldParent != nullptr && c->parent() != nullptr) {
            moveRaw(c, oldParent);
        }
        break;
    }
    case tags::kRenameRecord:
    case tags::kRelatedFileRecord: {
        // Rename and related-file records share one stack, and each snapshot restores both the
        // name and the related file together.
        if (m_undo.cats.empty()) {
            throw Error("Nothing recorded to undo this change");
        }
        // Name order among siblings may change with the restored name, hence the resort below.
        CatState state = std::move(m_undo.cats.back());
        m_undo.cats.pop_back();
        state.category->setNameRaw(state.name);
        state.category->setRelatedFileRaw(state.relatedFile);
        state.category->resort();
        break;
    }
    case tags::kChangeSessionRecord: {
        if (m_undo.periods.empty()) {
            throw Error("Nothing recorded to undo this change");
        }
        PeriodState state = std::move(m_undo.periods.back());
        m_undo.periods.pop_back();
        Period* s = state.session;
        // The session is reported as changing before any of its values are overwritten.
        sessionChanging(s);
        s->categories() = state.categories;
        s->setStartRaw(state.start);
        if (state.stopped) {
            s->setStopRaw(state.stop);
        } else {
            s->setRunningRaw();
        }
        // Only a live session goes back into running, current and filtered state; a deleted one
        // just gets its values back. It becomes current only when no session is current.
        if (!s->deleted()) {
            setRunning(s, !state.stopped);
            if (!state.stopped && m_current == nullptr) {
                setCurrentSession(s);
            }
            updateFiltered(s);
        }
        m_indexesDirty = true;
        recomputeRunning();
        break;
    }
    case tags::kChangeTodoRecord: {
        if (m_undo.plans.empty()) {
            throw Error("Nothing recorded to undo this change");
        }
        PlanState state = std::move(m_undo.plans.back());
        m_undo.plans.pop_back();
        Plan* p = state.item;
        // The plan leaves its open sets under its present values and re-enters them under the
        // restored ones, so no set keeps it under stale values.
        if (!p->deleted()) {
            p->leaveOpenSets();
        }
        p->categories() = state.categories;
        p->dueDate = state.dueDate;
        p->addTime = state.addTime;
        p->finishDate = state.finishDate;
        p->completed = state.completed;
        p->priority = state.priority;
        p->text = state.text;
        if (!p->deleted()) {
            p->enterOpenSets();
        }
        m_indexesDirty = true;
        break;
    }
    case tags::kDeleteRecord: {
        GidObj* o = findObject(firstField(record, tags::kMainRef));
        // An object that is already live, or cannot be found, needs no restoring.
        if (o == nullptr || !o->deleted()) {
            return;
        }
        m_keptDeleted.erase(std::remove(m_keptDeleted.begin(), m_keptDeleted.end(), o), m_keptDeleted.end());
        o->restore();
        if (o->kind() == GidObj::Kind::Period) {
            recomputeRunning();
        }
        break;
    }
    case tags::kCatSysRecord: {
        // The system's root (and anything else inside) goes first, newest first; then the system itself.
        std::vector<std::pair<std::size_t, std::uint32_t>> inner;
        // Every record inside the system record is collected; only container-tagged children
        // count.
        for (auto c = record.enter(); c.valid(); c.next()) {
            if (tags::has(c.tag(), tags::kContainer)) {
                inner.emplace_back(c.offset(), c.tag());
            }
        }
        auto* system = dynamic_cast<CatSys*>(findObject(firstField(record, tags::kGid)));
        if (system == nullptr) {
            return;
        }
        const int index = systemIndex(system);
        // Any category record inside means the root will be freed below, so the root must already
        // be without sub-categories.
        for (auto it = inner.rbegin(); it != inner.rend(); ++it) {
            if (it->second == tags::kCategoryRecord) {
                auto* root = system->root();
                if (root != nullptr && !root->children().empty()) {
                    throw Error("Remove in undo, while category has sub-cats.");
                }
            }
        }
        if (index >= 0) {
            const auto si = static_cast<std::size_t>(index);
            // Removes the system's column from an item's category list, e.g. [A, B, C] with index
            // 1 becomes [A, C]; shorter lists are left alone.
            auto dropColumn = [&](Booked* item) {
                auto& cats = item->categories();
                if (si < cats.size()) {
                    CategoryList rest;
                    for (std::size_t i = 0; i < cats.size(); ++i) {
                        if (i != si) {
                            rest.push_back(cats[i]);
                        }
                    }
                    cats = rest;
                }
            };
            for (Period* s : m_sessions) {
                dropColumn(s);
            }
            for (Plan* p : m_items) {
                // The plan leaves its open sets before its categories change and re-enters them
                // afterwards.
                p->leaveOpenSets();
                dropColumn(p);
                p->enterOpenSets();
            }
            // Deleted sessions and plans kept for restoring lose the column too, so a later
            // restore still lines up with the remaining systems.
            for (GidObj* o : m_keptDeleted) {
                if (o->kind() == GidObj::Kind::Period || o->kind() == GidObj::Kind::Plan) {
                    dropColumn(static_cast<Booked*>(o));
                }
            }
            m_systems.erase(m_systems.begin() + index);
            invalidateFilterMarks();
            // Tree indices past the removed system shift down by one, e.g. removing index 1 turns
            // 3 into 2.
            if (m_usersTreeIndex == index) {
                m_usersTreeIndex = -2;
            } else if (m_usersTreeIndex > index) {
                --m_usersTreeIndex;
            }
        }
        // The root is freed before the system that holds it.
        if (system->root() != nullptr) {
            freeObject(system->root());
        }
        freeObject(system);
        m_indexesDirty = true;
        break;
    }
    default:
        break;
    }
}

} // namespace horvik::core
