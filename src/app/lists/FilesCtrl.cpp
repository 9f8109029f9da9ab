/*
 * Lists the categories that carry a related file, and opens, edits or deletes their links. Rows
 * hold category gids, not pointers, and each use looks the category up again through liveCategory,
 * so a category that has gone reads as null. Once documentGone is called, the list stays empty and
 * rebuild does nothing. The free functions addLink and editLink run TAddLinkF through runDialog,
 * write the chosen path into the document, and then rebuild the list and select the link's
 * category.
 */
#include "app/lists/FilesCtrl.h"

#include "app/lists/CatTreeContext.h"
#include "app/lists/TAddLinkF.h"
#include "core/lang/Format.h"
#include "core/lists/RelatedLinks.h"
#include "core/model/AdvTimerFile.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace horvik::app {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}


// The link marker drawn before the link, as the trees draw it.
constexpr int kLinkImage = 7;

} // namespace


// --- The list ---------------------------------------------------------------------------------------------------

FilesCtrl::FilesCtrl(CatTreeContext& context, QWidget* parent) : ColListCtrl(parent), m_context(context) {
    setObjectName(QStringLiteral("FilesCtrl"));
    setFocusRow(true);
    // Created last in the constructor, after m_context and the base list are set up.
    m_view = std::make_unique<FilesView>(context.document(), *this);
}

FilesCtrl::~FilesCtrl() {
    m_view.reset();
}

void FilesCtrl::setupColumns() {
    // Column 0 shows the category path and column 1 shows the link, and paintCell relies on these
    // indices. Both have weight 5, so buildHeader gives each 25 pixels.
    addColumn(qs(m_context.document().translate("category.Category")), 5);
    addColumn(qs(m_context.document().translate("related.FilePath")), 5);
    rebuild();
}

void FilesCtrl::documentGone() {
    // The flag is never cleared, so later rebuilds return at once and category() yields null for
    // every row.
    m_documentGone = true;
    m_rows.clear();
    // Written straight into the state, so no selectionChanged hook or ensureVisible runs.
    state().selectedIndex = -1;
    viewport()->update();
}

void FilesCtrl::rebuild() {
    if (m_documentGone) {
        return;
    }
    m_rows.clear();
    // Rows follow the order that linkedCategories returns.
    for (const core::Category* c : core::linkedCategories(m_context.document())) {
        m_rows.push_back(c->gid());
    }
    // Keeps the old selection index, limited by clampRow to the new row count.
    state().selectedIndex = core::clampRow(selectedIndex(), count());
    // refresh resyncs the scroll bar and the visible selection, and fitColumns refits the sections
    // to the new contents.
    refresh();
    fitColumns();
    viewport()->update();
}

core::Category* FilesCtrl::category(int row) const {
    if (m_documentGone || row < 0 || row >= count()) {
        return nullptr;
    }
    // liveCategory can return null for a gid that is no longer live, and every caller here checks
    // for it.
    return m_context.document().liveCategory(m_rows[static_cast<std::size_t>(row)]);
}

core::Category* FilesCtrl::selectedCategory() const {
    return selectionValid() ? category(selectedIndex()) : nullptr;
}

void FilesCtrl::selectCategory(const core::Category* c) {
    if (c == nullptr) {
        return;
    }
    const auto it = std::find(m_rows.begin(), m_rows.end(), c->gid());
    // A category not in the list leaves the selection as it is.
    if (it != m_rows.end()) {
        select(static_cast<int>(it - m_rows.begin()));
    }
}

void FilesCtrl::paintCell(QPainter& painter, int row, int column, int left, int y, int right) {
    const core::Category* c = category(row);
    if (c == nullptr) {
        return;
    }
    const bool selected = row == selectedIndex();
    // The row highlight is drawn here, cell by cell: Highlight when the list has focus, Midlight
    // when it does not.
    if (selected) {
        painter.fillRect(QRect(QPoint(left, y), QPoint(right, y + rowHeight() - 1)),
                         palette().color(hasFocus() ? QPalette::Highlight : QPalette::Midlight));
    }
    painter.setPen(palette().color(selected && hasFocus() ? QPalette::HighlightedText : QPalette::Text));
    const QFontMetrics fm = painter.fontMetrics();
    // column is the model column from sectionColumn, not the section index.
    if (column == 0) {
        // Keeps a 2-pixel margin on each side, and is clamped at 0 so a very narrow section elides
        // to nothing.
        const QString path = fm.elidedText(qs(c->pathText()), Qt::ElideRight, std::max(right - left - 4, 0));
        painter.drawText(left + 2, y + 1 + fm.ascent(), path);
    } else if (column == 1) {
        m_context.images().draw(painter, left + 2, y + 1, kLinkImage);
        // The marker sits at left + 2 and the text at left + 20. The 22 taken off the width is
        // those 20 pixels plus a 2-pixel right margin.
        const QString file = fm.elidedText(qs(c->relatedFile()), Qt::ElideRight, std::max(right - left - 22, 0));
        painter.drawText(left + 20, y + 1 + fm.ascent(), file);
    }
}

void FilesCtrl::cellMouseDown(int, int row, Qt::MouseButton button, Qt::KeyboardModifiers, bool doubleClick, int, int) {
    // ListCtrl::pressed selects the row on the first click, so a double click on any row passes
    // the row == selectedIndex test.
    if (row >= 0 && row == selectedIndex() && button == Qt::LeftButton && doubleClick) {
        openSelected();
    }
}

void FilesCtrl::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is masked out, so keypad Enter counts as a plain key.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        openSelected();
    } else if (plain && event->key() == Qt::Key_Delete) {
        deleteSelected();
    } else {
        ColListCtrl::keyPressEvent(event);
        return;
    }
    // Only keys handled here are accepted; the other keys have already gone to the base.
    event->accept();
}

void FilesCtrl::openSelected() {
    const core::Category* c = selectedCategory();
    if (c == nullptr || c->relatedFile().empty()) {
        return;
    }
    const std::string file = c->relatedFile();
    // The external opener is tried first. The error is shown only when the opener is missing or
    // fails, and only when a prompter exists.
    if (m_context.openExternally && m_context.openExternally(file)) {
        return;
    }
    if (core::Prompter* prompter = m_context.prompter()) {
        const core::AdvTimerFile& doc = m_context.document();
        prompter->message(core::formatText(doc.translate("file.openRelated.Failed"), {file}),
                          doc.translate("file.openRelated"), core::Prompter::Icon::Error);
    }
}

void FilesCtrl::deleteSelected() {
    core::Category* c = selectedCategory();
    core::Prompter* prompter = m_context.prompter();
    if (c == nullptr || prompter == nullptr) {
        return;
    }
    core::AdvTimerFile& doc = m_context.document();
    // The gid and row are taken before the modal question. After Yes, the category is looked up
    // again by its gid, since the document may have changed while the question was open.
    const std::int32_t gid = c->gid();
    const int row = selectedIndex();
    const std::string question = doc.translate("related.DelLinkTo") + " " + c->relatedFile() + "?";
    if (prompter->askYesNo(question, doc.translate("related.Del"), core::Prompter::Icon::Question) !=
        core::Prompter::Answer::Yes) {
        return;
    }
    if ((c = doc.liveCategory(gid)) == nullptr) {
        return;
    }
    // Moves the selection to the row above before the link goes. For example, deleting at row 3
    // leaves row 2 selected, and row 0 stays at 0.
    state().selectedIndex = std::max(row - 1, 0);
    // An empty path removes the link.
    doc.setRelatedFile(c, {});
}

// --- Commands ---------------------------------------------------------------------------------------------------

namespace {

void showLink(FilesCtrl& list, const core::Category* category) {
    // Rebuilds first, so the category's row exists in m_rows when selectCategory searches for it.
    list.rebuild();
    list.selectCategory(category);
    list.setFocus(Qt::OtherFocusReason);
}

} // namespace

void addLink(FilesCtrl& list, CatTreeContext& context) {
    TAddLinkF form(context, &list);
    form.setUp();
    // Any result but Accepted leaves the document unchanged.
    if (runDialog(context.runDialog, form) != QDialog::Accepted) {
        return;
    }
    core::Category* chosen = form.chosenCategory();
    if (chosen == nullptr) {
        return;
    }
    context.document().setRelatedFile(chosen, form.path().toStdString());
    showLink(list, chosen);
}

void editLink(FilesCtrl& list, CatTreeContext& context) {
    core::Category* edited = list.selectedCategory();
    if (edited == nullptr) {
        return;
    }
    // The gid is kept because the dialog may change the document while it is open.
    const std::int32_t gid = edited->gid();
    TAddLinkF form(context, &list);
    form.setUpForEdit(*edited);
    if (runDialog(context.runDialog, form) != QDialog::Accepted) {
        return;
    }
    core::Category* chosen = form.chosenCategory();
    if (chosen == nullptr) {
        return;
    }
    const std::string path = form.path().toStdString();
    core::AdvTimerFile& doc = context.document();
    // When the link was moved to another category, the old category's link is cleared. That
    // category is looked up by gid in case it is gone.
    if (chosen->gid() != gid) {
        if (core::Category* old = doc.liveCategory(gid)) {
            doc.setRelatedFile(old, {});
        }
    }
    // The path is written only when it differs, so an unchanged link makes no document change.
    if (chosen->relatedFile() != path) {
        doc.setRelatedFile(chosen, path);
    }
    showLink(list, chosen);
}

} // namespace horvik::app
