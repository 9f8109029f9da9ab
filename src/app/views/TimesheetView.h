#pragma once

#include "app/views/View.h"
#include "core/shell/ViewTable.h"

#include <QWidget>

#include <vector>

class QDateEdit;
class QLabel;
class QPushButton;
class QSpinBox;

namespace horvik::app {

class ListPanel;
class TimeSheetCtrl;
class ViewHost;

/// Timesheets (view 9): the detail level per tree, a date and a number of weeks above the timesheet grid,
/// with CSV export and printing.
class TimesheetView : public QWidget, public View {
    Q_OBJECT
public:
    static constexpr ViewTraits kTraits{
        .tag = core::viewtag::kTimesheets,
        .captionKey = "views.Timesheet",
        .menuItem = "Timesheets1",
        .shortcutDigit = 7,
        .backKey = "views.Timesheet",
        .bars = Bar::None,
        .content = ViewContent::Trees,
        .duePanel = true,
        .userFilter = UserFilter::OnlyMe,
        .treeOptions = false,
        .ownSplitHeights = false,
    };

    explicit TimesheetView(ViewHost& host);
    ~TimesheetView() override;
    const ViewTraits& traits() const override { return kTraits; }

    void build(ViewFrame& frame) override;
    void teardown(ViewFrame& frame) override;
    void refresh() override;

    TimeSheetCtrl* sheet() const { return m_sheet; }
    /// Computes the sheet again from the options.
    void rebuild();
    void saveCsv();
    void print();

private:
    void buildOptions(QWidget* panel);

    ViewHost& m_host;
    TimeSheetCtrl* m_sheet = nullptr;
    ListPanel* m_panel = nullptr;
    QWidget* m_options = nullptr;
    std::vector<QSpinBox*> m_levels; // one per tree; none for a skipped users tree
    QDateEdit* m_date = nullptr;
    QSpinBox* m_weeks = nullptr;
    QLabel* m_period = nullptr;
};

} // namespace horvik::app
