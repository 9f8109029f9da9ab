// The main window's state between runs: options.ini and settings.dat.
#include "app/shell/TATL.h"

#include "app/lists/AppPrompter.h"
#include "core/model/AdvTimerFile.h"
#include "core/settings/SettingsFolder.h"
#include "core/shell/ShellTexts.h"
#include "core/util/Prompter.h"
#include "platform/DurableFile.h"

#include <QTimer>

namespace horvik::app {

void TATL::loadSettings() {
    const core::OptionsFile optionsFile(m_ctx.settingsFolder, platform::durableFileWriter());
    const std::string language = m_options.language;
    // The options held now serve as the defaults for reading; the language, fixed at start-up, is
    // put back right after, so options.ini cannot change it during the run.
    m_options = optionsFile.read(m_options);
    m_options.language = language; // chosen at start-up already

    // The time span has no fixed default: a first start keeps the document's own.
    m_state.timeSpanKind = m_doc->timeSpan().kind;
    m_state.timeSpanFrom = m_doc->timeSpan().from;
    m_state.timeSpanTo = m_doc->timeSpan().to;
    core::loadSettingsDat(m_ctx.settingsFolder + std::string(core::kSettingsFileName), m_state);
    // Whatever span the state holds now is pushed into the document, so the document and m_state
    // agree before any view is built.
    m_doc->setTimeSpan(m_state.timeSpanKind, m_state.timeSpanFrom, m_state.timeSpanTo);
    if (m_state.syncInterval <= 0) {
        m_state.syncInterval = core::SyncSchedule::kDefaultInterval; // a timer must not run continuously
    }
    // The sync schedule and its timer get the same interval, so they stay in step.
    m_sync.setInterval(m_state.syncInterval);
    m_syncTimer->setInterval(m_state.syncInterval);
    // A manual-entry split or height of 0 means none stored (restoreDefaultLayout sets them to 0);
    // it then starts from the general one, e.g. lowerSplit 300 gives lowerSplitManualEntry 300.
    if (m_state.lowerSplitManualEntry == 0) {
        m_state.lowerSplitManualEntry = m_state.lowerSplit;
    }
    if (m_state.upperHeightManualEntry == 0) {
        m_state.upperHeightManualEntry = m_state.upperHeight;
    }
    // Brings back which tree nodes were expanded, kept by gid.
    m_expanded.assign(m_state.expandedGids);
}

void TATL::saveSettings() {
    // Options are written before the state is gathered; the write's result is not checked here,
    // unlike settings.dat below.
    m_options.appDir = m_ctx.programFolder;
    const core::OptionsFile optionsFile(m_ctx.settingsFolder, platform::durableFileWriter());
    optionsFile.writeExitOptions(m_options);

    m_state.lastFile = m_currentFile;
    m_state.expandedGids = m_expanded.gids();
    m_state.maximised = isMaximized();
    m_state.filterCategories.clear();
    // One entry per category system, in the document's order, -1 where a system has no filter
    // category: three systems with a filter only on the second give {-1, gid, -1}.
    for (const core::CatSys* system : m_doc->systems()) {
        m_state.filterCategories.push_back(system->filterCategory() != nullptr ? system->filterCategory()->gid() : -1);
    }
    m_state.timeSpanKind = m_doc->timeSpan().kind;
    m_state.timeSpanFrom = m_doc->timeSpan().from;
    m_state.timeSpanTo = m_doc->timeSpan().to;
    m_state.syncInterval = m_sync.interval();
    m_state.hideCompletedTasks = m_doc->hideCompleted();
    const core::Category* user = m_doc->currentUser();
    // -1 marks no current user, the same value applyStoredCurrentUser skips on the next build.
    m_state.currentUser = user != nullptr ? user->gid() : -1;
    m_state.currentView = m_nav.current();
    // A failed write warns the user only when the window is not running unattended; either way
    // saving goes on silently.
    if (!core::saveSettingsDat(m_ctx.settingsFolder + std::string(core::kSettingsFileName), m_state,
                               platform::durableFileWriter()) &&
        !m_unattended) {
        m_ctx.prompter->message(m_texts.translate("file.write.error.settings"), std::string(core::kProgramTitle),
                                core::Prompter::Icon::Warning);
    }
}

} // namespace horvik::app
