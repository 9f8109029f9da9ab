#pragma once

#include "core/lists/ListGeometry.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QPixmap>

class QPainter;

namespace horvik::app {

/// A virtual, single-selection list painted by its owner. It holds no rows: it asks `count()` and paints each
/// visible row through `paintRow`, so a list of any length costs only the rows on screen. It scrolls, selects
/// by keys and mouse, and paints through one back buffer.
class ListCtrl : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ListCtrl(QWidget* parent = nullptr);

    virtual int count() const = 0;

    int selectedIndex() const { return m_state.selectedIndex; }
    int topIndex() const { return m_state.topIndex; }
    int rowHeight() const { return m_state.rowHeight; }
    int wheelRemainder() const { return m_state.wheelRemainder; }
    bool selectionValid() const { return m_state.selectionValid(count()); }
    /// Whole rows that fit in the client area.
    int visibleRows() const;

    /// Scrolls so that `row` is on the page (only while the selection is valid).
    void ensureVisible(int row);
    /// Selects `row` without asking `mayChangeSelection`, scrolls it into view and reports the change.
    void select(int row);
    /// Clamps `row` to the rows and selects it when it differs and `mayChangeSelection` agrees.
    void selectChecked(int row);
    int rowAt(int y) const { return m_state.rowAt(y, count()); }
    int rowTop(int row) const { return m_state.rowTop(row); }

    void showScrollBar();
    void hideScrollBar();
    bool scrollBarShown() const { return m_state.scrollBarManaged; }

    /// Size or rows changed: scroll range, top and selection are brought up to date and the list repaints.
    virtual void refresh();

    /// A list may be squeezed to nothing; the view decides its size.
    QSize minimumSizeHint() const override { return {0, 0}; }

    void setColourRows(bool on) { m_colourRows = on; }
    void setFocusRow(bool on) { m_focusRow = on; }
    void setSeparators(bool on) { m_separators = on; }
    bool colourRows() const { return m_colourRows; }
    bool focusRow() const { return m_focusRow; }
    bool separators() const { return m_separators; }

protected:
    virtual void selectionChanged();
    virtual bool mayChangeSelection();
    virtual void focusGained();
    virtual void focusLost();
    virtual void bufferCreated(QPainter& painter);
    virtual void paintRow(QPainter& painter, int row, int y);
    /// False skips the rows (and what follows them).
    virtual bool beginPaint(QPainter& painter);
    virtual void afterRows(QPainter& painter, int y);
    virtual QColor textColour(int row, int visibleRow) const;
    virtual QColor backgroundColour(int row, int visibleRow) const;
    virtual bool separatorBelow(int row) const;
    virtual void columnsChanged();
    virtual void scrolledHorizontally();

    /// After the base handling of a press (selection, focus); `previousSelection` is the selection before it.
    virtual void rowsPressed(QMouseEvent* event, bool doubleClick, int previousSelection);

    /// Set while a row is painted whose last pixel line is a separator.
    bool rowHasSeparator() const { return m_rowHasSeparator; }
    core::ListState& state() { return m_state; }
    const core::ListState& state() const { return m_state; }
    /// The number of rows the control's height holds, for paging keys.
    int pageRows() const;
    /// Writes the top to the scroll bar and takes back what it allows.
    void syncScrollBar();
    static void drawFocusRect(QPainter& painter, const QRect& rect);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void pressed(QMouseEvent* event, bool doubleClick);
    void pageAction(int action);

    core::ListState m_state;
    bool m_colourRows = true;
    bool m_focusRow = true;
    bool m_separators = false;
    bool m_rowHasSeparator = false;
    bool m_syncing = false;
    QPixmap m_buffer;
};

} // namespace horvik::app
