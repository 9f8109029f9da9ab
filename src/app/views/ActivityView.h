#pragma once

#include "app/views/View.h"
#include "core/shell/ViewTable.h"

#include <QWidget>

class QComboBox;
class QPushButton;

namespace horvik::app {

class ListPanel;
class TCatStat;
class ViewHost;

/// Activity (view 12): one category tree with a strip of days or weeks beside every category showing when
/// time was recorded on it, as hours or blocks, with CSV export.
class ActivityView : public QWidget, public View {
    Q_OBJECT
public:
    static constexpr ViewTraits kTraits{
        .tag = core::viewtag::kActivity,
        .captionKey = "menu.Activity1",
        .menuItem = "Activity1",
        .shortcutDigit = 8,
        .backKey = {},
        .bars = Bar::Filter | Bar::NoTimeSpans,
        .content = ViewContent::Trees,
        .duePanel = true,
        .userFilter = UserFilter::OnlyMe,
        .treeOptions = false,
        .ownSplitHeights = false,
    };

    explicit ActivityView(ViewHost& host);
    ~ActivityView() override;
    const ViewTraits& traits() const override { return kTraits; }

    void build(ViewFrame& frame) override;
    void teardown(ViewFrame& frame) override;
    void refresh() override;

    TCatStat* statistics() const { return m_stat; }
    /// Shows the tree of the system at that position in the document's order.
    void chooseSystem(int index);
    void exportCsv();

private:
    void buildOptions(QWidget* panel);

    ViewHost& m_host;
    QWidget* m_upper = nullptr;
    QWidget* m_options = nullptr;
    QComboBox* m_systems = nullptr;
    QComboBox* m_bucket = nullptr;
    QComboBox* m_display = nullptr;
    ListPanel* m_panel = nullptr;
    TCatStat* m_stat = nullptr;
};

} // namespace horvik::app
