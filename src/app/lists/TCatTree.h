#pragma once

#include "app/lists/ColListCtrl.h"
#include "app/lists/TextWidths.h"
#include "core/lists/CatTreeRows.h"
#include "core/model/DocView.h"

#include <QPoint>

#include <memory>
#include <optional>

namespace horvik::core {
class AdvTimerFile;
class CatSys;
class Category;
} // namespace horvik::core

namespace horvik::app {

class CatTreeCommands;
class CatTreeContext;
class TCatTree;

/// Keeps a tree in step with its document: a change rebuilds it, a removed category leaves it at once.
class TreeView : public core::catview {
public:
    TreeView(core::AdvTimerFile& document, TCatTree& tree);
    ~TreeView() override;
    TreeView(const TreeView&) = delete;
    TreeView& operator=(const TreeView&) = delete;

    void subjectChanged(core::doc* subject) override;
    void subjectGoingAway(core::doc* subject) override;
    void categoryRemoved(core::doc* subject, core::Category* category) override;

private:
    core::AdvTimerFile* m_document;
    TCatTree* m_tree;
    bool m_attached = true;
};

/// One category system as an indented list with a number column. Its selection is written into the system
/// (except in a picker), expansion is shared with every other tree of the document, and a category can be
/// dragged onto another to move it there.
class TCatTree : public ColListCtrl {
    Q_OBJECT
public:
    TCatTree(core::TreeMode mode, CatTreeContext& context, core::CatSys* system, QWidget* parent = nullptr);
    ~TCatTree() override;

    int count() const override { return m_rows.count(); }
    core::TreeMode treeMode() const { return m_mode; }
    /// The system shown, looked up again by gid (a merging save may rebuild it).
    core::CatSys* categorySystem() const;
    const core::CatTreeRows& rows() const { return m_rows; }

    int displayMode() const { return m_displayMode; }
    void setDisplayMode(int mode);
    core::Category* selectedCategory() const;
    /// Selects the category's row, expanding its ancestors.
    void reveal(core::Category* category);
    virtual void rebuild();
    /// Moves a category under another, asking first when `confirm`; forbidden moves do nothing.
    void moveCategory(std::int32_t categoryGid, std::int32_t targetGid, bool confirm);

    bool narrow() const { return m_narrow; }
    void setEnabledWhenWide(bool on);
    bool dragging() const { return m_dragging; }
    int hoverRow() const { return m_hoverRow; }

    /// Signalled after every change of selection, and on every double click on a row.
    core::doc& selectionNotifier() { return m_selectionNotifier; }
    core::doc& doubleClickNotifier() { return m_doubleClickNotifier; }

    void setupColumns() override;
    void refresh() override;
    /// A category left the document: its rows go, the selection follows the rows that move up.
    void categoryRemoved(core::Category* category);
    /// The document is being destroyed: the tree shows nothing and never touches it again.
    void documentGone();

    /// The category commands (menus, keys); none in a picker.
    CatTreeCommands* commands() const { return m_commands; }
    /// Opens a category's related file or web address, saying so when the desktop cannot.
    void openRelatedFile(const core::Category& category);

Q_SIGNALS:
    /// A right click on the selected row (not in a picker): the category commands' menu belongs here.
    void contextMenuRequested(QPoint globalPos);
    /// A right click below the last row (not in a picker).
    void addToMenuRequested(QPoint globalPos);
    /// A plain click on the icon of a row in the administration tree.
    void taskIconClicked(int row, int x, int y);

protected:
    void selectionChanged() override;
    void focusGained() override;
    void focusLost() override;
    bool beginPaint(QPainter& painter) override;
    void afterRows(QPainter& painter, int y) override;
    QColor textColour(int row, int visibleRow) const override;
    QColor backgroundColour(int row, int visibleRow) const override;
    bool hasHint(int column, int row) const override;
    QString hintText(int column, int row) const override;
    void cellMouseDown(int column, int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool doubleClick,
                       int x, int y) override;
    void paintCell(QPainter& painter, int row, int column, int left, int y, int right) override;

    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString displayModeCaption() const;
    void loadRows();
    void updateTitle();
    void rowsChanged();
    void paintName(QPainter& painter, int row, int left, int y, int right);
    void paintNarrow(QPainter& painter);
    /// The width the number column needs for its caption and the widest number of the rows.
    int numberColumnWidth() const;
    /// Keeps the number column as wide as its texts, refitting the columns when that width changed.
    void fitNumberColumn();

    core::TreeMode m_mode;
    CatTreeContext* m_context;
    bool m_documentGone = false;
    std::int32_t m_systemGid;
    core::CatTreeRows m_rows;
    int m_displayMode = 0;
    bool m_narrow = false;
    int m_numberWidth = 0;
    mutable TextWidths m_widths;
    bool m_numberFitQueued = false;
    bool m_enabledWhenWide = true;
    int m_hoverRow = -1;
    std::optional<QPoint> m_pressPoint;
    bool m_dragging = false;
    std::int32_t m_draggedGid = -1;
    QPoint m_pointer;
    core::doc m_selectionNotifier;
    core::doc m_doubleClickNotifier;
    std::unique_ptr<TreeView> m_view;
    CatTreeCommands* m_commands = nullptr;
};

} // namespace horvik::app
