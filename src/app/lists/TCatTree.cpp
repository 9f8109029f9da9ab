/*
 * Shows one category system as a two-column indented list on ColListCtrl: names with expand boxes
 * and icons, and a number column whose text depends on the display mode. Rows come from
 * CatTreeRows, loaded from the root of the system, which is looked up by gid on each use. A
 * TreeView subscribes to the document and forwards changes to rebuild, removals to
 * categoryRemoved, and destruction to documentGone, after which the tree no longer reads the
 * document. Outside select mode a CatTreeCommands object takes menus and keys, and press, move and
 * release implement dragging one category onto another. At a width of 40 or less only the selected
 * name is painted, sideways.
 */
#include "app/lists/TCatTree.h"

#include "app/lists/CatTreeCommands.h"
#include "app/lists/CatTreeContext.h"
#include "app/lists/ListPanel.h"
#include "core/lang/Format.h"
#include "core/lists/CategoryMove.h"
#include "core/lists/ExpandedSet.h"
#include "core/model/AdvTimerFile.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include <algorithm>

namespace horvik::app {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// Space left of a number, apart from the divider at the cell's right edge.
constexpr int kNumberPadding = 8;

// The narrow tree writes the selected name upward in a font of its own.
QFont narrowFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    return f;
}

} // namespace

TreeView::TreeView(core::AdvTimerFile& document, TCatTree& tree) : m_document(&document), m_tree(&tree) {
    // Subscribes as soon as it is built; m_attached starts true to match.
    m_document->notifier().registerView(this);
}

TreeView::~TreeView() {
    // A document that went first has already let go of us.
    if (m_attached) {
        m_document->notifier().unregisterView(this);
    }
}

// Any document change rebuilds the rows.
void TreeView::subjectChanged(core::doc*) {
    m_tree->rebuild();
}

void TreeView::subjectGoingAway(core::doc*) {
    // Cleared before telling the tree, so the destructor skips unregistering from a document that
    // is being destroyed.
    m_attached = false;
    m_tree->documentGone();
}

void TreeView::categoryRemoved(core::doc*, core::Category* category) {
    m_tree->categoryRemoved(category);
}

TCatTree::TCatTree(core::TreeMode mode, CatTreeContext& context, core::CatSys* system, QWidget* parent)
    : ColListCtrl(parent), m_mode(mode), m_context(&context), m_systemGid(system != nullptr ? system->gid() : -1),
      m_rows(context.document(), context.expanded(), mode != core::TreeMode::SelectTree) {
    setObjectName(QStringLiteral("TCatTree"));
    resize(100, 200);
    setFocusRow(false);
    // Created in the constructor, so document notifications reach this tree from the start.
    m_view = std::make_unique<TreeView>(context.document(), *this);
    // A picker gets no commands object, so its three signals are left unconnected.
    if (mode != core::TreeMode::SelectTree) {
        m_commands = new CatTreeCommands(*this, context);
        connect(this, &TCatTree::contextMenuRequested, m_commands, &CatTreeCommands::popupMenu);
        connect(this, &TCatTree::addToMenuRequested, m_commands, &CatTreeCommands::popupAddTo);
        connect(this, &TCatTree::taskIconClicked, m_commands, &CatTreeCommands::markerClicked);
    }
}

TCatTree::~TCatTree() {
    // Ends the subscription before the rest of the tree is torn down, so no notification reaches a
    // half-destroyed tree.
    m_view.reset();
}

void TCatTree::documentGone() {
    m_documentGone = true;
    m_dragging = false;
    // With no rows, selection -1 and no drag, no later paint or event looks at a category.
    m_rows.clear();
    state().selectedIndex = -1;
    viewport()->update();
}

core::CatSys* TCatTree::categorySystem() const {
    if (m_documentGone) {
        return nullptr;
    }
    // Looked up by gid on each call because a save may rebuild the objects; a missing object,
    // another kind or a deleted one gives null.
    core::GidObj* o = m_context->document().findObject(m_systemGid);
    return o != nullptr && o->kind() == core::GidObj::Kind::CatSys && !o->deleted() ? static_cast<core::CatSys*>(o)
                                                                                    : nullptr;
}

QString TCatTree::displayModeCaption() const {
    const core::AdvTimerFile& doc = m_context->document();
    switch (static_cast<core::TreeDisplayMode>(m_displayMode)) {
    case core::TreeDisplayMode::ShowLength:
        return qs(doc.translate("session.Length"));
    case core::TreeDisplayMode::ShowRunning:
        return qs(doc.translate("category.column.running"));
    case core::TreeDisplayMode::ShowSessions:
        return qs(doc.translate("category.column.sessions"));
    case core::TreeDisplayMode::ShowTasks:
        return qs(doc.translate("category.column.tasks"));
    }
    // Reached only for an m_displayMode outside the four enumerators, since it is a plain int.
    return QStringLiteral("?");
}

void TCatTree::setupColumns() {
    addColumn(qs(m_context->document().translate("category.Description")), 4);
    addColumn(displayModeCaption(), 1);
    // Rows load only after both columns exist, because loading fits the columns.
    loadRows();
}

void TCatTree::loadRows() {
    const core::CatSys* system = categorySystem();
    m_rows.load(system != nullptr ? system->root() : nullptr);
    // Row indices may have shifted, so no row keeps the hover marker.
    m_hoverRow = -1;
    updateTitle();
    refresh();
    fitColumns();
    selectionChanged();
}

void TCatTree::setDisplayMode(int mode) {
    m_displayMode = mode;
    // Numbers differ between modes, so the caption and the column width are renewed together.
    setSectionCaption(1, displayModeCaption());
    fitNumberColumn();
    viewport()->update();
}

int TCatTree::numberColumnWidth() const {
    int width = 0;
    // The caption only counts when the header has the number section.
    if (QHeaderView* h = header(); h != nullptr && h->count() > 1) {
        // The caption as the header lays a section out, margins and all.
        QStyleOptionHeader option;
        option.initFrom(h);
        option.text = displayModeCaption();
        option.fontMetrics = h->fontMetrics();
        width = h->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), h).width();
    }
    // After the document is gone only the caption width counts.
    if (m_documentGone) {
        return width;
    }
    const QFontMetrics fm = viewport()->fontMetrics();
    const core::AdvTimerFile& doc = m_context->document();
    for (int row = 0; row < m_rows.count(); ++row) {
        if (const core::Category* category = m_rows.category(row)) {
            const int text = m_widths.of(viewport()->font(), fm, qs(core::treeNumberText(doc, *category, m_displayMode)));
            // Example: a caption needing 60 pixels and a widest number of 42 pixels give max(60,
            // 42 + 8) = 60.
            width = std::max(width, text + kNumberPadding);
        }
    }
    return width;
}

void TCatTree::fitNumberColumn() {
    // Cleared first so a later paint can queue another fit.
    m_numberFitQueued = false;
    const int width = numberColumnWidth();
    // An unchanged width skips refitting the columns.
    if (width == m_numberWidth) {
        return;
    }
    m_numberWidth = width;
    setLeastColumnWidth(1, width);
    fitColumns();
}

core::Category* TCatTree::selectedCategory() const {
    return selectionValid() ? m_rows.category(selectedIndex()) : nullptr;
}

void TCatTree::reveal(core::Category* category) {
    const int row = m_rows.reveal(category);
    // A negative row means the category is not in these rows; selection stays as it was.
    if (row < 0) {
        return;
    }
    state().selectedIndex = row;
    // Revealing may expand ancestors and add rows, so the scroll bar is synced before scrolling to
    // the row.
    syncScrollBar();
    ensureVisible(row);
    selectionChanged();
    fitColumns();
}

void TCatTree::rebuild() {
    if (m_documentGone) {
        return;
    }
    // The gid is taken before reloading because row indices and the objects themselves may change;
    // -1 means nothing was selected.
    const std::int32_t remembered = selectionValid() ? m_rows.item(selectedIndex()).gid : -1;
    const core::CatSys* system = categorySystem();
    m_rows.load(system != nullptr ? system->root() : nullptr);
    m_hoverRow = -1;
    core::Category* category = remembered >= 0 ? m_rows.findCategory(remembered) : nullptr;
    // The old selection is restored only if it is still in the same system; otherwise
    // selectionChanged clamps the old index to the new rows.
    if (category != nullptr && category->system() == system) {
        reveal(category);
    } else if (selectionValid()) {
        selectionChanged();
    }
    refresh();
    fitColumns();
    updateTitle();
}

void TCatTree::categoryRemoved(core::Category* category) {
    if (category == nullptr) {
        return;
    }
    int selected = selectedIndex();
    // removeCategory moves the selected index by reference, so the selection follows rows that
    // move up.
    m_rows.removeCategory(category->gid(), selected);
    state().selectedIndex = selected;
    m_hoverRow = -1;
    viewport()->update();
}

void TCatTree::updateTitle() {
    auto* panel = qobject_cast<ListPanel*>(parentWidget());
    // The title is only kept when the parent is a ListPanel whose title is a QLabel.
    auto* label = panel != nullptr ? qobject_cast<QLabel*>(panel->title()) : nullptr;
    const core::CatSys* system = categorySystem();
    if (label == nullptr || system == nullptr || system->root() == nullptr) {
        return;
    }
    const QString name = qs(system->root()->name());
    // Comparing first avoids setting unchanged text on each rebuild.
    if (label->text() != name) {
        label->setText(name);
    }
}

void TCatTree::rowsChanged() {
    refresh();
    fitColumns();
}

void TCatTree::setEnabledWhenWide(bool on) {
    m_enabledWhenWide = on;
    // A narrow tree stays disabled whatever `on` says.
    setEnabled(!m_narrow && m_enabledWhenWide);
}

void TCatTree::refresh() {
    // Width 40 is narrow, 41 is wide; the scroll bar is shown or hidden only when the state flips.
    const bool narrow = width() <= 40;
    if (narrow != m_narrow) {
        m_narrow = narrow;
        if (m_narrow) {
            hideScrollBar();
        } else {
            showScrollBar();
        }
    }
    setEnabled(!m_narrow && m_enabledWhenWide);
    ColListCtrl::refresh();
    // Fitted after the base refresh, which may have changed the rows.
    fitNumberColumn();
}

void TCatTree::selectionChanged() {
    // The index is clamped with core::clampRow against the row count before anything uses it.
    state().selectedIndex = core::clampRow(selectedIndex(), count());
    viewport()->update();
    if (!selectionValid()) {
        return;
    }
    // A picker leaves the system's own selection untouched while the user browses.
    if (m_mode != core::TreeMode::SelectTree) {
        core::CatSys* system = categorySystem();
        core::Category* category = m_rows.category(selectedIndex());
        if (system != nullptr && category != nullptr) {
            system->setSelected(category);
        }
    }
    // Listeners are told only when a valid row is selected.
    m_selectionNotifier.changed();
}

void TCatTree::focusGained() {
    if (core::CatSys* system = categorySystem()) {
        system->setActive(true);
    }
    viewport()->update();
}

void TCatTree::focusLost() {
    if (core::CatSys* system = categorySystem()) {
        system->setActive(false);
    }
    m_dragging = false;
    // Losing focus drops any drag in progress and any pending press.
    m_pressPoint.reset();
    viewport()->update();
}

QColor TCatTree::textColour(int, int) const {
    return palette().color(QPalette::Active, QPalette::Text);
}

QColor TCatTree::backgroundColour(int, int) const {
    return palette().color(QPalette::Active, QPalette::Base);
}

bool TCatTree::beginPaint(QPainter& painter) {
    if (!m_narrow) {
        // True lets the base paint the rows; false below means only the sideways name is drawn.
        return true;
    }
    paintNarrow(painter);
    return false;
}

void TCatTree::paintNarrow(QPainter& painter) {
    const QRect client = viewport()->rect();
    painter.fillRect(client, palette().color(QPalette::Active, QPalette::Base));
    const core::Category* category = selectedCategory();
    if (category == nullptr) {
        return;
    }
    painter.save();
    painter.setFont(narrowFont());
    const QFontMetrics fm = painter.fontMetrics();
    const QString name = qs(category->name());
    // Example: an 80-pixel name starts at y = 90 and, rotated, runs up to y = 10, leaving 10
    // pixels above it.
    const int textWidth = fm.horizontalAdvance(name);
    // Reading from bottom to top, the text's top edge along x = 0.
    painter.translate(0, textWidth + 10);
    painter.rotate(-90);
    painter.setPen(palette().color(QPalette::Active, QPalette::Text));
    painter.drawText(0, fm.ascent(), name);
    painter.restore();
}

void TCatTree::afterRows(QPainter& painter, int y) {
    ColListCtrl::afterRows(painter, y);
    // The dragged name is drawn after the rows, centred on the pointer: black, then white one
    // pixel up and left.
    if (!m_dragging) {
        return;
    }
    // Found by gid because the rows may have been rebuilt since the drag began.
    const core::Category* dragged = m_rows.findCategory(m_draggedGid);
    if (dragged == nullptr) {
        return;
    }
    const QString name = qs(dragged->name());
    const QFontMetrics fm = painter.fontMetrics();
    const int x = m_pointer.x() - fm.horizontalAdvance(name) / 2;
    const int top = m_pointer.y() - rowHeight() / 2;
    painter.setPen(Qt::black);
    painter.drawText(x, top + fm.ascent(), name);
    painter.setPen(Qt::white);
    painter.drawText(x - 1, top - 1 + fm.ascent(), name);
}

void TCatTree::paintCell(QPainter& painter, int row, int column, int left, int y, int right) {
    // Column 0 is the name; only column 1 has a number, other columns stay blank.
    if (column == 0) {
        paintName(painter, row, left, y, right);
        return;
    }
    if (column != 1) {
        return;
    }
    const core::Category* category = m_rows.category(row);
    if (category == nullptr) {
        return;
    }
    const QString text = qs(core::treeNumberText(m_context->document(), *category, m_displayMode));
    const QRect cell(QPoint(left, y + 1), QPoint(right, y + rowHeight() - 1));
    // A running total that just grew a digit widens the column once painting is over.
    const QFontMetrics fm = painter.fontMetrics();
    // Example: a 50-pixel number plus 8 is 58, more than a column of 54, so one refit is queued;
    // the flag stops repeats until it runs.
    if (!m_numberFitQueued && m_widths.of(painter.font(), fm, text) + kNumberPadding > m_numberWidth) {
        m_numberFitQueued = true;
        QMetaObject::invokeMethod(this, &TCatTree::fitNumberColumn, Qt::QueuedConnection);
    }
    // Right-aligned and elided when the number is wider than the cell.
    painter.drawText(cell, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine,
                     m_widths.elidedRight(painter.font(), fm, text, cell.width()));
}

void TCatTree::paintName(QPainter& painter, int row, int left, int y, int right) {
    // Cells under 5 pixels wide are left blank.
    if (right - left < 5) {
        return;
    }
    core::Category* category = m_rows.category(row);
    if (category == nullptr) {
        return;
    }
    core::TreeItem& item = m_rows.item(row);
    const TreeImages& images = m_context->images();
    const core::NameCellGeometry g = core::nameCellGeometry(left, y, item.level, margin());
    const int x0 = g.x0;
    // Only a category with children gets a box: a minus sign, made a plus by the vertical stroke
    // when collapsed.
    if (!category->children().empty()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Qt::gray);
        painter.drawRect(g.boxLeft, g.boxTop, 8, 8);
        painter.setPen(Qt::black);
        painter.drawLine(x0 - 10, y + 8, x0 - 6, y + 8);
        if (!item.expanded) {
            painter.drawLine(x0 - 8, y + 6, x0 - 8, y + 10);
        }
    }
    const int todos = category->todoCount();
    if (m_mode == core::TreeMode::AdminTree && todos == 1) {
        images.draw(painter, x0, y, category->openTodos().front()->isCompleted() ? 13 : 12);
    } else if (m_mode == core::TreeMode::AdminTree && todos > 1) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        painter.drawRect(x0, y + 1, 8, 8);
        painter.drawRect(x0 + 4, y + 5, 8, 8);
        painter.setBrush(Qt::NoBrush);
    } else {
        images.draw(painter, x0, y, item.expanded ? 3 : 0);
    }
    // The related-file marker sits at the left margin and changes image while the pointer hovers
    // it.
    if (!category->isRoot() && !category->relatedFile().empty() && m_mode != core::TreeMode::SelectTree) {
        images.draw(painter, margin(), y, row == m_hoverRow ? 18 : 7);
    }

    const QString name = qs(category->name());
    const QFontMetrics fm = painter.fontMetrics();
    const int x = g.textX;
    const int textWidth = m_widths.of(painter.font(), fm, name);
    // Recorded during painting and read by hasHint, so hints follow the last paint.
    item.fits = right - x >= textWidth;
    const bool highlighted = row == selectedIndex() || (m_dragging && item.gid == m_draggedGid);
    const QPalette& pal = palette();
    painter.save();
    // The clip keeps a long name and its highlight inside the cell.
    painter.setClipRect(QRect(QPoint(x - 2, y), QPoint(right, y + rowHeight() - 1)), Qt::IntersectClip);
    if (highlighted) {
        painter.fillRect(QRect(x, y + 1, textWidth, fm.height()), pal.color(QPalette::Active, QPalette::Highlight));
        painter.setPen(pal.color(QPalette::Active, QPalette::HighlightedText));
    } else {
        painter.setPen(pal.color(QPalette::Active, QPalette::Text));
    }
    painter.drawText(x, y + 1 + fm.ascent(), name);
    painter.restore();

    const core::AdvTimerFile& doc = m_context->document();
    // An extra image follows the name when the current session contains this category.
    if (doc.currentSession() != nullptr && core::AdvTimerFile::contains(doc.currentSession(), category)) {
        images.draw(painter, x + textWidth + 3, y + 1, 1);
    }
    if (row == selectedIndex() && hasFocus()) {
        painter.setPen(pal.color(QPalette::Active, QPalette::Text));
        drawFocusRect(painter, QRect(QPoint(x - 2, y), QPoint(right - 1, y + rowHeight() - 1)));
    }
}

bool TCatTree::hasHint(int, int row) const {
    // A hint shows only for a name that did not fit when last painted.
    return m_rows.valid(row) && !m_rows.item(row).fits;
}

QString TCatTree::hintText(int, int row) const {
    const core::Category* category = m_rows.category(row);
    return category != nullptr ? qs(category->name()) : QString();
}

void TCatTree::cellMouseDown(int column, int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                             bool doubleClick, int x, int y) {
    m_pointer = QPoint(x, y);
    const bool picker = m_mode == core::TreeMode::SelectTree;
    // A click below the last row only opens the add menu, and only outside a picker.
    if (row < 0) {
        if (button == Qt::RightButton && !picker) {
            Q_EMIT addToMenuRequested(viewport()->mapToGlobal(m_pointer));
        }
        return;
    }
    // Only a click on the row that is already selected goes any further.
    if (row != selectedIndex()) {
        return;
    }
    if (button == Qt::RightButton) {
        if (!picker) {
            Q_EMIT contextMenuRequested(viewport()->mapToGlobal(m_pointer));
        }
        return;
    }
    if (doubleClick) {
        // The gid is kept because listeners may rebuild the rows during the notification.
        const std::int32_t gid = m_rows.item(row).gid;
        m_doubleClickNotifier.changed();
        // The notification may have closed a dialog and rebuilt the rows: look the category up again.
        const core::Category* category = m_rows.findCategory(gid);
        if (!picker && category != nullptr && !category->relatedFile().empty()) {
            openRelatedFile(*category);
        }
        return;
    }
    if (!picker) {
        // The press point starts a possible drag; a picker never drags.
        m_pressPoint = m_pointer;
    }
    // Only a plain left click in the name column expands, collapses or opens files.
    if (button != Qt::LeftButton || modifiers != Qt::NoModifier || column != 0) {
        return;
    }
    const core::Category* category = m_rows.category(row);
    if (category == nullptr) {
        return;
    }
    const std::uint32_t level = m_rows.item(row).level;
    // A click on the related-file marker opens the file and still goes on to the expand handling
    // below.
    if (core::inRelatedMarker(x) && !category->isRoot() && !category->relatedFile().empty() && !picker) {
        openRelatedFile(*category);
    }
    // Outside the expand band a click only expands, never collapses; inside the band it toggles.
    if (!core::inExpandBand(x, level)) {
        if (!m_rows.item(row).expanded && m_rows.expand(row)) {
            rowsChanged();
        }
        if (m_mode == core::TreeMode::AdminTree) {
            Q_EMIT taskIconClicked(row, x, y);
        }
    } else if (m_rows.item(row).expanded ? m_rows.collapse(row) : m_rows.expand(row)) {
        rowsChanged();
    }
}

void TCatTree::openRelatedFile(const core::Category& category) {
    const std::string file = category.relatedFile();
    // openExternally may be unset; when it is unset or returns false, the failure is shown if a
    // prompter exists.
    if (m_context->openExternally && m_context->openExternally(file)) {
        return;
    }
    if (core::Prompter* prompter = m_context->prompter()) {
        const core::AdvTimerFile& doc = m_context->document();
        prompter->message(core::formatText(doc.translate("file.openRelated.Failed"), {file}),
                          doc.translate("file.openRelated"), core::Prompter::Icon::Error);
    }
}

void TCatTree::moveCategory(std::int32_t categoryGid, std::int32_t targetGid, bool confirm) {
    if (m_documentGone) {
        return;
    }
    core::AdvTimerFile& doc = m_context->document();
    // Left empty when confirm is false.
    core::ConfirmMove ask;
    if (confirm) {
        ask = [this, &doc](const core::Category& moved, const core::Category& target) {
            core::Prompter* prompter = m_context->prompter();
            // With no prompter to ask, the move is declined.
            if (prompter == nullptr) {
                return false;
            }
            const std::string text =
                core::formatText(doc.translate("category.MoveConfirm.msg"), {moved.name(), target.name()});
            return prompter->askYesNo(text, doc.translate("category.MoveConfirm.caption"),
                                      core::Prompter::Icon::Question) == core::Prompter::Answer::Yes;
        };
    }
    // The row selected now shows expanded afterwards: the target when dropping, the category itself otherwise.
    const std::int32_t expandGid = selectionValid() ? m_rows.item(selectedIndex()).gid : -1;
    // The selection is renewed only after a completed move.
    if (core::moveCategory(doc, categoryGid, targetGid, m_context->expanded(), expandGid, ask) ==
        core::MoveResult::Moved) {
        selectionChanged();
    }
}

void TCatTree::keyPressEvent(QKeyEvent* event) {
    // Commands get the key first; a picker or a tree whose document is gone skips them.
    if (m_commands != nullptr && !m_documentGone && m_commands->handleKey(event)) {
        event->accept();
        return;
    }
    const int key = event->key();
    const bool treeKey = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!treeKey) {
        ColListCtrl::keyPressEvent(event);
        return;
    }
    if (!selectionValid()) {
        event->ignore();
        return;
    }
    const int row = selectedIndex();
    // A copy, because collapsing or expanding changes the rows.
    const core::TreeItem item = m_rows.item(row);
    // Left collapses or goes to the parent, Right expands or steps to the first child; Return and
    // Enter toggle only rows with children.
    if (key == Qt::Key_Left) {
        if (item.expanded) {
            m_rows.collapse(row);
            rowsChanged();
        } else if (const int parent = m_rows.parentRow(row); parent >= 0) {
            select(parent);
        }
    } else if (key == Qt::Key_Right) {
        if (item.expanded) {
            select(row + 1);
        } else if (m_rows.expand(row)) {
            rowsChanged();
        }
    } else if (m_rows.hasChildren(row)) {
        if (item.expanded) {
            m_rows.collapse(row);
        } else {
            m_rows.expand(row);
        }
        rowsChanged();
    }
    viewport()->update();
    event->accept();
}

void TCatTree::mouseMoveEvent(QMouseEvent* event) {
    ColListCtrl::mouseMoveEvent(event);
    // A picker has no hover marker and no dragging.
    if (m_mode == core::TreeMode::SelectTree) {
        return;
    }
    const QPoint p = event->position().toPoint();
    m_pointer = p;
    const int row = rowAt(p.y());
    const core::Category* category = m_rows.category(row);
    // Hover needs the pointer in the marker column over a non-root category with a related file.
    const int hover =
        core::inRelatedMarker(p.x()) && category != nullptr && !category->isRoot() && !category->relatedFile().empty()
            ? row
            : -1;
    if (hover != m_hoverRow) {
        m_hoverRow = hover;
        viewport()->update();
    }
    // A drag starts with the left button held, a valid selection, a recorded press and the
    // threshold passed; the dragged gid comes from the selected row.
    if (!m_dragging && (event->buttons() & Qt::LeftButton) && selectionValid() && m_pressPoint &&
        core::dragThresholdPassed(m_pressPoint->x(), m_pressPoint->y(), p.x(), p.y())) {
        m_dragging = true;
        m_draggedGid = m_rows.item(selectedIndex()).gid;
    }
    if (m_dragging) {
        // While dragging, selection follows the pointer, so the selected row is the drop target.
        if (row >= 0 && row != selectedIndex()) {
            select(row);
        }
        viewport()->update();
    }
}

void TCatTree::mouseReleaseEvent(QMouseEvent* event) {
    // The press point is cleared on each release, so the next drag needs a new press.
    m_pressPoint.reset();
    if (!m_dragging) {
        ColListCtrl::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    viewport()->update();
    const int x = event->position().toPoint().x();
    // A release at x = 0 or at the right edge or beyond cancels the drop; otherwise the selected
    // row is the target, with confirmation.
    if (0 < x && x < width() && selectionValid()) {
        moveCategory(m_draggedGid, m_rows.item(selectedIndex()).gid, true);
    }
    event->accept();
}

} // namespace horvik::app
