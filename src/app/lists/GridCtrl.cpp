/*
 * Turns the column list into a grid with one current cell: the selected row in the current column.
 * The current column is a section index, which paintCellFrame compares with paintingSection.
 * Clicks set it through columnMouseDown before cellMouseDown runs, and Left and Right move it
 * through keyPressEvent.
 */
#include "app/lists/GridCtrl.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace horvik::app {

GridCtrl::GridCtrl(QWidget* parent) : ColListCtrl(parent) {
    // With row colouring off, ListCtrl paints no row backgrounds, and paintCellFrame sets its own
    // pen and brush for each cell.
    setColourRows(false);
    setFocusRow(false);
    setSeparators(false);
}

void GridCtrl::setCurrentColumn(int column) {
    // For example, with three sections, -1 becomes 0 and 5 becomes 2. Without a header the column
    // is always 0.
    column = std::clamp(column, 0, std::max(sectionCount() - 1, 0));
    if (column != m_currentColumn) {
        m_currentColumn = column;
        viewport()->update();
    }
}

void GridCtrl::paintCellFrame(QPainter& painter, int row, int column, int left, int y, int right) {
    const bool current = row == selectedIndex() && paintingSection() == m_currentColumn;
    // The cell's rect stops above the row's separator pixel, when there is one.
    const QRect cell(QPoint(left, y), QPoint(right, y + rowHeight() - (rowHasSeparator() ? 1 : 0) - 1));
    if (!colourRows()) {
        const QPalette& pal = palette();
        painter.setPen(pal.color(QPalette::Active, current ? QPalette::HighlightedText : QPalette::Text));
        painter.setBrush(pal.color(QPalette::Active, current ? QPalette::Highlight : QPalette::Base));
    }
    if (m_fillCells) {
        painter.fillRect(cell, painter.brush());
    }
    paintCell(painter, row, column, left, y, right);
    // The dotted rect marks only the current cell, only while the list has focus, and only when
    // setCellFocusRect has not turned it off.
    if (current && hasFocus() && m_cellFocusRect) {
        drawFocusRect(painter, cell.adjusted(0, 0, 1, 1));
    }
}

void GridCtrl::columnMouseDown(int column) {
    // Saved even for a click outside every section (-1), so previousCurrentColumn always holds the
    // column from before the click.
    m_previousCurrentColumn = m_currentColumn;
    if (column >= 0) {
        setCurrentColumn(column);
    }
}

void GridCtrl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        // The key is consumed even at either end, where clamping leaves the column as it is.
        setCurrentColumn(m_currentColumn + (event->key() == Qt::Key_Left ? -1 : 1));
        event->accept();
        return;
    }
    ColListCtrl::keyPressEvent(event);
}

} // namespace horvik::app
