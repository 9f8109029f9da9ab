/*
 * Shows a modal grid of sessions chosen by a category gid and an optional day, and lets the user
 * edit, move, delete or export them. The model reads rows through two lambdas over m_sessions, so
 * fill replaces that vector and then resets the model. Every action that changes the document ends
 * in fill, which restores the current session, column and scroll position. The category is held
 * only by gid and looked up again on each fill and export. Key presses on the grid and resizes of
 * its viewport pass through eventFilter, which sends Enter and Delete to activate and deleteRow
 * and refits the columns.
 */
#include "app/lists/TListForm.h"

#include "app/lists/AppPrompter.h"
#include "app/lists/CsvExport.h"
#include "app/lists/SessionCells.h"
#include "app/lists/TSessionForm.h"
#include "core/lang/ErrorText.h"
#include "core/lang/Format.h"
#include "core/model/AdvTimerFile.h"
#include "core/reports/SessionList.h"
#include "core/util/Error.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace horvik::app {

using core::Prompter;

namespace {

// Initial widths as weights: day bar, time span, length, then each tree. The time span and the length get at
// least the width of their texts, so the fitted columns do not cut them in a window of ordinary size.
constexpr int kDayBarWeight = 50;
constexpr int kSpanWeight = 200;
constexpr int kLengthWeight = 50;
constexpr int kTreeWeight = 120;
// Added to each measured cell text width in the constructor, e.g. a span text 190 pixels wide
// gives 206, which beats kSpanWeight of 200 and so becomes that column's width.
constexpr int kCellPadding = 16;
// A category path keeps this much of its cell free.
constexpr int kPathMargin = 6;

} // namespace

// The category is kept as its gid, -1 when none is given, so fill and exportCsv look it up afresh
// each time instead of holding a pointer.
TListForm::TListForm(core::AdvTimerFile& document, core::Category* category, std::optional<int> day, Services services,
                     QWidget* parent)
    : QDialog(parent), m_doc(document), m_categoryGid(category != nullptr ? category->gid() : -1), m_day(day),
      m_services(std::move(services)) {
    setObjectName(QStringLiteral("TListForm"));
    setWindowTitle(QString::fromStdString(core::sessionListCaption(m_doc, {category, m_day})));
    auto* layout = new QVBoxLayout(this);
    InfoL = new QLabel(QString::fromStdString(text("sessionlist.info")), this);
    InfoL->setObjectName(QStringLiteral("InfoL"));
    InfoL->setWordWrap(true);
    layout->addWidget(InfoL);

    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    // The model holds no rows of its own: the size lambda and the row lambda read m_sessions at
    // call time, and a row past the end yields nullptr. Because the vector is read live, fill must
    // call reset after replacing it.
    m_model =
        new SessionRowsModel(m_doc, *m_services.images,
                             {[this] { return m_sessions.size(); },
                              [this](std::size_t row) { return row < m_sessions.size() ? m_sessions[row] : nullptr; }},
                             false, false, 1, this);
    m_model->setDay(m_day);
    Grid->setModel(m_model);
    Grid->setItemDelegate(new SessionCellDelegate(kPathMargin, Grid));
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Single cells, not rows, are selected because activate decides by the current column what
    // Enter or a double click does.
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setWordWrap(false);
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setHighlightSections(false);
    Grid->horizontalHeader()->setMinimumSectionSize(5);
    // A narrow column keeps the start of its caption, ending in "...", instead of a cut from both sides.
    Grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Grid->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    // No horizontal scrolling: fitColumns sizes the columns to the viewport instead.
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The grid's filter catches Enter and Delete before the table handles them; the viewport's
    // filter catches resizes and mouse releases to refit columns.
    Grid->installEventFilter(this);
    Grid->viewport()->installEventFilter(this);
    layout->addWidget(Grid, 1);
    connect(Grid, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { activate(index.row(), index.column()); });

    auto* buttons = new QHBoxLayout();
    ExportB = new QPushButton(QString::fromStdString(text("file.Export")), this);
    ExportB->setObjectName(QStringLiteral("ExportB"));
    // Not auto-default, so it never becomes the default button on focus and Enter does not start
    // an export.
    ExportB->setAutoDefault(false);
    buttons->addWidget(ExportB);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(ExportB, &QPushButton::clicked, this, [this] { exportCsv(); });

    // Filling first gives widthOf a row 0 to measure; with no sessions the index is invalid, the
    // text empty, and the widths fall back to the weights.
    fill();
    const QFontMetrics metrics = Grid->fontMetrics();
    const auto widthOf = [&](int column) {
        return metrics.horizontalAdvance(m_model->index(0, column).data().toString()) + kCellPadding;
    };
    std::vector<int> weights = {m_model->dayBarWidth(Grid->horizontalHeader()->fontMetrics(), kDayBarWeight), std::max(kSpanWeight, widthOf(m_model->descriptionColumn())),
                                std::max(kLengthWeight, widthOf(m_model->lengthColumn()))};
    // One kTreeWeight column per category system follows the three fixed ones, e.g. two systems
    // give {day bar, at least 200, at least 50, 120, 120}.
    weights.resize(weights.size() + m_doc.systemCount(), kTreeWeight);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        Grid->setColumnWidth(static_cast<int>(i), weights[i]);
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size = screen->availableSize();
        // 70% of the available screen, e.g. 1920 by 1040 gives 1344 by 728; without a primary
        // screen the size is left as the layout made it.
        resize(size.width() * 7 / 10, size.height() * 7 / 10);
    }
    Grid->setCurrentIndex(m_model->index(0, m_model->descriptionColumn()));
    // eventFilter refits again on every viewport resize, so this first pass only sets a starting
    // point.
    fitColumns();
}

TListForm::~TListForm() = default;

std::string TListForm::text(const char* key) const {
    return m_doc.translate(key);
}

// Remembers the current session by pointer, not by row, because an edit, move or delete can change
// its position. Example: the session at row 4 moves to row 2 after its start is edited, and the
// current cell follows it to row 2; if the pointer is not listed any more, the old row number is
// kept, clamped to the new row count.
void TListForm::fill() {
    const QModelIndex current = Grid->currentIndex();
    const core::Period* session = current.isValid() ? m_model->sessionAt(current.row()) : nullptr;
    // With no current cell the time span column is chosen.
    const int column = current.isValid() ? current.column() : m_model->descriptionColumn();
    // Saved before the reset and put back at the end so the visible rows do not jump.
    const int top = Grid->verticalScrollBar()->value();
    int row = current.isValid() ? current.row() : 0;

    // A gid that no longer names a Category passes a null category to listedSessions.
    core::GidObj* found = m_categoryGid >= 0 ? m_doc.findObject(m_categoryGid) : nullptr;
    const auto* category = found != nullptr && found->kind() == core::GidObj::Kind::Category
                               ? static_cast<const core::Category*>(found)
                               : nullptr;
    m_sessions = core::listedSessions(m_doc, {category, m_day});
    m_model->reset();

    const auto again = std::find(m_sessions.begin(), m_sessions.end(), session);
    if (again != m_sessions.end()) {
        row = static_cast<int>(again - m_sessions.begin());
    }
    // Example: old row 7 with five rows left becomes row 4.
    row = std::clamp(row, 0, m_model->rowCount() - 1);
    Grid->setCurrentIndex(m_model->index(row, std::clamp(column, 0, m_model->columnCount() - 1)));
    Grid->verticalScrollBar()->setValue(top);
}

// The day bar and time span columns open the session editor; a category column offers to move the
// session within that column's tree; other columns before the first category column do nothing.
// Each change ends in fill.
void TListForm::activate(int row, int column) {
    core::Period* session = m_model->sessionAt(row);
    if (session == nullptr) {
        return;
    }
    if (column == m_model->dayBarColumn() || column == m_model->descriptionColumn()) {
        TEditSessionForm form(*session, m_doc, m_services.prompter, this);
        app::runDialog(m_services.runDialog, form);
        fill();
        return;
    }
    if (column < m_model->firstCategoryColumn() || !m_services.choose) {
        return;
    }
    // Example: with the first category column at 3, column 5 is system 2.
    const auto system = static_cast<std::size_t>(column - m_model->firstCategoryColumn());
    core::Category* previous = session->categoryOf(system);
    core::Category* chosen = m_services.choose(previous, QString::fromStdString(text("session.move.info")),
                                               QString::fromStdString(text("session.move.caption")));
    // Cancelling, choosing the same category, or one of another tree leaves the document
    // untouched.
    if (chosen == nullptr || chosen == previous || chosen->system() != previous->system()) {
        return;
    }
    m_doc.moveSession(session, chosen->system(), chosen);
    fill();
    // A session moved away from the listed category drops out of this list after fill, so the user
    // is told why it vanished.
    if (previous->gid() == m_categoryGid && m_services.prompter != nullptr) {
        m_services.prompter->message(core::formatText(text("session.move.NotVisible"), {previous->name()}),
                                     text("Information"), Prompter::Icon::Information);
    }
}

// Nothing is deleted without a prompter or without a Yes answer.
void TListForm::deleteRow(int row) {
    core::Period* session = m_model->sessionAt(row);
    if (session == nullptr || m_services.prompter == nullptr ||
        m_services.prompter->askYesNo(text("session.ConfirmDelete"), text("Delete"), Prompter::Icon::Question) !=
            Prompter::Answer::Yes) {
        return;
    }
    // When the session is the document's current one, stopCurrent runs first, if given, before the
    // session is deleted.
    if (session == m_doc.currentSession() && m_services.stopCurrent) {
        m_services.stopCurrent();
    }
    m_doc.deleteSession(session);
    // Moving the current cell up one row before fill makes fill find the session above the deleted
    // one and keep it current, e.g. deleting at row 3 leaves row 2's session selected; at row 0
    // the cell stays and fill falls back to row 0.
    const QModelIndex current = Grid->currentIndex();
    if (current.row() > 0) {
        Grid->setCurrentIndex(m_model->index(current.row() - 1, current.column()));
    }
    fill();
}

// Needs both a prompter and file access, else returns false with nothing written. The CSV text is
// built from the grid's category and day before app::exportCsv runs, and the result is true only
// when that call returns a value.
bool TListForm::exportCsv() {
    if (m_services.prompter == nullptr || m_services.files == nullptr) {
        return false;
    }
    const ExportServices services{*m_services.prompter, [this](const std::string& key) { return m_doc.translate(key); },
                                  *m_services.files, m_doc.path(), m_services.openExternally};
    return app::exportCsv(services, text("file.csvExport.caption"), text("file.csv") + " (*.csv)|*.csv|", {},
                          core::sessionListCsv(m_doc, {m_doc.liveCategory(m_categoryGid), m_day}))
        .has_value();
}

// Gathers each column's current width and its header caption's text width plus 12 pixels, then
// applies whatever core::fitGridColumns returns for the viewport width; only as many columns as it
// returns are set.
void TListForm::fitColumns() {
    std::vector<int> widths;
    std::vector<int> captions;
    const QFontMetrics metrics(Grid->horizontalHeader()->font());
    for (int i = 0; i < m_model->columnCount(); ++i) {
        widths.push_back(Grid->columnWidth(i));
        captions.push_back(metrics.horizontalAdvance(m_model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString()) + 12);
    }
    const std::vector<int> fitted = core::fitGridColumns(widths, Grid->viewport()->width(), captions);
    for (std::size_t i = 0; i < fitted.size(); ++i) {
        Grid->setColumnWidth(static_cast<int>(i), fitted[i]);
    }
}

// Ctrl+Alt+Y sets the window to 640 by 480; every other key goes to QDialog.
void TListForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Y && event->modifiers() == (Qt::ControlModifier | Qt::AltModifier)) {
        resize(640, 480);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TListForm::eventFilter(QObject* watched, QEvent* event) {
    // Enter and Delete are consumed even when no cell is current, so neither the table nor the
    // dialog's default button handling sees them.
    if (watched == Grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = Grid->currentIndex();
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            if (current.isValid()) {
                activate(current.row(), current.column());
            }
            return true;
        }
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            if (current.isValid()) {
                deleteRow(current.row());
            }
            return true;
        }
    }
    // Viewport events are not consumed: fitting runs alongside their normal handling.
    if (watched == Grid->viewport() &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::Resize)) {
        fitColumns();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace horvik::app
