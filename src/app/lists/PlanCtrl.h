#pragma once

#include "app/lists/DialogRunner.h"
#include "app/lists/GridCtrl.h"
#include "app/lists/TextWidths.h"
#include "core/model/DocView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace horvik::core {
class AdvTimerFile;
class Plan;
} // namespace horvik::core

namespace horvik::app {

class AppTexts;
class CatTreeContext;
class PlanCtrl;
class TCatSysDialog;

/// Keeps a to-do grid in step with its document.
class PlanView : public core::view {
public:
    PlanView(core::AdvTimerFile& document, PlanCtrl& ctrl);
    ~PlanView() override;
    PlanView(const PlanView&) = delete;
    PlanView& operator=(const PlanView&) = delete;

    void subjectChanged(core::doc* subject) override;
    void subjectGoingAway(core::doc* subject) override;

private:
    core::AdvTimerFile* m_document;
    PlanCtrl* m_ctrl;
};

/// The to-do list: one row per item that passes the filter, in the document's to-do sort, with a cell cursor.
/// Each column is edited in place: Enter or a double click on a cell opens the question, menu or dialog of
/// its column; a click on a header sorts by that column (again: the other way round).
class PlanCtrl : public GridCtrl {
    Q_OBJECT
public:
    /// `timeRecordingList`: the list of the to-do view, whose first menu entry records time on the item (else
    /// it selects the item's categories).
    PlanCtrl(CatTreeContext& context, const AppTexts& texts, TCatSysDialog& categoryDialog, bool timeRecordingList,
             QWidget* parent = nullptr);
    ~PlanCtrl() override;

    int count() const override { return static_cast<int>(m_rows.size()); }
    const std::vector<core::Plan*>& rows() const { return m_rows; }
    /// The item of the selected row, or none.
    core::Plan* selectedItem() const;
    /// Selects the item's row; false when the list does not show it.
    bool selectItem(std::int32_t gid);
    /// Selects the item that best fits the categories selected in the trees (unless the selected one fits).
    void selectBestMatch();

    /// The first entry of the context menu (Ctrl+Space): the window records time on the item, or selects its
    /// categories.
    std::function<void(std::int32_t gid)> actOnItem;
    /// Insert, and the menu below the last row: the window's view that adds an item.
    std::function<void()> addItem;
    /// Runs the modal dialogs (tests answer them).
    DialogRunner runDialog;
    /// Shows a popup menu at a global position and returns the entry chosen (tests choose one).
    std::function<QAction*(QMenu&, QPoint)> runMenu;

    // The commands of the cells and of the context menu, on the selected row.
    void actOnCell();
    void toggleCompleted();
    void editText();
    void editDueDate();
    void moveItem(std::size_t systemIndex);
    void setPriority(int priority);
    void deleteItem();
    void showProperties();
    void openContextMenu(QPoint globalPos);
    void openPriorityMenu(QPoint globalPos);
    void openAddMenu(QPoint globalPos);

    void setupColumns() override;
    /// Takes the document's rows again, keeping the selected item selected.
    void reload();
    /// The document is being destroyed: the list shows nothing and never touches it again.
    void documentGone();

protected:
    bool mayChangeSelection() override;
    bool hasHint(int column, int row) const override;
    QString hintText(int column, int row) const override;
    void cellMouseDown(int column, int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool doubleClick,
                       int x, int y) override;
    void paintCell(QPainter& painter, int row, int column, int left, int y, int right) override;
    void headerClicked(int section) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    core::AdvTimerFile& document() const;
    /// The model column under the cell cursor.
    int currentModelColumn() const;
    /// The full text of a cell when it does not fit its section, else empty.
    QString cutText(int section, int row) const;
    QAction* popup(QMenu& menu, QPoint globalPos);
    QPoint selectedRowPoint() const;
    void showSortIndicator();

    CatTreeContext& m_context;
    const AppTexts& m_texts;
    TCatSysDialog& m_categoryDialog;
    bool m_timeRecordingList;
    std::size_t m_treeCount = 0;
    bool m_selecting = false;
    bool m_documentGone = false;
    TextWidths m_widths;
    std::vector<core::Plan*> m_rows;
    std::unique_ptr<PlanView> m_view;
};

} // namespace horvik::app
