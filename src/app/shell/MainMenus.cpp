/*
 * Builds the main window's menu bar and keeps the actions other code needs to reach later. The
 * constructor creates the menus in bar order (File, Edit, View, Session, Extra, Help) and connects
 * each entry to a command of the window, its recorder or its file commands. Entries are named
 * through namedAction, and retranslate walks the whole bar recursively to replace each caption
 * with the text keyed "menu." plus that name. The View menu stays empty until setViews fills it,
 * and showCurrentView then uses the tags stored in those entries and the shared m_treeOptions list
 * to check the current view and show its tree options.
 */
#include "app/shell/MainMenus.h"

#include "app/lists/AppTexts.h"
#include "app/shell/Companions.h"
#include "app/shell/FileCommands.h"
#include "app/shell/TATL.h"
#include "app/shell/TimeRecorder.h"
#include "app/views/View.h"
#include "core/examples/ExampleFiles.h"
#include "core/shell/RecentFiles.h"
#include "core/shell/ShellTexts.h"
#include "core/shell/ViewTable.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include <algorithm>
#include <string>

namespace horvik::app {

namespace {

// The caption starts out as the name itself; the object name is what translateActions later turns
// into a "menu." key.
QAction* namedAction(QMenu* menu, const std::string& name) {
    QAction* action = menu->addAction(QString::fromStdString(name));
    action->setObjectName(QString::fromStdString(name));
    return action;
}

// Works for both QMenuBar and QMenu parents; naming the menuAction matters because
// translateActions walks actions, so a menu's title is translated through it.
template <typename Parent> QMenu* namedMenu(Parent* parent, const char* name) {
    QMenu* menu = parent->addMenu(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

// Separators and entries whose key has no text keep their captions.
void translateActions(const QList<QAction*>& actions, const AppTexts& texts) {
    for (QAction* action : actions) {
        if (action->isSeparator()) {
            continue;
        }
        const QString name = action->objectName();
        // Actions without an object name are skipped for translation but their submenus are still
        // walked.
        if (!name.isEmpty()) {
            const QString text = texts.keyText("menu." + name.toStdString());
            if (!text.isEmpty()) {
                action->setText(text);
            }
        }
        // Recursion reaches nested entries, for example the example files under File.
        if (QMenu* sub = action->menu()) {
            translateActions(sub->actions(), texts);
        }
    }
}

} // namespace

// The order of the calls below fixes the menu order on the bar, and createFileMenu must run before
// createExtraMenu, whose loop hides the tree options both of them collect.
MainMenus::MainMenus(TATL& window, QMenuBar* bar) : QObject(&window), m_window(window), m_bar(bar) {
    setObjectName(QStringLiteral("MainMenus"));
    createFileMenu();

    QMenu* edit = namedMenu(bar, "Edit1");
    m_undo = namedAction(edit, "Undo1");
    m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(m_undo, &QAction::triggered, this, [this] { m_window.fileCommands().undo(); });

    m_view = namedMenu(bar, "View1");
    createSessionMenu();
    createExtraMenu();

    QMenu* help = namedMenu(bar, "Help1");
    connect(namedAction(help, "OpenhelpF11"), &QAction::triggered, this, [this] { m_window.openHelpForFocus(); });
    // The entry's caption names the key already; a shortcut of the window keeps it from showing twice.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &m_window);
    connect(f1, &QShortcut::activated, this, [this] { m_window.openHelpForFocus(); });
    connect(namedAction(help, "Opentutorial1"), &QAction::triggered, this, [this] { m_window.openTutorial(); });
    connect(namedAction(help, "Showtip1"), &QAction::triggered, this, [this] { m_window.showTip(); });
    help->addSeparator();
    connect(namedAction(help, "AboutZolmar1"), &QAction::triggered, this, [this] { m_window.showAbout(); });
}

void MainMenus::createFileMenu() {
    m_file = namedMenu(m_bar, "File");
    // An untitled database offers Save As, one with a file Save; outside the open menu both stay enabled
    // entries, so Ctrl+S works for an untitled database too.
    connect(m_file, &QMenu::aboutToShow, this, [this] {
        m_save->setVisible(!m_window.currentFile().empty());
        m_saveAs->setVisible(m_window.currentFile().empty());
    });
    connect(m_file, &QMenu::aboutToHide, this, [this] {
        m_save->setVisible(true);
        m_saveAs->setVisible(true);
    });
    // The lambdas capture the FileCommands by reference, so that object has to outlive these
    // connections.
    FileCommands& commands = m_window.fileCommands();
    connect(namedAction(m_file, "New"), &QAction::triggered, this, [&commands] { commands.newFile(); });
    connect(namedAction(m_file, "Open"), &QAction::triggered, this,
            [&commands] { commands.openWithDialog(core::viewtag::kMain); });
    m_recent = namedMenu(m_file, "OpenRecent");
    QMenu* examples = namedMenu(m_file, "Openexamplefile1");
    // One entry per example file, named OpenExample0, OpenExample1 and so on; its index goes to
    // openExample unchanged.
    for (int i = 0; i < core::ExampleFiles::count(); ++i) {
        connect(namedAction(examples, "OpenExample" + std::to_string(i)), &QAction::triggered, this,
                [this, i] { m_window.openExample(i); });
    }
    m_file->addSeparator();
    m_save = namedAction(m_file, "Save");
    m_save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(m_save, &QAction::triggered, this, [&commands] { commands.save(); });
    m_saveAs = namedAction(m_file, "SaveAs");
    connect(m_saveAs, &QAction::triggered, this, [&commands] { commands.saveAs(); });
    connect(namedAction(m_file, "SaveNew"), &QAction::triggered, this, [&commands] { commands.saveToNew(); });
    m_file->addSeparator();
    connect(namedAction(m_file, "Import"), &QAction::triggered, this, [&commands] { commands.importFile(); });
    connect(namedAction(m_file, "ExportXML"), &QAction::triggered, this, [&commands] { commands.exportXml(false); });
    connect(namedAction(m_file, "ExporttoXMLsum"), &QAction::triggered, this,
            [&commands] { commands.exportXml(true); });
    m_file->addSeparator();
    connect(namedAction(m_file, "PrintSetup1"), &QAction::triggered, this, [&commands] { commands.printSetup(); });
    // Offered in the administration view only, with the trees' display options.
    QAction* editSystems = namedAction(m_file, "EditCatSys");
    connect(editSystems, &QAction::triggered, this, [this] { m_window.editCategorySystems(); });
    m_treeOptions.push_back(editSystems);
    m_file->addSeparator();
    QAction* exitKeepRunning = namedAction(m_file, "Exitwithoutstoppingthecurrentsession1");
    exitKeepRunning->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F5));
    connect(exitKeepRunning, &QAction::triggered, this, [this] { m_window.exitKeepingSessionRunning(); });
    connect(namedAction(m_file, "Exit1"), &QAction::triggered, &m_window, &QWidget::close);
}

void MainMenus::createSessionMenu() {
    QMenu* session = namedMenu(m_bar, "SessionMenu");
    TimeRecorder& recorder = m_window.recorder();
    m_start = namedAction(session, "Startclock1");
    connect(m_start, &QAction::triggered, this, [&recorder] { recorder.start(); });
    m_stop = namedAction(session, "Stop1");
    // Stop starts disabled; stopAction gives other code the action so it can enable it.
    m_stop->setEnabled(false);
    connect(m_stop, &QAction::triggered, this, [&recorder] { recorder.stop(); });
    session->addSeparator();
    QAction* addSession = namedAction(session, "Addsession1");
    addSession->setShortcut(QKeySequence(Qt::Key_F8));
    connect(addSession, &QAction::triggered, this, [&recorder] { recorder.addSession(); });
    QAction* addTask = namedAction(session, "Addplan");
    addTask->setShortcut(QKeySequence(Qt::Key_F7));
    connect(addTask, &QAction::triggered, this, [this] {
        // Pressed again while adding, it would only put the view on its own history.
        if (m_window.viewAvailable(core::viewtag::kNewTodo) && m_window.currentView() != core::viewtag::kNewTodo) {
            m_window.goToViewWithHistory(core::viewtag::kNewTodo);
        }
    });
}

void MainMenus::createExtraMenu() {
    QMenu* extra = namedMenu(m_bar, "Extra1");
    m_hideCompleted = namedAction(extra, "Hidecompletedtasks1");
    m_hideCompleted->setCheckable(true);
    connect(m_hideCompleted, &QAction::toggled, this, [this](bool on) { m_window.setHideCompleted(on); });
    m_treeOptions.push_back(m_hideCompleted);
    m_treeOptions.push_back(extra->addSeparator());
    // The group is exclusive by default, so checking one display mode unchecks the others, and
    // mode 0 starts out checked.
    auto* modes = new QActionGroup(this);
    const char* modeNames[] = {"Showcategorylength1", "Shownumberofrunningsessionsofcategory1",
                               "Shownumberofsessionsofcategory1", "Shownumberoftasksofcategory1"};
    for (int mode = 0; mode < 4; ++mode) {
        QAction* action = namedAction(extra, modeNames[mode]);
        action->setCheckable(true);
        action->setChecked(mode == 0);
        modes->addAction(action);
        // The mode index passed on is the position in modeNames, so that array's order defines the
        // mode numbers.
        connect(action, &QAction::triggered, this, [this, mode] { m_window.setDisplayMode(mode); });
        m_treeOptions.push_back(action);
    }
    m_treeOptions.push_back(extra->addSeparator());
    // Tree options stay hidden until showCurrentView reveals them for a view whose traits ask for
    // them; this includes EditCatSys from the File menu.
    for (QAction* a : m_treeOptions) {
        a->setVisible(false);
    }
    connect(namedAction(extra, "EditFilter1"), &QAction::triggered, this, [this] { m_window.editFilter(); });
    connect(namedAction(extra, "Defaultlayout"), &QAction::triggered, this,
            [this] { m_window.restoreDefaultLayout(); });
    connect(namedAction(extra, "EditSettings"), &QAction::triggered, this, [this] { m_window.editSettings(); });
    QAction* chooseLanguage = namedAction(extra, "Chooselanguage");
    // Language choice is created hidden, and nothing in this class shows it.
    chooseLanguage->setVisible(false);
    connect(chooseLanguage, &QAction::triggered, this, [this] { m_window.chooseLanguage(); });
}

void MainMenus::retranslate() {
    translateActions(m_bar->actions(), m_window.texts());
}

void MainMenus::setViews(std::vector<const ViewTraits*> views) {
    m_view->clear();
    // The entry list is emptied together with the menu, so showCurrentView never touches actions
    // cleared away.
    m_viewEntries.clear();
    // Views without a menu item get no entry at all.
    std::erase_if(views, [](const ViewTraits* v) { return v->menuItem.empty(); });
    // Ctrl+1 ... Ctrl+9, then Ctrl+0, then the views without a shortcut.
    const auto rank = [](const ViewTraits* v) { return v->shortcutDigit < 0 ? 11 : (v->shortcutDigit + 9) % 10; };
    std::stable_sort(views.begin(), views.end(), [&](auto* a, auto* b) { return rank(a) < rank(b); });
    for (const ViewTraits* v : views) {
        const std::string name(v->menuItem);
        QAction* action = namedAction(m_view, name);
        // The caption is set here because these entries are built after the constructor, possibly
        // with no later retranslate call.
        action->setText(m_window.texts().keyText("menu." + name));
        action->setCheckable(true);
        // The view tag stored in the action's data is what showCurrentView compares against.
        action->setData(v->tag);
        if (v->shortcutDigit >= 0) {
            // Qt::Key_0 plus the digit yields the keys 0 to 9, so digit 3 becomes Ctrl+3.
            action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + v->shortcutDigit)));
        }
        const int tag = v->tag;
        connect(action, &QAction::triggered, this, [this, tag] { m_window.goToView(tag); });
        m_viewEntries.push_back(action);
    }
    m_view->addSeparator();
    // The submenu is rebuilt with the View menu on each call, and its title is set directly for
    // the same reason as the entries.
    QMenu* additional = namedMenu(m_view, "Additionalwindows1");
    additional->setTitle(m_window.texts().keyText("menu.Additionalwindows1"));
    // The timer action belongs to the companions object and is only added here, not created.
    QAction* timer = m_window.companions().timerAction();
    timer->setText(m_window.texts().keyText("menu.MenuTopTimer"));
    additional->addAction(timer);
}

void MainMenus::showCurrentView(const ViewTraits& view) {
    for (QAction* a : m_viewEntries) {
        // Only entries whose tag equals the view's tag end up checked; every other entry is
        // unchecked.
        a->setChecked(a->data().toInt() == view.tag);
    }
    for (QAction* a : m_treeOptions) {
        // The same flag shows or hides every tree option, including the separators collected with
        // them.
        a->setVisible(view.treeOptions);
    }
}

void MainMenus::setRecentFiles(const std::vector<core::RecentMenuEntry>& entries) {
    m_recent->clear();
    for (const core::RecentMenuEntry& entry : entries) {
        QAction* action = m_recent->addAction(toQt(entry.caption));
        action->setObjectName(QStringLiteral("RecentFile"));
        // The path is copied into the lambda, so the entry stays usable after the caller's vector
        // is gone.
        const std::string path = entry.path;
        connect(action, &QAction::triggered, this,
                [this, path] { m_window.fileCommands().open(path, core::viewtag::kMain); });
    }
    // The whole submenu is hidden through its menu action when there are no entries.
    m_recent->menuAction()->setVisible(!entries.empty());
}

void MainMenus::setUndo(bool enabled, const QString& lastAction) {
    m_undo->setEnabled(enabled);
    // The description of the last action goes into the status tip, shown while the Undo entry is
    // hovered.
    m_undo->setStatusTip(lastAction);
}

} // namespace horvik::app
