/*
 * Provides a base dialog with start and stop date and time editors, a category label and a button
 * row, and two dialogs built on it: one adds finished sessions for the selected categories, one
 * edits or stops an existing session. Date-times pass as doubles whose whole part is the day,
 * built by adding a date number and a time of day. Subclasses add their buttons through addButton,
 * fill the editors with setStart and setStop, and write to the document only when the start does
 * not lie after the stop.
 */
#include "app/lists/TSessionForm.h"

#include "app/lists/QtDates.h"
#include "app/lists/SelectionLabel.h"
#include "core/model/AdvTimerFile.h"
#include "core/shell/TimeRecording.h"
#include "core/time/DateTime.h"
#include "core/util/Prompter.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <cmath>

namespace horvik::app {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

template <typename T> T* named(QWidget* parent, const char* name) {
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

std::vector<const core::Category*> constCategories(const std::vector<core::Category*>& categories) {
    return {categories.begin(), categories.end()};
}

} // namespace

// --- TSessionForm --------------------------------------------------------------------------------------------------

TSessionForm::TSessionForm(core::AdvTimerFile& document, core::Prompter* prompter, QWidget* parent)
    : QDialog(parent), m_doc(document), m_prompter(prompter) {
    setObjectName(QStringLiteral("TSessionForm"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    CategoryL = named<QLabel>(this, "CategoryL");
    CategoryL->setText(qs(translate("category.Category")) + QStringLiteral(":"));
    InfoL = named<QLabel>(this, "InfoL");
    // An ignored horizontal size hint keeps a long category list from widening the dialog.
    InfoL->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    StartDateL = named<QLabel>(this, "StartDateL");
    StartDateL->setText(qs(translate("StartDate")) + QStringLiteral(":"));
    StartTimeL = named<QLabel>(this, "StartTimeL");
    StartTimeL->setText(qs(translate("StartTime")) + QStringLiteral(":"));
    StopDateL = named<QLabel>(this, "StopDateL");
    StopDateL->setText(qs(translate("StopDate")) + QStringLiteral(":"));
    StopTimeL = named<QLabel>(this, "StopTimeL");
    StopTimeL->setText(qs(translate("StopTime")) + QStringLiteral(":"));
    FromDate = named<QDateEdit>(this, "FromDate");
    ToDate = named<QDateEdit>(this, "ToDate");
    FromTime = named<QTimeEdit>(this, "FromTime");
    ToTime = named<QTimeEdit>(this, "ToTime");
    for (QDateEdit* d : {FromDate, ToDate}) {
        d->setCalendarPopup(true);
    }
    for (QTimeEdit* t : {FromTime, ToTime}) {
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    }
    grid->addWidget(CategoryL, 0, 0);
    grid->addWidget(InfoL, 0, 1, 1, 3);
    grid->addWidget(StartDateL, 1, 0);
    grid->addWidget(FromDate, 1, 1);
    grid->addWidget(StartTimeL, 1, 2);
    grid->addWidget(FromTime, 1, 3);
    grid->addWidget(StopDateL, 2, 0);
    grid->addWidget(ToDate, 2, 1);
    grid->addWidget(StopTimeL, 2, 2);
    grid->addWidget(ToTime, 2, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);
    layout->addStretch(1);

    m_buttons = new QHBoxLayout();
    m_buttons->setSpacing(5);
    m_buttons->addStretch(1);
    CloseB = named<QPushButton>(this, "CloseB");
    CloseB->setText(qs(translate("Close")));
    m_buttons->addWidget(CloseB);
    layout->addLayout(m_buttons);
    connect(CloseB, &QPushButton::clicked, this, &QDialog::reject);

    // The stop date goes along with the start date while both are on the same day.
    connect(FromDate, &QDateEdit::dateChanged, this, [this](QDate date) {
        const int day = static_cast<int>(fromQtDate(date));
        // m_startDay still holds the start day before this change. Example: start and stop both on
        // day 100, start changed to day 102: the stop moves to 102 too; with the stop on day 101
        // it stays.
        if (core::dayNumber(fromQtDate(ToDate->date())) == m_startDay) {
            ToDate->setDate(date);
        }
        m_startDay = day;
    });
    resize(440, 170);
}

std::string TSessionForm::translate(const char* key) const {
    return m_doc.translate(key);
}

double TSessionForm::start() const {
    return fromQtDate(FromDate->date()) + fromQtTime(FromTime->time());
}

double TSessionForm::stop() const {
    return fromQtDate(ToDate->date()) + fromQtTime(ToTime->time());
}

// m_startDay is updated and FromDate's signals are blocked, so setting the start from code never
// drags the stop date along.
void TSessionForm::setStart(double dateTime) {
    m_startDay = core::dayNumber(dateTime);
    const QSignalBlocker block(FromDate);
    FromDate->setDate(qtDate(dateTime));
    FromTime->setTime(qtTime(dateTime));
}

void TSessionForm::setStop(double dateTime) {
    ToDate->setDate(qtDate(dateTime));
    ToTime->setTime(qtTime(dateTime));
}

// Each button goes in at position 1, right after the leading stretch, so it lands left of those
// added before it and of Close. Example: adding AddCloseB then AddNextB gives stretch, AddNextB,
// AddCloseB, Close.
QPushButton* TSessionForm::addButton(const char* name, const std::string& key) {
    auto* button = named<QPushButton>(this, name);
    const QString text = qs(translate(key.c_str()));
    button->setText(text);
    // At least as wide as its text and 5 pixels, and never narrower than the style draws its caption.
    button->setMinimumWidth(std::max(button->fontMetrics().horizontalAdvance(text) + 5, button->sizeHint().width()));
    m_buttons->insertWidget(1, button);
    return button;
}

// Used for a running session, which has no stop time to edit.
void TSessionForm::setStopVisible(bool visible) {
    for (QWidget* w : std::initializer_list<QWidget*>{StopDateL, StopTimeL, ToDate, ToTime}) {
        w->setVisible(visible);
    }
}

// --- TAddSessionForm -----------------------------------------------------------------------------------------------

TAddSessionForm::TAddSessionForm(core::AdvTimerFile& document, core::Prompter* prompter, QWidget* parent)
    : TSessionForm(document, prompter, parent) {
    setObjectName(QStringLiteral("TAddSessionForm"));
    setWindowTitle(qs(translate("session.Add")));
    AddCloseB = addButton("AddCloseB", "session.AddAndClose");
    AddNextB = addButton("AddNextB", "session.AddAndNext");
    AddCloseB->setDefault(true);
    // The floor of now is today's midnight, so a new session starts at 09:00 and stops at 17:00
    // today.
    const double today = std::floor(m_doc.now());
    setStart(today + 9 * core::kOneHour);
    setStop(today + 17 * core::kOneHour);
    selectionLabel(InfoL, constCategories(core::selectedCategories(m_doc)));
    connect(AddCloseB, &QPushButton::clicked, this, [this] {
        if (add()) {
            accept();
        }
    });
    connect(AddNextB, &QPushButton::clicked, this, [this] {
        if (add()) {
            FromDate->setFocus();
        }
    });
}

bool TAddSessionForm::add() {
    // A negative result means every system has a selected category.
    const int missing = core::firstSystemWithoutSelection(m_doc);
    if (missing >= 0) {
        if (m_prompter != nullptr) {
            m_prompter->message(core::missingSelectionText(m_doc, missing), translate("NotAdded"),
                                core::Prompter::Icon::Information);
        }
        return false;
    }
    const double from = start();
    const double to = stop();
    // Equal start and stop pass, giving a session of zero length.
    if (from > to) {
        if (m_prompter != nullptr) {
            m_prompter->message(translate("session.StopBeforeStart"), translate("session.AddCancelled"),
                                core::Prompter::Icon::Error);
        }
        return false;
    }
    core::addFinishedSession(m_doc, from, to, core::selectedCategories(m_doc));
    // Counts sessions added while the dialog is open, since Add and next keeps it open.
    ++m_added;
    return true;
}

// --- TEditSessionForm ----------------------------------------------------------------------------------------------

TEditSessionForm::TEditSessionForm(core::Period& session, core::AdvTimerFile& document, core::Prompter* prompter,
                                   QWidget* parent)
    : TSessionForm(document, prompter, parent), m_gid(session.gid()) {
    setObjectName(QStringLiteral("TEditSessionForm"));
    EditB = addButton("EditB", "session.EditSet");
    StopB = addButton("StopB", "session.Stop");
    EditB->setDefault(true);
    Label1 = named<QLabel>(this, "Label1");
    Label1->setText(qs(translate("session.running.stoptime")));
    // Placed right below the editor grid, above the stretch and the buttons.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, Label1);
    selectionLabel(InfoL, {session.categories().begin(), session.categories().end()});
    setStart(session.start());
    // A running session shows the current time as its stop.
    setStop(session.effectiveStop(m_doc.now()));
    showRunning(!session.stopped());
    connect(EditB, &QPushButton::clicked, this, [this] {
        if (apply()) {
            accept();
        }
    });
    connect(StopB, &QPushButton::clicked, this, &TEditSessionForm::stopNow);
}

// Looks the session up by gid on each call, so one that was deleted meanwhile, or whose gid names
// no Period, gives nullptr.
core::Period* TEditSessionForm::session() const {
    core::GidObj* o = m_doc.findObject(m_gid);
    return o != nullptr && o->kind() == core::GidObj::Kind::Period && !o->deleted() ? static_cast<core::Period*>(o)
                                                                                    : nullptr;
}

void TEditSessionForm::showRunning(bool running) {
    setWindowTitle(qs(translate(running ? "session.running.Edit" : "session.Edit")));
    StopB->setVisible(running);
    Label1->setVisible(running);
    setStopVisible(!running);
}

bool TEditSessionForm::apply() {
    core::Period* s = session();
    if (s == nullptr) {
        return true; // gone meanwhile (another copy deleted it): nothing left to change
    }
    const double from = start();
    // A running session is checked against now, so a start in the future is refused, and only its
    // start is written.
    const double to = s->stopped() ? stop() : m_doc.now();
    if (from > to) {
        if (m_prompter != nullptr) {
            m_prompter->message(translate("session.StopBeforeStart"), translate("session.EditCancelled"),
                                core::Prompter::Icon::Error);
        }
        return false;
    }
    if (s->stopped()) {
        m_doc.setStartStop(s, from, to);
    } else {
        m_doc.setStart(s, from);
    }
    return true;
}

// Stops the session, shows the stop time it got, and switches the form to the stopped layout; the
// dialog stays open so the stop can still be changed and applied with EditB.
void TEditSessionForm::stopNow() {
    core::Period* s = session();
    if (s == nullptr || s->stopped()) {
        return;
    }
    m_doc.stopSession(s);
    if (const core::Period* stopped = session()) {
        setStop(stopped->stop());
    }
    showRunning(false);
}

} // namespace horvik::app
