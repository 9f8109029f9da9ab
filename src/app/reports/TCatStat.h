#pragma once

#include "app/lists/TCatTree.h"
#include "core/reports/Activity.h"

#include <string>

namespace horvik::core {
class DateTimeFormatter;
}

namespace horvik::app {

class StripHeading;

/// The category tree of one system with a strip beside every category: one cell per day or week with the
/// time recorded there on the category and below it, as whole hours or as a block. The strip scrolls
/// horizontally; the header above it shows the dates.
class TCatStat : public TCatTree {
    Q_OBJECT
public:
    static constexpr int kCellWidth = 20;
    static constexpr int kStripColumn = 2;

    TCatStat(CatTreeContext& context, core::CatSys* system, const core::DateTimeFormatter& dates,
             QWidget* parent = nullptr);
    ~TCatStat() override;

    void setBucketLength(core::ActivityBucket length);
    core::ActivityBucket bucketLength() const { return m_length; }
    /// Blocks instead of whole hours.
    void setBlocks(bool blocks);
    bool blocks() const { return m_blocks; }

    /// Computes the buckets again and scrolls to the latest.
    void recompute();
    /// Lets the running sessions' cells grow to the clock's time; the finished sessions are not read again.
    void followClock();
    const core::Activity& activity() const { return m_activity; }
    /// The bucket in the strip's first cell.
    int firstVisibleBucket() const;
    /// How many whole cells the strip column shows.
    int visibleBuckets() const;
    /// The strip column's left edge and width in the list's coordinates; width 0 without a header.
    std::pair<int, int> stripSpan() const;
    const core::DateTimeFormatter& dates() const { return m_dates; }

    /// The export of the rows the tree shows now (a collapsed branch's rows are left out).
    std::string csv() const;

    void setupColumns() override;
    void rebuild() override;

protected:
    bool beginPaint(QPainter& painter) override;
    void paintCell(QPainter& painter, int row, int column, int left, int y, int right) override;
    void scrolledHorizontally() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateScrollRange(bool toEnd);
    void placeHeading();

    CatTreeContext& m_treeContext;
    const core::DateTimeFormatter& m_dates;
    core::ActivityBucket m_length = core::ActivityBucket::Days;
    bool m_blocks = false;
    core::Activity m_finished;
    core::Activity m_activity;
    StripHeading* m_heading = nullptr;
};

/// Paints the strip column's section of the header: weekday letters and Sunday dates, or days of the month and
/// a date every seven weeks.
class StripHeading : public QWidget {
    Q_OBJECT
public:
    StripHeading(TCatStat& list, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TCatStat& m_list;
};

} // namespace horvik::app
