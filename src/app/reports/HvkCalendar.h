#pragma once

#include "app/lists/ListDocView.h"
#include "core/reports/Calendar.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace horvik::app {

class TreeImages;

/// The calendar: weeks as rows from Sunday to Saturday below a heading row, the month of each week in the
/// heading column. A day cell shows its date, optionally its total, its open to-do items and its sessions as
/// bars across the day, overlapping ones in lanes below each other. Arrow keys and Page Up/Down move the
/// selection and scroll at the edges; Enter or a double click activates a day. What it shows is computed in
/// core and taken anew on every change of the document, scroll, size or switch.
class HvkCalendar : public QWidget {
    Q_OBJECT
public:
    /// A row is `rowHeightFactor` times the height of a line of text.
    HvkCalendar(core::AdvTimerFile& document, const TreeImages& images, double rowHeightFactor,
                QWidget* parent = nullptr);
    ~HvkCalendar() override;

    void setDayTotals(bool on);
    void setSessionBars(bool on);
    void setTodoItems(bool on);
    bool dayTotals() const { return m_totals; }
    bool sessionBars() const { return m_contents.sessions; }
    bool todoItems() const { return m_contents.items; }

    void goToCentred(double date);
    void goToBottom(double date);
    /// Moves the days shown by n days, keeping the selected cell, and tells of it.
    void scroll(int days);
    void stepMonth(bool forward);

    const core::CalendarGrid& grid() const { return m_grid; }
    int selectedDate() const { return m_grid.selectedDate(); }
    /// The computed day of a date on screen, or none.
    const core::CalDay* day(int date) const;
    /// Where a cell is drawn (row and column from 0, the heading ones included).
    QRect cellRect(int row, int column) const;

    // The document's observer.
    void rebuild();
    /// The clock moved on: running sessions' bars and their days' totals grow. Costs the running sessions only,
    /// unless a new day began since the last rebuild.
    void followClock();
    void documentGone();

Q_SIGNALS:
    /// The user selected a day cell.
    void cellSelected(int date);
    /// The days shown moved; the selected cell now stands for `date`.
    void datesMoved(int date);
    /// Enter or a double click on a day.
    void dayActivated(int date);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void computeDays() const;
    int rowHeight() const;
    int headingWidth() const;
    /// The cell under a point: row and column, or -1 each.
    std::pair<int, int> cellAt(const QPoint& point) const;
    void paintCell(QPainter& painter, int row, int column, const QRect& rect);
    void paintDay(QPainter& painter, int date, const QRect& rect, bool selected);
    void fitRows();

    core::AdvTimerFile* m_doc;
    const TreeImages& m_images;
    double m_rowFactor;
    core::CalendarGrid m_grid;
    core::CalendarContents m_contents;
    bool m_totals = false;
    // Computed on demand by computeDays().
    mutable std::vector<core::CalDay> m_days;
    mutable bool m_daysStale = true;
    mutable double m_computedAt = 0; // the document's now when m_days was computed
    std::unique_ptr<ListDocView<HvkCalendar>> m_observer;
};

} // namespace horvik::app
