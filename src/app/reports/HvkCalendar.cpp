/*
 * A widget that paints a calendar grid: row 0 holds day names, column 0 holds the month of each
 * week, and the other cells are days placed by m_grid. The contents of the days come from
 * core::calendarDays through computeDays(). That call runs only after rebuild() has marked them
 * stale, so several changes in a row cost one computation. The observer calls rebuild(),
 * followClock() and documentGone(). Keys and clicks move the grid's selection and report it
 * through cellSelected, datesMoved or dayActivated. After documentGone() day cells show only their
 * dates.
 */
#include "app/reports/HvkCalendar.h"

#include "app/lists/QtDates.h"
#include "app/lists/TreeImages.h"
#include "core/model/Plan.h"
#include "core/reports/SessionList.h"
#include "core/time/DateTime.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace horvik::app {

namespace {

constexpr int kHeadingHeight = 20;
constexpr int kTextLeft = 5;
constexpr int kTextTop = 2;
constexpr int kDateBand = 15;
constexpr int kContentTop = 20;
constexpr int kBarHeight = 5;
constexpr int kLaneStep = 7;
constexpr int kTodoImage = 14;

} // namespace

// The grid starts on today's day number with 6 rows. m_observer is the last member declared, so it
// is built only after the state that its callbacks use.
HvkCalendar::HvkCalendar(core::AdvTimerFile& document, const TreeImages& images, double rowHeightFactor,
                         QWidget* parent)
    : QWidget(parent), m_doc(&document), m_images(images), m_rowFactor(rowHeightFactor),
      m_grid(std::floor(document.now()), 6), m_observer(std::make_unique<ListDocView<HvkCalendar>>(document, *this)) {
    setObjectName(QStringLiteral("HvkCalendar"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 80);
    rebuild();
}

HvkCalendar::~HvkCalendar() = default;

// Totals only change what is painted, so a repaint is enough. Bars and items change the computed
// days, so those setters rebuild.
void HvkCalendar::setDayTotals(bool on) {
    m_totals = on;
    update();
}

void HvkCalendar::setSessionBars(bool on) {
    m_contents.sessions = on;
    rebuild();
}

void HvkCalendar::setTodoItems(bool on) {
    m_contents.items = on;
    rebuild();
}

// Unlike scroll() and stepMonth(), the two goTo calls emit no datesMoved.
void HvkCalendar::goToCentred(double date) {
    m_grid.goToCentred(date);
    rebuild();
}

void HvkCalendar::goToBottom(double date) {
    m_grid.goToBottom(date);
    rebuild();
}

void HvkCalendar::scroll(int days) {
    m_grid.scroll(days);
    rebuild();
    Q_EMIT datesMoved(m_grid.selectedDate());
}

void HvkCalendar::stepMonth(bool forward) {
    m_grid.stepMonth(forward);
    rebuild();
    Q_EMIT datesMoved(m_grid.selectedDate());
}

// Dates are day numbers. With firstDay 45000, date 45003 gives index 3, and a date before 45000 or
// past the last shown day gives nullptr.
const core::CalDay* HvkCalendar::day(int date) const {
    computeDays();
    const int index = date - m_grid.firstDay();
    if (index < 0 || static_cast<std::size_t>(index) >= m_days.size()) {
        return nullptr;
    }
    return &m_days[static_cast<std::size_t>(index)];
}

void HvkCalendar::rebuild() {
    // The days are computed when they are next asked for: a view that is built sets several options in a row,
    // each of which would otherwise go over every session again.
    m_daysStale = true;
    update();
}

void HvkCalendar::computeDays() const {
    if (!m_daysStale) {
        return;
    }
    // The flag is cleared first, so a call during the computation does not start it again.
    m_daysStale = false;
    if (m_doc != nullptr) {
        // The time of this computation is kept; followClock passes it to core::followRunning.
        m_computedAt = m_doc->now();
        m_days = core::calendarDays(*m_doc, m_grid.firstDay(), m_grid.dayCount(), m_contents);
    } else {
        m_days.clear();
    }
}

void HvkCalendar::followClock() {
    // Days that are stale, a document that is gone, or a refusal from followRunning to patch the
    // days in place all fall back to a full recompute and a full repaint.
    if (m_daysStale || m_doc == nullptr || !core::followRunning(*m_doc, m_days, m_grid.firstDay(), m_computedAt)) {
        m_daysStale = true;
        update();
        return;
    }
    // Only the days with a running session have changed: a month of a busy team holds thousands of bars.
    for (std::size_t i = 0; i < m_days.size(); ++i) {
        const auto& sessions = m_days[i].sessions;
        if (std::any_of(sessions.begin(), sessions.end(),
                        [](const core::CalEntry& entry) { return !entry.session->stopped(); })) {
            const int index = static_cast<int>(i);
            // Day i sits in row 1 + i / 7, column 1 + i % 7. For example, i = 9 gives row 2,
            // column 3.
            update(cellRect(1 + index / 7, 1 + index % 7));
        }
    }
}

void HvkCalendar::documentGone() {
    m_doc = nullptr;
    m_days.clear();
    // The days are left empty and not stale, so day() returns nullptr for every date from now on.
    m_daysStale = false;
    update();
}

// At least 25 pixels, so the first lane of bars fits below the date band. With a line height of 14
// and a factor of 3, a row is 42.
int HvkCalendar::rowHeight() const {
    return std::max(static_cast<int>(fontMetrics().boundingRect(QStringLiteral("X")).height() * m_rowFactor),
                    kContentTop + kBarHeight);
}

int HvkCalendar::headingWidth() const {
    return fontMetrics().horizontalAdvance(QStringLiteral("www 2007")) + 3 + kTextLeft;
}

// A cell's left edge is the sum of the widths of the columns before it. Row 0 is 20 high at the
// top; with rowHeight 40, row 3 starts at 20 + 2 * 40 = 100.
QRect HvkCalendar::cellRect(int row, int column) const {
    const std::vector<int> widths = core::calendarColumnWidths(width(), headingWidth());
    int left = 0;
    for (int c = 0; c < column && c < static_cast<int>(widths.size()); ++c) {
        left += widths[static_cast<std::size_t>(c)];
    }
    const int top = row == 0 ? 0 : kHeadingHeight + (row - 1) * rowHeight();
    const int height = row == 0 ? kHeadingHeight : rowHeight();
    return {left, top, widths[static_cast<std::size_t>(std::clamp(column, 0, 7))], height};
}

std::pair<int, int> HvkCalendar::cellAt(const QPoint& point) const {
    // A linear search over every cell on screen.
    for (int r = 0; r < m_grid.rows(); ++r) {
        for (int c = 0; c < 8; ++c) {
            if (cellRect(r, c).contains(point)) {
                return {r, c};
            }
        }
    }
    return {-1, -1};
}

void HvkCalendar::fitRows() {
    // Rows are recomputed only when the count changes, so a resize that keeps the count costs just
    // the repaint Qt does anyway.
    const int rows = core::calendarRowsFor(height(), kHeadingHeight, rowHeight());
    if (rows != m_grid.rows()) {
        m_grid.setRows(rows);
        rebuild();
    }
}

void HvkCalendar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitRows();
}

void HvkCalendar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    for (int r = 0; r < m_grid.rows(); ++r) {
        for (int c = 0; c < 8; ++c) {
            paintCell(painter, r, c, cellRect(r, c));
        }
    }
}

void HvkCalendar::paintCell(QPainter& painter, int row, int column, const QRect& rect) {
    const QPalette& pal = palette();
    // The heading row and the heading column are drawn as raised buttons and can never be
    // selected.
    const bool fixed = row == 0 || column == 0;
    const bool selected = !fixed && row == m_grid.selectedRow() && column == m_grid.selectedColumn();
    const QColor back = pal.color(fixed ? QPalette::Button : selected ? QPalette::Highlight : QPalette::Base);
    const QColor text = pal.color(fixed ? QPalette::ButtonText : selected ? QPalette::HighlightedText : QPalette::Text);
    painter.fillRect(rect, back);
    if (fixed) {
        painter.setPen(pal.color(QPalette::Light));
        painter.drawLine(rect.topLeft(), rect.topRight());
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
        painter.setPen(pal.color(QPalette::Dark));
        // Dark lines two pixels inside the bottom and right edges, which the grid lines drawn next
        // leave visible.
        painter.drawLine(rect.left(), rect.bottom() - 2, rect.right() - 2, rect.bottom() - 2);
        painter.drawLine(rect.right() - 2, rect.top(), rect.right() - 2, rect.bottom() - 2);
    }
    // The grid lines are the cells' own: along the bottom and the right edge.
    painter.setPen(pal.color(QPalette::Text));
    painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    painter.setPen(text);
    // The text baseline is 2 pixels below the top plus the font's ascent.
    const QPoint at(rect.left() + kTextLeft, rect.top() + kTextTop + fontMetrics().ascent());
    const QLocale locale;
    if (row == 0 && column >= 1) {
        // Column 1 is Sunday: 7 in Qt's numbering.
        painter.drawText(at, locale.dayName(column == 1 ? 7 : column - 1, QLocale::ShortFormat));
    } else if (column == 0 && row >= 1) {
        // Each week is labelled with the month of its Sunday, which is column 1.
        painter.drawText(at, locale.toString(qtDate(m_grid.cellDate(row, 1)), QStringLiteral("MMM yyyy")));
    } else if (row >= 1 && column >= 1) {
        paintDay(painter, m_grid.cellDate(row, column), rect, selected);
    }
    if (selected && hasFocus()) {
        QPen pen(text, 1, Qt::DotLine);
        painter.setPen(pen);
        painter.drawRect(rect.adjusted(0, 0, -2, -2));
    }
}

void HvkCalendar::paintDay(QPainter& painter, int date, const QRect& rect, bool selected) {
    // The pen paintCell set, which is the normal or highlighted text colour, is also used for the
    // today frame and the session bars.
    const QColor text = painter.pen().color();
    const QColor back = palette().color(selected ? QPalette::Highlight : QPalette::Base);
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    // A band 15 pixels high under the date, drawn before the label.
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width() - 1, kDateBand), back);
    const QDate qdate = qtDate(date);
    // The first of a month also shows the month's name, so a month change is visible inside the
    // grid.
    const QString label = QLocale().toString(qdate, qdate.day() == 1 ? QStringLiteral("d MMM") : QStringLiteral("d"));
    const QFontMetrics boldMetrics(bold);
    const QPoint at(rect.left() + kTextLeft, rect.top() + kTextTop + boldMetrics.ascent());
    painter.drawText(at, label);
    if (m_doc != nullptr && date == static_cast<int>(std::floor(m_doc->now()))) {
        // Today: a frame around the date.
        painter.setPen(text);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(at.x() - 2, rect.top() + kTextTop - 1, boldMetrics.horizontalAdvance(label) + 6,
                               boldMetrics.height() + 2));
    }
    // Back to the normal font for totals and items.
    painter.setFont(font());
    const core::CalDay* content = day(date);
    if (content == nullptr) {
        return;
    }
    if (m_totals) {
        const QString total = QString::fromStdString(core::dayTotalText(content->total));
        painter.drawText(QRect(rect.left(), rect.top() + kTextTop, rect.width() - 4, fontMetrics().height()),
                         Qt::AlignRight | Qt::AlignTop, total);
    }
    int y = rect.top() + kContentTop;
    painter.save();
    // Items and bars that do not fit are cut at the cell's edges; save and restore keep the clip
    // from reaching the next cell.
    painter.setClipRect(rect.adjusted(0, 0, -1, -1));
    if (m_contents.items) {
        const QPixmap icon = m_images.pixmap(kTodoImage);
        for (const core::Plan* item : content->items) {
            // The icon sits 4 pixels above the line, and the five leading spaces of the text leave
            // room for it.
            painter.drawPixmap(rect.left(), y - 4, icon);
            const QRect box(QPoint(rect.left() + 1, y - 3), QPoint(rect.right() - 1, rect.bottom()));
            const QString line = QStringLiteral("     ") + QString::fromStdString(item->itemText());
            QRect drawn;
            painter.drawText(box, Qt::TextWordWrap, line, &drawn);
            // The next item starts 1.1 line heights of this one lower. A wrapped item drawn 30
            // high moves y by 33.
            y += static_cast<int>(1.1 * drawn.height());
        }
    }
    if (m_contents.sessions) {
        for (const core::CalEntry& entry : content->sessions) {
            // Each lane sits 7 pixels below the previous one, starting under the items.
            const int top = y + kLaneStep * entry.lane;
            if (top > rect.bottom()) {
                continue; // a lane below the cell would only be clipped away
            }
            // core::dayBar gives the bar's left and right within the cell for the part of the
            // session that lies on this date.
            const core::DayBar bar = core::dayBar(entry.start, entry.stop, date, rect.width());
            painter.fillRect(QRect(rect.left() + bar.left, top, bar.right - bar.left, kBarHeight), text);
        }
    }
    painter.restore();
}

void HvkCalendar::keyPressEvent(QKeyEvent* event) {
    using Key = core::CalendarGrid::Key;
    Key key;
    switch (event->key()) {
    case Qt::Key_Left:
        key = Key::Left;
        break;
    case Qt::Key_Right:
        key = Key::Right;
        break;
    case Qt::Key_Up:
        key = Key::Up;
        break;
    case Qt::Key_Down:
        key = Key::Down;
        break;
    case Qt::Key_PageUp:
        key = Key::PageUp;
        break;
    case Qt::Key_PageDown:
        key = Key::PageDown;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT dayActivated(m_grid.selectedDate());
        return;
    // Keys the grid does not handle go to QWidget.
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // A nonzero result from the grid means the shown days moved: the contents are rebuilt and
    // datesMoved is emitted. Otherwise only the selection moved.
    if (m_grid.key(key) != 0) {
        rebuild();
        Q_EMIT datesMoved(m_grid.selectedDate());
    } else {
        update();
        Q_EMIT cellSelected(m_grid.selectedDate());
    }
}

void HvkCalendar::mousePressEvent(QMouseEvent* event) {
    const auto [row, column] = cellAt(event->position().toPoint());
    // Clicks on the heading row or column select nothing, and the event is passed on in every
    // case.
    if (row >= 1 && column >= 1) {
        m_grid.select(row, column);
        update();
        Q_EMIT cellSelected(m_grid.selectedDate());
    }
    QWidget::mousePressEvent(event);
}

void HvkCalendar::mouseDoubleClickEvent(QMouseEvent* event) {
    const auto [row, column] = cellAt(event->position().toPoint());
    if (row >= 1 && column >= 1) {
        m_grid.select(row, column);
        update();
        Q_EMIT dayActivated(m_grid.selectedDate());
    }
}

} // namespace horvik::app
