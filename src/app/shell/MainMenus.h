#pragma once

#include <QObject>

#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace horvik::core {
struct RecentMenuEntry;
}

namespace horvik::app {

class TATL;
struct ViewTraits;

/// The main window's menu bar: File, Edit, View, Session, Extra and Help, their submenus (recent files,
/// example files) and texts. Every entry is named; its text is "menu." + its name in the current language.
/// The entries call the window's commands.
class MainMenus : public QObject {
    Q_OBJECT
public:
    MainMenus(TATL& window, QMenuBar* bar);

    /// Gives every entry the text of the current language.
    void retranslate();
    /// The "View" menu: an entry for each view that names one, Ctrl+1 ... Ctrl+9 and Ctrl+0 first.
    void setViews(std::vector<const ViewTraits*> views);
    /// Checks the view's entry and offers the trees' display options where the view has them.
    void showCurrentView(const ViewTraits& view);
    /// The "Open recent file" submenu, hidden while it is empty.
    void setRecentFiles(const std::vector<core::RecentMenuEntry>& entries);
    void setUndo(bool enabled, const QString& lastAction);

    QAction* startAction() const { return m_start; }
    QAction* stopAction() const { return m_stop; }
    QAction* hideCompletedAction() const { return m_hideCompleted; }

private:
    void createFileMenu();
    void createSessionMenu();
    void createExtraMenu();

    TATL& m_window;
    QMenuBar* m_bar;
    QMenu* m_file = nullptr;
    QMenu* m_recent = nullptr;
    QMenu* m_view = nullptr;
    QAction* m_save = nullptr;
    QAction* m_saveAs = nullptr;
    QAction* m_undo = nullptr;
    QAction* m_start = nullptr;
    QAction* m_stop = nullptr;
    QAction* m_hideCompleted = nullptr;
    std::vector<QAction*> m_treeOptions; // shown in views that offer them
    std::vector<QAction*> m_viewEntries;
};

} // namespace horvik::app
