/*
 * Moves categories and their sessions in the document, finding each category by gid in the
 * document and treating deleted or non-category objects as absent. The move rules come from
 * AdvTimerFile::canMove, whose integer result is read directly as a MoveResult.
 */
#include "core/lists/CategoryMove.h"

#include "core/lists/ExpandedSet.h"
#include "core/model/AdvTimerFile.h"

#include <vector>

namespace horvik::core {

namespace {

Category* live(const AdvTimerFile& document, std::int32_t gid) {
    GidObj* o = document.findObject(gid);
    return o != nullptr && o->kind() == GidObj::Kind::Category && !o->deleted() ? static_cast<Category*>(o) : nullptr;
}

// A missing side is reported as IntoOwnSubtree.
MoveResult check(const Category* category, const Category* target) {
    if (category == nullptr || target == nullptr) {
        return MoveResult::IntoOwnSubtree;
    }
    return static_cast<MoveResult>(AdvTimerFile::canMove(category, target));
}

} // namespace

MoveResult moveCategory(AdvTimerFile& document, std::int32_t categoryGid, std::int32_t targetGid, ExpandedSet& expanded,
                        std::int32_t expandGid, const ConfirmMove& confirm) {
    if (const MoveResult r = check(live(document, categoryGid), live(document, targetGid)); r != MoveResult::Moved) {
        return r;
    }
    if (confirm && !confirm(*live(document, categoryGid), *live(document, targetGid))) {
        return MoveResult::Declined;
    }
    // The rules are checked before asking and again here against freshly found pointers, since the
    // confirmation may have rebuilt the objects or changed the tree so the move is no longer
    // allowed.
    Category* category = live(document, categoryGid);
    Category* target = live(document, targetGid);
    if (const MoveResult r = check(category, target); r != MoveResult::Moved) {
        return r;
    }
    // A negative expandGid adds nothing to the set.
    if (expandGid >= 0) {
        expanded.insert(expandGid);
    }
    document.move(category, target);
    return MoveResult::Moved;
}

int moveSessionsOf(AdvTimerFile& document, Category& from, Category& to) {
    if (&from == &to || from.system() != to.system() || from.system() == nullptr) {
        return 0;
    }
    // Each move changes the index the list comes from.
    const std::vector<Period*> sessions = document.sessionsOf(&from);
    for (Period* session : sessions) {
        document.moveSession(session, from.system(), &to);
    }
    // Totals are recomputed and listeners told once for the whole batch, and only when something
    // moved.
    if (!sessions.empty()) {
        document.fullCalc();
        document.notify();
    }
    return static_cast<int>(sessions.size());
}

} // namespace horvik::core
