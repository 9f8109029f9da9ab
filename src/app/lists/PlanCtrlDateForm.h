#pragma once

#include <QDialog>

class QCalendarWidget;
class QCheckBox;
class QLabel;
class QPushButton;

namespace horvik::app {

class AppTexts;

/// The due-date dialog of the to-do list: a month calendar, and "no due date". Dates before 1900 or after 9999
/// cannot be chosen.
class PlanDateForm : public QDialog {
    Q_OBJECT
public:
    /// `dueDate` 0 means none; the calendar then starts at `today`.
    PlanDateForm(const AppTexts& texts, double dueDate, double today, QWidget* parent = nullptr);

    /// The chosen due date (a whole day), or 0 for none.
    double dueDate() const;

    QCalendarWidget* calendar() const { return m_calendar; }
    QCheckBox* noDueDate() const { return m_none; }

private:
    QLabel* m_prompt;
    QCalendarWidget* m_calendar;
    QCheckBox* m_none;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace horvik::app
