/*
 * Drives the grid of plans. PlanView calls reload on each document change, and reload rebuilds the
 * row pointers in the document's sort order, keeps the selected plan by gid, clamps the selection
 * and repaints. After documentGone, m_documentGone stays set and the rows stay empty, so reload,
 * sorting and selection lookups do nothing. Cells paint per model column, and cutText decides
 * which cells get a hint. Commands are reached through Return, double clicks, right-click menus
 * and keys. Each command that runs a dialog or menu looks its plan up again by gid afterwards and
 * changes it only through the document.
 */
#include "app/lists/PlanCtrl.h"

#include "app/lists/AppTexts.h"
#include "app/lists/CatTreeContext.h"
#include "app/lists/PlanCtrlDateForm.h"
#include "app/lists/TCatSysDialog.h"
#include "app/lists/TPlanPropF.h"
#include "app/lists/TRenameForm.h"
#include "core/lists/PlanRows.h"
#include "core/model/AdvTimerFile.h"
#include "core/util/Prompter.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>

namespace horvik::app {

namespace {

// Image indices passed to the tree images for an open and for a completed plan.
constexpr int kStateImageOpen = 12;
constexpr int kStateImageDone = 13;
constexpr int kPopupDx = 14;       // the priority and add menus open this far right of the pointer
constexpr int kPopupDy = -7;       // and this far above it
constexpr int kMenuRowStep = 16;   // a menu opened from the keyboard goes this far down per visible row
constexpr int kMaxHintChars = 600; // a hint shows at most this much of a long text

// A 1000-character text becomes its first 600 characters plus an ellipsis, 601 in all; shorter
// texts pass unchanged.
QString hintOf(const std::string& text) {
    QString q = QString::fromStdString(text);
    if (q.size() > kMaxHintChars) {
        q = q.left(kMaxHintChars) + QStringLiteral("…");
    }
    return q;
}

// Menus read a single & as a mnemonic marker, so doubling it shows a category system's name with
// its ampersands intact.
QString escapedAmpersands(const std::string& text) {
    return QString::fromStdString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

PlanView::PlanView(core::AdvTimerFile& document, PlanCtrl& ctrl) : m_document(&document), m_ctrl(&ctrl) {
    document.notifier().registerView(this);
}

PlanView::~PlanView() {
    // subjectGoingAway clears m_document, so a view of a document that has gone does not
    // unregister from it.
    if (m_document != nullptr) {
        m_document->notifier().unregisterView(this);
    }
}

void PlanView::subjectChanged(core::doc*) {
    m_ctrl->reload();
}

void PlanView::subjectGoingAway(core::doc*) {
    m_document = nullptr;
    m_ctrl->documentGone();
}

PlanCtrl::PlanCtrl(CatTreeContext& context, const AppTexts& texts, TCatSysDialog& categoryDialog,
                   bool timeRecordingList, QWidget* parent)
    : GridCtrl(parent), m_context(context), m_texts(texts), m_categoryDialog(categoryDialog),
      m_timeRecordingList(timeRecordingList) {
    setObjectName(QStringLiteral("PlanCtrl"));
    setSeparators(true);
    resize(300, 50);
    // Taken once here; setupColumns adds one category column per system from this count.
    m_treeCount = context.document().systemCount();
    m_view = std::make_unique<PlanView>(context.document(), *this);
    // The rows exist before the first paint. Row 0 is selected even in an empty list, and reload
    // later clamps the selection to 0 there.
    m_rows = core::planRows(document(), document().todoSort());
    state().selectedIndex = 0;
}

PlanCtrl::~PlanCtrl() = default;

core::AdvTimerFile& PlanCtrl::document() const {
    return m_context.document();
}

void PlanCtrl::setupColumns() {
    // Columns are added in model order (state, priority, text, due date), then one per category
    // system, which is why a model column at or past kFirstCategory maps to a system index.
    addColumn(m_texts.keyText("task.State"), 1);
    addColumn(m_texts.keyText("task.Priority"), 1);
    addColumn(m_texts.keyText("task.ExtraText"), 5);
    addColumn(m_texts.keyText("task.DueDate"), 5);
    for (std::size_t i = 0; i < m_treeCount; ++i) {
        addColumn(QString::fromStdString(document().systems()[i]->name()), 5);
    }
    // The state picture, the priority digit and both captions need their room whatever the weights give them.
    const auto captionWidth = [this](int column) {
        // Caption advance plus 12 pixels of room.
        return fontMetrics().horizontalAdvance(columns()[static_cast<std::size_t>(column)].caption) + 12;
    };
    // The state column is at least the image size plus 8, or its caption width when that is
    // larger.
    setLeastColumnWidth(core::PlanSort::kState, std::max(TreeImages::kSize + 8, captionWidth(core::PlanSort::kState)));
    setLeastColumnWidth(core::PlanSort::kPriority, captionWidth(core::PlanSort::kPriority));
    buildHeader();
    setCurrentColumn(core::PlanSort::kText);
    if (header() != nullptr) {
        header()->setSectionsClickable(true);
        header()->setSortIndicatorShown(true);
    }
    showSortIndicator();
}

void PlanCtrl::showSortIndicator() {
    if (header() == nullptr || m_documentGone) {
        return;
    }
    const core::PlanSort& sort = document().todoSort();
    int section = -1;
    // The last section whose model column is the sort column wins; with none, -1 is passed to the
    // header.
    for (int s = 0; s < sectionCount(); ++s) {
        section = sectionColumn(s) == sort.column ? s : section;
    }
    header()->setSortIndicator(section, sort.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void PlanCtrl::reload() {
    if (m_documentGone) {
        return;
    }
    // Read before the rebuild replaces m_rows. A gid of -1 means nothing was selected.
    const core::Plan* selected = selectedItem();
    const std::int32_t gid = selected != nullptr ? selected->gid() : -1;
    m_rows = core::planRows(document(), document().todoSort());
    // A plan that is gone keeps the old index number, which the clamp then pulls into range: row 7
    // of a list now 5 long becomes row 4.
    if (gid != -1) {
        for (std::size_t r = 0; r < m_rows.size(); ++r) {
            if (m_rows[r]->gid() == gid) {
                state().selectedIndex = static_cast<int>(r);
                break;
            }
        }
    }
    // The upper bound never drops below 0, so an empty list keeps index 0.
    state().selectedIndex = std::clamp(state().selectedIndex, 0, std::max(count() - 1, 0));
    refresh();
    showSortIndicator();
}

void PlanCtrl::documentGone() {
    m_documentGone = true;
    // The rows point at document objects, so they are dropped before anything can read them after
    // the document is gone.
    m_rows.clear();
    refresh();
}

core::Plan* PlanCtrl::selectedItem() const {
    const int row = selectedIndex();
    // Null for an empty list, for an index outside the rows, and after the document is gone.
    if (m_documentGone || row < 0 || row >= count()) {
        return nullptr;
    }
    return m_rows[static_cast<std::size_t>(row)];
}

// Goes through select, which does not ask mayChangeSelection. Returns false when no row holds the
// gid.
bool PlanCtrl::selectItem(std::int32_t gid) {
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        if (m_rows[r]->gid() == gid) {
            select(static_cast<int>(r));
            return true;
        }
    }
    return false;
}

void PlanCtrl::selectBestMatch() {
    // Does nothing while actOnItem runs (m_selecting is set then), so the grid's selection is not
    // moved from under that call.
    if (m_selecting || m_documentGone) {
        return;
    }
    if (const auto row = core::bestMatchRow(m_rows, selectedIndex(), core::treeSelection(document()))) {
        select(*row);
    }
}

bool PlanCtrl::mayChangeSelection() {
    // Only the grid's own keys, clicks and commands, and the best match, move its selection.
    return false;
}

// currentColumn is a header section; actOnCell switches on the model column shown there.
int PlanCtrl::currentModelColumn() const {
    return sectionColumn(currentColumn());
}

// --- Painting ----------------------------------------------------------------------------------------------------

void PlanCtrl::paintCell(QPainter& painter, int row, int column, int left, int y, int right) {
    if (row < 0 || row >= count()) {
        return;
    }
    const core::Plan& item = *m_rows[static_cast<std::size_t>(row)];
    // Text is inset one pixel at the top and one at the bottom of the row.
    const int textTop = y + 1;
    const int height = rowHeight() - 2;
    if (column == core::PlanSort::kState) {
        // The state image is centred in the cell: left 0, margin 2, right 40 gives x = 21 - 9 =
        // 12, and it is centred vertically by (rowHeight - kSize) / 2.
        const int x = (left + margin() + right) / 2 - 9;
        m_context.images().draw(painter, x, y + (rowHeight() - TreeImages::kSize) / 2,
                                item.isCompleted() ? kStateImageDone : kStateImageOpen);
        return;
    }
    const QString text = QString::fromStdString(core::planCellText(item, column, document().formatter()));
    if (column == core::PlanSort::kPriority) {
        painter.drawText(QRect(left + margin(), textTop, right - left - margin(), height),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
        return;
    }
    // Clamped to zero so a column narrower than its margin gets an empty rectangle.
    const QRect cell(left + margin(), textTop, std::max(right - left - margin(), 0), height);
    if (column >= core::PlanSort::kFirstCategory) {
        // The model column minus kFirstCategory is the system index; a plan with no category in
        // that system leaves the cell blank.
        const core::Category* c = item.categoryOf(static_cast<std::size_t>(column - core::PlanSort::kFirstCategory));
        if (c == nullptr) {
            return;
        }
        const QFontMetrics metrics = painter.fontMetrics();
        // The path is shortened to the cell width using widths cached per font, then elided at the
        // right when it still does not fit.
        const auto fitted = core::fittedCategoryPath(
            *c,
            [this, &painter, &metrics](const std::string& s) {
                return m_widths.of(painter.font(), metrics, QString::fromStdString(s));
            },
            cell.width());
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         m_widths.elidedRight(painter.font(), metrics, QString::fromStdString(fitted.text), cell.width()));
        return;
    }
    painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     m_widths.elidedRight(painter.font(), painter.fontMetrics(), text, cell.width()));
}

// Returns the full text only for a cell that paints it cut, and an empty string for every other
// cell. width is the section's span less the margin and one pixel.
QString PlanCtrl::cutText(int section, int row) const {
    if (row < 0 || row >= count() || section < 0 || section >= sectionCount()) {
        return {};
    }
    const int column = sectionColumn(section);
    const core::Plan& item = *m_rows[static_cast<std::size_t>(row)];
    const auto spans = sectionSpans();
    const int width =
        spans[static_cast<std::size_t>(section)].second - spans[static_cast<std::size_t>(section)].first - margin() - 1;
    const QFontMetrics metrics = fontMetrics();
    if (column == core::PlanSort::kText) {
        const std::string text = core::oneLine(item.text);
        // The plan text is measured as one line, and the hint gives that line capped by hintOf.
        return metrics.horizontalAdvance(QString::fromStdString(text)) > width ? hintOf(text) : QString();
    }
    if (column >= core::PlanSort::kFirstCategory) {
        const core::Category* c = item.categoryOf(static_cast<std::size_t>(column - core::PlanSort::kFirstCategory));
        if (c == nullptr) {
            return {};
        }
        const auto fitted = core::fittedCategoryPath(
            *c, [&metrics](const std::string& s) { return metrics.horizontalAdvance(QString::fromStdString(s)); },
            width);
        return fitted.whole ? QString() : QString::fromStdString(core::categoryPath(*c, " \\ "));
    }
    return {};
}

// A hint exists exactly when cutText finds a cut text, so both methods agree.
bool PlanCtrl::hasHint(int column, int row) const {
    return !cutText(column, row).isEmpty();
}

QString PlanCtrl::hintText(int column, int row) const {
    return cutText(column, row);
}

// --- Commands ------------------------------------------------------------------------------------------------------

void PlanCtrl::actOnCell() {
    const int column = currentModelColumn();
    switch (column) {
    case core::PlanSort::kState:
        toggleCompleted();
        return;
    case core::PlanSort::kPriority:
        if (selectedIndex() >= 0 && selectedIndex() < count()) {
            // The menu opens at the top-left corner of the current cell on the selected row.
            openPriorityMenu(viewport()->mapToGlobal(QPoint(columnLeft(currentColumn()), rowTop(selectedIndex()))));
        }
        return;
    case core::PlanSort::kText:
        editText();
        return;
    case core::PlanSort::kDueDate:
        editDueDate();
        return;
    default:
        if (column >= core::PlanSort::kFirstCategory) {
            moveItem(static_cast<std::size_t>(column - core::PlanSort::kFirstCategory));
        }
    }
}

void PlanCtrl::toggleCompleted() {
    if (core::Plan* item = selectedItem()) {
        document().toggleCompleted(item);
    }
}

void PlanCtrl::editText() {
    core::Plan* item = selectedItem();
    if (item == nullptr) {
        return;
    }
    const std::int32_t gid = item->gid();
    const QString shown = QString::fromStdString(core::oneLine(item->text));
    TRenameForm form(shown, m_texts.keyText("task.ExtraText"), m_texts.keyText("tasklist.setText"),
                     m_texts.keyText("Ok"), m_texts.keyText("Cancel"), this);
    form.refuseUnstorable(m_texts.keyText("CharacterRefused"));
    // The dialog starts from the one-line form of the text, so closing it with that text unchanged
    // writes nothing.
    if (app::runDialog(runDialog, form) != QDialog::Accepted || form.text() == shown) {
        return;
    }
    // Looked up again: the dialog may have outlived the item.
    auto* again = dynamic_cast<core::Plan*>(document().findObject(gid));
    if (again != nullptr && !again->deleted()) {
        document().setText(again, fromQt(form.text()));
    }
}

void PlanCtrl::editDueDate() {
    core::Plan* item = selectedItem();
    if (item == nullptr) {
        return;
    }
    const std::int32_t gid = item->gid();
    PlanDateForm form(m_texts, item->dueDate, document().now(), this);
    if (app::runDialog(runDialog, form) != QDialog::Accepted) {
        return;
    }
    // As in editText, the plan may be gone once the dialog closes; an unchanged date is not
    // written either.
    auto* again = dynamic_cast<core::Plan*>(document().findObject(gid));
    const double chosen = form.dueDate();
    if (again != nullptr && !again->deleted() && chosen != again->dueDate) {
        document().setDueDate(again, chosen);
    }
}

void PlanCtrl::moveItem(std::size_t systemIndex) {
    core::Plan* item = selectedItem();
    if (item == nullptr || systemIndex >= document().systemCount()) {
        return;
    }
    const std::int32_t gid = item->gid();
    // The dialog starts from the plan's current category in that system.
    core::Category* chosen = chooseCategory(m_categoryDialog, m_context, item->categoryOf(systemIndex),
                                            m_texts.keyText("task.move.info"), m_texts.keyText("task.move.caption"));
    auto* again = dynamic_cast<core::Plan*>(document().findObject(gid));
    // The plan and the system count are both checked again, since the dialog ran in between;
    // choosing the current category changes nothing.
    if (chosen == nullptr || again == nullptr || again->deleted() || systemIndex >= document().systemCount() ||
        chosen == again->categoryOf(systemIndex)) {
        return;
    }
    document().moveItem(again, document().systems()[systemIndex], chosen);
}

void PlanCtrl::setPriority(int priority) {
    core::Plan* item = selectedItem();
    // Only 1 to 9 is accepted, and only a value that differs from the plan's own.
    if (item != nullptr && priority >= 1 && priority <= 9 && priority != item->priority) {
        document().setPriority(item, priority);
    }
}

void PlanCtrl::deleteItem() {
    core::Plan* item = selectedItem();
    core::Prompter* prompter = m_context.prompter();
    if (item == nullptr || prompter == nullptr) {
        return;
    }
    if (prompter->askYesNo(m_texts.translate("task.DelConfirm.msg"), m_texts.translate("Delete"),
                           core::Prompter::Icon::Question) != core::Prompter::Answer::Yes) {
        return;
    }
    document().deleteItem(item);
    // After the delete, the selection change is reported and the grid refreshed straight away.
    selectionChanged();
    refresh();
}

void PlanCtrl::showProperties() {
    if (core::Plan* item = selectedItem()) {
        TPlanPropF form(document(), *item, m_texts, this);
        app::runDialog(runDialog, form);
    }
}

QAction* PlanCtrl::popup(QMenu& menu, QPoint globalPos) {
    // runMenu, when set, runs the menu in place of exec.
    return runMenu ? runMenu(menu, globalPos) : menu.exec(globalPos);
}

QPoint PlanCtrl::selectedRowPoint() const {
    // The point sits at half the width and 16 pixels per row below the top row: selected row 12
    // with top row 9 gives y = 48. A selection above the top row is treated as the top row.
    const int rows = std::max(selectedIndex() - topIndex(), 0);
    return viewport()->mapToGlobal(QPoint(width() / 2, kMenuRowStep * rows));
}

void PlanCtrl::openContextMenu(QPoint globalPos) {
    core::Plan* item = selectedItem();
    if (item == nullptr) {
        return;
    }
    const std::int32_t gid = item->gid();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PlanMenu"));
    // The first entry's text depends on whether this is the time-recording list.
    QAction* act = menu.addAction(m_texts.keyText(m_timeRecordingList ? "task.TimeRecFor" : "tasklist.menu.Select"));
    act->setObjectName(QStringLiteral("ActOnItem"));
    act->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Space));
    QMenu* move = menu.addMenu(m_texts.keyText("tasklist.menu.Move"));
    move->menuAction()->setObjectName(QStringLiteral("Move"));
    for (std::size_t i = 0; i < document().systemCount(); ++i) {
        QAction* entry = move->addAction(escapedAmpersands(document().systems()[i]->name()));
        entry->setObjectName(QStringLiteral("Move%1").arg(i));
        // The action's data carries the system index that moveItem receives.
        entry->setData(static_cast<int>(i));
    }
    QMenu* priorities = menu.addMenu(m_texts.keyText("tasklist.setPrior"));
    priorities->menuAction()->setObjectName(QStringLiteral("SetPrior"));
    for (int k = 1; k <= 9; ++k) {
        priorities->addAction(QString::number(k))->setObjectName(QStringLiteral("Prior%1").arg(k));
    }
    menu.addAction(m_texts.keyText("tasklist.setText"))->setObjectName(QStringLiteral("SetText"));
    menu.addAction(m_texts.keyText(item->isCompleted() ? "tasklist.setNotCompleted" : "tasklist.setCompleted"))
        ->setObjectName(QStringLiteral("ToggleCompleted"));
    QAction* properties = menu.addAction(m_texts.keyText("tasklist.Properties"));
    properties->setObjectName(QStringLiteral("Properties"));
    properties->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));

    QAction* chosen = popup(menu, globalPos);
    // Nothing is done unless the same plan is still selected once the menu closes.
    if (chosen == nullptr || selectedItem() == nullptr || selectedItem()->gid() != gid) {
        return;
    }
    const QString name = chosen->objectName();
    // The first entry is matched by pointer, before the name tests.
    if (chosen == act) {
        if (actOnItem) {
            m_selecting = true;
            actOnItem(gid);
            m_selecting = false;
        }
    } else if (name.startsWith(QStringLiteral("Move"))) {
        moveItem(static_cast<std::size_t>(chosen->data().toInt()));
    } else if (name.startsWith(QStringLiteral("Prior"))) {
        // "Prior7".mid(5) gives "7", so the priority is taken from the action's name.
        setPriority(name.mid(5).toInt());
    } else if (name == QStringLiteral("SetText")) {
        editText();
    } else if (name == QStringLiteral("ToggleCompleted")) {
        toggleCompleted();
    } else if (chosen == properties) {
        showProperties();
    }
}

void PlanCtrl::openPriorityMenu(QPoint globalPos) {
    if (selectedItem() == nullptr) {
        return;
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PriorityMenu"));
    for (int k = 1; k <= 9; ++k) {
        menu.addAction(QString::number(k))->setObjectName(QStringLiteral("Prior%1").arg(k));
    }
    if (QAction* chosen = popup(menu, globalPos)) {
        setPriority(chosen->objectName().mid(5).toInt());
    }
}

void PlanCtrl::openAddMenu(QPoint globalPos) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("AddMenu"));
    QAction* add = menu.addAction(m_texts.keyText("menu.Addplan"));
    add->setObjectName(QStringLiteral("Addplan"));
    add->setShortcut(QKeySequence(Qt::Key_Insert));
    // Add runs only when it was the action chosen and an addItem hook is set.
    if (popup(menu, globalPos) == add && addItem) {
        addItem();
    }
}

// --- Mouse and keys --------------------------------------------------------------------------------------------------

void PlanCtrl::cellMouseDown(int section, int row, Qt::MouseButton button, Qt::KeyboardModifiers, bool doubleClick,
                             int x, int y) {
    const QPoint global = viewport()->mapToGlobal(QPoint(x, y));
    // A press below the last row (row < 0) only opens the Add menu, and only for the right button,
    // offset 14 pixels right and 7 up.
    if (row < 0) {
        if (button == Qt::RightButton) {
            openAddMenu(global + QPoint(kPopupDx, kPopupDy));
        }
        return;
    }
    const int column = section >= 0 ? sectionColumn(section) : -1;
    if (button == Qt::LeftButton) {
        // A left double click acts on any cell but the state cell; a single left click on the
        // state cell toggles completion.
        if (doubleClick && column != core::PlanSort::kState) {
            actOnCell();
        } else if (!doubleClick && column == core::PlanSort::kState) {
            toggleCompleted();
        }
    } else if (button == Qt::RightButton) {
        // A right click on the priority cell opens the priority menu; anywhere else on a row it
        // opens the context menu at the pointer.
        if (column == core::PlanSort::kPriority) {
            openPriorityMenu(global + QPoint(kPopupDx, kPopupDy));
        } else {
            openContextMenu(global);
        }
    }
}

void PlanCtrl::headerClicked(int section) {
    if (m_documentGone) {
        return;
    }
    // The sort order is changed in the document, not in the grid; the rows follow when reload
    // runs.
    document().todoSort().clickColumn(sectionColumn(section));
    document().notify();
}

void PlanCtrl::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is dropped so the keypad Enter matches the same tests as Return.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    // Alt+Return is tested before plain Return, since both are the same key.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::AltModifier) {
        showProperties();
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
        actOnCell();
    } else if (key == Qt::Key_Insert && mods == Qt::NoModifier) {
        if (addItem) {
            addItem();
        }
    } else if (key == Qt::Key_Delete && mods == Qt::NoModifier) {
        deleteItem();
    } else if (key == Qt::Key_Space && mods == Qt::ControlModifier) {
        // m_selecting is set around actOnItem, as in the context menu, so selectBestMatch does
        // nothing during it.
        if (core::Plan* item = selectedItem(); item != nullptr && actOnItem) {
            m_selecting = true;
            actOnItem(item->gid());
            m_selecting = false;
        }
    } else if (key == Qt::Key_Menu || (key == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
        // The Menu key and Shift+F10 open the context menu beside the selected row rather than at
        // the pointer.
        openContextMenu(selectedRowPoint());
    } else {
        // Every other key goes to the grid, and this code does not accept it.
        GridCtrl::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace horvik::app
