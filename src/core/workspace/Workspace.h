#pragma once

#include "core/database/FileAccess.h"
#include "core/database/Persistence.h"
#include "core/model/ActiveSessionStore.h"
#include "core/model/AdvTimerFile.h"
#include "core/model/AwayTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace horvik::core {

class Clock;
class Prompter;

/// The open database as one object: the document, its persistence (load, merge-save, journal file) and the
/// store that remembers running sessions and journal files per database. The window, the command-line tool and
/// the tests all go through it, so the durability decisions (persist the journal after a change, save, what a
/// close needs) are made in one place.
class Workspace {
public:
    /// What closing the database needs before it may go.
    enum class CloseStep {
        Nothing, ///< every change is saved (the journal file is already gone or current)
        Save,    ///< a database file with unsaved changes: save it
        AskSave, ///< an untitled database with changes: ask whether to save it under a name
    };

    /// The clock, the file access and the store must outlive the workspace; without a store, nothing is
    /// remembered between runs and no journal file is kept.
    Workspace(const Clock& clock, FileAccess& files, ActiveSessionStore* store = nullptr);
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    AdvTimerFile& document() { return m_doc; }
    const AdvTimerFile& document() const { return m_doc; }
    Persistence& persistence() { return m_persistence; }
    ActiveSessionStore& store() { return m_doc.activeStore(); }
    FileAccess& files() { return m_files; }

    /// Where questions go (the document's and the journal replay question at open).
    void setPrompter(Prompter* prompter);

    /// The database file; empty for an untitled database.
    const std::string& path() const { return m_doc.path(); }
    bool untitled() const { return m_doc.path().empty(); }

    /// Replaces the document by a new untitled database with these category systems. The trees are its
    /// baseline, not changes: nothing to undo. `userShaped` says the user chose the trees (not the defaults);
    /// such a database is worth a save question even before its first change.
    void newDatabase(const std::vector<CatSysDescr>& systems, bool userShaped = false);
    /// Opens a database file (throws Error); a note for the user about it is in lastWarning().
    void open(const std::string& path);
    /// Merge-saves to the database's own file.
    void save();
    /// Writes the whole database to a new file and continues there.
    void saveAs(const std::string& path);
    /// Writes what passes the filter to another file; the workspace stays on its own file.
    std::int64_t saveToNew(const std::string& path);
    /// A note about the last open or save (an incomplete tail left out or moved aside); empty when none.
    const std::optional<Error>& lastWarning() const { return m_persistence.lastWarning(); }

    bool needsSave() const;
    CloseStep closeStep() const;

    /// After every change of the document: the journal file and the running session reach the disk, so a
    /// crash loses nothing. Returns false when the journal file could not be written (the change stays in
    /// memory and in the next save).
    bool changed();
    /// Writes the journal file now (throws Error when it cannot).
    void persistJournal();
    /// Treats the current state as saved: the journal is emptied, nothing is left to undo or to save.
    void treatAsSaved();

    /// This copy's running session, or none (another copy's running session in a shared file is not ours).
    Period* runningSession() const { return m_doc.currentSession(); }
    /// Stops this copy's running session; returns whether one ran.
    bool stopRunning();

    /// The periodic sign of life (also given after every change): records this copy's running session, or
    /// none, for the database in the store.
    void heartbeat();
    /// The stretch between the last sign of life before this open and now, when the session found running is
    /// the one that heartbeat was for and the stretch lasts at least `minimum` (days): the program was not
    /// running (killed, powered off) while the session went on.
    std::optional<AwayStretch> gapAtOpen(double minimum) const;

private:
    FileAccess& m_files;
    AdvTimerFile m_doc;
    Persistence m_persistence;
    bool m_userShaped = false;
    std::optional<Heartbeat> m_beatAtOpen; // read before this run's first heartbeat replaces it
};

} // namespace horvik::core
