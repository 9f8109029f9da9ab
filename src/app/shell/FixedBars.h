#pragma once

#include "app/views/View.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QKeySequence;
class QLineEdit;
class QLabel;
class QPushButton;
class QTimeEdit;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace horvik::core {
class Category;
}

namespace horvik::app {

class AppTexts;

/// The main window's fixed bars above the content area. The window keeps them for its whole life; each view
/// shows the ones its traits name:
/// - the action bar `AdminPanel` (administration): add session, the session time, start/stop, the filter;
/// - the time recording bar `TimeRecPanel`: the instruction and Start;
/// - the running-session bar `RunningPanel`: the running time, Stop, minimise, close keeping the session;
/// - the manual entry bar `TimeEntryPanel`: date, start and end time, Add and the length;
/// - the selection line `SelectionPanel`: the selected categories, or the running session's;
/// - the filter bar `FilterPanel`: the filter, its text and the today / this week / all time buttons;
/// - the to-do bar `TodoPanel`: add an item, record time on the selected one, whose and which items show;
/// - the new to-do bar `NewTodoPanel`: the new item's text, priority and due date, and Add.
class FixedBars : public QObject {
    Q_OBJECT
public:
    /// `today` is the date the manual entry starts at.
    FixedBars(const AppTexts& texts, double today, QVBoxLayout* bars, QWidget* parent);

    /// Shows these bars, hiding all others; the running-session bar takes the place of the time recording bar
    /// while a session runs.
    void show(Bar bars, bool running);
    void hideAll();
    void retranslate();

    /// Captions and hints of the running or stopped state: start/stop button, selection caption.
    void setRunning(bool running);
    /// The session time in every label that shows it (H:MM:SS; empty to clear).
    void setTimeText(const QString& text);
    /// Asked for the categories the selection line names whenever it is shown or resized.
    void setSelectionSource(std::function<std::vector<const core::Category*>()> source);
    void refreshSelection();
    void setFilterText(const QString& text);
    /// Shows the time-span button of the document's kind as pressed (none for other kinds).
    void setSpanKind(int kind);
    /// "Close Horvik" is offered only while this copy keeps the running sessions.
    void setKeepRunningAvailable(bool available);

    /// The button on screen whose caption's accelerator is this key; none when no bar on screen has one.
    /// The bars' buttons take letters the menu bar does not use, so a menu's accelerator never presses one.
    QPushButton* acceleratorTarget(const QKeySequence& key) const;

    /// Manual entry: the start and end chosen (date plus time of day), and the length label.
    double entryStart() const;
    double entryStop() const;
    void setEntryLength(const QString& text);

    // Action bar.
    QWidget* AdminPanel;
    QToolButton* GraphsBtn;
    QToolButton* AddTimeBtn;
    QLabel* SessionL;
    QLabel* TimeL;
    QPushButton* StartStopBut;
    QToolButton* EditFilterBtn;
    QLabel* FilterCap;
    QLabel* FilterDescr;
    // Time recording bar.
    QWidget* TimeRecPanel;
    QLabel* Label8;
    QPushButton* Start2;
    // Running-session bar.
    QWidget* RunningPanel;
    QLabel* TimeLabelRunning;
    QPushButton* StopBtn;
    QPushButton* Minimize;
    QPushButton* CloseHvk;
    // Manual entry bar.
    QWidget* TimeEntryPanel;
    QLabel* Label1;
    QDateEdit* StartDateChoice;
    QLabel* Label2;
    QTimeEdit* StartTimeChoice;
    QLabel* Label3;
    QTimeEdit* StopTimeChoice;
    QPushButton* AddButton;
    QLabel* LengthAddL;
    // Selection line.
    QWidget* SelectionPanel;
    QLabel* SelectionL;
    QLabel* SessionDescr;
    QLabel* TimeLabel;
    // Filter bar.
    QWidget* FilterPanel;
    QPushButton* GraphsBut3;
    QToolButton* EditFilter3;
    QLabel* FilterCap3;
    QLabel* FilterDescr3;
    QPushButton* TimeDay;
    QPushButton* TimeWeek;
    QPushButton* TimeAll;

    // To-do bar.
    QWidget* TodoPanel;
    QPushButton* TaskAddB;
    QPushButton* TimeRecOnTask;
    QCheckBox* OnlyMe2;
    QCheckBox* ShCompleted;
    // New to-do bar.
    QWidget* NewTodoPanel;
    QLabel* Label4;
    QLineEdit* NewTodoDescrEdit;
    QLabel* Label6;
    QComboBox* PriorCB;
    QLabel* Label5;
    QCheckBox* NewTodoDueCheck;
    QDateEdit* NewTodoDueDate;
    QPushButton* AddTodo;
    QLabel* CatNewTodoL;
    /// The new to-do bar as a new item starts: no text, priority 5, no due date (the picker on `today`).
    void resetNewTodo(double today);
    /// The new item's priority (1 to 9) and due date (a whole day, 0 for none).
    int newTodoPriority() const;
    double newTodoDueDate() const;

Q_SIGNALS:
    /// A filter button was pressed.
    void editFilterRequested();
    /// A time-span button of the filter bar was pressed: the document's span is to become this kind.
    void spanRequested(int kind);
    /// The manual entry's date or a time changed.
    void entryChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Button texts keep their "&" for the underline, but the window routes the shared accelerators itself.
    static void setButtonText(QPushButton* button, const QString& text);
    void createTodoBars(QVBoxLayout* bars, QWidget* parent);
    void retranslateTodoBars();

    const AppTexts& m_texts;
    bool m_running = false;
    int m_spanKind = 0;
    std::function<std::vector<const core::Category*>()> m_selection;
};

} // namespace horvik::app
