#pragma once

#include "app/views/View.h"
#include "core/shell/ViewTable.h"

#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace horvik::app {

class HvkCalendar;
class ViewHost;

/// The calendar (view 6): its bar (only my data, sessions or to-do items, the previous and next month) above
/// the calendar filling the content area. Activating a day opens its to-do items in the to-do list or its
/// sessions in the session list window; the calendar centres on that day when it opens again.
class CalendarView : public View {
public:
    static constexpr ViewTraits kTraits{
        .tag = core::viewtag::kCalendar,
        .captionKey = "menu.Calendar1",
        .menuItem = "Calendar1",
        .shortcutDigit = 4,
        .backKey = "views.Calendar",
        .bars = Bar::None,
        .content = ViewContent::Trees, // the calendar takes the whole content area
        .duePanel = true,
        .userFilter = UserFilter::Choice,
        .treeOptions = false,
        .ownSplitHeights = false,
    };

    explicit CalendarView(ViewHost& host);
    ~CalendarView() override;
    const ViewTraits& traits() const override { return kTraits; }

    void build(ViewFrame& frame) override;
    void teardown(ViewFrame& frame) override;
    void refresh() override;

    /// The calendar while the view is built, else none.
    HvkCalendar* calendar() const { return m_calendar; }
    /// Enter or a double click on a day.
    void activateDay(int date);

    QCheckBox* OnlyMe = nullptr;
    QRadioButton* ShowTimeSp = nullptr;
    QRadioButton* ShowTasks = nullptr;
    QLabel* Label7 = nullptr;
    QPushButton* SpeedButton2 = nullptr; // previous month
    QPushButton* SpeedButton1 = nullptr; // next month

private:
    void applyShownContents();

    ViewHost& m_host;
    QWidget* m_panel = nullptr;
    HvkCalendar* m_calendar = nullptr;
    bool m_showTasks = false;
    std::optional<int> m_returnTo; // the day activated last, to centre on when the view opens again
};

} // namespace horvik::app
