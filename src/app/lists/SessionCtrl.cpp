/*
 * The administration view's item list: rebuild() takes the selected category of each system, asks
 * core::selectionContents for the rows and keeps both, so that showSelection() only rebuilds when
 * that selection has changed. paintCell draws each row from m_entries. Mouse clicks, keys and the
 * two popup menus all lead to openSelected, deleteSelected, renameSelected or moveSession, which
 * pass the work on to the host's callbacks or to the document. Wherever a question, dialog or
 * chooser comes first, the row's object is held by gid and looked up again afterwards. After
 * documentGone() the list stays empty and rebuild() does nothing.
 */
#include "app/lists/SessionCtrl.h"

#include "app/lists/CatTreeContext.h"
#include "app/lists/TCatSysDialog.h"
#include "app/lists/TRenameForm.h"
#include "core/lang/Format.h"
#include "core/model/AdvTimerFile.h"
#include "core/time/LengthText.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>

#include <algorithm>

namespace horvik::app {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The vertical step used to place a menu opened from the keyboard beside the selected row: with
// row 5 selected and row 2 at the top, the menu opens 16 * 3 = 48 pixels below the viewport's top.
constexpr int kMenuRowStep = 16;


// Finds the object by gid and returns it only when it is a session that is not deleted; any other
// case gives null, so a gid kept across a menu or a dialog can be checked before it is used.
core::Period* liveSession(const core::AdvTimerFile& doc, std::int32_t gid) {
    core::GidObj* o = doc.findObject(gid);
    return o != nullptr && o->kind() == core::GidObj::Kind::Period && !o->deleted() ? static_cast<core::Period*>(o)
                                                                                    : nullptr;
}

} // namespace

// --- Document view ----------------------------------------------------------------------------------------------


// --- Item list --------------------------------------------------------------------------------------------------

SessionCtrl::SessionCtrl(CatTreeContext& context, SessionCtrlHost host, NavSession* navigation, QWidget* parent)
    : ColListCtrl(parent), m_context(context), m_host(std::move(host)), m_navigation(navigation),
      m_menu(new QMenu(this)) {
    setObjectName(QStringLiteral("SessionCtrl"));
    m_menu->setObjectName(QStringLiteral("SessionMenu"));
    resize(300, 50);
    setFocusRow(true);
    // The view that ties the list to the document is made last, after the list's own setup.
    m_view = std::make_unique<SessionView>(context.document(), *this);
}

SessionCtrl::~SessionCtrl() {
    // The document view is let go explicitly, before the rest of the list is taken apart.
    m_view.reset();
}

std::string SessionCtrl::text(const char* key) const {
    return m_context.document().translate(key);
}

void SessionCtrl::setupColumns() {
    // addColumn returns the column's index; paintCell compares against these stored indexes to
    // decide what a cell shows.
    m_descriptionColumn = addColumn(qs(text("sessionlist.DescriptionOrStartDate")), 4);
    // Nothing fills cost and stop; they are kept (weight 0, so without a section) for stored layouts.
    addColumn(QStringLiteral("Cost"), 0);
    addColumn(QStringLiteral("Stop"), 0);
    m_lengthColumn = addColumn(qs(text("session.Length")), 1);
    // The rows are computed once the columns exist, so fitColumns has columns to size.
    rebuild();
}

void SessionCtrl::documentGone() {
    // Nothing shown here clears this flag, so from now on rebuild and showSelection return at once
    // and the list stays empty with no row selected.
    m_documentGone = true;
    m_entries.clear();
    state().selectedIndex = -1;
    viewport()->update();
}

void SessionCtrl::rebuild() {
    if (m_documentGone) {
        return;
    }
    // One entry per system, in the document's system order, so two selections compare equal only
    // when every system has the same category selected.
    std::vector<core::Category*> selection;
    for (const core::CatSys* system : m_context.document().systems()) {
        selection.push_back(system->selected());
    }
    m_entries = core::selectionContents(m_context.document(), selection);
    // Kept so that showSelection can tell whether these rows are still current.
    m_builtFor = std::move(selection);
    // The old selected row is kept but brought within the new number of rows, since the list may
    // have shrunk.
    state().selectedIndex = core::clampRow(selectedIndex(), count());
    refresh();
    fitColumns();
    viewport()->update();
    // Navigation is told only after the new rows are in place and painted.
    if (m_navigation != nullptr) {
        m_navigation->selectionShown();
    }
}

void SessionCtrl::showSelection() {
    if (m_documentGone) {
        return;
    }
    std::vector<core::Category*> selection;
    for (const core::CatSys* system : m_context.document().systems()) {
        selection.push_back(system->selected());
    }
    // Pointers are compared element by element; the same categories in the same order cause no
    // rebuild, which keeps the selected row and the scroll position.
    if (selection != m_builtFor) {
        rebuild();
    }
}

void SessionCtrl::paintCell(QPainter& painter, int row, int column, int left, int y, int right) {
    // Rows past the entries, such as the empty area, are left unpainted.
    if (row < 0 || row >= count()) {
        return;
    }
    const core::ContentEntry& e = m_entries[static_cast<std::size_t>(row)];
    const core::AdvTimerFile& doc = m_context.document();
    const QFontMetrics fm = painter.fontMetrics();
    const int m = margin();
    // Highlight colours are used only when the row is selected and the list has focus; a selected
    // row in an unfocused list looks like any other.
    const QColor pen = row == selectedIndex() && hasFocus() ? palette().color(QPalette::HighlightedText)
                                                            : palette().color(QPalette::Text);
    if (row == selectedIndex() && hasFocus()) {
        painter.fillRect(QRect(QPoint(left, y), QPoint(right, y + rowHeight() - 1)),
                         palette().color(QPalette::Highlight));
    }
    painter.setPen(pen);
    if (column == m_descriptionColumn) {
        painter.save();
        // The clip keeps a long description from running into the length column; save and restore
        // confine it to this cell.
        painter.setClipRect(QRect(QPoint(left, y), QPoint(right, y + rowHeight() - 1)), Qt::IntersectClip);
        if (e.isSession()) {
            int x = left;
            // A session that has not stopped gets picture 1 in front, and its text moves 18 pixels
            // right; a summary row gets picture 0 at 2 * margin, with its name at margin + 20.
            if (!e.session->stopped()) {
                m_context.images().draw(painter, x + m, y, 1);
                x += 18;
            }
            painter.drawText(x + m, y + 1 + fm.ascent(), qs(doc.text(e.session)));
        } else {
            m_context.images().draw(painter, left + 2 * m, y, 0);
            painter.drawText(left + m + 20, y + 1 + fm.ascent(), qs(e.category->name()));
        }
        painter.restore();
    } else if (column == m_lengthColumn) {
        // A session's length is taken at the document's current time, so a running one grows on
        // every paint; a summary shows the length stored in its entry when the rows were built.
        const double length = e.isSession() ? e.session->length(doc.now()) : e.length;
        const QString t = qs(core::lengthText(length));
        // The text is aligned right and keeps one margin free at the right edge.
        painter.drawText(QRect(QPoint(left, y + 1), QPoint(right - m, y + rowHeight() - 1)),
                         Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, t);
    }
}

void SessionCtrl::cellMouseDown(int, int row, Qt::MouseButton button, Qt::KeyboardModifiers, bool doubleClick, int x,
                                int y) {
    const QPoint global = viewport()->mapToGlobal(QPoint(x, y));
    // A negative row is the area below the rows: only the right button acts there, opening the
    // empty-area menu 14 pixels right of the pointer.
    if (row < 0) {
        if (button == Qt::RightButton) {
            popupEmptyMenu(global + QPoint(14, 0));
        }
        return;
    }
    // Only a click on the row that is already selected acts here; a click on any other row is left
    // to the base class.
    if (row != selectedIndex()) {
        return;
    }
    if (button == Qt::RightButton) {
        popupMenu(global);
    } else if (button == Qt::LeftButton && doubleClick) {
        openSelected();
    }
}

void SessionCtrl::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is removed, so the keypad's Enter counts as plain Enter.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    // Insert and Backspace work with or without a selected row; every later key needs a valid
    // selection, and without one it goes to the base class unaccepted.
    if (mods == Qt::NoModifier && key == Qt::Key_Insert) {
        if (m_host.addManualSession) {
            m_host.addManualSession();
        }
    } else if (mods == Qt::NoModifier && key == Qt::Key_Backspace) {
        if (m_navigation != nullptr) {
            m_navigation->back();
        }
    } else if (!selectionValid()) {
        ColListCtrl::keyPressEvent(event);
        return;
    } else if (mods == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        openSelected();
    } else if (mods == Qt::NoModifier && key == Qt::Key_Delete) {
        deleteSelected();
    } else if (mods == Qt::NoModifier && key == Qt::Key_F2) {
        renameSelected();
    } else if ((key == Qt::Key_F10 && mods == Qt::ShiftModifier) || key == Qt::Key_Menu) {
        // Shift+F10 or the Menu key opens the menu at the middle of the list's width, at the
        // selected row's offset from the top row.
        popupMenu(viewport()->mapToGlobal(QPoint(width() / 2, kMenuRowStep * (selectedIndex() - topIndex()))));
    } else {
        // Keys not handled here go to the base class and are not accepted by this method.
        ColListCtrl::keyPressEvent(event);
        return;
    }
    event->accept();
}

void SessionCtrl::popupMenu(QPoint globalPos) {
    if (!selectionValid()) {
        return;
    }
    m_menu->clear();
    // The entry is copied out of the list.
    const core::ContentEntry e = m_entries[static_cast<std::size_t>(selectedIndex())];
    QAction* open = nullptr;
    if (e.isSession()) {
        open = m_menu->addAction(qs(text("session.EditStartStop")), this, &SessionCtrl::openSelected);
        open->setObjectName(QStringLiteral("EditSession"));
        QMenu* move = m_menu->addMenu(qs(text("sessionlist.menu.Move")));
        move->setObjectName(QStringLiteral("MoveTo"));
        const auto& systems = m_context.document().systems();
        const std::int32_t gid = e.session->gid();
        for (std::size_t i = 0; i < systems.size(); ++i) {
            QString name = qs(systems[i]->name());
            // An ampersand is doubled so the menu shows the system's name as written, not as a
            // shortcut mark: "R&D" stays "R&D".
            name.replace(QStringLiteral("&"), QStringLiteral("&&"));
            // Each action keeps the session's gid and the system's index rather than a pointer, so
            // moveSession finds the session again when the action fires.
            move->addAction(name, this, [this, gid, i] { moveSession(gid, i); });
        }
    } else {
        open = m_menu->addAction(qs(text("category.BrowseInto")), this, &SessionCtrl::openSelected);
        open->setObjectName(QStringLiteral("BrowseInto"));
        QAction* rename = m_menu->addAction(qs(text("Rename")), this, &SessionCtrl::renameSelected);
        rename->setObjectName(QStringLiteral("Rename"));
        rename->setShortcut(QKeySequence(Qt::Key_F2));
    }
    QAction* del = m_menu->addAction(qs(text("Delete")), this, &SessionCtrl::deleteSelected);
    del->setObjectName(QStringLiteral("Delete"));
    del->setShortcut(QKeySequence(Qt::Key_Delete));
    // The default action is the one that Enter and a double click also perform.
    m_menu->setDefaultAction(open);
    m_menu->popup(globalPos);
}

void SessionCtrl::popupEmptyMenu(QPoint globalPos) {
    m_menu->clear();
    QAction* add = m_menu->addAction(qs(text("session.AddManual")), this, [this] {
        if (m_host.addManualSession) {
            m_host.addManualSession();
        }
    });
    add->setObjectName(QStringLiteral("AddManual"));
    add->setShortcut(QKeySequence(Qt::Key_Insert));
    // Record is offered only when the host can start a recording and does not report one as
    // running; with no recording callback, nothing counts as recording.
    if (!(m_host.recording && m_host.recording()) && m_host.startRecording) {
        QAction* record = m_menu->addAction(qs(text("session.Record")), this, [this] { m_host.startRecording(); });
        record->setObjectName(QStringLiteral("Record"));
        record->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    }
    m_menu->popup(globalPos);
}

void SessionCtrl::openSelected() {
    if (!selectionValid()) {
        return;
    }
    const core::ContentEntry e = m_entries[static_cast<std::size_t>(selectedIndex())];
    if (e.isSession()) {
        if (m_host.editSession) {
            m_host.editSession(*e.session);
        }
    } else if (m_host.browseInto) {
        m_host.browseInto(e.category);
    }
}

void SessionCtrl::deleteSelected() {
    if (!selectionValid()) {
        return;
    }
    const core::ContentEntry e = m_entries[static_cast<std::size_t>(selectedIndex())];
    core::AdvTimerFile& doc = m_context.document();
    // Without a prompter nothing is asked and nothing is deleted.
    core::Prompter* prompter = m_context.prompter();
    if (prompter == nullptr) {
        return;
    }
    if (e.isSession()) {
        // The gid is taken before the question; after a yes the session is looked up again and is
        // deleted only if it still exists and is not deleted.
        const std::int32_t gid = e.session->gid();
        if (prompter->askYesNo(text("session.ConfirmDelete"), text("Delete"), core::Prompter::Icon::Question) !=
            core::Prompter::Answer::Yes) {
            return;
        }
        if (core::Period* session = liveSession(doc, gid)) {
            doc.deleteSession(session);
        }
        return;
    }
    const core::Category* category = e.category;
    const std::int32_t gid = category->gid();
    const std::string question =
        core::formatText(text("category.ConfirmDelete.msg"), {category->name(), category->parent()->name()});
    if (prompter->askYesNo(question, text("category.ConfirmDelete.caption"), core::Prompter::Icon::Question) !=
        core::Prompter::Answer::Yes) {
        return;
    }
    // The category is deleted only if it can still be found by gid and is not a root.
    if (core::Category* c = doc.liveCategory(gid); c != nullptr && !c->isRoot()) {
        doc.deleteCategory(c);
    }
}

void SessionCtrl::renameSelected() {
    // Only summary rows, which stand for categories, can be renamed; a session row does nothing.
    if (!selectionValid() || m_entries[static_cast<std::size_t>(selectedIndex())].isSession()) {
        return;
    }
    const core::Category* category = m_entries[static_cast<std::size_t>(selectedIndex())].category;
    const std::int32_t gid = category->gid();
    TRenameForm form(qs(category->name()), qs(text("Name")), qs(text("EditName")), qs(text("Ok")), qs(text("Cancel")),
                     this);
    // The form refuses, as they are typed, characters that a stored name cannot hold.
    form.refuseUnstorable(qs(text("CharacterRefused")));
    if (runDialog(m_context.runDialog, form) != QDialog::Accepted) {
        return;
    }
    core::Category* c = m_context.document().liveCategory(gid);
    const std::string name = form.text().toStdString();
    // The category is renamed only if it still exists after the dialog and the new name differs
    // from the old one.
    if (c != nullptr && c->name() != name) {
        m_context.document().rename(c, name);
    }
}

void SessionCtrl::moveSession(std::int32_t gid, std::size_t system) {
    core::AdvTimerFile& doc = m_context.document();
    core::Period* session = liveSession(doc, gid);
    // The system index comes from the menu built earlier, so it is checked against the current
    // number of systems.
    if (session == nullptr || m_context.chooser == nullptr || system >= doc.systemCount()) {
        return;
    }
    // The chooser starts at the category the session has now in that system.
    core::Category* chosen = chooseCategory(*m_context.chooser, m_context, session->categoryOf(system),
                                            qs(text("session.move.info")), qs(text("session.move.caption")));
    // The chooser may run while the document changes, so the session is looked up again by gid.
    session = liveSession(doc, gid);
    // A cancelled chooser, a session that is gone, or the category it already has leave everything
    // as it is.
    if (chosen == nullptr || session == nullptr || chosen == session->categoryOf(system)) {
        return;
    }
    doc.moveSession(session, doc.systems()[system], chosen);
}

} // namespace horvik::app
