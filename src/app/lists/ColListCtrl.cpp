/*
 * Divides each list row into cells along the sections of an attached QHeaderView. Column
 * definitions, made of a caption and a weight, become header sections through buildHeader, and the
 * section widths live in m_layout, a core::ColumnLayout. applyLayout copies those widths into the
 * header, and m_applying mutes the resize notifications that this copying raises. A header drag
 * arrives through sectionResized, m_layout accepts or limits it, and the result is written back to
 * the header; a viewport resize refits the columns through fitColumns. Painting walks sectionSpans
 * for each row and clips each cell, then afterRows draws the dividers, while mouse and tooltip
 * events map a point to a section and a row and hand them to virtual hooks.
 */
#include "app/lists/ColListCtrl.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QToolTip>

#include <algorithm>

namespace horvik::app {

ColListCtrl::ColListCtrl(QWidget* parent) : ListCtrl(parent) {
    // Tracking lets mouseMoveEvent see moves with no button held, so a hint can be hidden as soon
    // as the pointer leaves its cell.
    viewport()->setMouseTracking(true);
}

int ColListCtrl::addColumn(const QString& caption, int weight) {
    m_columns.push_back({caption, weight});
    // Returns the new column's index. A column of weight 0 is still stored and counted, but
    // buildHeader gives it no section.
    return static_cast<int>(m_columns.size()) - 1;
}

void ColListCtrl::setHeader(QHeaderView* header) {
    m_header = header;
    if (m_header == nullptr) {
        return;
    }
    // The header owns the model as its Qt parent. The model starts with no columns, and
    // buildHeader sets how many there are.
    m_headerModel = new QStandardItemModel(0, 0, m_header);
    m_header->setModel(m_headerModel);
    // Uses the same minimum as the layout, so the header never shows a section narrower than
    // ColumnLayout allows.
    m_header->setMinimumSectionSize(core::ColumnLayout::kMinWidth);
    // Filling the client width is left to ColumnLayout::fit, so the header must not stretch its
    // last section on its own.
    m_header->setStretchLastSection(false);
    m_header->setSectionsMovable(false);
    m_header->setHighlightSections(false);
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void ColListCtrl::buildHeader() {
    std::vector<int> order;
    std::vector<int> widths;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].weight != 0) {
            order.push_back(static_cast<int>(i));
            // Only columns of non-zero weight get a section. For example, weights 5, 0, 3 give
            // order {0, 2} and widths {25, 15}.
            widths.push_back(m_columns[i].weight * 5);
        }
    }
    buildHeader(order, widths);
}

void ColListCtrl::buildHeader(const std::vector<int>& order, const std::vector<int>& widths) {
    // The order is kept even without a header, because sectionColumn reads it to map sections to
    // columns.
    m_columnOrder = order;
    if (m_header == nullptr) {
        return;
    }
    // Entries beyond the shorter vector are ignored. For example, three order entries and two
    // widths give two sections.
    const int n = static_cast<int>(std::min(order.size(), widths.size()));
    m_headerModel->setColumnCount(n);
    for (int s = 0; s < n; ++s) {
        const int column = order[static_cast<std::size_t>(s)];
        // An order entry outside the defined columns, such as -1, still gets a section, but with
        // an empty caption.
        const bool defined = column >= 0 && column < static_cast<int>(m_columns.size());
        setSectionCaption(s, defined ? m_columns[static_cast<std::size_t>(column)].caption : QString());
    }
    // The layout must hold the new widths before updateLastSectionMode and applyLayout run, since
    // applyLayout copies them from m_layout.
    m_layout = core::ColumnLayout(std::vector<int>(widths.begin(), widths.begin() + n));
    updateLastSectionMode();
    applyLayout();
}

int ColListCtrl::sectionCount() const {
    return m_header != nullptr ? m_header->count() : 0;
}

std::vector<int> ColListCtrl::sectionWidths() const {
    std::vector<int> widths;
    // Reads the sizes the header actually holds, which can differ from m_layout until applyLayout
    // runs.
    for (int s = 0; s < sectionCount(); ++s) {
        widths.push_back(m_header->sectionSize(s));
    }
    return widths;
}

void ColListCtrl::setSectionCaption(int section, const QString& caption) {
    // Sections outside the model's column range are ignored silently.
    if (m_headerModel != nullptr && section >= 0 && section < m_headerModel->columnCount()) {
        m_headerModel->setHeaderData(section, Qt::Horizontal, caption);
    }
}

int ColListCtrl::columnAt(int x) const {
    if (m_header == nullptr) {
        return 0;
    }
    // Coordinates are measured from the viewport's left edge, the same origin that sectionSpans
    // uses.
    return m_layout.sectionAt(x);
}

int ColListCtrl::columnLeft(int section) const {
    return m_header != nullptr ? m_layout.left(section) : 0;
}

void ColListCtrl::fitColumns() {
    if (sectionCount() == 0) {
        return;
    }
    // Least widths are stored by column but the layout works by section, so each section looks up
    // its column through sectionColumn. A section with no column, or with no recorded width, gets
    // 0.
    std::vector<int> least(static_cast<std::size_t>(sectionCount()), 0);
    for (int s = 0; s < sectionCount(); ++s) {
        const int column = sectionColumn(s);
        if (column >= 0 && column < static_cast<int>(m_leastColumnWidths.size())) {
            least[static_cast<std::size_t>(s)] = m_leastColumnWidths[static_cast<std::size_t>(column)];
        }
    }
    // Starts from the header's current sizes, so a width set by a drag or by a stored layout is
    // the base that fit adjusts.
    m_layout.setWidths(sectionWidths());
    m_layout.fit(viewport()->width(), m_fixedLayout, least);
    applyLayout();
    // Tells the subclass hook that the widths may have moved. The base ListCtrl does nothing with
    // it.
    columnsChanged();
}

void ColListCtrl::setLeastColumnWidth(int column, int width) {
    if (column < 0) {
        return;
    }
    if (column >= static_cast<int>(m_leastColumnWidths.size())) {
        // Grows the table with zeros, so the columns in between get no least width.
        m_leastColumnWidths.resize(static_cast<std::size_t>(column) + 1, 0);
    }
    m_leastColumnWidths[static_cast<std::size_t>(column)] = width;
}

void ColListCtrl::disableHeaderClicks() {
    if (m_header != nullptr) {
        m_header->setSectionsClickable(false);
    }
}

void ColListCtrl::applyLayout() {
    if (m_header == nullptr) {
        return;
    }
    // resizeSection makes the header report each change, and the panel routes that report back
    // into sectionResized. The flag makes sectionResized ignore these reports, so it does not
    // track this method's own writes.
    m_applying = true;
    const auto& widths = m_layout.widths();
    // Bounded by both counts, in case the header and the layout hold different numbers of
    // sections.
    for (int s = 0; s < sectionCount() && s < m_layout.count(); ++s) {
        m_header->resizeSection(s, widths[static_cast<std::size_t>(s)]);
    }
    m_applying = false;
}

void ColListCtrl::updateLastSectionMode() {
    // The header's own drag handles are offered only where a drag is allowed: never on the last divider.
    for (int s = 0; s < sectionCount(); ++s) {
        // For example, three sections in a free layout give Interactive, Interactive, Fixed. A
        // fixed layout makes every section Fixed. Without a header, sectionCount is 0 and the loop
        // does not run.
        const bool draggable = !m_fixedLayout && s + 1 < sectionCount();
        m_header->setSectionResizeMode(s, draggable ? QHeaderView::Interactive : QHeaderView::Fixed);
    }
}

void ColListCtrl::sectionResized(int section, int, int newSize) {
    if (m_applying) {
        return;
    }
    // In a fixed layout, track is never called, so the applyLayout below puts the old width back.
    // track reports whether the layout changed.
    const bool changed = !m_fixedLayout && m_layout.track(section, newSize);
    // The header has already taken the proposed width: put back what the rules allow.
    applyLayout();
    if (changed) {
        // Rows are repainted because the cell spans come from m_layout, not from the header.
        viewport()->update();
        columnsChanged();
    }
}

void ColListCtrl::sectionClicked(int section) {
    headerClicked(section);
}

// Does nothing by default; a subclass adds its columns here.
void ColListCtrl::setupColumns() {}

bool ColListCtrl::hasHint(int, int) const {
    return false;
}

QString ColListCtrl::hintText(int, int) const {
    return {};
}

void ColListCtrl::cellMouseDown(int, int, Qt::MouseButton, Qt::KeyboardModifiers, bool, int, int) {}

void ColListCtrl::columnMouseDown(int) {}

// Fills the cell only when a brush is set. paintCellFrame clears the brush first, so through the
// base frame this default paints nothing.
void ColListCtrl::paintCell(QPainter& painter, int, int, int left, int y, int right) {
    if (painter.brush().style() != Qt::NoBrush) {
        painter.fillRect(QRect(QPoint(left, y), QPoint(right, y + rowHeight() - 1)), painter.brush());
    }
}

void ColListCtrl::paintCellFrame(QPainter& painter, int row, int column, int left, int y, int right) {
    painter.setBrush(Qt::NoBrush);
    // The second argument is the row's position among the visible rows, counted from topIndex.
    painter.setPen(textColour(row, row - topIndex()));
    paintCell(painter, row, column, left, y, right);
}

bool ColListCtrl::lineRightOfCell(int, int) const {
    return true;
}

void ColListCtrl::headerClicked(int) {}

int ColListCtrl::sectionColumn(int section) const {
    // Sections past the stored order map to themselves. For example, with order {2, 0}, section 0
    // shows column 2, section 1 shows column 0 and section 2 shows column 2.
    return section < static_cast<int>(m_columnOrder.size()) ? m_columnOrder[static_cast<std::size_t>(section)]
                                                            : section;
}

std::vector<std::pair<int, int>> ColListCtrl::sectionSpans() const {
    std::vector<std::pair<int, int>> spans;
    if (sectionCount() == 0) {
        // Without a header, the whole row is painted as one cell, which sectionColumn(0) maps to a
        // column.
        spans.emplace_back(0, viewport()->width());
        return spans;
    }
    int left = 0;
    // Spans run back to back from x = 0. For example, widths {25, 15} give spans (0, 25) and (25,
    // 40).
    for (int w : m_layout.widths()) {
        spans.emplace_back(left, left + w);
        left += w;
    }
    return spans;
}

void ColListCtrl::paintRow(QPainter& painter, int row, int y) {
    // Leaves out the row's bottom pixel when ListCtrl drew a separator there.
    const int height = rowHeight() - (rowHasSeparator() ? 1 : 0);
    const auto spans = sectionSpans();
    for (std::size_t s = 0; s < spans.size(); ++s) {
        const auto [left, right] = spans[s];
        // Recorded for paintingSection(), so an override can tell which section it is painting.
        m_paintingSection = static_cast<int>(s);
        // Saved and restored, so one cell's clip, pen and brush do not carry over to the next
        // cell.
        painter.save();
        // The clip stops one pixel short of the span's right edge, and that pixel is left for
        // afterRows' divider. For example, span (0, 25) clips x from 0 to 23, and the divider
        // falls at x = 24.
        painter.setClipRect(QRect(left, y, right - 1 - left, height));
        paintCellFrame(painter, row, sectionColumn(static_cast<int>(s)), left, y, right - 1);
        painter.restore();
    }
}

void ColListCtrl::afterRows(QPainter& painter, int) {
    if (sectionCount() == 0) {
        return;
    }
    // Uses the same last row as ListCtrl::paintEvent, so dividers are drawn only beside rows that
    // were painted.
    const int end = state().paintEnd(viewport()->height(), count());
    const auto spans = sectionSpans();
    painter.setPen(Qt::gray);
    for (std::size_t s = 0; s < spans.size(); ++s) {
        const int x = spans[s].second - 1;
        const int column = sectionColumn(static_cast<int>(s));
        for (int row = std::max(topIndex(), 0); row < end; ++row) {
            // Asked for each row, so a subclass can leave out the divider beside chosen cells.
            if (lineRightOfCell(row, column)) {
                const int top = rowTop(row);
                painter.drawLine(x, top, x, top + rowHeight() - 1);
            }
        }
    }
}

void ColListCtrl::scrolledHorizontally() {
    ListCtrl::scrolledHorizontally();
    if (m_header != nullptr) {
        // Repaints the header's own viewport as well as the list, so both show the same scroll
        // position.
        m_header->viewport()->update();
    }
}

void ColListCtrl::rowsPressed(QMouseEvent* event, bool doubleClick, int previousSelection) {
    // Stored before the hooks run, so they can read previousSelection(). ListCtrl::pressed has
    // already selected the clicked row by this point.
    m_previousSelection = previousSelection;
    const QPoint p = event->position().toPoint();
    const int column = columnAt(p.x());
    const int row = rowAt(p.y());
    // Runs before cellMouseDown, so the column handler, such as GridCtrl's current column, is
    // updated before the cell handler sees the press.
    columnMouseDown(column);
    cellMouseDown(column, row, event->button(), event->modifiers(), doubleClick, p.x(), p.y());
}

void ColListCtrl::resizeEvent(QResizeEvent* event) {
    ListCtrl::resizeEvent(event);
    // The base refresh runs first, and then the sections are refitted to the new viewport width.
    fitColumns();
}

void ColListCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const int row = rowAt(p.y());
    if (row >= 0) {
        const int column = columnAt(p.x());
        // Moving to another cell hides the tip now shown. The next ToolTip event then shows the
        // hint for the new cell, if it has one.
        if (row != m_hintRow || column != m_hintColumn) {
            QToolTip::hideText();
        }
        m_hintRow = row;
        m_hintColumn = column;
    } else if (m_hintRow != -1) {
        QToolTip::hideText();
        m_hintRow = -1;
    }
    ListCtrl::mouseMoveEvent(event);
}

bool ColListCtrl::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = rowAt(help->pos().y());
        const int column = columnAt(help->pos().x());
        if (row >= 0 && hasHint(column, row)) {
            const auto spans = sectionSpans();
            // The value from columnAt can be -1 or lie past the last span, and clamping keeps the
            // index valid.
            const int s = std::clamp(column, 0, static_cast<int>(spans.size()) - 1);
            const QRect cell(spans[static_cast<std::size_t>(s)].first, rowTop(row),
                             spans[static_cast<std::size_t>(s)].second - spans[static_cast<std::size_t>(s)].first,
                             rowHeight());
            // Passing the cell's rect makes Qt hide the tip when the pointer leaves that cell.
            QToolTip::showText(help->globalPos(), hintText(column, row), viewport(), cell);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        // Tool tip events are always consumed here, so the base class never handles them.
        return true;
    }
    return ListCtrl::viewportEvent(event);
}

} // namespace horvik::app
