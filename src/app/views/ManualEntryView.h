#pragma once

#include "app/views/CatTreesView.h"
#include "core/shell/ViewTable.h"

class QTabWidget;
class QPushButton;
class QWidget;

namespace horvik::app {

class HvkCalendar;
class TimeSpCtrl;

/// Manual time entry (view 4): a finished session from a date, a start and an end time, filed under the
/// categories chosen in the trees. Below the trees a page control shows the calendar and the sessions of the
/// day; both follow the entry's date, and the day list follows the day chosen in the calendar.
class ManualEntryView : public CatTreesView {
public:
    static constexpr ViewTraits kTraits{
        .tag = core::viewtag::kManualEntry,
        .captionKey = "menu.Manual1",
        .menuItem = "Manual1",
        .shortcutDigit = 3,
        .backKey = "views.TimeEntry",
        .bars = Bar::ManualEntry | Bar::Selection,
        .content = ViewContent::TreesAndLower,
        .duePanel = true,
        .userFilter = UserFilter::OnlyMe,
        .treeOptions = false,
        .ownSplitHeights = true,
    };

    explicit ManualEntryView(ViewHost& host) : CatTreesView(host, core::TreeMode::RecordTree), m_host(host) {}
    const ViewTraits& traits() const override { return kTraits; }

    void build(ViewFrame& frame) override;
    void teardown(ViewFrame& frame) override;
    void refresh() override;

    /// While built: the page control, its calendar and its day list.
    QTabWidget* pages() const { return m_pages; }
    HvkCalendar* calendar() const { return m_calendar; }
    TimeSpCtrl* dayList() const { return m_dayList; }
    /// Writes the day list as CSV after asking where; false when nothing was written.
    bool exportDayList();

private:
    void buildDayPage(QWidget* page, double date);

    ViewHost& m_host;
    QTabWidget* m_pages = nullptr;
    HvkCalendar* m_calendar = nullptr;
    bool m_dateFromCalendar = false; // the entry's date is being set from the calendar, which stays where it is
    TimeSpCtrl* m_dayList = nullptr;
};

} // namespace horvik::app
