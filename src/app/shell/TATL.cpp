#include "app/shell/TATL.h"

#include "app/lists/CatTreeContext.h"
#include "app/lists/TCatSysDialog.h"
#include "app/lists/AppPrompter.h"
#include "app/shell/CatTreeArea.h"
#include "app/shell/CatTreesView.h"
#include "app/shell/FixedBars.h"
#include "app/shell/MenuTranslation.h"
#include "app/shell/OneInstance.h"
#include "app/shell/ShellView.h"
#include "app/shell/TChooseLan.h"
#include "app/shell/TMain.h"
#include "app/shell/TSettingsF.h"
#include "app/shell/TStartUpF.h"
#include "app/shell/TimeRecorder.h"
#include "app/shell/ViewFrame.h"
#include "app/shell/ZolPanel.h"
#include "core/examples/ExampleFiles.h"
#include "core/lang/ErrorText.h"
#include "core/lang/Languages.h"
#include "core/model/AdvTimerFile.h"
#include "core/settings/ActiveKMem.h"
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
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>

namespace horvik::app {

using core::Prompter;
namespace viewtag = core::viewtag;

namespace {

constexpr int kClockInterval = 1000;
constexpr int kLiveRefreshTicks = 16;
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;
constexpr int kDefaultLayoutWidth = 630;
constexpr int kDefaultLayoutHeight = 460;

QAction* namedAction(QMenu* menu, const char* name) {
    QAction* action = menu->addAction(QString::fromLatin1(name));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QMenu* namedMenu(QMenu* parent, const char* name) {
    QMenu* menu = parent->addMenu(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

QMenu* namedMenu(QMenuBar* bar, const char* name) {
    QMenu* menu = bar->addMenu(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

} // namespace

// --- Construction, in start-up order -------------------------------------------------------------------------------

TATL::TATL(AppContext& context)
    : m_ctx(context), m_texts(*context.languages),
      m_store(std::make_unique<core::ActiveKMem>(std::make_unique<platform::PosixFolderLock>(),
                                                 platform::durableFileWriter())),
      m_workspace(std::make_unique<core::Workspace>(*context.clock, m_files)),
      m_doc(&m_workspace->document()), m_observer([this] { documentChanged(); }) {
    setObjectName(QStringLiteral("TATL"));
    m_workspace->setPrompter(m_ctx.prompter);
    m_doc->setFormatter(&m_formatter);
    m_doc->setTranslator([this](const std::string& key) { return m_texts.translate(key); });
    m_treeContext = std::make_unique<CatTreeContext>(*m_doc, m_expanded, m_ctx.prompter);
    m_treeContext->openExternally = [this](const std::string& path) { return openExternally(path); };
    FileCommandHost& host = *this;
    m_commands = std::make_unique<FileCommands>(host, *m_workspace, *m_ctx.prompter, m_texts);
    m_examples = std::make_unique<core::ExampleFiles>(m_ctx.programFolder, m_ctx.settingsFolder, *m_ctx.clock, m_files);

    // One instance per settings folder: later starts on the same folder ask this window to show itself.
    core::OptionsFile optionsFile(m_ctx.settingsFolder, platform::durableFileWriter());
    if (optionsFile.oneInstancePerSettingsLoc()) {
        m_oneInstance = new OneInstance(this);
        if (m_oneInstance->listen(OneInstance::instanceName(toQt(m_ctx.settingsFolder)))) {
            connect(m_oneInstance, &OneInstance::showRequested, this, &TATL::showFromOtherInstance);
        }
    }

    m_nav.setCurrent(viewtag::kMain);
    m_frame = new ViewFrame(this);
    setCentralWidget(m_frame);
    connect(m_frame, &ViewFrame::backRequested, this, &TATL::goBack);
    connect(m_frame, &ViewFrame::toMainRequested, this, [this] { goToView(viewtag::kMain); });
    connect(m_frame, &ViewFrame::extraRequested, this, [this] {
        if (m_extraNavTag >= 0) {
            goToViewWithHistory(m_extraNavTag);
        }
    });
    connect(m_frame, &ViewFrame::upperHeightChanged, this, [this](int height) {
        (m_nav.current() == viewtag::kManualEntry ? m_state.upperHeightManualEntry : m_state.upperHeight) = height;
        m_state.clientHeight = m_frame->availableHeight();
    });
    m_catSysDialog = new TCatSysDialog(this);
    m_catSysDialog->runDialog = [this](QDialog& dialog) { return runDialog(dialog); };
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
    connect(m_bars->AddButton, &QPushButton::clicked, this, [this] { m_recorder->addManual(); });
    connect(m_bars, &FixedBars::entryChanged, this, [this] { m_recorder->updateEntryLength(); });
    connect(m_bars->Minimize, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(m_bars->CloseHvk, &QPushButton::clicked, this, [this] {
        // Ends the program and leaves the session running for the next start.
        if (storeAvailable()) {
            m_keepRunningOnClose = true;
            close();
        }
    });
    connect(this, &TATL::runningTimeChanged, m_bars, &FixedBars::setTimeText);
    createMenus();
    qApp->installEventFilter(this);

    m_sync.setInterval(core::SyncSchedule::kDefaultInterval);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer"));
    m_timer->setInterval(kClockInterval);
    connect(m_timer, &QTimer::timeout, this, &TATL::clockTick);
    m_syncTimer = new QTimer(this);
    m_syncTimer->setObjectName(QStringLiteral("SyncTimer"));
    m_syncTimer->setInterval(m_sync.interval());
    connect(m_syncTimer, &QTimer::timeout, this, &TATL::synchronise);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { setActive(state == Qt::ApplicationActive); });
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { endOfSession(); });
    auto* smallWindow = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Y), this);
    connect(smallWindow, &QShortcut::activated, this, [this] { resize(640, 480); });

    // Languages: every pack beside the program; the chosen one, or the first while none is chosen yet.
    core::Languages& languages = *m_ctx.languages;
    if (languages.count() == 0) {
        for (const std::string& error : languages.loadFolder(m_ctx.programFolder + "languages")) {
            m_ctx.prompter->message(error, std::string(core::kProgramTitle), Prompter::Icon::None);
        }
    }
    m_options.language = optionsFile.language();
    const bool chooseAtStart = m_options.language.empty() || m_options.language == "NONE";
    if (chooseAtStart && languages.count() > 0) {
        languages.select(languages.abbreviation(0));
    } else {
        languages.select(m_options.language); // throws "Requested language not available"
    }

    loadSettings();
    applyLanguage();

    m_main = std::make_unique<TMain>(
        *m_doc, m_texts, [this](int tag) { return viewAvailable(tag); },
        [this] { return std::floor(m_ctx.clock->now()); });
    m_startUp = std::make_unique<TStartUpF>(m_texts);
    connect(m_main.get(), &TMain::goToViewRequested, this, [this](int tag) { goToView(tag); });
    connect(m_main.get(), &TMain::selectUserRequested, this, &TATL::selectUser);
    connect(m_startUp.get(), &TStartUpF::openExampleRequested, this, [this] { openExample(0); });
    connect(m_startUp.get(), &TStartUpF::createEmptyRequested, this, [this] { m_commands->newFile(); });
    connect(m_startUp.get(), &TStartUpF::openExistingRequested, this,
            [this] { m_commands->openWithDialog(viewtag::kMain); });
    registerView(m_main.get());
    registerView(m_startUp.get());
    const auto displayMode = [this] { return m_displayMode; };
    m_treeViews.push_back(
        std::make_unique<CatTreesView>(viewtag::kAdmin, core::TreeMode::AdminTree, *m_treeContext, displayMode));
    m_treeViews.push_back(std::make_unique<CatTreesView>(viewtag::kTimeRecording, core::TreeMode::RecordTree,
                                                         *m_treeContext, displayMode));
    m_treeViews.push_back(
        std::make_unique<CatTreesView>(viewtag::kManualEntry, core::TreeMode::RecordTree, *m_treeContext, displayMode));
    for (const auto& view : m_treeViews) {
        connect(view.get(), &CatTreesView::selectionChanged, this, &TATL::treeSelectionChanged);
        connect(view.get(), &CatTreesView::layoutChanged, this, [this] {
            // Kept at once, so a crash does not lose what the user arranged.
            if (m_built != nullptr) {
                ViewFrame::savePanelStates(m_built->layoutPanels(), m_state.panelStates);
            }
        });
        registerView(view.get());
    }

    m_nav.setCurrent(m_state.currentView == viewtag::kAdmin && viewAvailable(viewtag::kAdmin) ? viewtag::kAdmin
                                                                                              : viewtag::kMain);
    if (m_state.showStartScreen) {
        m_nav.setCurrent(viewtag::kStartScreen);
    }

    m_store->open(m_ctx.settingsFolder);
    m_doc->setActiveStore(m_store.get());
    m_bars->setKeepRunningAvailable(storeAvailable());
    m_observer.attach(m_doc->notifier());

    if (m_state.layoutTreeCount == core::SettingsDat::kNoLayoutTreeCount) {
        m_state.layoutTreeCount = core::treeCountFromStates(m_state.panelStates);
    }
    if (!m_state.examplesGenerated) {
        generateExamples({0, 1, 2});
    }
    m_fileToOpen = m_state.lastFile;
    if (!m_ctx.arguments.empty()) {
        m_fileToOpen = m_ctx.arguments.front();
    }
    if (chooseAtStart) {
        chooseLanguageAtStart();
    }
    m_doc->setHideCompleted(m_state.hideCompletedTasks);
    m_hideCompleted->setChecked(m_state.hideCompletedTasks);

    resize(kDefaultWidth, kDefaultHeight);
    applyPlacement();
    openAtStart();
    if (m_aborted) {
        return;
    }
    updateUndo();
    rebuildRecentMenu();
    if (m_state.maximised) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    setActive(true);
    m_syncTimer->start();
}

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

void TATL::createMenus() {
    QMenuBar* bar = menuBar();

    m_fileMenu = namedMenu(bar, "File");
    connect(m_fileMenu, &QMenu::aboutToShow, this, &TATL::updateFileMenu);
    // Outside the open menu both stay enabled entries, so Ctrl+S works for an untitled database too.
    connect(m_fileMenu, &QMenu::aboutToHide, this, [this] {
        m_saveAction->setVisible(true);
        m_saveAsAction->setVisible(true);
    });
    connect(namedAction(m_fileMenu, "New"), &QAction::triggered, this, [this] { m_commands->newFile(); });
    connect(namedAction(m_fileMenu, "Open"), &QAction::triggered, this,
            [this] { m_commands->openWithDialog(viewtag::kMain); });
    m_recentMenu = namedMenu(m_fileMenu, "OpenRecent");
    QMenu* examples = namedMenu(m_fileMenu, "Openexamplefile1");
    for (int i = 0; i < core::ExampleFiles::count(); ++i) {
        const std::string name = "OpenExample" + std::to_string(i);
        connect(namedAction(examples, name.c_str()), &QAction::triggered, this, [this, i] { openExample(i); });
    }
    m_fileMenu->addSeparator();
    m_saveAction = namedAction(m_fileMenu, "Save");
    m_saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(m_saveAction, &QAction::triggered, this, [this] { m_commands->save(); });
    m_saveAsAction = namedAction(m_fileMenu, "SaveAs");
    connect(m_saveAsAction, &QAction::triggered, this, [this] { m_commands->saveAs(); });
    connect(namedAction(m_fileMenu, "SaveNew"), &QAction::triggered, this, [this] { m_commands->saveToNew(); });
    m_fileMenu->addSeparator();
    connect(namedAction(m_fileMenu, "ExportXML"), &QAction::triggered, this, [this] { m_commands->exportXml(false); });
    connect(namedAction(m_fileMenu, "ExporttoXMLsum"), &QAction::triggered, this,
            [this] { m_commands->exportXml(true); });
    m_fileMenu->addSeparator();
    connect(namedAction(m_fileMenu, "PrintSetup1"), &QAction::triggered, this, [this] { m_commands->printSetup(); });
    m_fileMenu->addSeparator();
    m_exitKeepRunning = namedAction(m_fileMenu, "Exitwithoutstoppingthecurrentsession1");
    m_exitKeepRunning->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F5));
    connect(m_exitKeepRunning, &QAction::triggered, this, [this] {
        // Only the copy that keeps the running sessions can leave one running.
        if (storeAvailable()) {
            m_keepRunningOnClose = true;
            close();
        }
    });
    connect(namedAction(m_fileMenu, "Exit1"), &QAction::triggered, this, &QWidget::close);

    QMenu* edit = namedMenu(bar, "Edit1");
    m_undoAction = namedAction(edit, "Undo1");
    m_undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(m_undoAction, &QAction::triggered, this, [this] { m_commands->undo(); });

    m_viewMenu = namedMenu(bar, "View1");

    QMenu* session = namedMenu(bar, "SessionMenu");
    m_startAction = namedAction(session, "Startclock1");
    connect(m_startAction, &QAction::triggered, this, [this] { m_recorder->start(); });
    m_stopAction = namedAction(session, "Stop1");
    m_stopAction->setEnabled(false);
    connect(m_stopAction, &QAction::triggered, this, [this] { m_recorder->stop(); });
    session->addSeparator();
    m_addSessionAction = namedAction(session, "Addsession1");
    m_addSessionAction->setShortcut(QKeySequence(Qt::Key_F8));
    connect(m_addSessionAction, &QAction::triggered, this, [this] { m_recorder->addSession(); });

    QMenu* extra = namedMenu(bar, "Extra1");
    m_hideCompleted = namedAction(extra, "Hidecompletedtasks1");
    m_hideCompleted->setCheckable(true);
    connect(m_hideCompleted, &QAction::toggled, this, [this](bool on) {
        m_state.hideCompletedTasks = on;
        m_doc->setHideCompleted(on);
    });
    m_adminOnly.push_back(m_hideCompleted);
    m_adminOnly.push_back(extra->addSeparator());
    auto* modes = new QActionGroup(this);
    const char* modeNames[] = {"Showcategorylength1", "Shownumberofrunningsessionsofcategory1",
                               "Shownumberofsessionsofcategory1", "Shownumberoftasksofcategory1"};
    for (int mode = 0; mode < 4; ++mode) {
        QAction* action = namedAction(extra, modeNames[mode]);
        action->setCheckable(true);
        action->setChecked(mode == 0);
        modes->addAction(action);
        connect(action, &QAction::triggered, this, [this, mode] { setDisplayMode(mode); });
        m_adminOnly.push_back(action);
    }
    m_adminOnly.push_back(extra->addSeparator());
    for (QAction* a : m_adminOnly) {
        a->setVisible(false);
    }
    connect(namedAction(extra, "Defaultlayout"), &QAction::triggered, this, &TATL::restoreDefaultLayout);
    connect(namedAction(extra, "EditSettings"), &QAction::triggered, this, &TATL::editSettings);
    m_chooseLanguage = namedAction(extra, "Chooselanguage");
    m_chooseLanguage->setVisible(false);
    connect(m_chooseLanguage, &QAction::triggered, this, &TATL::chooseLanguage);

    QMenu* help = namedMenu(bar, "Help1");
    connect(namedAction(help, "AboutZolmar1"), &QAction::triggered, this, [this] {
        QMessageBox::about(this, toQt(std::string(core::kProgramTitle)),
                           toQt(std::string(core::kProgramTitle)) + QStringLiteral(" ") +
                               QCoreApplication::applicationVersion());
    });
}

// --- Views and navigation ------------------------------------------------------------------------------------------

void TATL::registerView(ShellView* view) {
    m_views[view->tag()] = view;
    rebuildViewMenu();
}

bool TATL::viewAvailable(int tag) const {
    return m_views.count(tag) != 0;
}

void TATL::rebuildViewMenu() {
    m_viewMenu->clear();
    m_viewActions.clear();
    // Ctrl+1 ... Ctrl+9, then Ctrl+0, then the views without a shortcut.
    std::vector<const core::ViewInfo*> order;
    for (const core::ViewInfo& v : core::viewTable()) {
        if (!v.menuItem.empty() && viewAvailable(v.tag)) {
            order.push_back(&v);
        }
    }
    auto rank = [](const core::ViewInfo* v) { return v->shortcutDigit < 0 ? 11 : (v->shortcutDigit + 9) % 10; };
    std::stable_sort(order.begin(), order.end(), [&](auto* a, auto* b) { return rank(a) < rank(b); });
    for (const core::ViewInfo* v : order) {
        const std::string name(v->menuItem);
        QAction* action = namedAction(m_viewMenu, name.c_str());
        action->setText(m_texts.keyText("menu." + name));
        action->setCheckable(true);
        action->setData(v->tag);
        if (v->shortcutDigit >= 0) {
            action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + v->shortcutDigit)));
        }
        const int tag = v->tag;
        connect(action, &QAction::triggered, this, [this, tag] { goToView(tag); });
        m_viewActions.push_back(action);
    }
}

void TATL::goToView(int tag) {
    QMetaObject::invokeMethod(
        this,
        [this, tag] {
            m_nav.goTo(tag);
            switchView(m_nav.current());
        },
        Qt::QueuedConnection);
}

void TATL::goToViewWithHistory(int tag) {
    QMetaObject::invokeMethod(
        this,
        [this, tag] {
            m_nav.goToWithHistory(tag);
            switchView(m_nav.current());
        },
        Qt::QueuedConnection);
}

void TATL::goBack() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (const auto tag = m_nav.back()) {
                switchView(*tag);
            }
        },
        Qt::QueuedConnection);
}

void TATL::showExtraNavigation(const QString& caption, int tag) {
    m_extraNavTag = tag;
    m_frame->setExtraNavigation(caption);
}

void TATL::switchView(int tag) {
    m_switching = true;
    tearDown();
    m_nav.setCurrent(tag);
    buildView();
    m_switching = false;
}

void TATL::tearDown() {
    if (m_built == nullptr) {
        return;
    }
    ViewFrame::savePanelStates(m_built->layoutPanels(), m_state.panelStates);
    m_built->teardown(*m_frame);
    m_built = nullptr;
    m_bars->hideAll();
    delete m_duePanel;
    m_duePanel = nullptr;
    m_frame->dueSlot()->hide();
    m_frame->setExtraNavigation({});
    m_extraNavTag = -1;
}

void TATL::tearDownView(int afterStartScreen) {
    if (m_nav.current() == viewtag::kStartScreen) {
        m_nav.setCurrent(afterStartScreen);
    }
    tearDown();
}

void TATL::buildView() {
    if (m_built != nullptr) {
        tearDown();
    }
    if (!viewAvailable(m_nav.current())) {
        m_nav.setCurrent(viewtag::kMain);
    }
    const int tag = m_nav.current();
    ShellView* view = m_views.at(tag);
    for (QAction* a : m_viewActions) {
        a->setChecked(a->data().toInt() == tag);
    }
    applyStoredCurrentUser();
    m_state.layoutTreeCount = core::adjustPanelStates(m_state.panelStates, m_state.layoutTreeCount,
                                                      static_cast<std::int32_t>(m_doc->systemCount()));
    for (QAction* a : m_adminOnly) {
        a->setVisible(tag == viewtag::kAdmin);
    }
    if (tag != viewtag::kStartScreen) {
        m_state.showStartScreen = false;
    }
    if (tag != viewtag::kCalendar && tag != viewtag::kTodo) {
        m_onlyMe = true;
    }
    if (m_onlyMe && tag != viewtag::kAdmin && tag != viewtag::kStartScreen) {
        applyOnlyMe();
    }

    const core::ViewInfo* info = core::findView(tag);
    m_frame->setCaption(info != nullptr ? m_texts.keyText(info->captionKey) : QString());
    updateNavigation();
    m_bars->show(tag, m_running);
    refreshFilterText();
    if (view->hasTrees()) {
        m_frame->showSplit(view->hasLowerArea());
    }
    view->build(*m_frame);
    m_built = view;
    if (core::showsDuePanel(tag, m_options.showDue) && m_dueFactory) {
        if (m_frame->dueSlot()->layout() == nullptr) {
            auto* dueLayout = new QVBoxLayout(m_frame->dueSlot());
            dueLayout->setContentsMargins(0, 0, 0, 0);
        }
        m_duePanel = m_dueFactory(m_frame->dueSlot());
        m_frame->dueSlot()->layout()->addWidget(m_duePanel);
        m_frame->dueSlot()->show();
    }
    m_frame->settleLayout();
    if (view->hasTrees() && view->hasLowerArea()) {
        applyStoredSizes(tag);
        m_frame->settleLayout();
    }
    ViewFrame::restorePanelStates(view->layoutPanels(), m_state.panelStates);
    m_bars->refreshSelection();
    const auto panels = view->layoutPanels();
    if (!panels.empty() && panels.front()->acceptsFocus()) {
        panels.front()->focus();
    }
}

void TATL::updateNavigation() {
    const int tag = m_nav.current();
    const bool centred = core::isCentredView(tag);
    const bool runningInRecording = tag == viewtag::kTimeRecording && runningSession() != nullptr;
    const bool showBack = !centred && m_nav.canGoBack() && !runningInRecording;
    QString backCaption;
    if (showBack) {
        const auto key = core::backCaptionKey(m_nav.history().back());
        backCaption =
            m_texts.keyText("views.BackTo") + QStringLiteral(" ") +
            (key ? m_texts.keyText(*key) : m_texts.keyText(core::findView(m_nav.history().back())->captionKey));
    }
    m_frame->setNavigation(showBack, backCaption, !centred);
}

void TATL::applyStoredSizes(int tag) {
    const bool manual = tag == viewtag::kManualEntry;
    std::int32_t& height = manual ? m_state.upperHeightManualEntry : m_state.upperHeight;
    const std::int32_t split = manual ? m_state.lowerSplitManualEntry : m_state.lowerSplit;
    const int available = m_frame->availableHeight();
    const core::UpperHeight upper = core::chooseUpperHeight(height, split, m_state.clientHeight, available);
    m_frame->setUpperHeight(upper.height);
    if (!upper.fromStored) {
        m_state.clientHeight = available;
    }
}

void TATL::applyStoredCurrentUser() {
    core::CatSys* users = m_doc->usersTree();
    if (users == nullptr || m_state.currentUser < 0) {
        return;
    }
    core::GidObj* object = m_doc->findObject(m_state.currentUser);
    if (object != nullptr && object->kind() == core::GidObj::Kind::Category && !object->deleted()) {
        auto* user = static_cast<core::Category*>(object);
        if (user->system() == users) {
            users->setSelected(user);
        }
    }
}

void TATL::applyOnlyMe() {
    core::CatSys* users = m_doc->usersTree();
    if (users == nullptr || users->selected() == nullptr) {
        return;
    }
    m_doc->setFilterCategory(users, users->selected());
}

void TATL::restoreDefaultLayout() {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    m_placing = true;
    setWindowState(windowState() & ~Qt::WindowMaximized);
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(kDefaultLayoutWidth, kDefaultLayoutHeight),
                                    screen));
    m_placing = false;
    recordPlacement();
    tearDown();
    m_state.upperHeight = 0;
    m_state.lowerSplit = 0;
    m_state.upperHeightManualEntry = 0;
    m_state.lowerSplitManualEntry = 0;
    m_state.panelStates.clear();
    buildView();
}

// --- Document ------------------------------------------------------------------------------------------------------

void TATL::loadDocument(const std::string& path) {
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
    for (std::int32_t id : m_state.filterCategories) {
        core::GidObj* object = m_doc->findObject(id);
        if (object != nullptr && object->kind() == core::GidObj::Kind::Category && !object->deleted()) {
            auto* category = static_cast<core::Category*>(object);
            m_doc->setFilterCategory(category->system(), category);
        }
    }
    refreshTitle();
    const int tag = m_nav.current();
    if (runningSession() != nullptr && tag != viewtag::kAdmin && tag != viewtag::kTimeRecording &&
        viewAvailable(viewtag::kTimeRecording)) {
        m_nav.setCurrent(viewtag::kTimeRecording);
    }
    reconcile();
}

void TATL::newDocument(const std::vector<core::CatSysDescr>& systems, bool userShaped) {
    m_running = false;
    showRunningState();
    m_workspace->newDatabase(systems, userShaped);
}

void TATL::newEmptyDatabase() {
    setCurrentFile({});
    newDocument({{m_texts.translate("catsystems.default1"), -1, false},
                 {m_texts.translate("catsystems.default2"), -1, false},
                 {m_texts.translate("catsystems.default3"), -1, true}},
                false);
}

void TATL::setCurrentFile(const std::string& path) {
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
    if (m_built != nullptr && !m_switching) {
        m_built->refresh();
    }
    rememberCurrentUser();
    refreshFilterText();
    m_bars->refreshSelection();
    reconcile();
    refreshTitle();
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
    if (title != windowIconText()) {
        setWindowIconText(title);
        Q_EMIT titleChanged(title);
    }
}

void TATL::updateUndo() {
    m_undoAction->setEnabled(m_doc->canUndo());
    m_undoAction->setStatusTip(toQt(m_doc->lastActionText()));
}

void TATL::updateFileMenu() {
    m_saveAction->setVisible(!m_currentFile.empty());
    m_saveAsAction->setVisible(m_currentFile.empty());
}

void TATL::rebuildRecentMenu() {
    m_recentMenu->clear();
    const auto entries = core::recentMenuEntries(m_state.recentFiles, m_currentFile);
    for (const core::RecentMenuEntry& entry : entries) {
        QAction* action = m_recentMenu->addAction(toQt(entry.caption));
        action->setObjectName(QStringLiteral("RecentFile"));
        const std::string path = entry.path;
        connect(action, &QAction::triggered, this, [this, path] { m_commands->open(path, viewtag::kMain); });
    }
    m_recentMenu->menuAction()->setVisible(!entries.empty());
}

std::string TATL::databaseFilter() const {
    return core::databaseFilter(core::kProgramTitle, m_texts.translate("files"));
}

int TATL::runDialog(QDialog& dialog) {
    return app::runDialog(m_ctx.runDialog, dialog);
}

bool TATL::openExternally(const std::string& path) {
    return m_ctx.openExternally && m_ctx.openExternally(path);
}

// --- Start-up ------------------------------------------------------------------------------------------------------

void TATL::generateExamples(const std::vector<int>& indexes) {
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
    if (!std::filesystem::exists(path)) {
        generateExamples({index});
    }
    m_commands->open(path, viewtag::kMain);
}

void TATL::chooseLanguageAtStart() {
    TChooseLan dialog(
        m_texts, toQt(std::string(core::kProgramTitle)) + QStringLiteral(" - ") + m_texts.keyText("language.Selection"),
        this);
    if (runDialog(dialog) == QDialog::Accepted && !dialog.result().empty()) {
        m_options.language = dialog.result();
        m_ctx.languages->select(m_options.language);
        // Kept for the next start, which would otherwise ask again.
        core::OptionsFile(m_ctx.settingsFolder, platform::durableFileWriter()).writeDialogOptions(m_options);
        applyLanguage();
    }
}

void TATL::openAtStart() {
    if (m_fileToOpen.empty()) {
        newEmptyDatabase();
    } else {
        // A portable copy whose medium is mounted elsewhere now finds its last file there.
        const auto exists = [](const std::string& path) { return std::filesystem::exists(path); };
        if (const auto moved = core::portableCorrection(m_options.appDir, m_ctx.programFolder, m_ctx.settingsFolder,
                                                        m_fileToOpen, exists)) {
            m_store->rename(m_fileToOpen, *moved);
            m_fileToOpen = *moved;
        }
        try {
            loadDocument(m_fileToOpen);
            setCurrentFile(m_fileToOpen);
        } catch (const core::Error& e) {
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
    buildView();
}

void TATL::applyPlacement() {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (!core::placementFits(m_state.left, m_state.top, m_state.width, m_state.height, screen.right() + 1,
                             screen.bottom() + 1)) {
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen));
        recordPlacement();
        return;
    }
    m_placing = true;
    setGeometry(m_state.left, m_state.top, m_state.width, m_state.height);
    m_placing = false;
}

void TATL::recordPlacement() {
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
    if (active) {
        m_timer->start();
        clockTick();
        m_doc->recomputeRunning();
        if (m_built != nullptr) {
            m_built->refresh();
        }
    } else {
        m_timer->stop();
        Q_EMIT runningTimeChanged(QString());
    }
}

void TATL::clockTick() {
    ++m_tick;
    // While nothing runs the labels keep what they show: the length of the session stopped last.
    if (const core::Period* running = runningSession()) {
        Q_EMIT runningTimeChanged(toQt(core::elapsedText(running->length(m_ctx.clock->now()))));
    }
    if (m_tick % kLiveRefreshTicks == 0) {
        m_doc->recomputeRunning();
        if (m_built != nullptr) {
            m_built->refresh();
        }
    }
}

void TATL::suspendTimers() {
    m_timer->stop();
    m_syncTimer->stop();
}

void TATL::resumeTimers() {
    m_timer->start();
    m_syncTimer->start();
}

void TATL::synchronise() {
    if (!isActiveWindow() || m_syncMessageShowing) {
        return;
    }
    bool ok = true;
    core::Error failure;
    if (!m_currentFile.empty()) {
        try {
            m_workspace->save();
        } catch (const core::Error& e) {
            ok = false;
            failure = e;
        }
        updateUndo();
    }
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
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
}

// --- Language ------------------------------------------------------------------------------------------------------

void TATL::applyLanguage() {
    refreshTitle();
    translateMenuBar(menuBar(), m_texts);
    m_bars->retranslate();
    refreshFilterText();
    m_recorder->updateEntryLength();
    m_frame->setToMainCaption(m_texts.keyText("main.ToMain"));
    const std::string suffix = core::languageFolderSuffix(m_ctx.languages->currentAbbreviation());
    m_helpFolder = "hlp" + suffix;
    m_tipFolder = "tip" + suffix;
    rebuildViewMenu();
    for (const auto& [tag, view] : m_views) {
        view->retranslate();
    }
    if (m_built != nullptr) {
        const core::ViewInfo* info = core::findView(m_nav.current());
        m_frame->setCaption(info != nullptr ? m_texts.keyText(info->captionKey) : QString());
        updateNavigation();
    }
}

void TATL::editSettings() {
    TSettingsF::Values values{m_options, m_sync.interval(), m_state.startWithWindows};
    TSettingsF::Effects effects;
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
        if (dialog.refreshNeeded()) {
            m_ctx.languages->select(m_options.language);
            applyLanguage();
            tearDown();
            buildView();
        }
    }
}

void TATL::chooseLanguage() {
    TChooseLan dialog(m_texts, m_texts.keyText("language.Selection"), this);
    if (runDialog(dialog) == QDialog::Accepted && !dialog.result().empty()) {
        m_options.language = dialog.result();
        m_ctx.languages->select(m_options.language);
        applyLanguage();
        tearDown();
        buildView();
    }
}

// --- Shutdown ------------------------------------------------------------------------------------------------------

bool TATL::closeDocument() {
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
    return true;
}

void TATL::closeEvent(QCloseEvent* event) {
    if (m_closed) {
        event->accept();
        return;
    }
    recordPlacement();
    suspendTimers();
    if (!closeDocument()) {
        m_keepRunningOnClose = false;
        resumeTimers();
        event->ignore();
        return;
    }
    finishShutdown();
    event->accept();
}

void TATL::finishShutdown() {
    if (!m_store->busySaved()) {
        m_store->saveBusy();
    }
    tearDown();
    saveSettings();
    m_closed = true;
}

void TATL::endOfSession() {
    m_workspace->stopRunning();
    if (m_workspace->closeStep() == core::Workspace::CloseStep::Save) {
        m_commands->save();
    } else {
        persistJournalNow();
    }
    recordPlacement();
    saveSettings();
}

} // namespace horvik::app
