#pragma once

#include "core/model/ActiveSessionStore.h"
#include "core/model/CatSys.h"
#include "core/model/Category.h"
#include "core/model/DocView.h"
#include "core/model/GidTable.h"
#include "core/model/MergeContext.h"
#include "core/model/Period.h"
#include "core/model/Plan.h"
#include "core/model/SessionArena.h"
#include "core/model/UndoState.h"
#include "core/records/ZolMem.h"
#include "core/time/TimeSpan.h"
#include "core/util/PfTimer.h"
#include "core/util/Prompter.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace horvik::core {

class Clock;
class DateTimeFormatter;

/// One entry of the category-system dialog: a root name, the index of an existing system (-1 for a new one)
/// and the users flag.
struct CatSysDescr {
    std::string rootName;
    int existingIndex = -1;
    bool isUsersTree = false;
};

/// The document: everything one database file holds, the identity of every object in it, the journal of
/// changes since the last save, the filter with its totals, and undo.
///
/// Every operation changes the model, appends one record to the journal, pushes an undo snapshot where it
/// overwrites a value, keeps the totals right and signals `notifier()` once.
class AdvTimerFile {
public:
    using Translate = std::function<std::string(const std::string&)>;

    static constexpr std::int32_t kMaxGid = 0x3FFFFFFF;
    static constexpr std::size_t kMaxObjects = 0x40000000;

    /// The clock gives "now"; it must outlive the document.
    explicit AdvTimerFile(const Clock& clock);
    ~AdvTimerFile();
    AdvTimerFile(const AdvTimerFile&) = delete;
    AdvTimerFile& operator=(const AdvTimerFile&) = delete;

    // --- Services -------------------------------------------------------------------------------------------
    const Clock& clock() const { return *m_clock; }
    double now() const;
    void setTranslator(Translate t) { m_translate = std::move(t); }
    std::string translate(const std::string& key) const;
    void setPrompter(Prompter* p) { m_prompter = p; }
    void setFormatter(const DateTimeFormatter* f) { m_formatter = f; }
    const DateTimeFormatter& formatter() const;
    void setActiveStore(ActiveSessionStore* store);
    ActiveSessionStore& activeStore() { return *m_store; }
    Logger& logger() { return m_logger; }
    /// Seeds the gid generator (tests); by default it is seeded from the system's entropy.
    void seedGids(std::uint32_t seed) { m_rng.seed(seed); }
    /// Replaces the random source of gids (tests force collisions with it).
    void setGidSource(std::function<std::uint32_t()> draw) { m_draw = std::move(draw); }
    /// Lowers the object limit (tests); the real limit is 0x40000000 objects.
    void setMaxObjects(std::size_t n) { m_maxObjects = n; }

    catdoc& notifier() { return m_notifier; }
    void notify() {
        ++m_changes;
        m_notifier.changed();
    }
    /// Counts the changes observers were told of: what a view computed stays true while this stays the same.
    std::uint64_t changes() const { return m_changes; }

    // --- Identity -------------------------------------------------------------------------------------------
    void clear();
    /// Draws a fresh unique gid.
    std::int32_t createGid();
    bool isFreeGid(std::int32_t gid) const;
    void registerObject(std::int32_t gid, GidObj* object);
    /// Registers under a gid only when it is not registered yet; returns whether it was.
    bool registerNew(std::int32_t gid, GidObj* object);
    /// A session for the reader to fill, placed after the sessions loaded before it in the document's arena
    /// (until the next clear). Registered with registerNew, it is the document's; until then discardLoadedSession
    /// gives it back.
    Period* makeLoadedSession();
    void discardLoadedSession(Period* session);
    /// Makes room for a load of about n more objects, most of them sessions.
    void reserveObjects(std::size_t n);
    /// A hint that registerNew(gid, …) follows soon: a load registers gids at random places in a large table.
    void prefetchGid(std::int32_t gid) const { m_registry.prefetch(gid); }
    void unregisterObject(std::int32_t gid);
    GidObj* findObject(std::int32_t gid) const;
    /// The category of that gid while it exists (not deleted); none otherwise.
    Category* liveCategory(std::int32_t gid) const;
    GidObj* getObject(std::int32_t gid) const;
    std::size_t objectCount() const { return m_registry.size(); }

    /// Creates an object of type T under a fresh gid; the document owns it.
    template <typename T, typename... Args> T* create(Args&&... args) {
        auto object = std::make_unique<T>(*this, std::forward<Args>(args)...);
        const std::int32_t gid = createGid();
        object->setGid(gid);
        T* raw = object.get();
        m_registry.insert(gid, raw);
        (void)object.release();
        return raw;
    }
    /// Frees an object: it leaves the registry and every list.
    void destroy(GidObj* object);

    /// What a merge or a journal replay needs to know about gids (see the database reader).
    MergeContext& merge() { return m_merge; }
    const MergeContext& merge() const { return m_merge; }
    /// Forgets the merge context, the undo snapshots, and frees kept deleted objects.
    void clearMergeBookkeeping();
    void keepDeleted(GidObj* object) { m_keptDeleted.push_back(object); }

    // --- Category systems and categories --------------------------------------------------------------------
    const std::vector<CatSys*>& systems() const { return m_systems; }
    std::size_t systemCount() const { return m_systems.size(); }
    int systemIndex(const CatSys* system) const;
    CatSys* addCategorySystem(const std::string& rootName, bool isUsersTree);
    /// Appends a system read from a file and resolves the users tree index from its flag.
    void appendSystem(CatSys* system);
    /// Makes a category read from a file the root (and filter category) of its system; a previous root and
    /// its tree are freed, and items filed in that tree move to the new root.
    void setSystemRoot(CatSys* system, Category* root);
    int usersTreeIndex() const { return m_usersTreeIndex; }
    /// The users tree, or none (resolving a still undecided index to the last system).
    CatSys* usersTree() const;
    Category* currentUser() const;
    void selectUser(Category* user);
    void finishUsersTreeAfterLoad();

    Category* addChild(Category* parent, const std::string& name);
    void rename(Category* category, const std::string& name);
    void setRelatedFile(Category* category, const std::string& text);
    /// 0 = allowed; 1 = a root; 2 = already the parent; 3 = the category itself or inside its subtree.
    static int canMove(const Category* category, const Category* newParent);
    void move(Category* category, Category* newParent);
    /// Re-parents without a record (the reader and undo).
    void moveRaw(Category* category, Category* newParent);
    void deleteCategory(Category* category);
    void setFilterCategory(CatSys* system, Category* category);
    void editCategorySystems(const std::vector<CatSysDescr>& descriptions);
    /// Remembered by a category delete: the items it re-booked, with the category each had before.
    struct Rebooked {
        Booked* item;
        Category* category;
    };
    void restoreRebooked(Category* category);
    /// Called as a category is deleted: re-books its items on its parent and resets a filter inside it.
    void categoryDeleting(Category* category);
    void rememberRebooked(Category* category, std::vector<Rebooked> items) { m_rebooked[category] = std::move(items); }

    // --- Sessions ------------------------------------------------------------------------------------------
    const std::vector<Period*>& sessions() const { return m_sessions; }
    const std::vector<Period*>& runningSessions() const { return m_running; }
    Period* currentSession() const { return m_current; }
    /// Creates a session (not yet added) with the given categories.
    Period* newSession(double start, const std::vector<Category*>& categories);
    void addSession(Period* session);
    void stopSession(Period* session);
    void setStart(Period* session, double start);
    void setStartStop(Period* session, double start, double stop);
    void moveSession(Period* session, CatSys* system, Category* newCategory);
    void deleteSession(Period* session);
    /// Deletes several sessions, one record each, and cuts them from the session lists in one pass.
    void deleteSessions(const std::vector<Period*>& sessions);
    void setCurrentSession(Period* session);
    Period* findOverlap(const Period* session) const;
    static bool contains(const Booked* item, const Category* category);
    std::string text(const Period* session) const;
    std::string text(const Period* session, double day) const;

    // Session list bookkeeping used by the reader and by delete/restore.
    /// Joins the session list (and the running set). keepFiltered false leaves the filtered list for the
    /// fullCalc that follows a load.
    void listSession(Period* session, bool keepFiltered = true);
    void unlistSession(Period* session);
    void setRunning(Period* session, bool running);

    // --- To-do items ---------------------------------------------------------------------------------------
    const std::vector<Plan*>& items() const { return m_items; }
    Plan* newItem(const std::vector<Category*>& categories);
    void addItem(Plan* item);
    void setText(Plan* item, const std::string& text);
    void setDueDate(Plan* item, double date);
    void setPriority(Plan* item, std::int32_t priority);
    void setCompleted(Plan* item, std::int32_t completed);
    bool toggleCompleted(Plan* item);
    void moveItem(Plan* item, CatSys* system, Category* newCategory);
    void deleteItem(Plan* item);
    void listItem(Plan* item);
    void unlistItem(Plan* item);
    /// The order the to-do lists show (view state: kept while the program runs, never saved).
    PlanSort& todoSort() { return m_todoSort; }
    const PlanSort& todoSort() const { return m_todoSort; }

    // --- Filter and totals ---------------------------------------------------------------------------------
    const TimeSpan& timeSpan() const { return m_timeSpan; }
    void setTimeSpan(int kind, double from, double to);
    bool hideCompleted() const { return m_hideCompleted; }
    void setHideCompleted(bool hide);
    std::string spanName() const;
    std::string categoryFilterText() const;
    std::string filterText() const;
    bool passesSessionFilter(const Period* session) const;
    bool passesTodoFilter(const Plan* item, bool ignoreHideCompleted = false) const;
    double countedLength(const Period* session) const;
    void fullCalc();
    /// What a load ends with: fullCalc, or, when the database reader added every session to its categories'
    /// totals as it read them and nothing is filtered, only the sums into the parents and the running totals.
    void fullCalcAfterLoad();
    /// For the database reader, as a load into an empty document starts: the sessions it reads from here on add
    /// their finished time to their own categories and join the filtered list as they are read.
    void beginLoadTotals() { m_loadTotals = {true, 0}; }
    bool buildingLoadTotals() const { return m_loadTotals.building; }
    /// One more session read that way.
    void countLoadTotals() { ++m_loadTotals.sessions; }
    /// A record changed sessions in another way: the load ends with a full calculation.
    void abandonLoadTotals() { m_loadTotals = {}; }
    void recomputeRunning();
    std::string lengthText(const Category* category) const;
    double spentTime(const Plan* item) const;
    const std::vector<Period*>& sessionsOf(const Category* category);
    const std::vector<Plan*>& itemsOf(const Category* category);
    const std::vector<Period*>& filteredSessions() const { return m_filtered; }

    // --- Taking in a save's merge --------------------------------------------------------------------------
    /// From here on, the sessions that change are noted as they change, so that settleMerge brings the totals
    /// and the filtered list up to date by them alone instead of walking every session.
    void beginMerge();
    /// Totals and filtered list follow the noted sessions; after a change to the trees' shape, the category
    /// systems or a filter category, everything is recomputed instead. Noting stops.
    void settleMerge();
    /// Stops noting without settling (a merge that failed half way).
    void abandonMerge();
    /// A session is about to change outside the document's operations (a record being applied or undone).
    void sessionChanging(Period* session);

    // --- Undo ----------------------------------------------------------------------------------------------
    bool canUndo() const { return !m_journal.empty(); }
    std::string lastActionText() const;
    /// Asks, then reverts the newest change (all records of a group at once). Returns whether something was
    /// undone.
    bool undoLast();
    /// The records appended since the journal held `journalSize` bytes undo as one step, named by the newest
    /// of them; older groups it overlaps are dropped. Does nothing inside an open group.
    void groupUndoSince(std::size_t journalSize);
    /// Reverts the newest journal record without asking (also used by the save-time merge).
    void revertLast();
    /// Reverts every journal record, newest first, leaving the journal's bytes in place (the save-time merge
    /// replays them afterwards).
    void revertAll();
    UndoStates& undoStates() { return m_undo; }
    /// Brackets the records of one larger action (an import) so that one undo takes them all back, named by
    /// the language key `actionKey`. Groups live in memory only: after a save, a merge or a restart the
    /// records are undone one at a time again. Groups do not nest.
    void beginUndoGroup(std::string actionKey);
    void endUndoGroup();
    /// Takes back every record since beginUndoGroup, without asking, and forgets the group (the action
    /// failed half-way).
    void abandonUndoGroup();

    // --- Persistence state ---------------------------------------------------------------------------------
    SavingZolMem& journal() { return m_journal; }
    const SavingZolMem& journal() const { return m_journal; }
    /// The current state becomes the saved one: the journal is emptied, nothing is left to undo or to save.
    void treatAsSaved();
    const std::string& path() const { return m_path; }
    void setPath(std::string p) { m_path = std::move(p); }

    /// Forgets which categories lie in the filter subtrees (after the trees' shape changed).
    void invalidateFilterMarks() {
        ++m_filterStamp;
        m_merging.shapeChanged = true;
    }

private:
    struct UndoGroup {
        std::size_t begin; // journal payload sizes around the group's records
        std::size_t end;
        std::string actionKey;
    };

    bool passesSessionFilterAt(const Period* session, double now) const;
    /// No time span and every tree's filter at its root: every session passes.
    bool filtersNothing() const;
    bool inFilterSubtree(const Category* category, const Category* filter) const;
    void markFilterSubtrees();
    /// The end of every calculation of the totals: each category's own sums into its parents, then the running
    /// sessions.
    void sumTotalsIntoParents();
    void applyTotals(Period* session, int sign);
    void updateFiltered(Period* session);
    void insertFiltered(Period* session);
    void removeFiltered(Period* session);
    void addFinished(const Period* session, double length, int count);
    void forgetChanging(const GidObj* object);
    void settleFiltered(std::vector<Period*>& entering, std::vector<Period*>& leaving);
    void rebuildIndexes();
    void writeSessionChange(const Period* session, bool start, bool stop);
    void pushPeriodState(Period* session);
    void pushPlanState(Plan* item);
    void revertRecord(std::size_t offset, std::uint32_t tag);
    /// Reverts the journal's records from `offset` on, newest first, and cuts them off.
    void revertSince(std::size_t offset);
    /// The group whose last record is the journal's newest, if any.
    const UndoGroup* newestGroup() const;
    void freeAll();
    void freeObject(GidObj* object);
    /// Frees an object that has left the registry, from the arena or the heap.
    void dispose(GidObj* object);

    const Clock* m_clock;
    Translate m_translate;
    Prompter* m_prompter = nullptr;
    const DateTimeFormatter* m_formatter = nullptr;
    NoActiveSessionStore m_noStore;
    ActiveSessionStore* m_store = &m_noStore;
    NullLogger m_logger;
    std::mt19937 m_rng;
    std::function<std::uint32_t()> m_draw;
    std::size_t m_maxObjects = kMaxObjects;
    catdoc m_notifier;

    SessionArena m_arena;
    GidTable<GidObj*> m_registry;
    std::vector<GidObj*> m_keptDeleted;
    MergeContext m_merge;

    std::vector<CatSys*> m_systems;
    int m_usersTreeIndex = -2;
    std::unordered_map<const Category*, std::vector<Rebooked>> m_rebooked;

    std::vector<Period*> m_sessions; // by seq
    std::vector<Period*> m_filtered; // by seq
    std::vector<Period*> m_running;
    Period* m_current = nullptr;
    std::vector<Plan*> m_items; // by seq
    PlanSort m_todoSort;
    std::uint64_t m_nextSeq = 1;

    TimeSpan m_timeSpan;
    std::uint32_t m_filterStamp = 1;
    std::uint64_t m_changes = 0;
    bool m_hideCompleted = false;
    bool m_indexesDirty = true;
    bool m_unlistLater = false; // deleteSessions cuts the lists once at its end
    std::unordered_map<const Category*, std::vector<Period*>> m_sessionIndex;
    std::unordered_map<const Category*, std::vector<Plan*>> m_itemIndex;

    UndoStates m_undo;
    std::vector<UndoGroup> m_undoGroups;
    std::optional<UndoGroup> m_openGroup;

    /// What beginMerge notes: each changed session once, in the order they changed, with its totals taken
    /// out as they were before the merge.
    struct MergeNotes {
        bool active = false;
        bool shapeChanged = false;
        std::vector<Period*> order;
        std::unordered_set<const Period*> noted;
    };
    MergeNotes m_merging;

    /// The totals a load builds as it reads (see beginLoadTotals); any full calculation ends them.
    struct LoadTotals {
        bool building = false;
        std::size_t sessions = 0; // read and added so far
    };
    LoadTotals m_loadTotals;

    SavingZolMem m_journal;
    std::string m_path;
};

} // namespace horvik::core
