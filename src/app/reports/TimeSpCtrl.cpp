/*
 * Lists the sessions of one day in a table whose model reads m_sessions through two lambdas, so
 * each change to that list is followed by a model reset. rebuild refills the list for the shown
 * day and puts the selection back on the same session when it is still there. followClock rebuilds
 * only when the day has rolled over or a running session now overlaps the day without being
 * listed; otherwise it refits and repaints. Double-click or Enter edits a session or moves it
 * within one tree, and Delete removes it after confirmation. documentGone drops the document, and
 * each method checks for that before using it.
 */
#include "app/reports/TimeSpCtrl.h"

#include "app/lists/SessionCells.h"
#include "core/model/AdvTimerFile.h"
#include "core/reports/DayList.h"
#include "core/reports/SessionList.h"
#include "core/time/DateTime.h"
#include "core/util/Prompter.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace horvik::app {

using core::Prompter;

namespace {
// Relative widths in pixels: bar, time span, length, then each tree.
constexpr int kBarWeight = 60;
constexpr int kSpanWeight = 180;
constexpr int kLengthWeight = 60;
constexpr int kTreeWeight = 180;
// The margin passed to the cell delegate for drawing category paths.
constexpr int kPathMargin = 6;
constexpr int kCellPadding = 28; // the running picture and the cell's margins
} // namespace

TimeSpCtrl::TimeSpCtrl(core::AdvTimerFile& document, const TreeImages& images, double date, Services services,
                       QWidget* parent)
    : QTableView(parent), m_doc(&document), m_services(std::move(services)), m_day(core::dayNumber(date)) {
    setObjectName(QStringLiteral("TimeSpCtrl"));
    // The row lambda returns null past the end, so sessionAt is null for a stale row instead of
    // reading out of range.
    m_model =
        new SessionRowsModel(document, images,
                             {[this] { return m_sessions.size(); },
                              [this](std::size_t row) { return row < m_sessions.size() ? m_sessions[row] : nullptr; }},
                             false, true, 0, this);
    setModel(m_model);
    setItemDelegate(new SessionCellDelegate(kPathMargin, this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setShowGrid(false);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(5);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setTextElideMode(Qt::ElideRight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { activate(index.row(), index.column()); });
    // Created after the model so document notifications find a built view; rebuild then fills the
    // first list.
    m_observer = std::make_unique<ListDocView<TimeSpCtrl>>(document, *this);
    rebuild();
}

TimeSpCtrl::~TimeSpCtrl() = default;

void TimeSpCtrl::setDay(double date) {
    const int day = core::dayNumber(date);
    if (day != m_day) {
        m_day = day;
        rebuild();
    }
}

std::string TimeSpCtrl::csv() const {
    // Without a document the export is an empty string.
    return m_doc != nullptr ? core::dayListCsv(*m_doc, m_day) : std::string();
}

void TimeSpCtrl::rebuild() {
    const QModelIndex current = currentIndex();
    // The session pointer and column are taken before the reset, which invalidates the current
    // index.
    const core::Period* session = current.isValid() ? m_model->sessionAt(current.row()) : nullptr;
    const int column = current.isValid() ? current.column() : m_model->descriptionColumn();
    int row = current.isValid() ? current.row() : 0;
    // Remembers the day of the document's clock, so followClock notices midnight passing.
    m_builtOn = m_doc != nullptr ? core::dayNumber(m_doc->now()) : 0;
    m_sessions = m_doc != nullptr ? core::dayListSessions(*m_doc, m_day) : std::vector<core::Period*>{};
    m_model->reset();
    const auto again = std::find(m_sessions.begin(), m_sessions.end(), session);
    if (again != m_sessions.end()) {
        row = static_cast<int>(again - m_sessions.begin());
    }
    if (!m_sessions.empty()) {
        // A session no longer listed keeps its old row clamped into range; row 5 in a list now of
        // 4 rows becomes row 3.
        row = std::clamp(row, 0, static_cast<int>(m_sessions.size()) - 1);
        setCurrentIndex(m_model->index(row, std::clamp(column, 0, m_model->columnCount() - 1)));
    }
    fitColumns();
}

void TimeSpCtrl::followClock() {
    if (m_doc == nullptr) {
        return;
    }
    const double now = m_doc->now();
    // A new day since the last build already calls for a rebuild; the loop skips everything once
    // this is true.
    bool reached = core::dayNumber(now) != m_builtOn;
    for (const core::Period* s : m_doc->runningSessions()) {
        // The list holds the filtered sessions whose time overlaps the day; a running one grows towards it.
        if (reached || !s->inFiltered || s->deleted() || now < s->start() || core::dayNumber(s->start()) > m_day ||
            core::dayNumber(now) < m_day) {
            continue;
        }
        // A running session that qualifies but is missing from the list means the list is stale.
        reached = std::find(m_sessions.begin(), m_sessions.end(), s) == m_sessions.end();
    }
    if (reached) {
        rebuild();
        return;
    }
    fitColumns();
    viewport()->update();
}

void TimeSpCtrl::documentGone() {
    // Later calls see the null document and return early; the emptied list leaves the model with
    // no rows.
    m_doc = nullptr;
    m_sessions.clear();
    m_model->reset();
}

void TimeSpCtrl::activate(int row, int column) {
    core::Period* session = m_model->sessionAt(row);
    if (session == nullptr || m_doc == nullptr) {
        return;
    }
    // Columns before the first tree edit the session itself.
    if (column < m_model->firstCategoryColumn()) {
        if (m_services.editSession) {
            m_services.editSession(*session);
        }
        return;
    }
    if (!m_services.choose) {
        return;
    }
    const auto system = static_cast<std::size_t>(column - m_model->firstCategoryColumn());
    core::Category* previous = session->categoryOf(system);
    core::Category* chosen = m_services.choose(previous, QString::fromStdString(m_doc->translate("session.move.info")),
                                               QString::fromStdString(m_doc->translate("session.move.caption")));
    // A move needs a different category of the same tree, and the session must already have one in
    // that tree; cancelling returns null and does nothing.
    if (chosen == nullptr || chosen == previous || previous == nullptr || chosen->system() != previous->system()) {
        return;
    }
    m_doc->moveSession(session, chosen->system(), chosen);
}

void TimeSpCtrl::deleteRow(int row) {
    core::Period* session = m_model->sessionAt(row);
    // Without a prompter nothing can be confirmed, so nothing is deleted.
    if (session == nullptr || m_doc == nullptr || m_services.prompter == nullptr ||
        m_services.prompter->askYesNo(m_doc->translate("session.ConfirmDelete"), m_doc->translate("Delete"),
                                      Prompter::Icon::Question) != Prompter::Answer::Yes) {
        return;
    }
    // The current session is stopped before it is deleted.
    if (session == m_doc->currentSession() && m_services.stopCurrent) {
        m_services.stopCurrent();
    }
    const int column = currentIndex().isValid() ? currentIndex().column() : m_model->descriptionColumn();
    // The selection moves one row up, unless it is on the first.
    setCurrentIndex(m_model->index(std::max(row - 1, 0), column));
    m_doc->deleteSession(session);
}

void TimeSpCtrl::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    // The keypad modifier is allowed so the keypad's Enter and Delete work; both keys are consumed
    // even with no current cell.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (current.isValid()) {
                activate(current.row(), current.column());
            }
            return;
        }
        if (event->key() == Qt::Key_Delete) {
            if (current.isValid()) {
                deleteRow(current.row());
            }
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void TimeSpCtrl::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fitColumns();
}

void TimeSpCtrl::fitColumns() {
    // Pixel weights scaled to the width: the time span and the length as wide as the first row's texts, so the
    // trees give up what those need.
    const auto textWidth = [this](int column, int least) {
        if (m_sessions.empty()) {
            return least;
        }
        return std::max(least,
                        fontMetrics().horizontalAdvance(m_model->index(0, column).data().toString()) + kCellPadding);
    };
    // Column weights: the day bar at least 60, the span and length at least 180 and 60 or their
    // first-row text plus padding, then 180 per tree; e.g. two trees with short texts give 60,
    // 180, 60, 180, 180 before scaling to the viewport width.
    std::vector<int> weights = {m_model->dayBarWidth(horizontalHeader()->fontMetrics(), kBarWeight), textWidth(m_model->descriptionColumn(), kSpanWeight),
                                textWidth(m_model->lengthColumn(), kLengthWeight)};
    weights.resize(static_cast<std::size_t>(m_model->columnCount()), kTreeWeight);
    const std::vector<int> fitted = core::fitGridColumns(weights, viewport()->width());
    for (std::size_t i = 0; i < fitted.size(); ++i) {
        setColumnWidth(static_cast<int>(i), fitted[i]);
    }
}

} // namespace horvik::app
