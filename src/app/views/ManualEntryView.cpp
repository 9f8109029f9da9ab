/*
 * Extends the tree view with a tab control in the lower area: a calendar with day totals, and a
 * page listing one day's sessions that can be exported as CSV. The entry's date lives in the fixed
 * bars' StartDateChoice. The calendar, the day list and that date edit are connected so each
 * follows the others, and m_dateFromCalendar keeps the date edit from recentring the calendar that
 * just set it. Without fixed bars the start date is today, and only the calendar and the day list
 * are linked.
 */
#include "app/views/ManualEntryView.h"

#include "app/lists/AppTexts.h"
#include "app/lists/CatTreeContext.h"
#include "app/lists/CsvExport.h"
#include "app/lists/QtDates.h"
#include "app/lists/TCatSysDialog.h"
#include "app/reports/HvkCalendar.h"
#include "app/reports/TimeSpCtrl.h"
#include "app/shell/FixedBars.h"
#include "app/shell/ViewFrame.h"
#include "app/views/ViewHost.h"
#include "core/model/AdvTimerFile.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace horvik::app {

namespace {
constexpr double kRowHeightFactor = 3.5;
}

void ManualEntryView::build(ViewFrame& frame) {
    CatTreesView::build(frame);
    QWidget* lower = frame.lowerArea();
    if (lower->layout() == nullptr) {
        auto* layout = new QVBoxLayout(lower);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    FixedBars* bars = m_host.fixedBars();
    // The first date comes from the entry's date edit, or from today when the host has no fixed
    // bars.
    const double date = bars != nullptr ? fromQtDate(bars->StartDateChoice->date()) : m_host.today();
    const AppTexts& texts = m_host.texts();
    m_pages = new QTabWidget(lower);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    lower->layout()->addWidget(m_pages);

    // Made without a parent; addTab reparents it into m_pages, and that is how teardown's delete
    // reaches it.
    m_calendar = new HvkCalendar(m_host.document(), m_host.treeContext().images(), kRowHeightFactor);
    m_calendar->setObjectName(QStringLiteral("ManualCalendar"));
    m_calendar->setDayTotals(true);
    m_calendar->goToCentred(date);
    m_pages->addTab(m_calendar, texts.keyText("menu.Calendar1"));
    auto* dayPage = new QWidget;
    dayPage->setObjectName(QStringLiteral("TimeSpPage"));
    buildDayPage(dayPage, date);
    m_pages->addTab(dayPage, texts.keyText("menu.Session1"));

    // The day list follows the day chosen or scrolled to in the calendar.
    const auto follow = [this](int day) { m_dayList->setDay(day); };
    // Scrolling and selecting both move the day list, but only a selected cell also changes the
    // entry's date.
    QObject::connect(m_calendar, &HvkCalendar::datesMoved, m_pages, follow);
    // A day chosen in the calendar is the date sessions are entered for.
    QObject::connect(m_calendar, &HvkCalendar::cellSelected, m_pages, [this, bars, follow](int day) {
        follow(day);
        if (bars != nullptr) {
            // dateChanged fires inside setDate, and its handler sees this flag and skips
            // goToCentred. The calendar therefore stays on the cell just clicked, while the day
            // list still moves.
            m_dateFromCalendar = true;
            bars->StartDateChoice->setDate(qtDate(static_cast<double>(day)));
            m_dateFromCalendar = false;
        }
    });
    QObject::connect(m_calendar, &HvkCalendar::dayActivated, m_pages, [this](int day) {
        const core::CalDay* shown = m_calendar->day(day);
        if (shown != nullptr && !shown->sessions.empty()) {
            // Index 1 is the day page, added second. The switch happens only when the activated
            // day has sessions.
            m_pages->setCurrentIndex(1);
        }
    });
    if (bars != nullptr) {
        // A date typed or picked in the bar recentres the calendar, unless the calendar set it,
        // and always moves the day list.
        QObject::connect(bars->StartDateChoice, &QDateEdit::dateChanged, m_pages, [this](QDate chosen) {
            if (!m_dateFromCalendar) {
                m_calendar->goToCentred(fromQtDate(chosen));
            }
            m_dayList->setDay(fromQtDate(chosen));
        });
    }
}

void ManualEntryView::buildDayPage(QWidget* page, double date) {
    CatTreeContext& context = m_host.treeContext();
    // These services let the day list edit sessions, stop recording and choose categories through
    // the host, without knowing the view.
    TimeSpCtrl::Services services;
    services.prompter = context.prompter();
    services.editSession = [this](core::Period& session) { m_host.editSession(session); };
    services.stopCurrent = [this] { m_host.stopRecording(); };
    services.choose = [this](core::Category* start, const QString& info, const QString& caption) {
        return chooseCategory(m_host.categoryDialog(), m_host.treeContext(), start, info, caption);
    };
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    m_dayList = new TimeSpCtrl(m_host.document(), context.images(), date, std::move(services), page);
    column->addWidget(m_dayList, 1);
    auto* buttons = new QHBoxLayout;
    auto* exportButton = new QPushButton(m_host.texts().keyText("file.Export"), page);
    exportButton->setObjectName(QStringLiteral("ExportDayB"));
    exportButton->setAutoDefault(false);
    buttons->addWidget(exportButton);
    buttons->addStretch(1);
    column->addLayout(buttons);
    QObject::connect(exportButton, &QPushButton::clicked, page, [this] { exportDayList(); });
}

bool ManualEntryView::exportDayList() {
    // Returns false without asking when the day page is not built.
    if (m_dayList == nullptr) {
        return false;
    }
    const AppTexts& texts = m_host.texts();
    return exportCsv(m_host.exportServices(), texts.translate("file.csvExport.caption"),
                     texts.translate("file.csv") + " (*.csv)|*.csv|", {}, m_dayList->csv())
        .has_value();
}

void ManualEntryView::teardown(ViewFrame& frame) {
    delete m_pages; // owns the calendar and the day list
    m_pages = nullptr;
    // Cleared with m_pages, so the three pointers are always null or set together.
    m_calendar = nullptr;
    m_dayList = nullptr;
    CatTreesView::teardown(frame);
}

void ManualEntryView::refresh() {
    CatTreesView::refresh();
    // Changes reach both pages through their own observers; a running session grows with the clock.
    if (m_pages != nullptr && !m_host.document().runningSessions().empty()) {
        m_calendar->followClock();
        m_dayList->followClock();
    }
}

} // namespace horvik::app
