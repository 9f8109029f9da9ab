// Sessions and to-do items of the document.
#include "core/lang/Format.h"
#include "core/model/AdvTimerFile.h"
#include "core/records/RecordTags.h"
#include "core/time/DateTime.h"
#include "core/time/DateTimeFormatter.h"
#include "core/util/Error.h"

#include <algorithm>
#include <unordered_set>

namespace horvik::core {

namespace {

// Sessions sharing less than this do not overlap: 59 seconds 999 milliseconds.
constexpr double kOverlapTolerance = 59.999 / 86400.0;

// A binary search that relies on the list being sorted by ascending seq. It returns the first
// entry whose seq is not below the given one, or end.
template <typename T> typename std::vector<T*>::iterator findBySeq(std::vector<T*>& list, std::uint64_t seq) {
    return std::lower_bound(list.begin(), list.end(), seq, [](const T* a, std::uint64_t s) { return a->seq < s; });
}

template <typename T> void insertBySeq(std::vector<T*>& list, T* object) {
    // The usual case, an object newer than every entry, appends without a search.
    if (list.empty() || list.back()->seq < object->seq) {
        list.push_back(object);
        return;
    }
    auto it = findBySeq(list, object->seq);
    // An object already at its place is not inserted again, so listing it twice leaves one entry.
    if (it == list.end() || *it != object) {
        list.insert(it, object);
    }
}

template <typename T> void eraseBySeq(std::vector<T*>& list, T* object) {
    // Erases only when this very object sits at its seq position; an absent object leaves the list
    // unchanged.
    auto it = findBySeq(list, object->seq);
    if (it != list.end() && *it == object) {
        list.erase(it);
    }
}

} // namespace

// --- Session list bookkeeping -------------------------------------------------------------------------------------

void AdvTimerFile::listSession(Period* session, bool keepFiltered) {
    // During a merge, the session's totals are taken out as they stand before it is listed, so
    // settleMerge can add it back as it ends up.
    if (m_merging.active) {
        sessionChanging(session);
    }
    if (session->seq == 0) {
        // A new session comes last: a load lists every session this way.
        session->seq = m_nextSeq++;
        m_sessions.push_back(session);
    } else {
        // A session listed before keeps its seq and goes back to its old place, so m_sessions
        // stays ordered by seq.
        insertBySeq(m_sessions, session);
    }
    // Running sessions also go on the running list, which recomputeRunning reads.
    if (!session->stopped()) {
        setRunning(session, true);
    }
    // keepFiltered also places the session in or out of the filtered list right away.
    if (keepFiltered) {
        updateFiltered(session);
    }
    m_indexesDirty = true;
}

void AdvTimerFile::unlistSession(Period* session) {
    // Notes the session for the merge first, while its totals can still be taken out as they are.
    sessionChanging(session);
    // While deleteSessions runs, m_unlistLater leaves the session in m_sessions and m_filtered;
    // that call then erases every deleted session in one pass.
    if (!m_unlistLater) {
        eraseBySeq(m_sessions, session);
    }
    setRunning(session, false);
    if (session->inFiltered && !m_unlistLater) {
        removeFiltered(session);
    }
    // A current session that leaves the list stops being current, which also clears the store's
    // busy mark.
    if (m_current == session) {
        setCurrentSession(nullptr);
    }
    m_indexesDirty = true;
}

void AdvTimerFile::setRunning(Period* session, bool running) {
    // A linear search: a session already on the running list is not added twice, and removing an
    // absent one does nothing.
    auto it = std::find(m_running.begin(), m_running.end(), session);
    if (running && it == m_running.end()) {
        m_running.push_back(session);
    } else if (!running && it != m_running.end()) {
        m_running.erase(it);
    }
}

void AdvTimerFile::insertFiltered(Period* session) {
    insertBySeq(m_filtered, session);
    session->inFiltered = true;
}

void AdvTimerFile::removeFiltered(Period* session) {
    eraseBySeq(m_filtered, session);
    session->inFiltered = false;
}

void AdvTimerFile::updateFiltered(Period* session) {
    // A deleted session, or one never listed (seq 0), never belongs in the filtered list, whatever
    // the filter says.
    const bool listed = !session->deleted() && session->seq != 0;
    const bool passes = listed && passesSessionFilter(session);
    if (passes && !session->inFiltered) {
        insertFiltered(session);
    } else if (!passes && session->inFiltered) {
        removeFiltered(session);
    }
}

// --- Totals of one session ---------------------------------------------------------------------------------------

void AdvTimerFile::addFinished(const Period* session, double length, int count) {
    // Unlike the lambda in fullCalc, this walks from each category all the way to the root, since
    // no summing pass follows. A negative length and count take a session back out.
    for (Category* c : session->categories()) {
        for (; c != nullptr; c = c->parent()) {
            c->finishedLength += length;
            c->finishedCount += count;
        }
    }
}

void AdvTimerFile::applyTotals(Period* session, int sign) {
    // A finished session changes the finished totals by sign, and only when it passes the filter.
    // For a running session sign is ignored, and all running totals are recomputed from the
    // running list.
    if (session->stopped()) {
        if (passesSessionFilter(session)) {
            addFinished(session, sign * countedLength(session), sign);
        }
    } else {
        recomputeRunning();
    }
}

// --- Taking in a save's merge ----------------------------------------------------------------------------------------

namespace {

// Inserting or removing one entry in the middle of the filtered list moves the entries behind it; past this many,
// one pass over the list does all of them.
constexpr std::size_t kSingleMoves = 32;

bool bySeq(const Period* a, const Period* b) {
    return a->seq < b->seq;
}

} // namespace

// Starts noting sessions. shapeChanged starts false; once it is set, settleMerge drops the noted
// changes in favour of a full recalculation.
void AdvTimerFile::beginMerge() {
    m_merging.active = true;
    m_merging.shapeChanged = false;
    m_merging.order.clear();
    m_merging.noted.clear();
}

// Ends the merge without adding noted sessions back; settleMerge calls it after taking the lists
// out.
void AdvTimerFile::abandonMerge() {
    m_merging.active = false;
    m_merging.order.clear();
    m_merging.noted.clear();
}

void AdvTimerFile::sessionChanging(Period* session) {
    // Each session is noted at most once per merge. After shapeChanged nothing more is noted,
    // since a full recalculation follows.
    if (!m_merging.active || m_merging.shapeChanged || !m_merging.noted.insert(session).second) {
        return;
    }
    m_merging.order.push_back(session);
    // A finished session in the filtered list is in the totals; take it out as it is now, before it changes.
    if (session->inFiltered && session->stopped()) {
        addFinished(session, -countedLength(session), -1);
    }
}

void AdvTimerFile::forgetChanging(const GidObj* object) {
    // A freed session leaves the set but stays in order; settleMerge then skips it, because
    // erasing it from the set finds nothing.
    if (m_merging.active && object->kind() == GidObj::Kind::Period) {
        m_merging.noted.erase(static_cast<const Period*>(object));
    }
}

void AdvTimerFile::settleMerge() {
    if (!m_merging.active) {
        return;
    }
    // The lists are moved out and the merge ended before any recalculation, so sessionChanging
    // calls made during it note nothing.
    const bool full = m_merging.shapeChanged;
    std::vector<Period*> order = std::move(m_merging.order);
    std::unordered_set<const Period*> noted = std::move(m_merging.noted);
    abandonMerge();
    if (full) {
        fullCalc();
        return;
    }
    const double t = now();
    std::vector<Period*> entering;
    std::vector<Period*> leaving;
    for (Period* s : order) {
        // Freed sessions left the set; a session noted twice (its address reused) counts once.
        if (noted.erase(s) == 0) {
            continue;
        }
        // A session that passes now has its finished length added back as it now stands, balancing
        // the subtraction made when it was noted. The entering and leaving lists collect only
        // sessions whose membership changes.
        const bool passes = !s->deleted() && s->seq != 0 && passesSessionFilterAt(s, t);
        if (passes && s->stopped()) {
            addFinished(s, countedLength(s), 1);
        }
        if (passes && !s->inFiltered) {
            entering.push_back(s);
        } else if (!passes && s->inFiltered) {
            leaving.push_back(s);
        }
    }
    settleFiltered(entering, leaving);
    // Running totals are rebuilt whole, since noted running sessions were never taken out one by
    // one.
    recomputeRunning();
    m_indexesDirty = true; // the records may have filed sessions and items elsewhere
}

void AdvTimerFile::settleFiltered(std::vector<Period*>& entering, std::vector<Period*>& leaving) {
    // Up to 32 leaving sessions are erased one by one. Beyond that, they are unflagged and swept
    // out in a single erase_if pass.
    if (leaving.size() <= kSingleMoves) {
        for (Period* s : leaving) {
            removeFiltered(s);
        }
    } else {
        for (Period* s : leaving) {
            s->inFiltered = false;
        }
        std::erase_if(m_filtered, [](const Period* p) { return !p->inFiltered; });
    }
    // entering is sorted by seq. behind points at the first session newer than the filtered list's
    // last entry, and every session after it is newer too.
    std::sort(entering.begin(), entering.end(), bySeq);
    // Sessions taken in are the newest: they mostly go behind every entry.
    const auto behind = std::find_if(entering.begin(), entering.end(), [this](const Period* s) {
        return m_filtered.empty() || m_filtered.back()->seq < s->seq;
    });
    const auto inside = static_cast<std::size_t>(behind - entering.begin());
    // At most 32 sessions that fall among existing entries are inserted singly. More are appended
    // and merged into place with inplace_merge, which needs both halves sorted by seq.
    if (inside <= kSingleMoves) {
        for (auto it = entering.begin(); it != behind; ++it) {
            insertFiltered(*it);
        }
    } else {
        const auto old = static_cast<std::ptrdiff_t>(m_filtered.size());
        for (auto it = entering.begin(); it != behind; ++it) {
            m_filtered.push_back(*it);
            (*it)->inFiltered = true;
        }
        std::inplace_merge(m_filtered.begin(), m_filtered.begin() + old, m_filtered.end(), bySeq);
    }
    // Sessions newer than every entry are appended in seq order, which keeps the list sorted.
    for (auto it = behind; it != entering.end(); ++it) {
        m_filtered.push_back(*it);
        (*it)->inFiltered = true;
    }
}

// --- Sessions ------------------------------------------------------------------------------------------------------

Period* AdvTimerFile::newSession(double start, const std::vector<Category*>& categories) {
    // Builds a session that is not yet listed, journaled or counted; addSession does those steps.
    // The categories are taken as given, in system order, one per system, as the filter code
    // requires.
    auto* session = create<Period>();
    session->setStartRaw(start);
    for (Category* c : categories) {
        session->categories().push_back(c);
    }
    return session;
}

void AdvTimerFile::addSession(Period* session) {
    // Listing comes before the totals, so a running session is already on the running list that
    // applyTotals recomputes from.
    listSession(session);
    session->writeRecord(m_journal);
    applyTotals(session, +1);
    notify();
}

void AdvTimerFile::pushPeriodState(Period* session) {
    // Saves the categories, start, stop and stopped state for undo before any change.
    m_undo.periods.push_back({session, session->categories(), session->start(), session->stop(), session->stopped()});
}

// start and stop choose which of the two times go into the change record.
void AdvTimerFile::writeSessionChange(const Period* session, bool start, bool stop) {
    m_journal.beginContainer(tags::kChangeSessionRecord);
    m_journal.appendInt(session->gid(), tags::kMainRef);
    if (start) {
        m_journal.appendDouble(session->start(), tags::kStart);
    }
    if (stop) {
        m_journal.appendDouble(session->stop(), tags::kStop);
    }
    m_journal.endContainer();
}

void AdvTimerFile::stopSession(Period* session) {
    // A session that is already stopped is left alone, with no undo entry or record.
    if (session->stopped()) {
        return;
    }
    pushPeriodState(session);
    // Once stopped, the session leaves the running list before the totals are applied. applyTotals
    // then adds it as finished, and recomputeRunning drops its running time.
    session->setStopRaw(now());
    setRunning(session, false);
    if (m_current == session) {
        setCurrentSession(nullptr);
    }
    applyTotals(session, +1);
    recomputeRunning();
    updateFiltered(session);
    writeSessionChange(session, false, true);
    notify();
}

void AdvTimerFile::setStart(Period* session, double start) {
    // Times equal to the second count as unchanged, so no undo entry or record is written.
    if (sameSecond(session->start(), start)) {
        return;
    }
    pushPeriodState(session);
    // Old totals come out before the start changes and new ones go in after, so the category
    // totals move by the difference.
    applyTotals(session, -1);
    session->setStartRaw(start);
    applyTotals(session, +1);
    updateFiltered(session);
    writeSessionChange(session, true, false);
    notify();
}

void AdvTimerFile::setStartStop(Period* session, double start, double stop) {
    // A running session is always changed, even with the same times, since it gains a stop.
    if (session->stopped() && sameSecond(session->start(), start) && sameSecond(session->stop(), stop)) {
        return;
    }
    pushPeriodState(session);
    applyTotals(session, -1);
    // Whether the session ran is read before its times change.
    const bool wasRunning = !session->stopped();
    session->setStartRaw(start);
    session->setStopRaw(stop);
    // A session that was running leaves the running list, stops being current, and has running
    // totals rebuilt without it.
    if (wasRunning) {
        setRunning(session, false);
        if (m_current == session) {
            setCurrentSession(nullptr);
        }
        recomputeRunning();
    }
    applyTotals(session, +1);
    updateFiltered(session);
    writeSessionChange(session, true, true);
    notify();
}

void AdvTimerFile::moveSession(Period* session, CatSys* system, Category* newCategory) {
    const int index = systemIndex(system);
    // Throws when the system is not one of the document's systems, or when the category belongs to
    // another system.
    if (index < 0 || newCategory == nullptr || newCategory->system() != system) {
        throw Error("Category does not belong to the category system");
    }
    pushPeriodState(session);
    applyTotals(session, -1);
    // The session's category at the system's index is replaced between taking its totals out and
    // adding them back.
    session->replaceCategory(static_cast<std::size_t>(index), newCategory);
    applyTotals(session, +1);
    updateFiltered(session);
    m_indexesDirty = true;
    m_journal.beginContainer(tags::kChangeSessionRecord);
    m_journal.appendInt(session->gid(), tags::kMainRef);
    m_journal.appendInt(system->gid(), tags::kOldParent);
    m_journal.appendInt(newCategory->gid(), tags::kNewParent);
    m_journal.endContainer();
    notify();
}

void AdvTimerFile::deleteSession(Period* session) {
    // Only finished totals are taken out here. A running session's running totals are instead
    // recomputed after it is marked deleted and handed to keepDeleted.
    if (session->stopped()) {
        applyTotals(session, -1);
    }
    const bool wasRunning = !session->stopped();
    m_journal.beginContainer(tags::kDeleteRecord);
    m_journal.appendInt(session->gid(), tags::kMainRef);
    m_journal.endContainer();
    session->markDeleted();
    keepDeleted(session);
    if (wasRunning) {
        recomputeRunning();
    }
    notify();
}

void AdvTimerFile::deleteSessions(const std::vector<Period*>& sessions) {
    // Deletes in one batch: unlistSession skips the per-session erase while m_unlistLater is set,
    // and the lists are swept once afterwards.
    const doc::Hold hold(m_notifier);
    m_unlistLater = true;
    for (Period* session : sessions) {
        // A session that is already deleted, for instance one passed twice, is skipped.
        if (!session->deleted()) {
            deleteSession(session);
        }
    }
    m_unlistLater = false;
    // Nothing else leaves a deleted session in the lists, so whatever is deleted there now goes.
    std::erase_if(m_sessions, [](const Period* p) { return p->deleted(); });
    // Clears the flag of each swept session, so updateFiltered does not treat it as still in the
    // filtered list.
    std::erase_if(m_filtered, [](Period* p) {
        if (!p->deleted()) {
            return false;
        }
        p->inFiltered = false;
        return true;
    });
}

void AdvTimerFile::setCurrentSession(Period* session) {
    m_current = session;
    // The store gets the current session's gid, or -1 when there is none.
    m_store->setBusy(m_path, session != nullptr ? session->gid() : -1);
}

Period* AdvTimerFile::findOverlap(const Period* session) const {
    // Scans every filtered-in session except the given one, with running sessions ending at one
    // shared moment, and returns the first overlap found.
    const double t = now();
    const double aStart = session->start();
    const double aStop = session->effectiveStop(t);
    for (Period* other : m_sessions) {
        if (other == session || !passesSessionFilter(other)) {
            continue;
        }
        const double bStart = other->start();
        const double bStop = other->effectiveStop(t);
        // Two spans overlap only when each starts at least the tolerance before the other stops.
        // Say A ends at 11:00:00 and B starts at 10:59:30: B's start plus 59.999 seconds falls
        // after A's stop, so there is no overlap.
        if (aStart + kOverlapTolerance <= bStop && bStart + kOverlapTolerance <= aStop) {
            return other;
        }
    }
    return nullptr;
}

bool AdvTimerFile::contains(const Booked* item, const Category* category) {
    // True only when the category is one of the item's own categories; their ancestors do not
    // count.
    const auto& cats = item->categories();
    return std::find(cats.begin(), cats.end(), category) != cats.end();
}

std::string AdvTimerFile::text(const Period* session) const {
    const DateTimeFormatter& f = formatter();
    // Gives "date time - time", adding the stop's date only when the stop falls on another day; a
    // running session ends at now().
    const double stop = session->effectiveStop(now());
    std::string out = f.shortDate(session->start()) + " " + f.time(session->start()) + " - ";
    if (dayNumber(stop) != dayNumber(session->start())) {
        out += f.shortDate(stop) + " ";
    }
    return out + f.time(stop);
}

std::string AdvTimerFile::text(const Period* session, double day) const {
    const DateTimeFormatter& f = formatter();
    const double stop = session->effectiveStop(now());
    std::string out;
    // Like the other text overload, but the start date is left out when the start falls on the
    // given day.
    if (dayNumber(session->start()) != dayNumber(day)) {
        out = f.shortDate(session->start()) + " ";
    }
    out += f.time(session->start()) + " - ";
    if (dayNumber(stop) != dayNumber(session->start())) {
        out += f.shortDate(stop) + " ";
    }
    return out + f.time(stop);
}

// --- To-do items ---------------------------------------------------------------------------------------------------

void AdvTimerFile::listItem(Plan* item) {
    // A new item takes the next seq from the same counter that sessions use.
    if (item->seq == 0) {
        item->seq = m_nextSeq++;
    }
    // An item that already has a seq goes back to its ordered place; listing it twice leaves one
    // entry.
    insertBySeq(m_items, item);
    m_indexesDirty = true;
}

void AdvTimerFile::unlistItem(Plan* item) {
    eraseBySeq(m_items, item);
    m_indexesDirty = true;
}

Plan* AdvTimerFile::newItem(const std::vector<Category*>& categories) {
    auto* item = create<Plan>();
    item->addTime = now();
    for (Category* c : categories) {
        item->categories().push_back(c);
    }
    return item;
}

void AdvTimerFile::addItem(Plan* item) {
    listItem(item);
    // A new item joins the open sets here; setCompleted moves items out of them and back in.
    item->enterOpenSets();
    item->writeRecord(m_journal);
    notify();
}

void AdvTimerFile::pushPlanState(Plan* item) {
    m_undo.plans.push_back({item, item->categories(), item->dueDate, item->addTime, item->finishDate, item->completed,
                            item->priority, item->text});
}

void AdvTimerFile::setText(Plan* item, const std::string& text) {
    // Each to-do change saves the item's whole state for undo, applies the change, then writes a
    // change record holding only the changed field.
    pushPlanState(item);
    item->text = text;
    m_journal.beginContainer(tags::kChangeTodoRecord);
    m_journal.appendInt(item->gid(), tags::kMainRef);
    m_journal.appendText(text, tags::kTodoText);
    m_journal.endContainer();
    notify();
}

void AdvTimerFile::setDueDate(Plan* item, double date) {
    pushPlanState(item);
    item->dueDate = date;
    m_journal.beginContainer(tags::kChangeTodoRecord);
    m_journal.appendInt(item->gid(), tags::kMainRef);
    m_journal.appendDouble(date, tags::kDueDate);
    m_journal.endContainer();
    notify();
}

void AdvTimerFile::setPriority(Plan* item, std::int32_t priority) {
    pushPlanState(item);
    item->priority = priority;
    m_journal.beginContainer(tags::kChangeTodoRecord);
    m_journal.appendInt(item->gid(), tags::kMainRef);
    m_journal.appendInt(priority, tags::kPriority);
    m_journal.endContainer();
    notify();
}

void AdvTimerFile::setCompleted(Plan* item, std::int32_t completed) {
    pushPlanState(item);
    // Completion is the value 1; the item leaves the open sets only when it goes from open to
    // completed.
    if (!item->isCompleted() && completed == 1) {
        item->leaveOpenSets();
    }
    // Worked out before the new value is stored, since isCompleted would then read the new value.
    const bool reopening = item->isCompleted() && completed != 1;
    item->completed = completed;
    if (reopening) {
        item->enterOpenSets();
    }
    // The finish date is stamped only on completion, and only a completion record carries it;
    // reopening keeps the old finish date.
    if (completed == 1) {
        item->finishDate = now();
    }
    m_journal.beginContainer(tags::kChangeTodoRecord);
    m_journal.appendInt(item->gid(), tags::kMainRef);
    m_journal.appendInt(completed, tags::kCompleted);
    if (completed == 1) {
        m_journal.appendDouble(item->finishDate, tags::kFinishDate);
    }
    m_journal.endContainer();
    notify();
}

bool AdvTimerFile::toggleCompleted(Plan* item) {
    // The question is looked up by key and filled with the item's text. With no prompter, or any
    // answer but yes, the item stays unchanged and false is returned.
    const std::string key = item->isCompleted() ? "task.SetUncompleted" : "task.SetCompleted";
    const std::string question = formatText(translate(key), {item->text, item->text});
    if (m_prompter == nullptr ||
        m_prompter->askYesNo(question, translate("task.Task"), Prompter::Icon::Question) != Prompter::Answer::Yes) {
        return false;
    }
    setCompleted(item, item->isCompleted() ? 0 : 1);
    return true;
}

void AdvTimerFile::moveItem(Plan* item, CatSys* system, Category* newCategory) {
    const int index = systemIndex(system);
    if (index < 0 || newCategory == nullptr || newCategory->system() != system) {
        throw Error("Category does not belong to the category system");
    }
    pushPlanState(item);
    // Unlike moveSession, no totals move here, since to-do items are not counted in the category
    // totals.
    item->replaceCategory(static_cast<std::size_t>(index), newCategory);
    m_indexesDirty = true;
    m_journal.beginContainer(tags::kChangeTodoRecord);
    m_journal.appendInt(item->gid(), tags::kMainRef);
    m_journal.appendInt(system->gid(), tags::kOldParent);
    m_journal.appendInt(newCategory->gid(), tags::kNewParent);
    m_journal.endContainer();
    notify();
}

void AdvTimerFile::deleteItem(Plan* item) {
    // Writes the delete record, then marks the item deleted and hands it to keepDeleted.
    m_journal.beginContainer(tags::kDeleteRecord);
    m_journal.appendInt(item->gid(), tags::kMainRef);
    m_journal.endContainer();
    item->markDeleted();
    keepDeleted(item);
    notify();
}

} // namespace horvik::core
