#include "core/workspace/Workspace.h"

#include "core/util/Error.h"

namespace horvik::core {

Workspace::Workspace(const Clock& clock, FileAccess& files, ActiveSessionStore* store)
    : m_files(files), m_doc(clock), m_persistence(m_doc, files) {
    m_doc.setActiveStore(store);
}

void Workspace::setPrompter(Prompter* prompter) {
    m_doc.setPrompter(prompter);
    m_persistence.setPrompter(prompter);
}

void Workspace::newDatabase(const std::vector<CatSysDescr>& systems, bool userShaped) {
    m_doc.clear();
    // The untitled database has no file: its changes must never land in another file's journal.
    m_doc.setPath({});
    for (const CatSysDescr& d : systems) {
        m_doc.addCategorySystem(d.rootName, d.isUsersTree);
    }
    m_doc.finishUsersTreeAfterLoad();
    treatAsSaved();
    m_userShaped = userShaped;
    m_doc.fullCalc();
    m_doc.notify();
}

void Workspace::open(const std::string& path) {
    m_userShaped = false;
    // Read before the load: the load's change signal already gives this run's first sign of life.
    m_beatAtOpen = store().lastBeat(path);
    m_persistence.load(path);
}

void Workspace::save() {
    m_persistence.save(m_doc.path());
}

void Workspace::saveAs(const std::string& path) {
    m_persistence.saveAs(path);
    m_userShaped = false;
}

std::int64_t Workspace::saveToNew(const std::string& path) {
    return m_persistence.saveToNew(path);
}

bool Workspace::needsSave() const {
    return m_persistence.needsSave() || (untitled() && m_userShaped);
}

Workspace::CloseStep Workspace::closeStep() const {
    if (!needsSave()) {
        return CloseStep::Nothing;
    }
    return untitled() ? CloseStep::AskSave : CloseStep::Save;
}

bool Workspace::changed() {
    bool written = true;
    if (!untitled()) {
        try {
            m_persistence.persistJournal();
        } catch (const Error&) {
            // A journal that cannot be written must not stop the change; the next save still has it.
            written = false;
        }
    }
    // The running session of this database must be known to the next start, even after a crash.
    if (!store().busySaved()) {
        store().saveBusy();
    }
    heartbeat();
    return written;
}

void Workspace::heartbeat() {
    if (untitled()) {
        return;
    }
    const Period* running = runningSession();
    store().beat(path(), running != nullptr ? running->gid() : -1, m_doc.now());
}

std::optional<AwayStretch> Workspace::gapAtOpen(double minimum) const {
    return gapSinceHeartbeat(runningSession(), m_beatAtOpen, m_doc.now(), minimum);
}

void Workspace::persistJournal() {
    if (!untitled()) {
        m_persistence.persistJournal();
    }
}

void Workspace::treatAsSaved() {
    m_doc.treatAsSaved();
}

bool Workspace::stopRunning() {
    Period* running = runningSession();
    if (running == nullptr) {
        return false;
    }
    m_doc.stopSession(running);
    return true;
}

} // namespace horvik::core
