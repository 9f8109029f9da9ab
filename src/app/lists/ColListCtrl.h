#pragma once

#include "app/lists/ListCtrl.h"
#include "core/lists/ColumnLayout.h"

#include <QString>

#include <utility>
#include <vector>

class QHeaderView;
class QStandardItemModel;

namespace horvik::app {

/// A column definition: its caption and width weight. A column of weight 0 gets no header section.
struct ColInfo {
    QString caption;
    int weight = 0;
};

/// A list whose rows are divided into columns by the header of its `ListPanel`. The columns always fill the
/// client width; cells are painted one by one, clipped to their section, and a cell may show a hint.
class ColListCtrl : public ListCtrl {
    Q_OBJECT
public:
    explicit ColListCtrl(QWidget* parent = nullptr);

    int addColumn(const QString& caption, int weight);
    /// Forgets the column definitions, for a list whose columns follow its content.
    void clearColumns() { m_columns.clear(); }
    const std::vector<ColInfo>& columns() const { return m_columns; }
    /// For each header section, the index of its column (-1 for a section without one).
    const std::vector<int>& columnOrder() const { return m_columnOrder; }

    QHeaderView* header() const { return m_header; }
    /// Attaches the panel's header; the list keeps its sections and widths.
    void setHeader(QHeaderView* header);
    /// Builds the sections from the column definitions: each column of non-zero weight, weight x 5 pixels.
    void buildHeader();
    /// Builds the sections from a stored layout: the column of each section and its width.
    void buildHeader(const std::vector<int>& order, const std::vector<int>& widths);
    int sectionCount() const;
    std::vector<int> sectionWidths() const;
    void setSectionCaption(int section, const QString& caption);

    /// The section under x (left < x < right), -1 for none, 0 without a header.
    int columnAt(int x) const;
    /// Left edge of a section, 0 without a header.
    int columnLeft(int section) const;
    void fitColumns();
    /// The width a column's content needs: fitting widens its section to it as far as the others can give.
    void setLeastColumnWidth(int column, int width);
    void disableHeaderClicks();
    void setFixedLayout(bool on) { m_fixedLayout = on; }
    bool fixedLayout() const { return m_fixedLayout; }
    int margin() const { return m_margin; }
    int previousSelection() const { return m_previousSelection; }

    /// Called once by the hosting panel to define the columns.
    virtual void setupColumns();

    // Header events, routed here by the panel.
    void sectionResized(int section, int oldSize, int newSize);
    void sectionClicked(int section);

protected:
    virtual bool hasHint(int column, int row) const;
    virtual QString hintText(int column, int row) const;
    virtual void cellMouseDown(int column, int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                               bool doubleClick, int x, int y);
    virtual void columnMouseDown(int column);
    virtual void paintCell(QPainter& painter, int row, int column, int left, int y, int right);
    virtual void paintCellFrame(QPainter& painter, int row, int column, int left, int y, int right);
    virtual bool lineRightOfCell(int row, int column) const;
    virtual void headerClicked(int section);

    void paintRow(QPainter& painter, int row, int y) override;
    void afterRows(QPainter& painter, int y) override;
    void scrolledHorizontally() override;
    void rowsPressed(QMouseEvent* event, bool doubleClick, int previousSelection) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

    /// The header section of the cell being painted.
    int paintingSection() const { return m_paintingSection; }
    /// The model column a section shows.
    int sectionColumn(int section) const;
    /// Sections to paint: one spanning the client when there is no header.
    std::vector<std::pair<int, int>> sectionSpans() const;

private:
    void applyLayout();
    void updateLastSectionMode();

    std::vector<ColInfo> m_columns;
    std::vector<int> m_columnOrder;
    std::vector<int> m_leastColumnWidths; // by column
    QHeaderView* m_header = nullptr;
    QStandardItemModel* m_headerModel = nullptr;
    core::ColumnLayout m_layout;
    bool m_applying = false;
    bool m_fixedLayout = false;
    int m_margin = 2;
    int m_previousSelection = -1;
    int m_paintingSection = 0;
    int m_hintRow = -1;
    int m_hintColumn = -1;
};

} // namespace horvik::app
