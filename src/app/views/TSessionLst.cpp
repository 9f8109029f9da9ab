/*
 * A QTreeView over a SessionRowsModel that reads rows straight from the document through
 * core::sessionRowCount and core::sessionAtRow. The list keeps its own copy of the selected
 * sessions, the focused session and the focused column, updated by noteSelection after every
 * selection or current-index change. When the document changes, documentChanged resets the model
 * and finds those sessions' new rows with core::rowOfSession to restore them. Column widths go
 * through core::fitSessionColumns on every resize. Enter and double clicks go to activate, which
 * edits a session or moves sessions through the callbacks. Delete goes to deleteSelected.
 */
#include "app/views/TSessionLst.h"

#include "app/lists/SessionCells.h"
#include "core/model/AdvTimerFile.h"
#include "core/reports/SessionList.h"
#include "core/util/Prompter.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

namespace horvik::app {

namespace {

// Starting widths in pixels. fitColumns later hands the visible widths to core::fitSessionColumns
// for the viewport's width.
constexpr int kHiddenWidth = 40;
constexpr int kDayBarWidth = 40;
constexpr int kDescriptionWidth = 120;
constexpr int kLengthWidth = 40;
constexpr int kTreeWidth = 120;
constexpr int kTextMargin = 2;

} // namespace

TSessionLst::TSessionLst(core::AdvTimerFile& document, const TreeImages& images, core::Prompter* prompter,
                         QWidget* parent)
    : QTreeView(parent), m_doc(document), m_prompter(prompter), m_listener([this] { documentChanged(); }) {
    setObjectName(QStringLiteral("TSessionLst"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    setFont(f);
    // Both lambdas read m_doc each time they are called, so the model sees the document as it
    // stands after a reset.
    m_model = new SessionRowsModel(m_doc, images,
                                   {[this] { return core::sessionRowCount(m_doc); },
                                    [this](std::size_t row) { return core::sessionAtRow(m_doc, row); }},
                                   true, true, 0, this);
    setModel(m_model);
    setItemDelegate(new SessionCellDelegate(kTextMargin * 2, this));
    // A flat list of a million rows: every row as high as the first, no branches to lay out.
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    header()->setSectionsMovable(true);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Column 0 gets a width but is hidden below, so it never takes space on screen.
    setColumnWidth(0, kHiddenWidth);
    setColumnWidth(m_model->dayBarColumn(), m_model->dayBarWidth(header()->fontMetrics(), kDayBarWidth));
    // Wide enough for a description in this locale's date format, so the fitted columns do not cut it.
    const core::Period* sample = m_model->sessionAt(0);
    // With no sessions, described is 0 and the column gets 120. A sample text 130 pixels wide
    // gives max(120, 154) = 154.
    const int described =
        sample != nullptr
            ? fontMetrics().horizontalAdvance(m_model->index(0, m_model->descriptionColumn()).data().toString())
            : 0;
    setColumnWidth(m_model->descriptionColumn(), std::max(kDescriptionWidth, described + 24));
    setColumnWidth(m_model->lengthColumn(), kLengthWidth);
    for (int c = m_model->firstCategoryColumn(); c < m_model->columnCount(); ++c) {
        setColumnWidth(c, kTreeWidth);
    }
    setColumnHidden(0, true);
    // A double click on empty space gives an invalid index and does nothing.
    connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) {
            activate();
        }
    });
    // Both signals are needed, because the current cell can move without the selection changing.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { noteSelection(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { noteSelection(); });
    if (m_model->rowCount() > 0) {
        setCurrentIndex(m_model->index(0, m_model->descriptionColumn()));
    }
    // From here on, document changes reach documentChanged.
    m_listener.attach(m_doc.notifier());
}

TSessionLst::~TSessionLst() {
    // Detaching stops the document from calling into a list that is being destroyed.
    m_listener.detach();
}

void TSessionLst::noteSelection() {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    // The rows are sorted so m_selected lists the top row first. Rows without a session are
    // skipped.
    std::sort(rows.begin(), rows.end());
    m_selected.clear();
    for (int row : rows) {
        if (core::Period* s = m_model->sessionAt(row)) {
            m_selected.push_back(s);
        }
    }
    const QModelIndex current = currentIndex();
    m_focused = current.isValid() ? m_model->sessionAt(current.row()) : nullptr;
    // With no current cell, the focus column falls back to the description column.
    m_focusColumn = current.isValid() ? current.column() : m_model->descriptionColumn();
}

void TSessionLst::documentChanged() {
    // The sessions, the column and the widths are copied before the reset, because afterwards the
    // old rows no longer mean the same sessions.
    const std::vector<core::Period*> selected = m_selected;
    const core::Period* focused = m_focused;
    const int column = m_focusColumn;
    std::vector<int> widths;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        widths.push_back(columnWidth(c));
    }
    const int columns = m_model->columnCount();

    m_model->reset();

    // With the same column count, the user's widths are put back. When trees were added or
    // removed, category columns restart at 120 and are refitted.
    if (m_model->columnCount() == columns) {
        for (int c = 0; c < columns; ++c) {
            setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
        }
    } else {
        for (int c = m_model->firstCategoryColumn(); c < m_model->columnCount(); ++c) {
            setColumnWidth(c, kTreeWidth);
        }
        fitColumns();
    }
    setColumnHidden(0, true);
    QItemSelection selection;
    for (const core::Period* s : selected) {
        // A negative row means the session is no longer listed, so it drops out of the selection.
        const int row = core::rowOfSession(m_doc, s);
        if (row >= 0) {
            selection.select(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
        }
    }
    const int focusRow = core::rowOfSession(m_doc, focused);
    if (focusRow >= 0) {
        // NoUpdate moves only the current cell. The select call after it replaces the whole old
        // selection.
        selectionModel()->setCurrentIndex(m_model->index(focusRow, column), QItemSelectionModel::NoUpdate);
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // The members are synced again with whatever survived the change.
    noteSelection();
}

QRect TSessionLst::rowRect(int row, int height) const {
    // Example: row 10 with height 20 and vertical offset 150 puts the row's top at 200 - 150 = 50.
    return {viewport()->rect().left(), row * height - verticalOffset(), viewport()->width(), height};
}

QRect TSessionLst::rowRect(int row) const {
    return rowRect(row, indexRowSizeHint(m_model->index(0, 0)));
}

void TSessionLst::followClock() {
    // Every row is as high as the first (the height QTreeView takes for them all) and the list is flat, so a
    // row's place follows from its number. QTreeView's own visualRect finds the row by a search from the one it
    // looked at last, which can walk all million rows when that one lies just below.
    const QRect area = viewport()->rect();
    const QModelIndex first = indexAt(QPoint(0, 0));
    if (!first.isValid()) {
        return;
    }
    // All rows share the first row's height, because uniform row heights are on.
    const int height = indexRowSizeHint(m_model->index(0, 0));
    for (int row = first.row(); row < m_model->rowCount(); ++row) {
        const QRect rect = rowRect(row, height);
        // A height of 0 would give every row the same top, so the walk would never pass the bottom
        // edge. It stops instead.
        if (rect.top() > area.bottom() || height <= 0) {
            break;
        }
        const core::Period* session = m_model->sessionAt(row);
        // Only sessions not yet stopped have growing ends and lengths, so only their rows are
        // repainted.
        if (session != nullptr && !session->stopped()) {
            viewport()->update(rect);
        }
    }
}

void TSessionLst::activate() {
    const std::vector<core::Period*> selected = m_selected;
    if (selected.empty() || m_focused == nullptr) {
        return;
    }
    const int column = m_focusColumn;
    // Columns left of the trees only edit, and only when exactly one session is selected and the
    // column is the day bar or further right.
    if (column < m_model->firstCategoryColumn()) {
        if (selected.size() == 1 && column >= m_model->dayBarColumn() && editSession) {
            editSession(*selected.front());
        }
        return;
    }
    // Example: if firstCategoryColumn is 4 and the focused column is 6, the session is moved
    // within tree 2.
    const auto system = static_cast<std::size_t>(column - m_model->firstCategoryColumn());
    // The dialog starts from the top selected session's category in that tree. If it has none,
    // nothing happens.
    core::Category* start = selected.front()->categoryOf(system);
    if (start == nullptr || !choose) {
        return;
    }
    // The dialog offers the categories of this one tree only, so a session cannot land in another tree.
    core::Category* chosen = choose(start, QString::fromStdString(m_doc.translate("session.move.info")),
                                    QString::fromStdString(m_doc.translate("session.move.caption")));
    if (chosen != nullptr && chosen->system() == start->system()) {
        core::moveSessions(m_doc, selected, chosen->system(), chosen);
    }
}

void TSessionLst::deleteSelected() {
    const std::vector<core::Period*> selected = m_selected;
    // Nothing is deleted without a prompter or without a Yes answer.
    if (selected.empty() || m_prompter == nullptr ||
        m_prompter->askYesNo(m_doc.translate("session.ConfirmDelete"), m_doc.translate("Delete"),
                             core::Prompter::Icon::Question) != core::Prompter::Answer::Yes) {
        return;
    }
    std::vector<int> rows;
    for (const core::Period* s : selected) {
        rows.push_back(core::rowOfSession(m_doc, s));
    }
    // The row to focus is worked out from the rows before deletion. Its session is looked up now
    // so it can be found again afterwards.
    const int focusRow = core::rowToFocusAfterDelete(rows, m_model->rowCount());
    core::Period* focus = focusRow >= 0 ? m_model->sessionAt(focusRow) : nullptr;
    const int column = m_focusColumn;
    // The running session is stopped through the callback before it is deleted.
    if (stopCurrent && std::find(selected.begin(), selected.end(), m_doc.currentSession()) != selected.end()) {
        stopCurrent();
    }
    // The selection is cleared and focus moved to the surviving session before deletion. That way
    // documentChanged, when the document reports the deletion, restores that session and does not
    // look up deleted ones.
    clearSelection();
    const int row = core::rowOfSession(m_doc, focus);
    if (row >= 0) {
        selectionModel()->setCurrentIndex(m_model->index(row, column),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    m_doc.deleteSessions(selected);
}

void TSessionLst::keyPressEvent(QKeyEvent* event) {
    // Keypad Enter carries KeypadModifier, so it is accepted too. Keys pressed with Shift or Ctrl
    // go to QTreeView.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            activate();
            return;
        }
        if (event->key() == Qt::Key_Delete) {
            deleteSelected();
            return;
        }
    }
    QTreeView::keyPressEvent(event);
}

void TSessionLst::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    // The columns are refitted after the base class has resized the viewport.
    fitColumns();
}

void TSessionLst::fitColumns() {
    std::vector<int> visible;
    std::vector<int> widths;
    // In the order the user arranged them, so the last one on screen takes what rounding leaves.
    for (int v = 0; v < header()->count(); ++v) {
        const int c = header()->logicalIndex(v);
        if (!isColumnHidden(c)) {
            visible.push_back(c);
            widths.push_back(columnWidth(c));
        }
    }
    // fitted holds one width per visible column, in the same on-screen order.
    const std::vector<int> fitted = core::fitSessionColumns(widths, viewport()->width());
    for (std::size_t i = 0; i < visible.size(); ++i) {
        setColumnWidth(visible[i], fitted[i]);
    }
}

} // namespace horvik::app
