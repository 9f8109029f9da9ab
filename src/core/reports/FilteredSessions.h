#pragma once

#include "core/model/AdvTimerFile.h"
#include "core/model/Period.h"

namespace horvik::core {

/// Calls `visit` for each session that passes the document's filter, in document order, without testing every
/// session of the document: the document keeps the filtered ones listed. A running session is tested again,
/// since its growing length can carry it into or out of the filter's time span between two changes.
template <class Visit> void forEachFilteredSession(const AdvTimerFile& doc, Visit&& visit) {
    for (const Period* s : doc.filteredSessions()) {
        if (s->stopped() || doc.passesSessionFilter(s)) {
            visit(s);
        }
    }
    for (const Period* s : doc.runningSessions()) {
        if (!s->inFiltered && !s->deleted() && s->seq != 0 && doc.passesSessionFilter(s)) {
            visit(s);
        }
    }
}

} // namespace horvik::core
