/*
 * Shows a timesheet as a grid of category columns followed by seven weekday columns (Sunday first)
 * and a total column. rebuild takes the finished sessions' sums from a cache keyed on the
 * document's change count and the request, adds the running sessions, sorts by the chosen category
 * column and rebuilds the columns, keeping the day and total widths the user set. Painting draws
 * week headings across the whole row, trims category paths to what fits, and draws a separator
 * above each total row. Printing gives each column not narrower than the collapse limit a share of
 * the page in proportion to its on-screen width.
 */
#include "app/reports/TimeSheetCtrl.h"

#include "app/lists/AppTexts.h"
#include "core/model/AdvTimerFile.h"

#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace horvik::app {

namespace {

// The comparisons elsewhere are strictly greater, so a section of exactly 9 pixels counts as
// collapsed and one of 10 is shown.
constexpr int kCollapsedWidth = 9; // a column this narrow is neither exported nor printed

// Returns the short weekday names of the default locale with Sunday at index 0 and Saturday at
// index 6.
std::array<std::string, 7> weekdayNames() {
    std::array<std::string, 7> names;
    const QLocale locale;
    // Qt counts Monday as 1 and Sunday as 7.
    for (int i = 0; i < 7; ++i) {
        // i = 0 asks Qt for day 7 (Sunday); i = 1..6 map straight to Monday..Saturday.
        names[static_cast<std::size_t>(i)] = fromQt(locale.dayName(i == 0 ? 7 : i, QLocale::ShortFormat));
    }
    return names;
}

} // namespace

// The translate lambda captures this, so the cell texts read m_texts for as long as the control
// lives; the weekday names and the decimal point come from the locale current at construction.
TimeSheetCtrl::TimeSheetCtrl(core::AdvTimerFile& document, const AppTexts& texts, const core::DateTimeFormatter& dates,
                             QWidget* parent)
    : GridCtrl(parent), m_doc(document), m_texts(texts), m_dates(dates) {
    setObjectName(QStringLiteral("TimeSheetCtrl"));
    setSeparators(true);
    m_cells = std::make_unique<core::TimesheetTexts>(
        m_doc, m_sheet, m_dates, [this](const std::string& key) { return m_texts.translate(key); }, weekdayNames(),
        QLocale().decimalPoint().at(0).toLatin1());
}

TimeSheetCtrl::~TimeSheetCtrl() = default;

void TimeSheetCtrl::setupColumns() {
    // The category columns come with every rebuild; the weekend starts almost collapsed.
    const std::array<std::string, 7> names = weekdayNames();
    // In the Sunday-first order the first and last entries are Sunday and Saturday, so weight 1
    // leaves both weekend days nearly collapsed.
    static constexpr int kWeights[7] = {1, 20, 20, 20, 20, 20, 1};
    for (int d = 0; d < 7; ++d) {
        addColumn(toQt(names[static_cast<std::size_t>(d)]), kWeights[d]);
    }
    addColumn(m_texts.keyText("Total"), 24);
    buildHeader();
}

void TimeSheetCtrl::rebuild(const std::vector<int>& detail, double date, int weeks) {
    // The day and total sections keep the widths the user gave them.
    std::vector<int> dayWidths = sectionWidths();
    const std::size_t oldCategories = m_sheet.shownTrees.size();
    // The old sections are the old categories followed by the eight fixed ones; e.g. 2 categories
    // and 10 sections leave the last 8 widths after erasing 2. Fewer sections than that (the first
    // build) fall back to the default widths.
    if (dayWidths.size() >= oldCategories + 8) {
        dayWidths.erase(dayWidths.begin(), dayWidths.begin() + static_cast<std::ptrdiff_t>(oldCategories));
    } else {
        dayWidths = {5, 100, 100, 100, 100, 100, 5, 120};
    }
    // The change count makes any document edit miss the cache; the optional starts empty, so the
    // first rebuild always computes.
    SumsKey key{m_doc.changes(), detail, date, weeks};
    if (m_finishedFor != key) {
        m_finished = core::finishedTimesheetSums(m_doc, detail, date, weeks);
        m_finishedFor = std::move(key);
    }
    // Running sessions are added on every rebuild with the current time, so their hours grow
    // between edits without recomputing the finished sums.
    m_sheet = core::timesheetWithRunning(m_finished, m_doc, m_doc.now());
    const std::size_t categories = m_sheet.shownTrees.size();
    // The sheet comes sorted by its first category column; a column the user chose stays chosen while it exists
    // (the view rebuilds on every change and on its refresh timer).
    if (static_cast<std::size_t>(m_sortColumn) >= categories) {
        // When the categories shrink below the remembered column, sorting falls back to the first
        // category column.
        m_sortColumn = 0;
    }
    core::sortTimesheet(m_sheet, static_cast<std::size_t>(m_sortColumn));

    int sum = 0;
    for (int w : dayWidths) {
        sum += w;
    }
    // Category columns get 2.5 times the average day width; with the defaults 630 / 8 = 78.75,
    // times 2.5 gives 196.
    const int categoryWidth =
        dayWidths.empty() ? 250 : static_cast<int>(std::trunc(2.5 * sum / static_cast<double>(dayWidths.size())));
    std::vector<int> order;
    std::vector<int> widths;
    const std::vector<ColInfo> old = columns();
    // Rebuild the column list: categories first (by tree), then the eight fixed columns.
    clearColumns();
    for (std::size_t c = 0; c < categories; ++c) {
        addColumn(toQt(m_cells->heading(c)), 1);
        order.push_back(static_cast<int>(c));
        widths.push_back(categoryWidth);
    }
    for (std::size_t d = 0; d < 8; ++d) {
        // Once there were eight fixed columns their captions carry over, keeping the weekday names
        // and total caption set by setupColumns.
        addColumn(old.size() >= 8 ? old[old.size() - 8 + d].caption : toQt(m_cells->heading(categories + d)), 1);
        order.push_back(static_cast<int>(categories + d));
        widths.push_back(dayWidths[d]);
    }
    buildHeader(order, widths);
    fitColumns();
    refresh();
}

std::vector<bool> TimeSheetCtrl::shownColumns() const {
    // Without a header no widths are known, so every column counts as shown; otherwise a column
    // starts hidden and only a section wider than the collapse limit marks it shown.
    std::vector<bool> shown(m_cells->columnCount(), header() == nullptr);
    const std::vector<int> widths = sectionWidths();
    for (int s = 0; s < sectionCount(); ++s) {
        const int column = sectionColumn(s);
        if (column >= 0 && static_cast<std::size_t>(column) < shown.size()) {
            shown[static_cast<std::size_t>(column)] = widths[static_cast<std::size_t>(s)] > kCollapsedWidth;
        }
    }
    return shown;
}

void TimeSheetCtrl::paintRow(QPainter& painter, int row, int y) {
    const core::WeekTime& r = m_sheet.rows[static_cast<std::size_t>(row)];
    // Only week headings are drawn here; other rows go through the base class and its paintCell.
    if (r.kind != core::WeekTime::Kind::Heading) {
        GridCtrl::paintRow(painter, row, y);
        return;
    }
    // A week's heading runs across the whole width.
    const QRect band(0, y, viewport()->width(), rowHeight());
    // Colours are asked for with both the row and its position in the visible rows, as the base
    // class uses them.
    painter.fillRect(band, backgroundColour(row, row - topIndex()));
    painter.setPen(textColour(row, row - topIndex()));
    painter.drawText(band.adjusted(margin(), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     toQt(m_cells->weekText(static_cast<std::size_t>(row))));
}

void TimeSheetCtrl::paintCell(QPainter& painter, int row, int column, int left, int y, int right) {
    GridCtrl::paintCell(painter, row, column, left, y, right);
    if (column < 0 || static_cast<std::size_t>(column) >= m_cells->columnCount()) {
        return;
    }
    const std::string text = m_cells->cell(static_cast<std::size_t>(row), static_cast<std::size_t>(column));
    if (text.empty()) {
        return;
    }
    const QRect cell(QPoint(left, y), QPoint(right, y + rowHeight() - 1));
    if (m_cells->isCategoryColumn(static_cast<std::size_t>(column))) {
        const QFontMetrics metrics = painter.fontMetrics();
        // The width minus 4 leaves room for the 2-pixel left inset and a small gap on the right.
        const std::string shown = core::pathTailThatFits(
            text, [&metrics](const std::string& s) { return metrics.horizontalAdvance(toQt(s)); }, cell.width() - 4);
        painter.drawText(cell.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, toQt(shown));
    } else {
        painter.drawText(cell.adjusted(0, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter, toQt(text));
    }
}

bool TimeSheetCtrl::separatorBelow(int row) const {
    const std::size_t next = static_cast<std::size_t>(row) + 1;
    // True when the next row is a week total, so the line is drawn above each total; the last row
    // gets none.
    return next < m_sheet.rows.size() && m_sheet.rows[next].kind == core::WeekTime::Kind::Total;
}

void TimeSheetCtrl::headerClicked(int section) {
    const int column = sectionColumn(section);
    // Only category columns sort; clicks on day or total headers do nothing.
    if (column < 0 || !m_cells->isCategoryColumn(static_cast<std::size_t>(column))) {
        return;
    }
    // Remembered so the next rebuild sorts by it again; this click only re-sorts and repaints.
    m_sortColumn = column;
    core::sortTimesheet(m_sheet, static_cast<std::size_t>(column));
    viewport()->update();
}

void TimeSheetCtrl::printPages(QPrinter& printer, QPainter& painter) const {
    QFont font(QStringLiteral("Arial"), 10);
    painter.setFont(font);
    const QRect page = painter.viewport();
    // Line height is 1.2 times the font height measured on the printer device, not the screen.
    const int lineHeight = static_cast<int>(QFontMetrics(font, painter.device()).height() * 1.2);
    // The printed columns share the page in proportion to their widths on screen.
    std::vector<int> columnsShown;
    std::vector<int> screenWidths;
    const std::vector<int> widths = sectionWidths();
    int total = 0;
    for (int s = 0; s < sectionCount(); ++s) {
        if (widths[static_cast<std::size_t>(s)] > kCollapsedWidth) {
            columnsShown.push_back(sectionColumn(s));
            screenWidths.push_back(widths[static_cast<std::size_t>(s)]);
            total += widths[static_cast<std::size_t>(s)];
        }
    }
    // Nothing is printed when every column is collapsed or the font has no height.
    if (total == 0 || lineHeight <= 0) {
        return;
    }
    std::vector<int> lefts;
    std::vector<int> pageWidths;
    int used = 0;
    for (int w : screenWidths) {
        // Widths scale by page width over total screen width; 64-bit products avoid overflow. E.g.
        // screen widths 200, 300, 500 on a 1000-unit page give lefts 0, 200, 500.
        lefts.push_back(page.left() + static_cast<int>(static_cast<qint64>(page.width()) * used / total));
        pageWidths.push_back(static_cast<int>(static_cast<qint64>(page.width()) * w / total));
        used += w;
    }
    // At least one line per page even when the page is shorter than a line.
    const int linesPerPage = std::max(1, page.height() / lineHeight);
    // One line less is passed for the first page, matching the heading line that only the first
    // page prints.
    const std::vector<std::size_t> starts = core::pageStarts(m_sheet.rows.size(), linesPerPage - 1, linesPerPage);
    // Each cell ends a fifth of a line height short of the next column's left, leaving a gap
    // between columns.
    const int inset = static_cast<int>(0.2 * lineHeight);
    QFont bold = font;
    bold.setBold(true);
    QFont italic = font;
    italic.setItalic(true);
    for (std::size_t p = 0; p < starts.size(); ++p) {
        if (p > 0) {
            printer.newPage();
        }
        int y = page.top();
        if (p == 0) {
            painter.setFont(bold);
            for (std::size_t i = 0; i < columnsShown.size(); ++i) {
                const auto column = static_cast<std::size_t>(columnsShown[i]);
                const QRect cell(lefts[i], y, pageWidths[i] - inset, lineHeight);
                painter.drawText(
                    cell, (m_cells->isCategoryColumn(column) ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                    toQt(m_cells->heading(column)));
            }
            y += lineHeight;
        }
        // A page runs up to the next page's first row, the last page up to the end of the sheet.
        const std::size_t end = p + 1 < starts.size() ? starts[p + 1] : m_sheet.rows.size();
        for (std::size_t row = starts[p]; row < end; ++row, y += lineHeight) {
            const core::WeekTime& r = m_sheet.rows[row];
            if (r.kind == core::WeekTime::Kind::Heading) {
                painter.setFont(italic);
                // Week headings print in italics across the whole page width, ignoring the
                // columns.
                painter.drawText(QRect(page.left(), y, page.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                                 toQt(m_cells->weekText(row)));
                continue;
            }
            for (std::size_t i = 0; i < columnsShown.size(); ++i) {
                const auto column = static_cast<std::size_t>(columnsShown[i]);
                const bool last = column + 1 == m_cells->columnCount();
                // Total rows and the last column (the week's total) print in bold.
                painter.setFont(r.kind == core::WeekTime::Kind::Total || last ? bold : font);
                const QRect cell(lefts[i], y, pageWidths[i] - inset, lineHeight);
                std::string text = m_cells->cell(row, column);
                if (m_cells->isCategoryColumn(column)) {
                    const QFontMetrics metrics(painter.font(), painter.device());
                    text = core::pathTailThatFits(
                        text, [&metrics](const std::string& s) { return metrics.horizontalAdvance(toQt(s)); },
                        cell.width());
                    painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, toQt(text));
                } else {
                    painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, toQt(text));
                }
            }
        }
    }
}

} // namespace horvik::app
