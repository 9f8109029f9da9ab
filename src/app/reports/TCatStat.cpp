/*
 * Shows a category tree with a strip column that draws one cell per activity bucket. recompute
 * reads the finished sessions into m_finished and adds the running ones to build m_activity.
 * followClock only adds the running sessions to m_finished again. The list's horizontal scroll bar
 * counts buckets rather than pixels: firstVisibleBucket is activity.first plus its value, and
 * paintCell and StripHeading both start from it. StripHeading sits on the header's viewport, and
 * every paint moves it over the strip column's section through beginPaint and placeHeading.
 */
#include "app/reports/TCatStat.h"

#include "app/lists/AppTexts.h"
#include "app/lists/CatTreeContext.h"
#include "app/lists/ListPanel.h"
#include "core/model/AdvTimerFile.h"
#include "core/model/CatSys.h"
#include "core/time/DateTime.h"
#include "core/time/DateTimeFormatter.h"

#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>

namespace horvik::app {

namespace {

constexpr int kNarrowest = 5; // a strip narrower than this is not drawn

QString dayOfMonth(double date) {
    char buf[8];
    // The day field is padded to two digits, so 5 becomes "05".
    std::snprintf(buf, sizeof buf, "%02d", core::decodeDateTime(date).day);
    return QString::fromLatin1(buf);
}

} // namespace

TCatStat::TCatStat(CatTreeContext& context, core::CatSys* system, const core::DateTimeFormatter& dates,
                   QWidget* parent)
    : TCatTree(core::TreeMode::StatisticsTree, context, system, parent), m_treeContext(context), m_dates(dates) {
    setObjectName(QStringLiteral("TCatStat"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // One scroll step is one bucket, because firstVisibleBucket adds the bar's value to the first
    // bucket.
    horizontalScrollBar()->setSingleStep(1);
    // The buckets and the scroll range are ready before the first paint.
    recompute();
}

TCatStat::~TCatStat() = default;

void TCatStat::setupColumns() {
    TCatTree::setupColumns();
    // Two texts every pack has, so the heading follows the language without a key of its own.
    const core::AdvTimerFile& doc = m_treeContext.document();
    addColumn(toQt(doc.translate("main.timesp") + " & " + doc.translate("main.planning")), 5);
}

void TCatStat::setBucketLength(core::ActivityBucket length) {
    m_length = length;
    recompute();
}

void TCatStat::setBlocks(bool blocks) {
    // Only the drawing changes, so the buckets are not computed again.
    m_blocks = blocks;
    viewport()->update();
}

void TCatStat::rebuild() {
    TCatTree::rebuild();
    // This runs after the base rebuild, so the buckets are computed against the current tree.
    recompute();
}

void TCatStat::recompute() {
    const core::CatSys* system = categorySystem();
    const core::AdvTimerFile& doc = m_treeContext.document();
    if (system == nullptr) {
        // Without a system, both activities are reset to an empty Activity, so the strip and the
        // heading have nothing to draw.
        m_finished = m_activity = core::Activity{};
    } else {
        // m_finished keeps only the finished sessions, so followClock can add the running ones
        // again later without reading the document's history.
        m_finished = core::computeActivity(doc, *system, m_length, doc.now(), core::ActivitySessions::Finished);
        m_activity = core::withRunning(m_finished, doc, *system, doc.now());
    }
    // Passing true jumps to the latest buckets every time the buckets are recomputed.
    updateScrollRange(true);
    viewport()->update();
    if (m_heading != nullptr) {
        m_heading->update();
    }
}

void TCatStat::followClock() {
    const core::CatSys* system = categorySystem();
    if (system == nullptr) {
        return;
    }
    const core::AdvTimerFile& doc = m_treeContext.document();
    m_activity = core::withRunning(m_finished, doc, *system, doc.now());
    // Passing false leaves a user who scrolled back where they are, but keeps the view on the
    // newest cell if it was already at the end.
    updateScrollRange(false);
    viewport()->update();
    if (m_heading != nullptr) {
        m_heading->update();
    }
}

std::pair<int, int> TCatStat::stripSpan() const {
    if (header() == nullptr) {
        return {0, 0};
    }
    // Sections can be shown in a different order from the columns, so the strip's section is found
    // by its column.
    for (int section = 0; section < sectionCount(); ++section) {
        if (sectionColumn(section) == kStripColumn) {
            return {columnLeft(section), header()->sectionSize(section)};
        }
    }
    return {0, 0};
}

int TCatStat::visibleBuckets() const {
    // The result is at least 1, so the page step and range never use 0. For example, a strip 205
    // wide shows 10 cells.
    return std::max(1, stripSpan().second / kCellWidth);
}

int TCatStat::firstVisibleBucket() const {
    return m_activity.first + horizontalScrollBar()->value();
}

void TCatStat::updateScrollRange(bool toEnd) {
    QScrollBar* bar = horizontalScrollBar();
    // This is measured before the range changes, so a view that sat at the end stays there after
    // the count grows.
    const bool atEnd = bar->value() >= bar->maximum();
    const int visible = visibleBuckets();
    // For example, 100 buckets with 10 visible give a range of 0..90; fewer buckets than cells
    // give 0..0.
    bar->setRange(0, std::max(0, m_activity.count() - visible));
    bar->setPageStep(visible);
    if (toEnd || atEnd) {
        // The latest buckets are what the user looks for first.
        bar->setValue(bar->maximum());
    }
}

void TCatStat::resizeEvent(QResizeEvent* event) {
    TCatTree::resizeEvent(event);
    // A new width changes how many cells fit, and so the range and page step.
    updateScrollRange(false);
}

void TCatStat::scrolledHorizontally() {
    TCatTree::scrolledHorizontally();
    if (m_heading != nullptr) {
        // The heading draws from firstVisibleBucket, so it must repaint after every scroll.
        m_heading->update();
    }
}

void TCatStat::placeHeading() {
    QHeaderView* h = header();
    if (h == nullptr) {
        return;
    }
    if (m_heading == nullptr) {
        // The dates need a second line: the header doubles its height once.
        h->setFixedHeight(2 * ListPanel::headerHeight(h->fontMetrics()));
        // The heading is created on the first paint that has a header. Its parent is the header's
        // viewport, so Qt deletes it with the header.
        m_heading = new StripHeading(*this, h->viewport());
        m_heading->show();
    }
    const auto [left, width] = stripSpan();
    const QRect place(left, 0, width, h->viewport()->height());
    // The heading moves only when the strip's section changed. Its width changes visibleBuckets,
    // so the range is updated too.
    if (m_heading->geometry() != place) {
        m_heading->setGeometry(place);
        updateScrollRange(false);
    }
}

bool TCatStat::beginPaint(QPainter& painter) {
    // This runs before the base paint, so the heading covers the strip section as it is laid out
    // in this paint.
    placeHeading();
    return TCatTree::beginPaint(painter);
}

void TCatStat::paintCell(QPainter& painter, int row, int column, int left, int y, int right) {
    if (column != kStripColumn) {
        TCatTree::paintCell(painter, row, column, left, y, right);
        return;
    }
    const core::Category* category = rows().category(row);
    // Rows without a category, and strips narrower than kNarrowest, get no cells.
    if (category == nullptr || right - left < kNarrowest) {
        return;
    }
    const int first = firstVisibleBucket();
    // One more than the whole cells, so a partly visible cell at the right edge still gets its
    // bucket.
    const int last = first + (right - left) / kCellWidth + 1;
    const bool selected = row == selectedIndex();
    const QPalette& p = palette();
    // Selected rows use highlight colours, so the strip matches the rest of the selected row.
    const QColor ink = p.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text);
    const QColor paper = p.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base);
    // The painter is saved and restored so pen changes here do not reach other cells.
    painter.save();
    for (const auto& [bucket, amount] : m_activity.amounts(category, first, last)) {
        const std::string hours = core::activityHoursText(amount);
        if (hours.empty()) {
            continue; // less than a second
        }
        // Bucket first+3 starts at left+60. The cell is inset by 1 pixel at top and bottom so rows
        // stay apart.
        const QRect box(left + kCellWidth * (bucket - first), y + 1, kCellWidth, rowHeight() - 2);
        if (m_blocks) {
            // Blocks are narrowed by 1 pixel on each side so neighbouring blocks stay distinct.
            painter.fillRect(box.adjusted(1, 0, -1, 0), ink);
        } else {
            painter.fillRect(box, paper);
            painter.setPen(ink);
            painter.drawText(box, Qt::AlignCenter, QString::fromStdString(hours));
        }
    }
    painter.restore();
}

std::string TCatStat::csv() const {
    std::vector<const core::Category*> shown;
    for (int row = 0; row < rows().count(); ++row) {
        // Rows without a category are left out of the export.
        if (const core::Category* c = rows().category(row)) {
            shown.push_back(c);
        }
    }
    return core::activityCsv(m_activity, shown, m_dates);
}

StripHeading::StripHeading(TCatStat& list, QWidget* parent) : QWidget(parent), m_list(list) {
    setObjectName(QStringLiteral("StripHeading"));
    // Clicks pass through to the header below, so its sections can still be resized and clicked.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StripHeading::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The fill covers the header's own section text under the heading.
    painter.fillRect(rect(), palette().color(QPalette::Button));
    QFont small = font();
    small.setPixelSize(10);
    painter.setFont(small);
    const QFontMetrics metrics(small);
    const int bottom = height();
    const core::Activity& activity = m_list.activity();
    const core::ActivityBucket length = activity.length;
    const QLocale locale;
    // x steps 20 per bucket. The loop stops at the widget's right edge or after the last bucket.
    for (int bucket = m_list.firstVisibleBucket(), x = 0; x < width() && bucket <= activity.last;
         ++bucket, x += TCatStat::kCellWidth) {
        const double start = core::activityBucketStart(bucket, length);
        const QRect lowCell(x, bottom - 15, TCatStat::kCellWidth, 15);
        painter.setPen(palette().color(QPalette::ButtonText));
        if (length == core::ActivityBucket::Days) {
            const int weekday = core::weekday(start); // 1 = Sunday
            // core::weekday counts from 1 = Sunday, while QLocale counts from 1 = Monday to 7 =
            // Sunday. So Sunday maps 1 to 7, and Monday maps 2 to 1.
            const QString name = locale.dayName(weekday == 1 ? 7 : weekday - 1, QLocale::ShortFormat);
            painter.drawText(lowCell, Qt::AlignCenter, name.left(1));
            // On Sundays the date goes on the upper line, and a black line runs down the cell's
            // left edge.
            if (weekday == 1) {
                painter.drawText(QPoint(x + 5, metrics.ascent()), QString::fromStdString(m_list.dates().shortDate(start)));
                painter.setPen(Qt::black);
                painter.drawLine(x, 0, x, bottom);
            }
        } else {
            painter.drawText(lowCell, Qt::AlignCenter, dayOfMonth(start));
            // Adding 7 before the second % keeps the remainder non-negative for negative buckets:
            // -3 gives 4, and -7 gives 0.
            if (((bucket % 7) + 7) % 7 == 0) {
                const QString date = QString::fromStdString(m_list.dates().shortDate(start));
                const int w = metrics.horizontalAdvance(date);
                painter.drawText(QPoint(x + TCatStat::kCellWidth / 2 - w / 2, metrics.ascent()), date);
            }
            painter.setPen(Qt::black);
            // A short tick at the bottom of each cell's left edge separates the buckets.
            painter.drawLine(x, bottom - 5, x, bottom);
        }
    }
}

} // namespace horvik::app
