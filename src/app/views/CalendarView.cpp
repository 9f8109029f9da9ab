/*
 * Builds the calendar view in the upper area: one panel holding a bar of controls above an
 * HvkCalendar, and that panel is deleted in teardown and in the destructor. Two pieces of state
 * outlive the panel: whether to-do items or sessions were shown, and the day activated last. A
 * rebuilt calendar therefore comes back with the same contents and centred on that day. Activating
 * a day opens the to-do list or the host's session list, depending on what the calendar shows and
 * whether that day has any of it.
 */
#include "app/views/CalendarView.h"

#include "app/lists/AppTexts.h"
#include "app/lists/CatTreeContext.h"
#include "app/reports/HvkCalendar.h"
#include "app/shell/ViewFrame.h"
#include "app/views/ViewHost.h"
#include "core/model/AdvTimerFile.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace horvik::app {

namespace {
constexpr double kRowHeightFactor = 5.5;
}

CalendarView::CalendarView(ViewHost& host) : m_host(host) {}

CalendarView::~CalendarView() {
    delete m_panel;
}

void CalendarView::build(ViewFrame& frame) {
    QWidget* upper = frame.upperArea();
    // Called so the upper area has a layout, which the addWidget below dereferences.
    frame.upperLayout();
    const AppTexts& texts = m_host.texts();
    m_panel = new QWidget(upper);
    m_panel->setObjectName(QStringLiteral("CalendarPanel"));
    upper->layout()->addWidget(m_panel);
    auto* column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 0, 0, 0);

    auto* bar = new QHBoxLayout;
    OnlyMe = new QCheckBox(texts.keyText("calendar.OnlyMe"), m_panel);
    OnlyMe->setObjectName(QStringLiteral("OnlyMe"));
    OnlyMe->setChecked(m_host.onlyMe());
    ShowTimeSp = new QRadioButton(texts.keyText("calendar.ShowTime"), m_panel);
    ShowTimeSp->setObjectName(QStringLiteral("ShowTimeSp"));
    ShowTasks = new QRadioButton(texts.keyText("calendar.ShowTodo"), m_panel);
    ShowTasks->setObjectName(QStringLiteral("ShowTasks"));
    (m_showTasks ? ShowTasks : ShowTimeSp)->setChecked(true);
    Label7 = new QLabel(texts.keyText("calendar.ArrowScr"), m_panel);
    Label7->setObjectName(QStringLiteral("Label7"));
    SpeedButton2 = new QPushButton(texts.keyText("calendar.PrevM"), m_panel);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton1 = new QPushButton(texts.keyText("calendar.NextM"), m_panel);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    // The month buttons never take focus and are not auto-default, so the calendar keeps keyboard
    // focus and Enter reaches the day rather than a button.
    for (QPushButton* button : {SpeedButton2, SpeedButton1}) {
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
    }
    bar->addWidget(OnlyMe);
    bar->addSpacing(16);
    bar->addWidget(ShowTimeSp);
    bar->addWidget(ShowTasks);
    bar->addSpacing(16);
    bar->addWidget(Label7, 1);
    bar->addWidget(SpeedButton2);
    bar->addWidget(SpeedButton1);
    column->addLayout(bar);

    m_calendar = new HvkCalendar(m_host.document(), m_host.treeContext().images(), kRowHeightFactor, m_panel);
    m_calendar->setObjectName(QStringLiteral("Calendar"));
    column->addWidget(m_calendar, 1);
    // Applied before centring and before the connections, so the calendar starts in the mode the
    // radio buttons show.
    applyShownContents();
    // The saved day is used once and then reset, so a later build without a new activation does
    // not jump back to it.
    if (m_returnTo) {
        m_calendar->goToCentred(*m_returnTo);
        m_returnTo.reset();
    }

    // clicked, unlike toggled, fires only on user action, so setChecked above does not write back
    // to the host.
    QObject::connect(OnlyMe, &QCheckBox::clicked, m_panel, [this](bool on) { m_host.setOnlyMe(on); });
    // Only ShowTimeSp is connected: the two radio buttons share a parent and are exclusive, so
    // switching either one toggles ShowTimeSp. applyShownContents then reads ShowTasks.
    QObject::connect(ShowTimeSp, &QRadioButton::toggled, m_panel, [this] { applyShownContents(); });
    QObject::connect(SpeedButton2, &QPushButton::clicked, m_panel, [this] { m_calendar->stepMonth(false); });
    QObject::connect(SpeedButton1, &QPushButton::clicked, m_panel, [this] { m_calendar->stepMonth(true); });
    QObject::connect(m_calendar, &HvkCalendar::dayActivated, m_panel, [this](int date) { activateDay(date); });
    m_calendar->setFocus();
}

// The calendar always shows exactly one of session bars or to-do items, the opposite of each
// other.
void CalendarView::applyShownContents() {
    m_showTasks = ShowTasks->isChecked();
    m_calendar->setSessionBars(!m_showTasks);
    m_calendar->setTodoItems(m_showTasks);
}

void CalendarView::activateDay(int date) {
    if (m_calendar == nullptr) {
        return;
    }
    // Remembered before any check and before the host switches views, so the next build centres on
    // this day even when nothing opens.
    m_returnTo = date;
    const core::CalDay* day = m_calendar->day(date);
    if (day == nullptr) {
        return;
    }
    // To-do items win only in to-do mode and only when the day has some. A day with nothing of the
    // shown kind opens nothing.
    if (m_calendar->todoItems() && !day->items.empty()) {
        m_host.goToView(core::viewtag::kTodo);
    } else if (m_calendar->sessionBars() && !day->sessions.empty()) {
        m_host.listSessions(nullptr, date);
    }
}

void CalendarView::teardown(ViewFrame&) {
    delete m_panel; // owns the calendar and the bar
    m_panel = nullptr;
    // Cleared so refresh and activateDay, which test m_calendar, do nothing while the view is
    // down.
    m_calendar = nullptr;
    OnlyMe = nullptr;
    ShowTimeSp = nullptr;
    ShowTasks = nullptr;
    Label7 = nullptr;
    SpeedButton2 = nullptr;
    SpeedButton1 = nullptr;
}

void CalendarView::refresh() {
    // Changes reach the calendar through its own observer; a running session grows with the clock.
    if (m_calendar != nullptr && !m_host.document().runningSessions().empty()) {
        m_calendar->followClock();
    }
}

} // namespace horvik::app
