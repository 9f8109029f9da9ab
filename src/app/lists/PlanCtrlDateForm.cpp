/*
 * Builds the due-date dialog (a prompt, a calendar limited to the years 1900 to 9999, a "no due
 * date" check box and OK/Cancel buttons) and reads the answer back as a program date. The check
 * box and the calendar are linked both ways: checking the box disables the calendar, and clicking
 * a day clears the box. dueDate() reads the two widgets once the dialog has closed.
 */
#include "app/lists/PlanCtrlDateForm.h"

#include "app/lists/AppTexts.h"
#include "app/lists/OkCancel.h"
#include "app/lists/QtDates.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace horvik::app {

PlanDateForm::PlanDateForm(const AppTexts& texts, double dueDate, double today, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PlanDateForm"));
    setWindowTitle(texts.keyText("main.DateChoice"));
    auto* layout = new QVBoxLayout(this);
    m_prompt = new QLabel(texts.keyText("main.SelectDate"), this);
    m_prompt->setObjectName(QStringLiteral("Prompt"));
    layout->addWidget(m_prompt);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("Calendar"));
    // Day 0 is "no date"; the stored dates and their texts hold four-digit years only.
    m_calendar->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
    // A missing due date (0) starts the calendar on today, and floor drops the time of day. For
    // example, 45000.75 selects the day numbered 45000.
    m_calendar->setSelectedDate(qtDate(std::floor(dueDate != 0 ? dueDate : today)));
    layout->addWidget(m_calendar);
    m_none = new QCheckBox(texts.keyText("task.NoDueDate"), this);
    m_none->setObjectName(QStringLiteral("NoDueDate"));
    m_none->setChecked(dueDate == 0);
    connect(m_none, &QCheckBox::toggled, m_calendar, [this](bool none) { m_calendar->setEnabled(!none); });
    // The box was set before the toggled connection existed, so no signal fired for it. The
    // calendar's starting state therefore has to be set here to match the box.
    m_calendar->setEnabled(dueDate != 0);
    layout->addWidget(m_none);
    // Choosing a day means the item gets a due date.
    connect(m_calendar, &QCalendarWidget::clicked, this, [this] { m_none->setChecked(false); });
    const OkCancel buttons = addOkCancel(*this, *layout, texts.keyText("Ok"), texts.keyText("Cancel"));
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    // Activating a day (a double click or Enter) accepts the dialog at once.
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
}

// A checked box wins over any selected day. Otherwise the selected day gives its midnight.
double PlanDateForm::dueDate() const {
    return m_none->isChecked() ? 0 : fromQtDate(m_calendar->selectedDate());
}

} // namespace horvik::app
