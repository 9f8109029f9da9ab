#pragma once

#include "app/lists/ColListCtrl.h"

namespace horvik::app {

/// A column list whose selection is one cell: the selected row in the current column. Left and Right move the
/// current column, a click sets it.
class GridCtrl : public ColListCtrl {
    Q_OBJECT
public:
    explicit GridCtrl(QWidget* parent = nullptr);

    int currentColumn() const { return m_currentColumn; }
    int previousCurrentColumn() const { return m_previousCurrentColumn; }
    void setCurrentColumn(int column);
    void setCellFocusRect(bool on) { m_cellFocusRect = on; }
    void setFillCells(bool on) { m_fillCells = on; }

protected:
    void paintCellFrame(QPainter& painter, int row, int column, int left, int y, int right) override;
    void columnMouseDown(int column) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_currentColumn = 0;
    int m_previousCurrentColumn = 0;
    bool m_cellFocusRect = true;
    bool m_fillCells = true;
};

} // namespace horvik::app
