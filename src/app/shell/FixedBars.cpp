/*
 * Builds the fixed bars that sit above the main window's views: eight framed panels
 * (administration, time recording, running session, manual entry, selection, filter, to-do and new
 * to-do), each appended to the given vertical layout and hidden at first. The window shows a set
 * of them through show(), naming the bars a view wants and whether a session runs, and keeps them
 * current through setRunning, setTimeText, setFilterText, setSpanKind and a selection source; it
 * reads the manual-entry and new to-do fields back. No text is set at construction, so retranslate
 * must run before the bars are shown with words. Clicks on the filter and span buttons go out as
 * signals, and the span buttons' check marks follow the kind set by setSpanKind.
 */
#include "app/shell/FixedBars.h"

#include "app/lists/QtDates.h"
#include "app/lists/SelectionLabel.h"
#include "app/lists/AppTexts.h"
#include "app/lists/StorableTextValidator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace horvik::app {

namespace {

// The manual-entry fields start at 9:00 and 17:00 on the given day.
constexpr int kStartHour = 9;
constexpr int kStopHour = 17;

// Each bar is a styled frame with a tight horizontal layout, appended below the bars made before
// it and hidden until show() asks for it.
QWidget* bar(const char* name, QVBoxLayout* bars, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(4, 3, 4, 3);
    layout->setSpacing(2);
    bars->addWidget(panel);
    panel->hide();
    return panel;
}

// The widget is parented to the panel and appended to its layout, so the order of calls sets the
// left-to-right order of the controls.
template <typename T> T* control(QWidget* panel, const char* name) {
    auto* w = new T(panel);
    w->setObjectName(QString::fromLatin1(name));
    panel->layout()->addWidget(w);
    return w;
}

// Only the font changes with scale: 1.0 for the small time labels and 1.6 for the running-session
// bar.
QLabel* timeLabel(QWidget* panel, const char* name, double scale) {
    auto* label = control<QLabel>(panel, name);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * scale);
    label->setFont(f);
    // Wide enough for "999:59:59", so the bar does not jump every second.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("999:59:59")) + 4);
    return label;
}

void gap(QWidget* panel, int width) {
    // The cast relies on the panel having a horizontal layout, as bar() and the to-do fields row
    // both make.
    static_cast<QHBoxLayout*>(panel->layout())->addSpacing(width);
}

// A sunken vertical line between groups of controls.
void separator(QWidget* panel) {
    auto* line = new QFrame(panel);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    panel->layout()->addWidget(line);
}

// A small "add" picture for the add-session button: a clock face with a plus.
QIcon addTimeIcon(const QPalette& palette) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette.color(QPalette::WindowText), 1.2));
    p.drawEllipse(QRectF(1.5, 1.5, 10, 10));
    p.drawLine(QPointF(6.5, 6.5), QPointF(6.5, 3.5));
    p.drawLine(QPointF(6.5, 6.5), QPointF(8.5, 7.5));
    // The plus is drawn thicker, in green, overlapping the lower right of the clock face at (12.5,
    // 12).
    p.setPen(QPen(QColor(0, 128, 0), 2));
    p.drawLine(QPointF(12.5, 9), QPointF(12.5, 15));
    p.drawLine(QPointF(9.5, 12), QPointF(15.5, 12));
    return QIcon(pixmap);
}

// The filter button's picture: a funnel.
QIcon filterIcon(const QPalette& palette) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette.color(QPalette::WindowText), 1));
    p.setBrush(QColor(80, 120, 200));
    // Six points: a wide top from x 1.5 to 14.5, narrowing at y 8.5 to a stem between x 6.5 and
    // 9.5 that ends lower on the right.
    const QPointF funnel[] = {{1.5, 2.5}, {14.5, 2.5}, {9.5, 8.5}, {9.5, 14}, {6.5, 12.5}, {6.5, 8.5}};
    p.drawPolygon(funnel, 6);
    return QIcon(pixmap);
}

// The span kinds that have buttons; any other kind leaves all three buttons unchecked.
constexpr int kSpanToday = 2;
constexpr int kSpanThisWeek = 4;
constexpr int kSpanAll = 0;

} // namespace

// today is a day value, turned by qtDate into the manual entry's default date.
FixedBars::FixedBars(const AppTexts& texts, double today, QVBoxLayout* bars, QWidget* parent)
    : QObject(parent), m_texts(texts) {
    setObjectName(QStringLiteral("FixedBars"));

    AdminPanel = bar("AdminPanel", bars, parent);
    GraphsBtn = control<QToolButton>(AdminPanel, "GraphsBtn");
    // The graphs button uses a style icon; the add and filter buttons draw theirs with the
    // palette's text colour.
    GraphsBtn->setIcon(AdminPanel->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    AddTimeBtn = control<QToolButton>(AdminPanel, "AddTimeBtn");
    AddTimeBtn->setIcon(addTimeIcon(AdminPanel->palette()));
    gap(AdminPanel, 8);
    separator(AdminPanel);
    SessionL = control<QLabel>(AdminPanel, "SessionL");
    TimeL = timeLabel(AdminPanel, "TimeL", 1.0);
    StartStopBut = control<QPushButton>(AdminPanel, "StartStopBut");
    gap(AdminPanel, 4);
    separator(AdminPanel);
    EditFilterBtn = control<QToolButton>(AdminPanel, "EditFilterBtn");
    EditFilterBtn->setIcon(filterIcon(AdminPanel->palette()));
    // Both filter buttons emit the same signal, so the window handles one request whichever bar is
    // shown.
    connect(EditFilterBtn, &QToolButton::clicked, this, &FixedBars::editFilterRequested);
    FilterCap = control<QLabel>(AdminPanel, "FilterCap");
    FilterDescr = control<QLabel>(AdminPanel, "FilterDescr");
    static_cast<QHBoxLayout*>(AdminPanel->layout())->addStretch(1);

    TimeRecPanel = bar("TimeRecPanel", bars, parent);
    Label8 = control<QLabel>(TimeRecPanel, "Label8");
    Label8->setWordWrap(true);
    // The wrapped instruction takes the spare width, so the start button stays at the right edge.
    static_cast<QHBoxLayout*>(TimeRecPanel->layout())->setStretchFactor(Label8, 1);
    Start2 = control<QPushButton>(TimeRecPanel, "Start2");
    Start2->setMinimumWidth(100);

    RunningPanel = bar("RunningPanel", bars, parent);
    TimeLabelRunning = timeLabel(RunningPanel, "TimeLabelRunning", 1.6);
    StopBtn = control<QPushButton>(RunningPanel, "StopBtn");
    StopBtn->setMinimumWidth(100);
    static_cast<QHBoxLayout*>(RunningPanel->layout())->addStretch(1);
    Minimize = control<QPushButton>(RunningPanel, "Minimize");
    CloseHvk = control<QPushButton>(RunningPanel, "CloseHvk");

    TimeEntryPanel = bar("TimeEntryPanel", bars, parent);
    Label1 = control<QLabel>(TimeEntryPanel, "Label1");
    StartDateChoice = control<QDateEdit>(TimeEntryPanel, "StartDateChoice");
    StartDateChoice->setCalendarPopup(true);
    StartDateChoice->setDate(qtDate(today));
    gap(TimeEntryPanel, 8);
    Label2 = control<QLabel>(TimeEntryPanel, "Label2");
    StartTimeChoice = control<QTimeEdit>(TimeEntryPanel, "StartTimeChoice");
    StartTimeChoice->setDisplayFormat(QStringLiteral("HH:mm"));
    StartTimeChoice->setTime(QTime(kStartHour, 0));
    gap(TimeEntryPanel, 8);
    Label3 = control<QLabel>(TimeEntryPanel, "Label3");
    StopTimeChoice = control<QTimeEdit>(TimeEntryPanel, "StopTimeChoice");
    StopTimeChoice->setDisplayFormat(QStringLiteral("HH:mm"));
    StopTimeChoice->setTime(QTime(kStopHour, 0));
    gap(TimeEntryPanel, 8);
    AddButton = control<QPushButton>(TimeEntryPanel, "AddButton");
    gap(TimeEntryPanel, 8);
    LengthAddL = control<QLabel>(TimeEntryPanel, "LengthAddL");
    static_cast<QHBoxLayout*>(TimeEntryPanel->layout())->addStretch(1);
    // A change to any of the three fields emits entryChanged; the length text comes back through
    // setEntryLength.
    connect(StartDateChoice, &QDateEdit::dateChanged, this, &FixedBars::entryChanged);
    connect(StartTimeChoice, &QTimeEdit::timeChanged, this, &FixedBars::entryChanged);
    connect(StopTimeChoice, &QTimeEdit::timeChanged, this, &FixedBars::entryChanged);

    SelectionPanel = bar("SelectionPanel", bars, parent);
    SelectionL = control<QLabel>(SelectionPanel, "SelectionL");
    static_cast<QHBoxLayout*>(SelectionPanel->layout())->addSpacing(5);
    SessionDescr = control<QLabel>(SelectionPanel, "SessionDescr");
    // The text is fitted to the label's width, so the label must not ask for the width of its text.
    SessionDescr->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    static_cast<QHBoxLayout*>(SelectionPanel->layout())->setStretchFactor(SessionDescr, 1);
    // The filter watches the label's resizes, so its fitted text is redone for each new width.
    SessionDescr->installEventFilter(this);
    TimeLabel = timeLabel(SelectionPanel, "TimeLabel", 1.0);
    // Right-aligned so the time stays at the bar's right edge beside the stretching description.
    TimeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    FilterPanel = bar("FilterPanel", bars, parent);
    GraphsBut3 = control<QPushButton>(FilterPanel, "GraphsBut3");
    EditFilter3 = control<QToolButton>(FilterPanel, "EditFilter3");
    EditFilter3->setIcon(filterIcon(FilterPanel->palette()));
    connect(EditFilter3, &QToolButton::clicked, this, &FixedBars::editFilterRequested);
    gap(FilterPanel, 8);
    FilterCap3 = control<QLabel>(FilterPanel, "FilterCap3");
    FilterDescr3 = control<QLabel>(FilterPanel, "FilterDescr3");
    static_cast<QHBoxLayout*>(FilterPanel->layout())->addStretch(1);
    // Each button's member, object name and span kind in one table, so one loop makes and wires
    // all three.
    const std::pair<QPushButton**, std::pair<const char*, int>> spans[] = {{&TimeDay, {"TimeDay", kSpanToday}},
                                                                           {&TimeWeek, {"TimeWeek", kSpanThisWeek}},
                                                                           {&TimeAll, {"TimeAll", kSpanAll}}};
    for (const auto& [button, what] : spans) {
        *button = control<QPushButton>(FilterPanel, what.first);
        (*button)->setCheckable(true);
        const int kind = what.second;
        // The button shows the document's kind; pressing asks for it, and the document's change shows it.
        connect(*button, &QPushButton::clicked, this, [this, kind] {
            // A click toggles a checkable button by itself; restoring the stored kind undoes that,
            // so the check only moves when the document's new kind comes back through setSpanKind.
            setSpanKind(m_spanKind);
            Q_EMIT spanRequested(kind);
        });
    }

    // The to-do bars are appended after the filter bar.
    createTodoBars(bars, parent);
    // The texts come with the window's language (retranslate), which is chosen after the bars are made.
}

void FixedBars::setButtonText(QPushButton* button, const QString& text) {
    // Setting text with an & gives the button a shortcut; clearing it leaves such keys to
    // acceleratorTarget, which only picks a visible button.
    button->setText(text);
    button->setShortcut(QKeySequence());
}

void FixedBars::retranslate() {
    AddTimeBtn->setToolTip(m_texts.keyText("button.Add.hint"));
    GraphsBtn->setToolTip(m_texts.keyText("button.Graphs.hint"));
    EditFilterBtn->setToolTip(m_texts.keyText("button.EditFilter.hint"));
    SessionL->setText(m_texts.keyTextColon("session.Time"));
    FilterCap->setText(m_texts.keyTextColon("filter.Filter"));
    Label8->setText(m_texts.keyText("main.ToStartRec"));
    setButtonText(Start2, m_texts.keyText("button.Start"));
    Start2->setToolTip(m_texts.keyText("button.Start.hint"));
    setButtonText(StopBtn, m_texts.keyText("button.Stop"));
    StopBtn->setToolTip(m_texts.keyText("button.Stop.hint"));
    Minimize->setText(m_texts.keyText("main.MiniHvk"));
    CloseHvk->setText(m_texts.keyText("main.CloseHvk"));
    CloseHvk->setToolTip(m_texts.keyText("main.CloseHvkHint"));
    Label1->setText(m_texts.keyTextColon("Date"));
    Label2->setText(m_texts.keyTextColon("StartTime"));
    Label3->setText(m_texts.keyTextColon("StopTime"));
    setButtonText(AddButton, m_texts.keyText("main.AddIt"));
    EditFilter3->setToolTip(m_texts.keyText("button.EditFilter.hint"));
    GraphsBut3->setText(m_texts.keyText("button.Graphs"));
    GraphsBut3->setToolTip(m_texts.keyText("button.Graphs.hint"));
    FilterCap3->setText(m_texts.keyTextColon("filter.Filter"));
    setButtonText(TimeDay, m_texts.keyText("today"));
    setButtonText(TimeWeek, m_texts.keyText("this_week"));
    setButtonText(TimeAll, m_texts.keyText("all_time"));
    // The to-do bars' texts follow, including the priority list.
    retranslateTodoBars();
    // Re-applies the running state, so the start/stop caption and its width follow the new
    // language.
    setRunning(m_running);
}

void FixedBars::hideAll() {
    // The loop relies on every panel existing, which the constructor ensures before any call.
    for (QWidget* panel : {AdminPanel, TimeRecPanel, RunningPanel, TimeEntryPanel, SelectionPanel, FilterPanel, TodoPanel,
                           NewTodoPanel}) {
        panel->hide();
    }
}

// Example: a view asking for Action and TimeRecording with a session running shows the
// administration and running bars, keeps the time-recording bar hidden and hides the small
// selection time, since the running bar shows it in large.
void FixedBars::show(Bar bars, bool running) {
    hideAll();
    AdminPanel->setVisible(has(bars, Bar::Action));
    TimeRecPanel->setVisible(has(bars, Bar::TimeRecording) && !running);
    RunningPanel->setVisible(has(bars, Bar::TimeRecording) && running);
    TimeEntryPanel->setVisible(has(bars, Bar::ManualEntry));
    SelectionPanel->setVisible(has(bars, Bar::Selection));
    FilterPanel->setVisible(has(bars, Bar::Filter));
    for (QPushButton* span : {TimeDay, TimeWeek, TimeAll}) {
        // NoTimeSpans hides only the three span buttons; the rest of the filter bar stays.
        span->setVisible(!has(bars, Bar::NoTimeSpans));
    }
    TodoPanel->setVisible(has(bars, Bar::Todo));
    NewTodoPanel->setVisible(has(bars, Bar::NewTodo));
    // The running-session bar shows the time in large already.
    TimeLabel->setVisible(!has(bars, Bar::TimeRecording));
    // Runs after the panels' visibility is set, since refreshSelection skips a hidden selection
    // bar.
    refreshSelection();
}

void FixedBars::setRunning(bool running) {
    m_running = running;
    setButtonText(StartStopBut, m_texts.keyText(running ? "button.Stop" : "button.Start"));
    // Wide enough for either caption, so the bar does not shift when the state changes.
    int widest = 0;
    for (const char* key : {"button.Start", "button.Stop"}) {
        // The & is removed so the mnemonic marker does not count toward the measured width.
        widest = std::max(widest, StartStopBut->fontMetrics().horizontalAdvance(m_texts.keyText(key).remove(u'&')));
    }
    // The widest caption plus a fixed 32 pixels.
    StartStopBut->setMinimumWidth(widest + 32);
    StartStopBut->setToolTip(m_texts.keyText(running ? "button.Stop.hint" : "button.Start.hint"));
    // The selection bar's caption names the active session while one runs and the selection
    // otherwise.
    SelectionL->setText(running ? m_texts.keyTextColon("session.Active") : m_texts.keyTextColon("Selection"));
    refreshSelection();
}

void FixedBars::setTimeText(const QString& text) {
    // Each label gets the same text; show() decides which ones can be seen.
    for (QLabel* label : {TimeL, TimeLabel, TimeLabelRunning}) {
        label->setText(text);
    }
}

void FixedBars::setSelectionSource(std::function<std::vector<const core::Category*>()> source) {
    // A function rather than a list, so each refresh reads the selection as it is at that moment.
    m_selection = std::move(source);
    refreshSelection();
}

void FixedBars::refreshSelection() {
    // Without a source, or while the bar is hidden, the work waits for the next show(), resize or
    // running change.
    if (!m_selection || SelectionPanel->isHidden()) {
        return;
    }
    selectionLabel(SessionDescr, m_selection());
}

void FixedBars::setFilterText(const QString& text) {
    FilterDescr->setText(text);
    FilterDescr3->setText(text);
}

void FixedBars::setSpanKind(int kind) {
    // The kind is stored so a span click can restore the check marks until the document answers.
    m_spanKind = kind;
    TimeDay->setChecked(kind == kSpanToday);
    TimeWeek->setChecked(kind == kSpanThisWeek);
    TimeAll->setChecked(kind == kSpanAll);
}

void FixedBars::setKeepRunningAvailable(bool available) {
    // The close button of the running bar is only visible when the window says that option is
    // available.
    CloseHvk->setVisible(available);
}

QPushButton* FixedBars::acceleratorTarget(const QKeySequence& key) const {
    // The first visible button among these six whose & mnemonic equals the key is returned; hidden
    // bars' buttons may use the same letter without taking the key.
    for (QPushButton* button : {Start2, StopBtn, StartStopBut, AddButton, TaskAddB, TimeRecOnTask}) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
        if (!mnemonic.isEmpty() && mnemonic == key && button->isVisible()) {
            return button;
        }
    }
    return nullptr;
}

double FixedBars::entryStart() const {
    // Start and stop share the one date, so a stop time before the start time gives a stop value
    // below the start.
    return fromQtDate(StartDateChoice->date()) + fromQtTime(StartTimeChoice->time());
}

double FixedBars::entryStop() const {
    return fromQtDate(StartDateChoice->date()) + fromQtTime(StopTimeChoice->time());
}

void FixedBars::setEntryLength(const QString& text) {
    LengthAddL->setText(text);
}

bool FixedBars::eventFilter(QObject* watched, QEvent* event) {
    // Other events and objects pass through untouched; the base class decides whether the event
    // goes on.
    if (watched == SessionDescr && event->type() == QEvent::Resize) {
        refreshSelection();
    }
    return QObject::eventFilter(watched, event);
}

// --- The to-do bars
// ---------------------------------------------------------------------------------------------------

void FixedBars::createTodoBars(QVBoxLayout* bars, QWidget* parent) {
    // The to-do bar keeps the one-row shape of bar(); the new to-do bar below is built by hand
    // because it needs two rows.
    TodoPanel = bar("TodoPanel", bars, parent);
    TaskAddB = control<QPushButton>(TodoPanel, "TaskAddB");
    TimeRecOnTask = control<QPushButton>(TodoPanel, "TimeRecOnTask");
    gap(TodoPanel, 8);
    OnlyMe2 = control<QCheckBox>(TodoPanel, "OnlyMe2");
    // Both check boxes start ticked.
    OnlyMe2->setChecked(true);
    ShCompleted = control<QCheckBox>(TodoPanel, "ShCompleted");
    ShCompleted->setChecked(true);
    static_cast<QHBoxLayout*>(TodoPanel->layout())->addStretch(1);

    // Two lines: the item's fields and Add, then what to do in the trees below.
    NewTodoPanel = new QFrame(parent);
    NewTodoPanel->setObjectName(QStringLiteral("NewTodoPanel"));
    static_cast<QFrame*>(NewTodoPanel)->setFrameShape(QFrame::StyledPanel);
    auto* lines = new QVBoxLayout(NewTodoPanel);
    lines->setContentsMargins(4, 3, 4, 3);
    lines->setSpacing(4);
    // The fields row gets its own widget and layout first, since control() adds to the layout of
    // the widget it is given.
    auto* fields = new QWidget(NewTodoPanel);
    auto* row = new QHBoxLayout(fields);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    lines->addWidget(fields);
    Label4 = control<QLabel>(fields, "Label4");
    NewTodoDescrEdit = control<QLineEdit>(fields, "NewTodoDescrEdit");
    NewTodoDescrEdit->setMinimumWidth(160);
    row->setStretchFactor(NewTodoDescrEdit, 1);
    gap(fields, 8);
    Label6 = control<QLabel>(fields, "Label6");
    PriorCB = control<QComboBox>(fields, "PriorCB");
    gap(fields, 8);
    Label5 = control<QLabel>(fields, "Label5");
    NewTodoDueCheck = control<QCheckBox>(fields, "NewTodoDueCheck");
    NewTodoDueDate = control<QDateEdit>(fields, "NewTodoDueDate");
    NewTodoDueDate->setCalendarPopup(true);
    // The calendar allows any date from 1900 to 9999.
    NewTodoDueDate->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
    // The due date stays disabled until its check box is ticked; unticked, newTodoDueDate returns
    // 0.
    NewTodoDueDate->setEnabled(false);
    connect(NewTodoDueCheck, &QCheckBox::toggled, NewTodoDueDate, &QWidget::setEnabled);
    gap(fields, 8);
    AddTodo = control<QPushButton>(fields, "AddTodo");
    // The default button of the bar: Enter in the text adds the item.
    connect(NewTodoDescrEdit, &QLineEdit::returnPressed, AddTodo, &QPushButton::click);
    CatNewTodoL = new QLabel(NewTodoPanel);
    CatNewTodoL->setObjectName(QStringLiteral("CatNewTodoL"));
    CatNewTodoL->setWordWrap(true);
    lines->addWidget(CatNewTodoL);
    // Appended after the to-do bar and hidden like the other bars.
    bars->addWidget(NewTodoPanel);
    NewTodoPanel->hide();
}

void FixedBars::retranslateTodoBars() {
    setButtonText(TaskAddB, m_texts.keyText("main.AddTodo"));
    setButtonText(TimeRecOnTask, m_texts.keyText("main.TimeForTodo"));
    OnlyMe2->setText(m_texts.keyText("calendar.OnlyMe"));
    ShCompleted->setText(m_texts.keyText("main.ShowCompl"));
    Label4->setText(m_texts.keyTextColon("task.ExtraText"));
    Label5->setText(m_texts.keyTextColon("task.DueDate"));
    Label6->setText(m_texts.keyTextColon("task.Priority"));
    setButtonText(AddTodo, m_texts.keyText("main.AddTheTodo"));
    CatNewTodoL->setText(m_texts.keyText("main.CatOfNewTodo"));
    // The chosen priority survives the rebuild of the list; before the first fill the index is -1,
    // and the fifth entry (index 4) is chosen.
    const int chosen = PriorCB->currentIndex();
    PriorCB->clear();
    for (int k = 1; k <= 9; ++k) {
        // Nine entries, keys main.Prior1 to main.Prior9, so index k-1 stands for priority k.
        PriorCB->addItem(m_texts.keyText("main.Prior" + std::to_string(k)));
    }
    PriorCB->setCurrentIndex(chosen >= 0 ? chosen : 4);
    // A new validator each time carries the refused-character text in the current language.
    NewTodoDescrEdit->setValidator(new StorableTextValidator(NewTodoDescrEdit, m_texts.keyText("CharacterRefused")));
}

void FixedBars::resetNewTodo(double today) {
    NewTodoDescrEdit->clear();
    // Index 4 is priority 5, the same default retranslateTodoBars picks.
    PriorCB->setCurrentIndex(4);
    NewTodoDueDate->setDate(qtDate(today));
    NewTodoDueCheck->setChecked(false);
}

int FixedBars::newTodoPriority() const {
    // The index plus one is kept between 1 and 9; an empty list's -1 becomes priority 1.
    return std::clamp(PriorCB->currentIndex() + 1, 1, 9);
}

double FixedBars::newTodoDueDate() const {
    // 0 stands for no due date.
    return NewTodoDueCheck->isChecked() ? fromQtDate(NewTodoDueDate->date()) : 0;
}

} // namespace horvik::app
