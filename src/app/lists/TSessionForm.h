#pragma once

#include <QDialog>

#include <cstdint>

class QDateEdit;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTimeEdit;

namespace horvik::core {
class AdvTimerFile;
class Period;
class Prompter;
} // namespace horvik::core

namespace horvik::app {

/// The base of the session dialogs: the categories, a start and a stop each as a date and a time, and Close.
/// A date-time is the date of its date picker plus the time of day of its time picker. Moving the start date
/// moves the stop date along while both are on the same day.
class TSessionForm : public QDialog {
    Q_OBJECT
public:
    TSessionForm(core::AdvTimerFile& document, core::Prompter* prompter, QWidget* parent = nullptr);

    double start() const;
    double stop() const;
    void setStart(double dateTime);
    void setStop(double dateTime);

    QLabel* CategoryL;
    QLabel* InfoL;
    QLabel* StartDateL;
    QLabel* StartTimeL;
    QLabel* StopDateL;
    QLabel* StopTimeL;
    QDateEdit* FromDate;
    QTimeEdit* FromTime;
    QDateEdit* ToDate;
    QTimeEdit* ToTime;
    QPushButton* CloseB;

protected:
    /// Adds a button left of the ones already there (right to left, before Close).
    QPushButton* addButton(const char* name, const std::string& key);
    /// Shows or hides the stop pickers and their captions.
    void setStopVisible(bool visible);
    std::string translate(const char* key) const;

    core::AdvTimerFile& m_doc;
    core::Prompter* m_prompter;

private:
    QHBoxLayout* m_buttons;
    int m_startDay = 0;
};

/// Adds finished sessions by hand on the categories selected in the trees: "Add and close" adds one and
/// closes with Ok, "Add and enter the next" adds one and stays open for the next.
class TAddSessionForm : public TSessionForm {
    Q_OBJECT
public:
    TAddSessionForm(core::AdvTimerFile& document, core::Prompter* prompter, QWidget* parent = nullptr);

    /// Adds the session as entered; false (with the reason shown) when it cannot be added.
    bool add();
    int added() const { return m_added; }

    QPushButton* AddCloseB;
    QPushButton* AddNextB;

private:
    int m_added = 0;
};

/// Changes the start and stop of a session, or the start of a running one, which it can also stop. It holds
/// the session by gid: a save during the dialog may rebuild it.
class TEditSessionForm : public TSessionForm {
    Q_OBJECT
public:
    TEditSessionForm(core::Period& session, core::AdvTimerFile& document, core::Prompter* prompter,
                     QWidget* parent = nullptr);

    /// Applies the times; false (with the reason shown) when the stop lies before the start.
    bool apply();
    /// Stops the running session now and shows its stop.
    void stopNow();

    QPushButton* EditB;
    QPushButton* StopB;
    QLabel* Label1;

private:
    core::Period* session() const;
    void showRunning(bool running);

    std::int32_t m_gid;
};

} // namespace horvik::app
