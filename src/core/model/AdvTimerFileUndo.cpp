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

struct Located {
    std::size_t offset = 0;
    std::uint32_t tag = 0;
    bool found = false;
};

// The last record of a container walker's level.
Located lastOf(ZolMemWalker w) {
    Located last;
    for (; w.valid(); w.next()) {
        last = {w.offset(), w.tag(), true};
    }
    return last;
}

// Offsets of the top-level records of the journal, oldest first.
std::vector<std::pair<std::size_t, std::uint32_t>> topLevel(SavingZolMem& journal) {
    std::vector<std::pair<std::size_t, std::uint32_t>> out;
    for (auto w = ZolMemWalker::over(journal).enter(); w.valid(); w.next()) {
        out.emplace_back(w.offset(), w.tag());
    }
    return out;
}

// A walker standing on the record at offset (top level of the journal).
ZolMemWalker recordAt(SavingZolMem& journal, std::size_t offset) {
    for (auto w = ZolMemWalker::over(journal).enter(); w.valid(); w.next()) {
        if (w.offset() == offset) {
            return w;
        }
    }
    throw Error();
}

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
    auto& journal = const_cast<SavingZolMem&>(m_journal);
    if (journal.empty()) {
        return {};
    }
    Located last = lastOf(ZolMemWalker::over(journal).enter());
    std::size_t offset = last.offset;
    // A category-system record holds its root's record: name the last thing inside it.
    while (last.found && last.tag == tags::kCatSysRecord) {
        ZolMemWalker w = ZolMemWalker::over(journal).enter();
        while (w.valid() && w.offset() != offset) {
            w.next();
        }
        Located inner;
        for (auto c = w.enter(); c.valid(); c.next()) {
            if (tags::has(c.tag(), tags::kContainer)) {
                inner = {c.offset(), c.tag(), true};
            }
        }
        if (!inner.found) {
            break;
        }
        last = inner;
        offset = inner.offset;
    }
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
        if (m_prompter->askYesNo(question, "Horvik", Prompter::Icon::Information) == Prompter::Answer::No) {
            return false;
        }
    }
    // A group that ends at the journal's end goes back whole; one that later undos cut into is stale.
    auto& groups = m_undo.groups;
    while (!groups.empty() && groups.back().to > m_journal.payloadSize()) {
        groups.pop_back();
    }
    if (!groups.empty() && groups.back().to == m_journal.payloadSize()) {
        const std::size_t from = groups.back().from;
        groups.pop_back();
        for (std::size_t size = m_journal.payloadSize(); size > from; size = m_journal.payloadSize()) {
            revertLast();
            if (m_journal.payloadSize() == size) {
                break;
            }
        }
    } else {
        revertLast();
    }
    fullCalc();
    notify();
    return true;
}

void AdvTimerFile::groupUndoSince(std::size_t journalSize) {
    const std::size_t end = m_journal.payloadSize();
    if (end > journalSize) {
        m_undo.groups.push_back({journalSize, end});
    }
}

void AdvTimerFile::revertLast() {
    const auto records = topLevel(m_journal);
    if (records.empty()) {
        return;
    }
    const auto [offset, tag] = records.back();
    const std::size_t length = recordAt(m_journal, offset).length();
    revertRecord(offset, tag);
    // The newest record is the last bytes of the journal.
    m_journal.setPayloadSize(m_journal.payloadSize() - length);
}

void AdvTimerFile::revertAll() {
    const auto records = topLevel(m_journal);
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        revertRecord(it->first, it->second);
    }
}

void AdvTimerFile::freeObject(GidObj* object) {
    m_keptDeleted.erase(std::remove(m_keptDeleted.begin(), m_keptDeleted.end(), object), m_keptDeleted.end());
    if (findObject(object->gid()) == object) {
        m_registry.erase(object->gid());
    }
    delete object;
}

void AdvTimerFile::revertRecord(std::size_t offset, std::uint32_t tag) {
    ZolMemWalker record = recordAt(m_journal, offset);
    switch (tag) {
    case tags::kSessionRecord: {
        auto* s = dynamic_cast<Period*>(findObject(firstField(record, tags::kGid)));
        if (s == nullptr) {
            return;
        }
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
            if (system->selected() == c) {
                system->setSelected(c->parent());
            }
            if (system->filterCategory() == c) {
                c->setIsFilterCategory(false);
                system->setFilterCategoryRaw(c->parent());
                c->parent()->setIsFilterCategory(true);
            }
        }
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
        auto* c = dynamic_cast<Category*>(findObject(firstField(record, tags::kMainRef)));
        auto* oldParent = dynamic_cast<Category*>(findObject(firstField(record, tags::kOldParent)));
        if (c != nullptr && oldParent != nullptr && c->parent() != nullptr) {
            moveRaw(c, oldParent);
        }
        break;
    }
    case tags::kRenameRecord:
    case tags::kRelatedFileRecord: {
        if (m_undo.cats.empty()) {
            throw Error("Nothing recorded to undo this change");
        }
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
        s->categories() = state.categories;
        s->setStartRaw(state.start);
        if (state.stopped) {
            s->setStopRaw(state.stop);
        } else {
            s->setRunningRaw();
        }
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
                p->leaveOpenSets();
                dropColumn(p);
                p->enterOpenSets();
            }
            for (GidObj* o : m_keptDeleted) {
                if (o->kind() == GidObj::Kind::Period || o->kind() == GidObj::Kind::Plan) {
                    dropColumn(static_cast<Booked*>(o));
                }
            }
            m_systems.erase(m_systems.begin() + index);
            if (m_usersTreeIndex == index) {
                m_usersTreeIndex = -2;
            } else if (m_usersTreeIndex > index) {
                --m_usersTreeIndex;
            }
        }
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
