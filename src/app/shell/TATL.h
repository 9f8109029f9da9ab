#pragma once

#include "app/shell/AppContext.h"
#include "app/lists/AppTexts.h"
#include "app/shell/DocListener.h"
#include "app/shell/FileCommands.h"
#include "app/lists/CsvExport.h"
#include "app/shell/QtDateTimeFormatter.h"
#include "app/views/ViewHost.h"
#include "core/lists/ExpandedSet.h"
#include "core/settings/Options.h"
#include "core/settings/SettingsDat.h"
#include "core/shell/SyncSchedule.h"
#include "core/shell/ViewTable.h"
#include "core/workspace/Workspace.h"
#include "platform/PosixFileAccess.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QTimer;

namespace horvik::core {
class ActiveKMem;
class AppTips;
class ExampleFiles;
class AdvTimerFile;
class CatSys;
class Category;
class Period;
} // namespace horvik::core

namespace horvik::app {

class CatTreeContext;
class CatTreesView;
class AwayWatch;
class Companions;
class FixedBars;
class MainMenus;
class OneInstance;
class PlanCtrl;
class TCatSysDialog;
class TTipForm;
class TDueCtrl;
class TimeRecorder;
class View;
class ViewFrame;
struct ViewTraits;

/// The main window: owns the one document for the program's life, hosts the views, runs the periodic save
/// and the clock, and drives start-up and shutdown. Commands are routed to the classes that carry them out.
class TATL : public QMainWindow, private FileCommandHost {
    Q_OBJECT
public:
    /// Builds the window in start-up order: languages, settings, examples on first start, the file to open.
    /// Throws core::Error when start-up cannot go on (no language, unreadable settings).
    explicit TATL(AppContext& context);
    ~TATL() override;

    /// The user chose to end the program at start-up (a file that could not be opened): do not show it.
    bool startupAborted() const { return m_aborted; }

    core::AdvTimerFile& document() { return *m_doc; }
    /// Dates and times as the desktop writes them.
    const core::DateTimeFormatter& formatter() const { return m_formatter; }
    core::Workspace& workspace() { return *m_workspace; }
    FileCommands& fileCommands() { return *m_commands; }
    ViewFrame& frame() { return *m_frame; }
    const std::string& currentFile() const override { return m_currentFile; }
    const core::SettingsDat& state() const { return m_state; }
    const core::Options& options() const { return m_options; }
    int currentView() const { return m_nav.current(); }
    const core::ViewHistory& navigation() const { return m_nav; }
    const AppTexts& texts() const { return m_texts; }
    /// The title of the program as the window, tray and timer window show it (with the running session).
    std::string titleText() const;
    bool storeAvailable() const;
    /// Whether the window shows a session running (it follows the document's current session).
    bool running() const { return m_running; }

    /// What every category tree of the window shares: the document, the expanded categories, the pictures.
    CatTreeContext& treeContext() { return *m_treeContext; }
    const core::ExpandedSet& expandedCategories() const { return m_expanded; }
    /// The one category chooser of the program.
    TCatSysDialog& catSysDialog() { return *m_catSysDialog; }
    FixedBars& bars() { return *m_bars; }
    TimeRecorder& recorder() { return *m_recorder; }
    /// The view on screen when it shows category trees, else none.
    CatTreesView* builtTreesView() const;

    /// Views: the window offers a view (menu entry, shortcut, buttons that lead to it) once it is registered;
    /// it makes the registered views itself. A view registered here takes the place of one with its tag.
    void registerView(View* view);
    bool viewAvailable(int tag) const;
    View* builtView() const { return m_built; }

    // Navigation. Each is queued, so it runs after the handler that asked for it.
    void goToView(int tag);
    void goToViewWithHistory(int tag);
    void goBack();
    /// Shows the extra navigation button; pressing it goes to `tag` with history.
    void showExtraNavigation(const QString& caption, int tag);
    /// What fills the due panel below the views that show it (when the due option is on).
    void setDuePanelFactory(std::function<QWidget*(QWidget* parent)> factory) { m_dueFactory = std::move(factory); }

    void applyLanguage();
    void restoreDefaultLayout();
    void editSettings();
    void chooseLanguage();
    void openExample(int index);
    /// One round of the periodic save (the synchronisation timer's work).
    void synchronise();
    /// What every 16th tick of the clock adds to the running time's text: the running sessions' totals, the
    /// view on screen and, after midnight, the due panel brought up to date.
    void liveRefresh();
    int syncTimerInterval() const;
    /// Writes the journal file now (the last-resort error handler calls this before it reports).
    void persistJournalNow();
    /// Answers another start on the same settings folder: show this window.
    void showFromOtherInstance();
    /// Another start on the same settings folder was given a file: open it here, as the open command does.
    void openFromOtherInstance(const std::string& path);
    /// The end of the desktop session: stop a running session, save, keep the settings.
    void endOfSession();
    /// Shows the window as the options ask at start: in the notification area, minimised or as it was.
    void showAtStart();
    /// A termination signal: the same ordered stop as "Close Horvik", without a question. The running session
    /// keeps running; the database is saved where a close would save it, else its journal is kept (an untitled
    /// database, which has neither file nor journal, is given up as after "No" to the save question).
    void closeOnSignal();
    /// The notification-area icon and the timer window.
    Companions& companions() { return *m_companions; }
    /// The about box.
    void showAbout();
    /// Away time while a session runs: its detection and its question on top of the window.
    AwayWatch& away() { return *m_away; }
    /// Lets the user pick the current user in the users tree.
    void selectUser();
    /// Ends the program and leaves the running session running for the next start.
    void exitKeepingSessionRunning();
    /// What the trees' number column shows: length, running sessions, sessions or tasks of a category.
    void setDisplayMode(int mode);
    void setHideCompleted(bool hide);
    /// Adds a category below the root of a category system, in the tree of the view on screen.
    void addToTree(core::CatSys* system);
    /// Writes the open database with its category trees changed in the category-system dialog to a new file,
    /// which becomes the open one.
    void editCategorySystems();

    /// The session editor for one session of the document.
    void editSession(core::Period& session);
    /// The session list window of a category (none: every session), optionally of one day only.
    void listSessions(core::Category* category, std::optional<int> day);
    /// The filter editor (without its time span where the view filters by categories only).
    void editFilter();
    /// The filter bar's time-span buttons: the document's span becomes this kind.
    void setSpanKind(int kind);

    // To-do items.
    /// Records time on the item: time recording with its categories selected (only the current user's items).
    void recordOnItem(std::int32_t gid);
    /// Shows the item in the to-do list view.
    void selectTodo(std::int32_t gid);
    /// Adds the item of the new to-do bar, after asking; then back, or on to the to-do list.
    void addNewTodo();
    /// "Only show my data" of the views that offer the choice.
    void setOnlyMe(bool on);
    /// The to-do grid of the view on screen, or none.
    PlanCtrl* builtPlanCtrl() const;
    /// The due panel below the view on screen, or none.
    TDueCtrl* duePanel() const;

    // Help and tips (TATLHelp.cpp).
    /// Help › "Show tip": the tip window with the current tip.
    void showTip();
    /// Starts the help viewer on a help context (or hands the context to the viewer already open).
    void openHelp(int context);
    /// F1: the context of the focused control or the nearest parent that has one, else the view's.
    void openHelpForFocus();
    void openTutorial();
    /// The help context of the window: the view's tag + 70.
    int helpContext() const;
    core::AppTips& tips() { return *m_tips; }
    /// The tip window once it was shown, else none.
    TTipForm* tipForm() const { return m_tipForm; }
    /// The help viewer program and the pages folder it is started with.
    std::string helpProgram() const;
    std::string helpPagesFolder() const;

Q_SIGNALS:
    /// Every second while the window is active and a session runs: its elapsed time; "" when deactivated.
    void runningTimeChanged(const QString& text);
    /// The program's title changed (a session started or stopped).
    void titleChanged(const QString& title);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    /// Minimising goes to the notification area when the options ask for it.
    void changeEvent(QEvent* event) override;
    /// Routes the accelerators that the buttons of several bars share to the bar on screen.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // FileCommandHost
    void suspendTimers() override;
    void resumeTimers() override;
    bool closeDocument() override;
    void tearDownView(int afterStartScreen) override;
    void buildView() override;
    void loadDocument(const std::string& path) override;
    void newDocument(const std::vector<core::CatSysDescr>& systems, bool userShaped) override;
    void newEmptyDatabase() override;
    void setCurrentFile(const std::string& path) override;
    void updateUndo() override;
    int runDialog(QDialog& dialog) override;
    QWidget* dialogParent() override { return this; }
    bool openExternally(const std::string& path) override;
    std::string databaseFilter() const override;

    // Reports (TATLReports.cpp).
    ExportServices exportServices();
    void showStatistics();

    class WindowViewHost;
    std::unique_ptr<ViewHost> makeViewHost();
    const ViewTraits* traitsOf(int tag) const;
    void rebuildViewMenu();
    void rebuildRecentMenu();
    void loadSettings();
    void saveSettings();
    void recordPlacement();
    void applyPlacement();
    void generateExamples(const std::vector<int>& indexes);
    void openAtStart();
    void chooseLanguageAtStart();
    void switchView(int tag);
    void tearDown();
    void updateNavigation();
    void applyStoredSizes(int tag);
    void applyStoredCurrentUser();
    void applyOnlyMe();
    void documentChanged();
    /// Shows the running state the document has, rebuilding the time recording view when it changed.
    void reconcile();
    void showRunningState();
    void treeSelectionChanged();
    void rememberCurrentUser();
    void refreshFilterText();
    void refreshTitle();
    void clockTick();
    void setActive(bool active);
    core::Period* runningSession() const;
    void finishShutdown();
    /// The close of a signal: nobody is asked anything.
    void closeUnattended();
    void connectTodoCommands();
    /// Before a view is built: the categories of an item to record on, a fresh new to-do bar.
    void prepareTodoView(int tag);
    /// After a view is built: the item to select in it.
    void todoViewBuilt(int tag);
    void refreshDuePanel();
    /// The due panel lists what is due today: a new day brings new items.
    void refreshDuePanelAfterMidnight();
    void setUpHelpAndTips();
    /// The tip list of the language, or the English one where the language has none.
    void loadTips();
    void closeHelpViewer();

    AppContext& m_ctx;
    AppTexts m_texts;
    QtDateTimeFormatter m_formatter;
    platform::PosixFileAccess m_files;
    std::unique_ptr<core::ActiveKMem> m_store;
    std::unique_ptr<core::Workspace> m_workspace;
    core::AdvTimerFile* m_doc; // the workspace's document
    DocListener m_observer;
    core::ExpandedSet m_expanded;
    std::unique_ptr<CatTreeContext> m_treeContext;
    TCatSysDialog* m_catSysDialog = nullptr;
    FixedBars* m_bars = nullptr;
    std::unique_ptr<TimeRecorder> m_recorder;
    std::unique_ptr<FileCommands> m_commands;
    std::unique_ptr<core::ExampleFiles> m_examples;
    OneInstance* m_oneInstance = nullptr;
    Companions* m_companions = nullptr;
    AwayWatch* m_away = nullptr;

    core::Options m_options;
    core::SettingsDat m_state;
    std::string m_currentFile;
    std::string m_fileToOpen;
    std::string m_helpFolder;
    std::string m_tipFolder;

    core::ViewHistory m_nav;
    std::unique_ptr<ViewHost> m_viewHost;
    std::vector<std::unique_ptr<View>> m_ownViews;
    std::map<int, View*> m_views;
    View* m_built = nullptr;
    ViewFrame* m_frame = nullptr;
    int m_extraNavTag = -1;
    std::function<QWidget*(QWidget*)> m_dueFactory;
    QWidget* m_duePanel = nullptr;
    double m_dueDay = 0;
    std::int32_t m_pendingSelect = -1; // the item to select once a to-do list is built
    std::int32_t m_pendingRecord = -1; // the item whose categories time recording starts with
    bool m_onlyMe = true;
    bool m_switching = false;

    QTimer* m_timer = nullptr;     // the one-second clock
    QTimer* m_syncTimer = nullptr; // the periodic save
    int m_tick = 0;
    core::SyncSchedule m_sync;
    bool m_syncMessageShowing = false;

    bool m_running = false;
    bool m_keepRunningOnClose = false;
    bool m_placing = false;
    bool m_aborted = false;
    bool m_closed = false;
    bool m_unattended = false; // stopping on a signal: nobody answers questions
    int m_displayMode = 0;

    MainMenus* m_menus = nullptr;
    std::unique_ptr<core::AppTips> m_tips;
    TTipForm* m_tipForm = nullptr;
    QTimer* m_tipTimer = nullptr; // opens the tip of the day once the window is on screen
    bool m_shownOnce = false;
    // The entries whose state follows the window's.
    QAction* m_hideCompleted = nullptr;
    QAction* m_startAction = nullptr;
    QAction* m_stopAction = nullptr;
};

} // namespace horvik::app
