/*
 * Implements the main window, which ties the workspace, its document and the active-session store
 * to the views, bars, menus, tray companions and timers. The constructor wires these in a fixed
 * order, then loads languages and settings, picks the first view, opens the store and the start
 * file, and only then starts the timers; a refused start sets m_aborted and stops there. Every
 * document change returns through documentChanged, which journals it and repaints the built view.
 * A one-second clock drives the running-time label, live refresh and heartbeat, while a separate
 * timer saves periodically; closing goes through closeDocument and finishShutdown, and signals and
 * session end take unattended paths.
 */
#include "app/shell/TATL.h"

#include "HorvikVersion.h"

#include "app/lists/CatTreeContext.h"
#include "app/lists/PlanCtrl.h"
#include "app/lists/TCatSysDialog.h"
#include "app/lists/AppPrompter.h"
#include "app/shell/AppIcon.h"
#include "app/shell/AwayWatch.h"
#include "app/shell/CatTreeArea.h"
#include "app/shell/Companions.h"
#include "app/shell/FixedBars.h"
#include "app/shell/MainMenus.h"
#include "app/views/AdminView.h"
#include "app/shell/OneInstance.h"
#include "app/shell/TAboutBox.h"
#include "app/shell/TChooseLan.h"
#include "app/shell/TSettingsF.h"
#include "app/shell/TimeRecorder.h"
#include "app/shell/TrayIcon.h"
#include "app/shell/ViewFrame.h"
#include "app/views/CatTreesView.h"
#include "app/views/ViewRegistry.h"
#include "core/examples/ExampleFiles.h"
#include "core/lang/ErrorText.h"
#include "core/lang/Languages.h"
#include "core/model/AdvTimerFile.h"
#include "core/settings/ActiveKMem.h"
#include "core/settings/AppTips.h"
#include "core/shell/AutostartEntry.h"
#include "core/shell/PanelLayout.h"
#include "core/shell/PortablePath.h"
#include "core/shell/RecentFiles.h"
#include "core/shell/ShellTexts.h"
#include "core/shell/TimeRecording.h"
#include "core/util/PfTimer.h"
#include "core/time/Clock.h"
#include "core/time/LengthText.h"
#include "core/util/Error.h"
#include "core/workspace/Workspace.h"
#include "platform/Autostart.h"
#include "platform/DurableFile.h"
#include "platform/PosixFolderLock.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QToolButton>

#include <cmath>
#include <filesystem>

namespace horvik::app {

using core::Prompter;
namespace viewtag = core::viewtag;

namespace {

// The clock ticks once a second, so live panels refresh about every 16 seconds.
constexpr int kClockInterval = 1000;
constexpr int kLiveRefreshTicks = 16;
// Once a minute while a session runs: how stale the sign of life may be when the program dies.
constexpr int kHeartbeatTicks = 60;
// Size given to the window before applyPlacement, which centres this size when the saved placement
// does not fit the screen.
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;

} // namespace

// --- Construction, in start-up order -------------------------------------------------------------------------------

TATL::TATL(AppContext& context)
    : m_ctx(context), m_texts(*context.languages),
      m_store(std::make_unique<core::ActiveKMem>(std::make_unique<platform::PosixFolderLock>(),
                                                 platform::durableFileWriter())),
      m_workspace(std::make_unique<core::Workspace>(*context.clock, m_files)),
      m_doc(&m_workspace->document()), m_observer([this] { documentChanged(); }) {
    setObjectName(QStringLiteral("TATL"));
    setWindowIcon(appIcon());
    m_workspace->setPrompter(m_ctx.prompter);
    m_doc->setFormatter(&m_formatter);
    // Document texts are translated through the window's texts, so they follow later language
    // switches.
    m_doc->setTranslator([this](const std::string& key) { return m_texts.translate(key); });
    m_treeContext = std::make_unique<CatTreeContext>(*m_doc, m_expanded, m_ctx.prompter);
    m_treeContext->openExternally = [this](const std::string& path) { return openExternally(path); };
    // FileCommands receives this window through its FileCommandHost base and calls back into it.
    FileCommandHost& host = *this;
    m_commands = std::make_unique<FileCommands>(host, *m_workspace, *m_ctx.prompter, m_texts);
    m_examples = std::make_unique<core::ExampleFiles>(m_ctx.programFolder, m_ctx.settingsFolder, *m_ctx.clock, m_files);

    // One instance per settings folder: later starts on the same folder ask this window to show itself.
    core::OptionsFile optionsFile(m_ctx.settingsFolder, platform::durableFileWriter());
    if (optionsFile.oneInstancePerSettingsLoc()) {
        m_oneInstance = new OneInstance(this);
        // The requests are connected only when listening succeeds; if it fails, the program runs
        // on without answering later starts.
        if (m_oneInstance->listen(OneInstance::instanceName(toQt(m_ctx.settingsFolder)))) {
            connect(m_oneInstance, &OneInstance::showRequested, this, &TATL::showFromOtherInstance);
            // Queued: the open may ask whether to save first, which is no work for the socket's handler.
            connect(
                m_oneInstance, &OneInstance::openRequested, this,
                [this](const QString& file) { openFromOtherInstance(fromQt(file)); }, Qt::QueuedConnection);
        }
    }

    // Main is current while the window is built; the saved view is chosen later, after all views
    // are registered.
    m_nav.setCurrent(viewtag::kMain);
    m_frame = new ViewFrame(this);
    setCentralWidget(m_frame);
    // The away question sits on top of whatever view shows, and stays while the user switches views.
    m_away = new AwayWatch(*this, m_ctx.makeAwaySource ? m_ctx.makeAwaySource() : nullptr, m_frame);
    // Index 0 of the frame's layout puts the away bar above every view's content; the cast needs
    // that layout to be a QVBoxLayout.
    static_cast<QVBoxLayout*>(m_frame->layout())->insertWidget(0, m_away);
    connect(m_frame, &ViewFrame::backRequested, this, &TATL::goBack);
    connect(m_frame, &ViewFrame::toMainRequested, this, [this] { goToView(viewtag::kMain); });
    // A negative m_extraNavTag means there is no extra view, and the button does nothing.
    connect(m_frame, &ViewFrame::extraRequested, this, [this] {
        if (m_extraNavTag >= 0) {
            goToViewWithHistory(m_extraNavTag);
        }
    });
    // Views with their own split heights keep their upper height apart from the shared one; the
    // available client height is recorded with either.
    connect(m_frame, &ViewFrame::upperHeightChanged, this, [this](int height) {
        const ViewTraits* view = traitsOf(m_nav.current());
        (view != nullptr && view->ownSplitHeights ? m_state.upperHeightManualEntry : m_state.upperHeight) = height;
        m_state.clientHeight = m_frame->availableHeight();
    });
    m_catSysDialog = new TCatSysDialog(this);
    m_catSysDialog->runDialog = [this](QDialog& dialog) { return runDialog(dialog); };
    m_treeContext->chooser = m_catSysDialog;
    m_treeContext->runDialog = [this](QDialog& dialog) { return runDialog(dialog); };
    m_treeContext->files = &m_files;
    m_treeContext->openFileName = [this](const std::string& caption, const std::string& filter) {
        return m_ctx.prompter->openFileName(caption, filter);
    };
    m_treeContext->saveFileName = [this](const std::string& caption, const std::string& filter,
                                         const std::string& extension) {
        return m_ctx.prompter->saveFileName(caption, filter, extension);
    };
    m_treeContext->addToTree = [this](core::CatSys* system) { addToTree(system); };
    m_treeContext->listSessions = [this](core::Category* category) { listSessions(category, std::nullopt); };
    // The administration view's to-do list shows the item of a task icon that was clicked.
    m_treeContext->showTodo = [this](core::Plan* item) {
        // Returns false unless the administration view is built, has a to-do list, and that list
        // finds the item's gid.
        auto* admin = dynamic_cast<AdminView*>(m_built);
        return admin != nullptr && admin->todos() != nullptr && admin->todos()->selectItem(item->gid());
    };
    m_treeContext->chooseFolder = [this](const std::string& caption) -> std::optional<std::string> {
        const QString folder = QFileDialog::getExistingDirectory(this, QString::fromStdString(caption));
        // QFileDialog gives an empty string on cancel, which becomes nullopt.
        return folder.isEmpty() ? std::nullopt : std::optional<std::string>(folder.toStdString());
    };
    m_bars = new FixedBars(m_texts, std::floor(m_ctx.clock->now()), m_frame->bars(), m_frame);
    m_bars->setSelectionSource([this] { return core::shownSelection(*m_doc); });
    m_recorder = std::make_unique<TimeRecorder>(*m_doc, m_texts, *m_ctx.prompter, *m_bars);
    m_recorder->runDialog = [this](QDialog& dialog) { return runDialog(dialog); };
    m_recorder->dialogParent = this;
    m_recorder->focusTree = [this](int system) {
        if (CatTreesView* view = builtTreesView()) {
            view->trees()->focusTree(static_cast<std::size_t>(system));
        }
    };
    connect(m_bars->Start2, &QPushButton::clicked, this, [this] { m_recorder->start(); });
    connect(m_bars->StopBtn, &QPushButton::clicked, this, [this] { m_recorder->stop(); });
    connect(m_bars->StartStopBut, &QPushButton::clicked, this, [this] { m_recorder->startStop(); });
    connect(m_bars->AddTimeBtn, &QAbstractButton::clicked, this, [this] { m_recorder->addSession(); });
    connect(m_bars->GraphsBtn, &QAbstractButton::clicked, this, &TATL::showStatistics);
    connect(m_bars->GraphsBut3, &QAbstractButton::clicked, this, &TATL::showStatistics);
    connect(m_bars->AddButton, &QPushButton::clicked, this, [this] { m_recorder->addManual(); });
    connect(m_bars, &FixedBars::entryChanged, this, [this] { m_recorder->updateEntryLength(); });
    connect(m_bars, &FixedBars::editFilterRequested, this, &TATL::editFilter);
    connect(m_bars, &FixedBars::spanRequested, this, &TATL::setSpanKind);
    connect(m_bars->Minimize, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(m_bars->CloseHvk, &QPushButton::clicked, this, &TATL::exitKeepingSessionRunning);
    connect(this, &TATL::runningTimeChanged, m_bars, &FixedBars::setTimeText);
    m_companions = new Companions(*this, m_ctx.makeTray ? m_ctx.makeTray(this) : makeSystemTrayIcon(this));
    connect(this, &TATL::titleChanged, m_companions, &Companions::setTitle);
    connect(m_away, &AwayWatch::asked, m_companions, &Companions::showAwayBalloon);
    m_menus = new MainMenus(*this, menuBar());
    m_startAction = m_menus->startAction();
    m_stopAction = m_menus->stopAction();
    m_hideCompleted = m_menus->hideCompletedAction();
    setUpHelpAndTips();
    // An application-wide event filter; the destructor removes it before anything else.
    qApp->installEventFilter(this);

    m_sync.setInterval(core::SyncSchedule::kDefaultInterval);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer"));
    m_timer->setInterval(kClockInterval);
    connect(m_timer, &QTimer::timeout, this, &TATL::clockTick);
    m_syncTimer = new QTimer(this);
    m_syncTimer->setObjectName(QStringLiteral("SyncTimer"));
    // The interval starts from the sync schedule; synchronise resets it after each round from the
    // schedule's verdict.
    m_syncTimer->setInterval(m_sync.interval());
    connect(m_syncTimer, &QTimer::timeout, this, &TATL::synchronise);
    // Activation drives the clock: leaving the active state stops it and clears the running-time
    // label.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { setActive(state == Qt::ApplicationActive); });
    // The desktop session's end stops the running session and saves or journals the document
    // through endOfSession, without closing the window.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { endOfSession(); });
    auto* smallWindow = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Y), this);
    connect(smallWindow, &QShortcut::activated, this, [this] { resize(640, 480); });

    // Languages: every pack beside the program; the chosen one, or the first while none is chosen yet.
    core::Languages& languages = *m_ctx.languages;
    // Packs are loaded only when none are loaded yet. Each load error is shown, and the start
    // continues with whatever loaded.
    if (languages.count() == 0) {
        for (const std::string& error : languages.loadFolder(m_ctx.programFolder + "languages")) {
            m_ctx.prompter->message(error, std::string(core::kProgramTitle), Prompter::Icon::None);
        }
    }
    m_options.language = optionsFile.language();
    // An empty or "NONE" language means none was chosen yet. The first pack is selected for now,
    // and the user is asked later in chooseLanguageAtStart.
    const bool chooseAtStart = m_options.language.empty() || m_options.language == "NONE";
    if (chooseAtStart && languages.count() > 0) {
        languages.select(languages.abbreviation(0));
    } else {
        languages.select(m_options.language); // throws "Requested language not available"
    }

    // Settings are read only after a language is selected; the companions and the away watch then
    // take the loaded options before the texts are applied.
    loadSettings();
    m_companions->applyOptions(m_options);
    m_away->applyOptions(m_options);
    m_companions->restoreTimerWindow(m_options);
    applyLanguage();

    m_viewHost = makeViewHost();
    // Every registered view is created against the view host, owned by m_ownViews, and registered
    // by its tag.
    for (const ViewRegistration& registration : registeredViews()) {
        m_ownViews.push_back(registration.make(*m_viewHost));
        registerView(m_ownViews.back().get());
    }
    connectTodoCommands();

    // The admin view comes back only if it was current last time and is available; otherwise the
    // main view opens.
    m_nav.setCurrent(m_state.currentView == viewtag::kAdmin && viewAvailable(viewtag::kAdmin) ? viewtag::kAdmin
                                                                                              : viewtag::kMain);
    // A file given on the command line (a double click in the file manager) is what the user wants to see, on
    // the very first start too; leaving the start screen this way clears its flag in buildView(), as its buttons do.
    if (m_state.showStartScreen && m_ctx.arguments.empty()) {
        m_nav.setCurrent(viewtag::kStartScreen);
    }

    // The store opens on the settings folder before the document gets it, and keep-running is
    // offered on the bars only when the store is available.
    m_store->open(m_ctx.settingsFolder);
    m_doc->setActiveStore(m_store.get());
    m_bars->setKeepRunningAvailable(storeAvailable());
    m_observer.attach(m_doc->notifier());

    // A missing tree count is derived from the saved panel states.
    if (m_state.layoutTreeCount == core::SettingsDat::kNoLayoutTreeCount) {
        m_state.layoutTreeCount = core::treeCountFromStates(m_state.panelStates);
    }
    // Examples 0, 1 and 2 are generated once; generateExamples sets the flag even after a failure.
    if (!m_state.examplesGenerated) {
        generateExamples({0, 1, 2});
    }
    // A command-line file takes precedence over the last file.
    m_fileToOpen = m_state.lastFile;
    if (!m_ctx.arguments.empty()) {
        m_fileToOpen = m_ctx.arguments.front();
    }
    // The language question comes before the file opens, so the start's later messages use the
    // chosen language.
    if (chooseAtStart) {
        chooseLanguageAtStart();
    }
    m_doc->setHideCompleted(m_state.hideCompletedTasks);
    m_hideCompleted->setChecked(m_state.hideCompletedTasks);

    resize(kDefaultWidth, kDefaultHeight);
    applyPlacement();
    openAtStart();
    // After a refused start the rest is skipped: no undo or menu update, no activation, no sync
    // timer.
    if (m_aborted) {
        return;
    }
    updateUndo();
    rebuildRecentMenu();
    if (m_state.maximised) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    // setActive(true) starts the clock with an immediate tick, before the sync timer starts.
    setActive(true);
    m_syncTimer->start();
}

// Teardown runs in reverse of the start: event filter, timers, the built view, then the observer;
// the store closes last, after the document no longer refers to it.
TATL::~TATL() {
    qApp->removeEventFilter(this);
    m_timer->stop();
    m_syncTimer->stop();
    if (m_built != nullptr) {
        m_built->teardown(*m_frame);
        m_built = nullptr;
    }
    m_observer.detach();
    m_doc->setActiveStore(nullptr);
    m_store->close();
}

// --- Document ------------------------------------------------------------------------------------------------------

void TATL::loadDocument(const std::string& path) {
    // Tree history and the shown running state are reset before the new file loads.
    m_treeContext->history().clear();
    m_running = false;
    showRunningState();
    {
        core::Lifetime timer("startup loading", &m_doc->logger());
        m_workspace->open(path);
    }
    if (const auto& warning = m_workspace->lastWarning()) {
        m_ctx.prompter->message(core::errorText(*warning, [this](const std::string& key) { return m_texts.translate(key); }), std::string(core::kProgramTitle),
                                Prompter::Icon::Information);
    }
    // Saved filter categories are restored only for ids that still name undeleted categories;
    // other ids are skipped silently.
    for (std::int32_t id : m_state.filterCategories) {
        core::GidObj* object = m_doc->findObject(id);
        if (object != nullptr && object->kind() == core::GidObj::Kind::Category && !object->deleted()) {
            auto* category = static_cast<core::Category*>(object);
            m_doc->setFilterCategory(category->system(), category);
        }
    }
    refreshTitle();
    const int tag = m_nav.current();
    // With a session running, the view switches to time recording, unless admin or time recording
    // is already current or that view is unavailable.
    if (runningSession() != nullptr && tag != viewtag::kAdmin && tag != viewtag::kTimeRecording &&
        viewAvailable(viewtag::kTimeRecording)) {
        m_nav.setCurrent(viewtag::kTimeRecording);
    }
    reconcile();
    m_away->checkAtOpen();
}

void TATL::newDocument(const std::vector<core::CatSysDescr>& systems, bool userShaped) {
    m_treeContext->history().clear();
    m_running = false;
    showRunningState();
    m_workspace->newDatabase(systems, userShaped);
}

void TATL::newEmptyDatabase() {
    // The untitled state is set first, so the title and recent menu no longer name the previous
    // file.
    setCurrentFile({});
    newDocument({{m_texts.translate("catsystems.default1"), -1, false},
                 {m_texts.translate("catsystems.default2"), -1, false},
                 {m_texts.translate("catsystems.default3"), -1, true}},
                false);
}

void TATL::setCurrentFile(const std::string& path) {
    // Sets both the open file and the file to reopen at the next start; an empty path is not added
    // to the recent list.
    m_currentFile = path;
    m_state.lastFile = path;
    if (!path.empty()) {
        core::addRecentFile(m_state.recentFiles, path);
    }
    refreshTitle();
    rebuildRecentMenu();
}

void TATL::documentChanged() {
    // Every change reaches the journal file at once, so a crash loses nothing.
    m_workspace->changed();
    updateUndo();
    // The built view is not repainted while views are being switched.
    if (m_built != nullptr && !m_switching) {
        m_built->refresh();
    }
    rememberCurrentUser();
    refreshFilterText();
    m_bars->refreshSelection();
    reconcile();
    refreshTitle();
    refreshDuePanel();
}

void TATL::persistJournalNow() {
    m_workspace->persistJournal();
}

core::Period* TATL::runningSession() const {
    return m_workspace->runningSession();
}

bool TATL::storeAvailable() const {
    return m_store->available();
}

std::string TATL::titleText() const {
    const core::Period* running = runningSession();
    return core::runningTitle(core::kProgramTitle, running != nullptr, m_texts.translate("Busy"),
                              running != nullptr ? running->itemText() : std::string());
}

void TATL::refreshTitle() {
    // The running session leads the caption too: the desktop's task bar and window switcher show the caption.
    const std::string running = titleText();
    setWindowTitle(toQt(core::windowCaption(running, m_currentFile, m_texts.translate("project.DefaultName"))));
    // The title names the running session where the desktop shows the minimised window, the tray and the timer.
    const QString title = toQt(running);
    // titleChanged fires only when the text really changes.
    if (title != windowIconText()) {
        setWindowIconText(title);
        Q_EMIT titleChanged(title);
    }
}

void TATL::updateUndo() {
    m_menus->setUndo(m_doc->canUndo(), toQt(m_doc->lastActionText()));
}

void TATL::rebuildRecentMenu() {
    m_menus->setRecentFiles(core::recentMenuEntries(m_state.recentFiles, m_currentFile));
}

std::string TATL::databaseFilter() const {
    return core::databaseFilter(core::kProgramTitle, m_texts.translate("files"));
}

int TATL::runDialog(QDialog& dialog) {
    return app::runDialog(m_ctx.runDialog, dialog);
}

bool TATL::openExternally(const std::string& path) {
    // False when the context has no opener.
    return m_ctx.openExternally && m_ctx.openExternally(path);
}

// --- Start-up ------------------------------------------------------------------------------------------------------

void TATL::generateExamples(const std::vector<int>& indexes) {
    // A failure is reported once with a general message; the examples still count as generated, so
    // the constructor does not try again.
    try {
        m_examples->generate(indexes);
    } catch (const core::Error&) {
        m_ctx.prompter->message(m_texts.translate("file.examples.error"), std::string(core::kProgramTitle),
                                Prompter::Icon::None);
    }
    m_state.examplesGenerated = true;
}

void TATL::openExample(int index) {
    const std::string path = m_examples->examplePath(index);
    // A missing example file is generated on demand, then opened in the main view.
    if (!std::filesystem::exists(path)) {
        generateExamples({index});
    }
    m_commands->open(path, viewtag::kMain);
}

void TATL::chooseLanguageAtStart() {
    TChooseLan dialog(
        m_texts, toQt(std::string(core::kProgramTitle)) + QStringLiteral(" - ") + m_texts.keyText("language.Selection"),
        this);
    // A cancelled or empty choice keeps the provisional first language, and the options file stays
    // as it was.
    if (runDialog(dialog) == QDialog::Accepted && !dialog.result().empty()) {
        m_options.language = dialog.result();
        m_ctx.languages->select(m_options.language);
        // Kept for the next start, which would otherwise ask again.
        core::OptionsFile(m_ctx.settingsFolder, platform::durableFileWriter()).writeDialogOptions(m_options);
        applyLanguage();
    }
}

void TATL::openAtStart() {
    // With no file to open, an untitled database starts.
    if (m_fileToOpen.empty()) {
        newEmptyDatabase();
    } else {
        // A portable copy whose medium is mounted elsewhere now finds its last file there.
        const auto exists = [](const std::string& path) { return std::filesystem::exists(path); };
        if (const auto moved = core::portableCorrection(m_options.appDir, m_ctx.programFolder, m_ctx.settingsFolder,
                                                        m_fileToOpen, exists)) {
            // The store's record follows the file from its old path to the corrected one.
            m_store->rename(m_fileToOpen, *moved);
            m_fileToOpen = *moved;
        }
        try {
            loadDocument(m_fileToOpen);
            setCurrentFile(m_fileToOpen);
        } catch (const core::Error& e) {
            // If the file fails to open, Yes starts an empty database; No ends the start without
            // building a view, with m_aborted set and the settings saved.
            const std::string text =
                m_commands->errorText(e) + "\n" + m_texts.translate("file.open.recover.startupnew");
            if (m_ctx.prompter->askYesNo(text, m_texts.translate("file.open.error.caption"), Prompter::Icon::Warning) ==
                Prompter::Answer::Yes) {
                newEmptyDatabase();
            } else {
                // The file stays the one to open next time; nothing else is touched, so a journal of unsaved
                // changes to it survives for the next attempt.
                setCurrentFile(m_fileToOpen);
                m_aborted = true;
                saveSettings();
                return;
            }
        }
    }
    // Reached only once a document exists, either opened or new.
    buildView();
}

void TATL::applyPlacement() {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect's right() and bottom() are inclusive, hence +1: a 1920-pixel-wide screen at x 0 has
    // right() 1919 and passes 1920.
    if (!core::placementFits(m_state.left, m_state.top, m_state.width, m_state.height, screen.right() + 1,
                             screen.bottom() + 1)) {
        // A placement that does not fit is replaced by the current size centred on the screen, and
        // that placement is recorded.
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen));
        recordPlacement();
        return;
    }
    // recordPlacement returns early while m_placing is set, so this setGeometry does not record
    // itself.
    m_placing = true;
    setGeometry(m_state.left, m_state.top, m_state.width, m_state.height);
    m_placing = false;
}

void TATL::recordPlacement() {
    // A maximised window keeps the normal placement recorded before it was maximised.
    if (isMaximized() || m_placing) {
        return;
    }
    const QRect g = geometry();
    m_state.left = g.left();
    m_state.top = g.top();
    m_state.width = g.width();
    m_state.height = g.height();
}

// --- Timers and activation ------------------------------------------------------------------------------------------

void TATL::setActive(bool active) {
    // On activation the clock restarts with an immediate tick, running times are recomputed and
    // the view repaints, so nothing stale is shown.
    if (active) {
        m_timer->start();
        clockTick();
        m_doc->recomputeRunning();
        if (m_built != nullptr) {
            m_built->refresh();
        }
    } else {
        m_timer->stop();
        // An empty text clears the running-time label while the window is inactive.
        Q_EMIT runningTimeChanged(QString());
    }
}

void TATL::clockTick() {
    ++m_tick;
    // While nothing runs the labels keep what they show: the length of the session stopped last.
    if (const core::Period* running = runningSession()) {
        Q_EMIT runningTimeChanged(toQt(core::elapsedText(running->length(m_ctx.clock->now()))));
    }
    // Example: ticks 16, 32 and 48 refresh the view, and tick 60 also sends the heartbeat. Ticks
    // count only while the window is active.
    if (m_tick % kLiveRefreshTicks == 0) {
        liveRefresh();
    }
    if (m_tick % kHeartbeatTicks == 0) {
        m_workspace->heartbeat();
    }
    m_away->tick();
}

void TATL::liveRefresh() {
    m_doc->recomputeRunning();
    if (m_built != nullptr) {
        m_built->refresh();
    }
    refreshDuePanelAfterMidnight();
}

void TATL::suspendTimers() {
    m_timer->stop();
    m_syncTimer->stop();
}

void TATL::resumeTimers() {
    m_timer->start();
    m_syncTimer->start();
}

// Skipped while another window is active, or while an earlier round's note or warning is still
// open, so that a timer firing inside that dialog's nested event loop cannot save again.
void TATL::synchronise() {
    // A damaged file is never saved into: the user was told, and Save offers a new file.
    if (!isActiveWindow() || m_syncMessageShowing || m_workspace->persistence().damagedAt() >= 0) {
        return;
    }
    bool ok = true;
    core::Error failure;
    // An untitled database is not saved; the round still counts as a success for the schedule.
    if (!m_currentFile.empty()) {
        try {
            m_workspace->save();
        } catch (const core::Error& e) {
            ok = false;
            failure = e;
        }
        updateUndo();
    }
    if (ok && !m_currentFile.empty()) {
        m_syncMessageShowing = true;
        m_commands->showSaveNote();
        m_syncMessageShowing = false;
    }
    // The schedule sets the next interval from the outcome and says when failures call for a
    // warning.
    const core::SyncSchedule::Next next = m_sync.record(ok);
    m_syncTimer->setInterval(next.interval);
    if (next.warn) {
        m_syncMessageShowing = true;
        m_ctx.prompter->message(m_commands->writeErrorText(m_currentFile, failure),
                                m_texts.translate("file.write.error.caption"), Prompter::Icon::Warning);
        m_syncMessageShowing = false;
    }
}

int TATL::syncTimerInterval() const {
    return m_syncTimer->interval();
}

void TATL::showFromOtherInstance() {
    // A minimised window is restored; raise and activateWindow then bring it to the front.
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
}

// Runs queued, after showRequested has already shown the window. Asking for the file that is
// already open only shows the window.
void TATL::openFromOtherInstance(const std::string& path) {
    // A dialog of this copy is waiting for the user: the file is not pulled away from under it.
    if (path == m_currentFile || QApplication::activeModalWidget() != nullptr) {
        return;
    }
    m_commands->open(path, viewtag::kMain);
}

// --- Language ------------------------------------------------------------------------------------------------------

void TATL::applyLanguage() {
    // Refreshes every translated part. The help and tip folders follow the language's suffix, and
    // the built view's caption and navigation are updated.
    refreshTitle();
    m_menus->retranslate();
    m_companions->retranslate();
    m_away->retranslate();
    m_bars->retranslate();
    refreshFilterText();
    m_recorder->updateEntryLength();
    m_frame->setToMainCaption(m_texts.keyText("main.ToMain"));
    const std::string suffix = core::languageFolderSuffix(m_ctx.languages->currentAbbreviation());
    m_helpFolder = "hlp" + suffix;
    m_tipFolder = "tip" + suffix;
    loadTips();
    rebuildViewMenu();
    for (const auto& [tag, view] : m_views) {
        view->retranslate();
    }
    if (m_built != nullptr) {
        m_frame->setCaption(m_texts.keyText(m_built->traits().captionKey));
        updateNavigation();
    }
}

void TATL::editSettings() {
    TSettingsF::Values values{m_options, m_sync.interval(), m_state.startWithWindows, m_companions->tray().available()};
    TSettingsF::Effects effects;
    // A failed write is reported here and returns false, so the dialog can react.
    effects.writeOptions = [this](const core::Options& options) {
        const bool ok =
            core::OptionsFile(m_ctx.settingsFolder, platform::durableFileWriter()).writeDialogOptions(options);
        if (!ok) {
            m_ctx.prompter->message(m_texts.translate("file.write.error.settings"), std::string(core::kProgramTitle),
                                    Prompter::Icon::Warning);
        }
        return ok;
    };
    effects.setAutostart = [this](bool enabled) {
        // The context's autostart file takes precedence over the platform default.
        const std::string file = m_ctx.autostartFile.empty() ? core::defaultAutostartFile() : m_ctx.autostartFile;
        return platform::setAutostart(file, enabled, m_ctx.programFile);
    };
    TSettingsF dialog(m_texts, *m_ctx.prompter, values, effects, this);
    if (runDialog(dialog) == QDialog::Accepted) {
        const TSettingsF::Values& v = dialog.values();
        m_options = v.options;
        m_sync.setInterval(v.syncInterval);
        m_state.syncInterval = v.syncInterval;
        m_syncTimer->setInterval(v.syncInterval);
        m_state.startWithWindows = v.startWithSession;
        // Text that is already built needs the view rebuilt: the language is reselected, then the
        // view is torn down and built again.
        if (dialog.refreshNeeded()) {
            m_ctx.languages->select(m_options.language);
            applyLanguage();
            tearDown();
            buildView();
        }
    }
    // Options are reapplied whether or not the dialog was accepted.
    m_companions->applyOptions(m_options);
    m_away->applyOptions(m_options);
}

void TATL::showAbout() {
    TAboutBox::Facts facts;
    facts.version = std::string(kVersion);
    facts.settingsFolder = m_ctx.settingsFolder;
    // The executable's folder, which can differ from the data folder.
    facts.programFolder = fromQt(QCoreApplication::applicationDirPath()) + "/";
    facts.dataFolder = m_ctx.programFolder;
    facts.licence = shippedLicence(m_ctx.programFolder);
    TAboutBox box(m_texts, facts, this);
    runDialog(box);
}

void TATL::chooseLanguage() {
    TChooseLan dialog(m_texts, m_texts.keyText("language.Selection"), this);
    if (runDialog(dialog) == QDialog::Accepted && !dialog.result().empty()) {
        m_options.language = dialog.result();
        m_ctx.languages->select(m_options.language);
        applyLanguage();
        // The view is rebuilt so its controls take the new language.
        tearDown();
        buildView();
    }
}

// --- Shutdown ------------------------------------------------------------------------------------------------------

bool TATL::closeDocument() {
    // Closes caused by a signal ask no questions.
    if (m_unattended) {
        closeUnattended();
        return true;
    }
    // Unless keep-running was chosen, a running session stops. The user is asked only when the
    // store is available and the window is visible; otherwise it stops without asking, and "No"
    // leaves it running.
    if (!m_keepRunningOnClose) {
        if (core::Period* running = runningSession()) {
            const bool ask = storeAvailable() && isVisible();
            if (!ask || m_ctx.prompter->askYesNo(m_texts.translate("session.running.still.text"),
                                                 m_texts.translate("session.running.still.caption"),
                                                 Prompter::Icon::Question) == Prompter::Answer::Yes) {
                m_doc->stopSession(running);
            }
        }
    }
    // Nothing only journals and Save saves without asking; AskSave falls through to the question
    // below.
    switch (m_workspace->closeStep()) {
    case core::Workspace::CloseStep::Nothing:
        persistJournalNow();
        return true;
    case core::Workspace::CloseStep::Save:
        m_commands->save();
        return true;
    case core::Workspace::CloseStep::AskSave:
        break;
    }
    if (m_ctx.prompter->askYesNo(m_texts.translate("file.save.olddata"), m_texts.translate("file.Save"),
                                 Prompter::Icon::Question) == Prompter::Answer::Yes) {
        // Cancelling the save dialog keeps the window open rather than losing the database.
        return m_commands->saveAs();
    }
    // "No" drops the unsaved data, and the close proceeds.
    return true;
}

void TATL::closeEvent(QCloseEvent* event) {
    // Once shutdown has finished, later close events are accepted at once.
    if (m_closed) {
        event->accept();
        return;
    }
    recordPlacement();
    suspendTimers();
    // A cancelled close resets keep-running, restarts the timers and keeps the window open.
    if (!closeDocument()) {
        m_keepRunningOnClose = false;
        resumeTimers();
        event->ignore();
        return;
    }
    finishShutdown();
    event->accept();
    if (m_ctx.quit) {
        // After the window has shut down, the context's quit ends the application.
        m_ctx.quit();
    }
}

void TATL::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Minimising a visible window that is not closed lets the companions move it to the tray.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && isVisible() && !m_closed) {
        m_companions->minimiseToTray();
    }
}

void TATL::showAtStart() {
    // A tray start hides the window in the tray; if that fails, the window starts minimised.
    if (!m_options.trayStart) {
        show();
    } else if (!m_companions->minimiseToTray()) {
        showMinimized();
    }
}

void TATL::closeOnSignal() {
    // A later signal after shutdown does nothing here.
    if (m_closed) {
        return;
    }
    m_unattended = true;
    // Only the copy that owns the active-session store can leave a session running; any other stops it, as a
    // close of a hidden window would.
    m_keepRunningOnClose = storeAvailable();
    close();
}

void TATL::closeUnattended() {
    // Stops the session unless closeOnSignal found the store available to keep it running.
    if (!m_keepRunningOnClose) {
        m_workspace->stopRunning();
    }
    // Saved where a close saves; a damaged file or a failed save keeps its journal, which the next start offers
    // to recover. An untitled database has no journal and nobody to name a file: it goes, as after "No".
    if (m_workspace->closeStep() == core::Workspace::CloseStep::Save && m_workspace->persistence().damagedAt() < 0) {
        // A successful save ends here; a failed one falls through to journal the changes.
        try {
            m_workspace->save();
            return;
        } catch (const core::Error&) {
        }
    }
    persistJournalNow();
}

void TATL::finishShutdown() {
    // The running session is written to the store once, unless that has already happened.
    if (!m_store->busySaved()) {
        m_store->saveBusy();
    }
    m_companions->storeTimerWindow(m_options);
    m_companions->destroyTimerWindow();
    tearDown();
    saveSettings();
    closeHelpViewer();
    m_closed = true;
}

void TATL::endOfSession() {
    // At the session's end the running session always stops and the document is saved or
    // journalled; placement and settings are stored while the window stays open.
    m_workspace->stopRunning();
    if (m_workspace->closeStep() == core::Workspace::CloseStep::Save) {
        m_commands->save();
    } else {
        persistJournalNow();
    }
    recordPlacement();
    m_companions->storeTimerWindow(m_options);
    saveSettings();
}

} // namespace horvik::app
