#pragma once

#include "core/lists/CatTreeRows.h"

#include <QObject>
#include <QPoint>

#include <string>

class QAction;
class QKeyEvent;
class QMenu;

namespace horvik::core {
class Category;
}

namespace horvik::app {

class CatTreeContext;
class TCatTree;

/// The commands a category tree carries on its selected category: its context menu, the one-entry add-to
/// menu below the last row, the command keys and the click on a to-do marker. Each command goes through the
/// document's operations; the tree repaints from the document's change signal.
class CatTreeCommands : public QObject {
    Q_OBJECT
public:
    CatTreeCommands(TCatTree& tree, CatTreeContext& context);

    /// The context menu and the add-to menu are made when first asked for: every view and every open builds
    /// the trees anew, and most trees never show a menu.
    QMenu* menu();
    QMenu* addToMenu();

    /// Brings the menu's entries up to date for the selected category (enabling, captions, visibility).
    void updateMenu();
    /// Opens the context menu at a point on the screen.
    void popupMenu(QPoint globalPos);
    /// Opens the context menu where the keyboard asks for it: half the tree's width across, level with the
    /// selected row.
    void popupAtSelection();
    /// Opens the add-to menu a little right of and above the pointer.
    void popupAddTo(QPoint globalPos);
    /// The command keys without modifiers (and Shift+F10 or the menu key); true when the key was one.
    bool handleKey(QKeyEvent* event);
    /// A plain click on a row's name cell: a click on the marker of a category's only to-do item asks to
    /// complete or reopen it.
    void markerClicked(int row, int x, int y);

    void addSubcategory();
    void deleteCategory();
    void renameCategory();
    void moveByDialog();
    void moveSessions();
    void toggleFilter();
    void listSessions();
    void openRelatedFile();
    void toggleRelatedFile();
    void exportHtml();
    void addToTree();

private:
    bool has(std::initializer_list<core::TreeMode> modes) const;
    core::Category* selected() const;
    /// The category of a gid, when it is still in the document.
    core::Category* live(std::int32_t gid) const;
    std::string text(const char* key) const;
    bool filterEnabled(const core::Category& category) const;
    void makeMenus();
    QAction* addEntry(const char* name, const char* key, void (CatTreeCommands::*slot)(), const QKeySequence& keys);
    bool offersFilter() const;

    TCatTree& m_tree;
    CatTreeContext& m_context;
    QMenu* m_menu = nullptr;
    QMenu* m_addToMenu = nullptr;
    QAction* m_add = nullptr;
    QAction* m_delete = nullptr;
    QAction* m_rename = nullptr;
    QAction* m_move = nullptr;
    QAction* m_moveSessions = nullptr;
    QAction* m_filter = nullptr;
    QAction* m_list = nullptr;
    QAction* m_open = nullptr;
    QAction* m_related = nullptr;
    QAction* m_export = nullptr;
    QAction* m_addTo = nullptr;
};

} // namespace horvik::app
