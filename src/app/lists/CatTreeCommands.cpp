/*
 * Runs a category tree's commands on its selected category. The menus are built once, on first
 * request, and which entries they get depends on the tree mode. Before each popup, updateMenu
 * refreshes the captions, enabling and visibility, and handleKey maps the same keys directly.
 * Commands that open a dialog first note the category's gid and look it up again with live
 * afterwards, because the document may have rebuilt its objects in the meantime. Services such as
 * the chooser, the file dialogs and session listing come from the shared CatTreeContext; when one
 * is missing, its command does nothing.
 */
#include "app/lists/CatTreeCommands.h"

#include "app/lists/CatTreeContext.h"
#include "app/lists/TAddCatForm.h"
#include "app/lists/TCatSysDialog.h"
#include "app/lists/TCatTree.h"
#include "app/lists/TRenameForm.h"
#include "core/lang/Format.h"
#include "core/lists/CategoryMove.h"
#include "core/lists/ExpandedSet.h"
#include "core/model/AdvTimerFile.h"
#include "core/reports/CategoryHtml.h"
#include "core/shell/DialogTitle.h"
#include "core/util/Error.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>

namespace horvik::app {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

using Mode = core::TreeMode;

// The keyboard's menu opens this far down per row between the top visible row and the selected one.
constexpr int kMenuRowStep = 16;

} // namespace

CatTreeCommands::CatTreeCommands(TCatTree& tree, CatTreeContext& context)
    : QObject(&tree), m_tree(tree), m_context(context) {}

QMenu* CatTreeCommands::menu() {
    makeMenus();
    return m_menu;
}

QMenu* CatTreeCommands::addToMenu() {
    makeMenus();
    return m_addToMenu;
}

// Only administration and statistics trees get a filter entry and answer F4.
bool CatTreeCommands::offersFilter() const {
    return has({Mode::AdminTree, Mode::StatisticsTree});
}

void CatTreeCommands::makeMenus() {
    // The menus are built only once; later calls return at once, so every accessor can call this
    // freely.
    if (m_menu != nullptr) {
        return;
    }
    m_menu = new QMenu(&m_tree);
    m_addToMenu = new QMenu(&m_tree);
    m_menu->setObjectName(QStringLiteral("CatTreeMenu"));
    m_addToMenu->setObjectName(QStringLiteral("AddToMenu"));
    // The entries are kept in members so that updateMenu can change them; entries not built for
    // this mode stay null.
    m_add = addEntry("AddSub", "category.AddSub", &CatTreeCommands::addSubcategory, QKeySequence(Qt::Key_Insert));
    m_delete = addEntry("Delete", "Delete", &CatTreeCommands::deleteCategory, QKeySequence(Qt::Key_Delete));
    m_rename = addEntry("Rename", "Rename", &CatTreeCommands::renameCategory, QKeySequence(Qt::Key_F2));
    m_move = addEntry("Move", "category.Move", &CatTreeCommands::moveByDialog, {});
    // Moving sessions exists only in the administration tree, as do the related-file entries
    // below; export exists in administration and statistics trees.
    if (has({Mode::AdminTree})) {
        m_moveSessions = addEntry("MoveSessions", "category.MoveSessions", &CatTreeCommands::moveSessions, {});
    }
    if (offersFilter()) {
        m_filter = addEntry("Filter", "category.Filter", &CatTreeCommands::toggleFilter, QKeySequence(Qt::Key_F4));
    }
    m_list =
        addEntry("ListSessions", "category.ListSessions", &CatTreeCommands::listSessions, QKeySequence(Qt::Key_F5));
    if (has({Mode::AdminTree})) {
        // This bold default entry is hidden by updateMenu whenever the category has no related
        // file.
        m_open = addEntry("OpenRelated", "file.openRelated", &CatTreeCommands::openRelatedFile, {});
        QFont bold = m_open->font();
        bold.setBold(true);
        m_open->setFont(bold);
        m_menu->setDefaultAction(m_open);
        m_related = addEntry("RelatedFile", "category.setRelatedFile", &CatTreeCommands::toggleRelatedFile, {});
    }
    if (has({Mode::AdminTree, Mode::StatisticsTree})) {
        m_export = addEntry("ExportHtml", "category.exportHTML", &CatTreeCommands::exportHtml, {});
    }
    // The add-to menu holds only this entry; popupAddTo sets its caption, with the system's root
    // name, each time it opens.
    m_addTo = m_addToMenu->addAction(QString());
    m_addTo->setObjectName(QStringLiteral("AddTo"));
    connect(m_addTo, &QAction::triggered, this, &CatTreeCommands::addToTree);
}

QAction* CatTreeCommands::addEntry(const char* name, const char* key, void (CatTreeCommands::*slot)(),
                                   const QKeySequence& keys) {
    QAction* action = m_menu->addAction(qs(text(key)));
    // The language key is stored on the action so that updateMenu can translate it again later.
    action->setProperty("key", QString::fromLatin1(key));
    action->setObjectName(QString::fromLatin1(name));
    // Shown beside the entry; the tree itself answers the key (see handleKey).
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

// True when the tree's current mode is any of the listed ones.
bool CatTreeCommands::has(std::initializer_list<core::TreeMode> modes) const {
    for (const core::TreeMode m : modes) {
        if (m == m_tree.treeMode()) {
            return true;
        }
    }
    return false;
}

core::Category* CatTreeCommands::selected() const {
    return m_tree.selectedCategory();
}

// Looks the gid up in the document and accepts the object only when it is a category that is not
// marked deleted; anything else gives null.
core::Category* CatTreeCommands::live(std::int32_t gid) const {
    core::GidObj* o = m_context.document().findObject(gid);
    return o != nullptr && o->kind() == core::GidObj::Kind::Category && !o->deleted() ? static_cast<core::Category*>(o)
                                                                                      : nullptr;
}

std::string CatTreeCommands::text(const char* key) const {
    return m_context.document().translate(key);
}

// The root cannot toggle the filter while it is itself the filter category, because toggling would
// only set the filter to the root again.
bool CatTreeCommands::filterEnabled(const core::Category& category) const {
    const core::CatSys* system = category.system();
    return !(category.isRoot() && system != nullptr && system->filterCategory() == &category);
}

void CatTreeCommands::updateMenu() {
    makeMenus();
    // The language may have changed since the menu was made.
    for (QAction* action : m_menu->actions()) {
        // Reads back the key that addEntry stored; the add-to entry lives in the other menu and is
        // not touched here.
        action->setText(qs(text(action->property("key").toString().toLatin1().constData())));
    }
    const core::Category* category = selected();
    const bool hasFile = category != nullptr && !category->relatedFile().empty();
    // The root cannot be deleted, so Delete is disabled for it and when nothing is selected.
    m_delete->setEnabled(category != nullptr && !category->isRoot());
    if (m_filter != nullptr) {
        const bool isFilter =
            category != nullptr && category->system() != nullptr && category->system()->filterCategory() == category;
        // When the selection already is the filter, the entry reads Unfilter.
        m_filter->setText(qs(text(isFilter ? "category.Unfilter" : "category.Filter")));
        m_filter->setEnabled(category != nullptr && filterEnabled(*category));
    }
    // Listing sessions needs the session list window; until the program has one the entry is not offered.
    m_list->setVisible(static_cast<bool>(m_context.listSessions));
    // m_open and m_related exist only in the administration tree.
    if (m_open != nullptr) {
        m_open->setVisible(hasFile);
    }
    if (m_related != nullptr) {
        m_related->setText(qs(text(hasFile ? "category.unsetRelatedFile" : "category.setRelatedFile")));
    }
}

void CatTreeCommands::popupMenu(QPoint globalPos) {
    if (selected() == nullptr) {
        return;
    }
    // Captions and states are refreshed just before each popup, because the selection or the
    // language may have changed.
    updateMenu();
    m_menu->popup(globalPos);
}

void CatTreeCommands::popupAtSelection() {
    // For example, when the selection is three rows below the top visible row, the menu opens 48
    // pixels down the viewport, half the tree's width across.
    const int rows = m_tree.selectedIndex() - m_tree.topIndex();
    popupMenu(m_tree.viewport()->mapToGlobal(QPoint(m_tree.width() / 2, kMenuRowStep * rows)));
}

void CatTreeCommands::popupAddTo(QPoint globalPos) {
    const core::CatSys* system = m_tree.categorySystem();
    if (system == nullptr || system->root() == nullptr) {
        return;
    }
    QString name = qs(system->root()->name());
    // A '&' in the root's name is doubled so that the menu shows it rather than treating it as a
    // mnemonic marker.
    name.replace(QStringLiteral("&"), QStringLiteral("&&"));
    makeMenus();
    m_addTo->setText(qs(text("category.AddTo")) + QStringLiteral(" ") + name);
    m_addToMenu->popup(globalPos + QPoint(14, -7));
}

bool CatTreeCommands::handleKey(QKeyEvent* event) {
    const int key = event->key();
    // The keypad flag is dropped so that keypad Insert and Delete count as the plain keys.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    core::Category* category = selected();
    if (category == nullptr) {
        return false;
    }
    // The menu key and Shift+F10 open the menu at the selected row; every other key acts only
    // without modifiers.
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
        popupAtSelection();
        return true;
    }
    if (mods != Qt::NoModifier) {
        return false;
    }
    switch (key) {
    case Qt::Key_Insert:
        addSubcategory();
        return true;
    case Qt::Key_Delete:
        if (!category->isRoot()) {
            deleteCategory();
        }
        // Delete on the root is consumed and does nothing.
        return true;
    case Qt::Key_F2:
        renameCategory();
        return true;
    case Qt::Key_F4:
        if (offersFilter() && filterEnabled(*category)) {
            toggleFilter();
        }
        // F4 counts as handled in any tree that offers a filter, even when this category cannot
        // toggle it.
        return offersFilter();
    case Qt::Key_F5:
        listSessions();
        // F5 is left to other handlers when no session list is available.
        return static_cast<bool>(m_context.listSessions);
    default:
        return false;
    }
}

void CatTreeCommands::markerClicked(int row, int x, int y) {
    // Only the selected row of an administration tree reacts, and only for a category with exactly
    // one to-do item.
    if (m_tree.treeMode() != Mode::AdminTree || row != m_tree.selectedIndex()) {
        return;
    }
    core::Category* category = m_tree.rows().category(row);
    if (category == nullptr || category->todoCount() != 1) {
        return;
    }
    // The marker's left edge is the name column's left, plus 16 pixels per indent level, the
    // margin and one 16-pixel image. For a level-2 row, column left 0 and margin 4, that gives
    // 0+32+4+16 = 52. The click then counts only for x from 53 to 64 and y from the row top plus 2
    // to plus 13.
    const int h = m_tree.columnLeft(0) + 16 * static_cast<int>(m_tree.rows().item(row).level) + m_tree.margin() + 16;
    const int top = m_tree.rowTop(row);
    if (!(h < x && x < h + 13 && top + 1 < y && y < top + 14)) {
        return;
    }
    core::Plan* item = category->openTodos().front();
    core::Prompter* prompter = m_context.prompter();
    // When the to-do list cannot show the item, the user is told and nothing changes.
    if (m_context.showTodo && !m_context.showTodo(item)) {
        if (prompter != nullptr) {
            prompter->message(text("task.NotVisible"), text("views.ToDoList"), core::Prompter::Icon::Information);
        }
        return;
    }
    if (prompter == nullptr) {
        return;
    }
    // The gid and the state are taken before asking, since the object may be rebuilt while the
    // question is open.
    const std::int32_t gid = item->gid();
    const bool completed = item->isCompleted();
    const std::string question =
        core::formatText(text(completed ? "task.SetUncompleted" : "task.SetCompleted"), {item->text});
    if (prompter->askYesNo(question, text("task.Task"), core::Prompter::Icon::Question) !=
        core::Prompter::Answer::Yes) {
        return;
    }
    core::GidObj* o = m_context.document().findObject(gid);
    if (o != nullptr && o->kind() == core::GidObj::Kind::Plan && !o->deleted()) {
        // Sets the opposite state: 0 reopens a completed item, 1 completes an open one.
        m_context.document().setCompleted(static_cast<core::Plan*>(o), completed ? 0 : 1);
    }
}

void CatTreeCommands::addSubcategory() {
    core::Category* parent = selected();
    if (parent == nullptr) {
        return;
    }
    const std::int32_t gid = parent->gid();
    TAddCatForm form(qs(text("category.DefaultName")), *parent, m_context.document(), &m_tree);
    if (runDialog(m_context.runDialog, form) != QDialog::Accepted) {
        return;
    }
    // The dialog's loop may have let a save rebuild the objects.
    parent = live(gid);
    if (parent == nullptr) {
        return;
    }
    // The parent is expanded first so that the new child shows in the tree.
    m_context.expanded().insert(gid);
    m_context.document().addChild(parent, form.name().toStdString());
}

void CatTreeCommands::deleteCategory() {
    core::Category* category = selected();
    if (category == nullptr || category->isRoot()) {
        return;
    }
    const std::int32_t gid = category->gid();
    const int row = m_tree.selectedIndex();
    core::Prompter* prompter = m_context.prompter();
    const std::string question =
        core::formatText(text("category.ConfirmDelete.msg"), {category->name(), category->parent()->name()});
    // Without a prompter no confirmation is possible, so nothing is deleted.
    if (prompter == nullptr || prompter->askYesNo(question, text("category.ConfirmDelete.caption"),
                                                  core::Prompter::Icon::Question) != core::Prompter::Answer::Yes) {
        return;
    }
    category = live(gid);
    if (category == nullptr || category->isRoot()) {
        return;
    }
    m_context.document().deleteCategory(category);
    // The selection moves to the row above the deleted one, or to row 0 when the deleted one was
    // first.
    m_tree.select(std::max(row - 1, 0));
}

void CatTreeCommands::renameCategory() {
    core::Category* category = selected();
    if (category == nullptr) {
        return;
    }
    const std::int32_t gid = category->gid();
    TRenameForm form(qs(category->name()), qs(text("Name")), qs(text("EditName")), qs(text("Ok")), qs(text("Cancel")),
                     &m_tree);
    form.refuseUnstorable(qs(text("CharacterRefused")));
    if (runDialog(m_context.runDialog, form) != QDialog::Accepted) {
        return;
    }
    category = live(gid);
    const std::string name = form.text().toStdString();
    // Nothing is renamed when the category has vanished or the name is unchanged.
    if (category != nullptr && category->name() != name) {
        m_context.document().rename(category, name);
    }
}

void CatTreeCommands::moveByDialog() {
    core::Category* category = selected();
    if (category == nullptr || m_context.chooser == nullptr) {
        return;
    }
    const std::int32_t gid = category->gid();
    const std::string name = category->name();
    core::Category* target = chooseCategory(*m_context.chooser, m_context, category,
                                            qs(core::formatText(text("category.move.info"), {name, name})),
                                            qs(core::formatText(text("category.move.caption"), {name})));
    if (target == nullptr) {
        return;
    }
    const std::int32_t targetGid = target->gid();
    const std::string targetName = target->name();
    const core::MoveResult result =
        core::moveCategory(m_context.document(), gid, targetGid, m_context.expanded(), targetGid, {});
    // AlreadyParent counts as success, because the category already sits where it was asked to go.
    if (result != core::MoveResult::Moved && result != core::MoveResult::AlreadyParent) {
        if (core::Prompter* prompter = m_context.prompter()) {
            prompter->message(core::formatText(text("category.move.error.msg"), {name, targetName}),
                              text("category.move.error.caption"), core::Prompter::Icon::Warning);
        }
        return;
    }
    // The moved category is looked up again by its gid and revealed in the tree.
    if (core::Category* moved = live(gid)) {
        m_tree.reveal(moved);
    }
}

void CatTreeCommands::moveSessions() {
    core::Category* category = selected();
    if (category == nullptr || m_context.chooser == nullptr) {
        return;
    }
    const std::int32_t gid = category->gid();
    core::Category* target =
        chooseCategory(*m_context.chooser, m_context, category, qs(text("category.moveSessions.info")),
                       qs(core::formatText(text("category.moveSessions.caption"), {category->name()})));
    // Checked again after the chooser: the source may be gone, and choosing the category itself
    // would move nothing.
    category = live(gid);
    if (target == nullptr || category == nullptr || target == category) {
        return;
    }
    core::moveSessionsOf(m_context.document(), *category, *target);
    if ((category = live(gid)) != nullptr) {
        m_tree.reveal(category);
    }
}

void CatTreeCommands::toggleFilter() {
    core::Category* category = selected();
    if (category == nullptr || category->system() == nullptr || !filterEnabled(*category)) {
        return;
    }
    core::CatSys* system = category->system();
    // Toggles the filter: choosing the current filter resets the system's filter to its root, and
    // any other category becomes the filter.
    m_context.document().setFilterCategory(system, system->filterCategory() == category ? system->root() : category);
}

void CatTreeCommands::listSessions() {
    if (core::Category* category = selected(); category != nullptr && m_context.listSessions) {
        m_context.listSessions(category);
    }
}

void CatTreeCommands::openRelatedFile() {
    if (const core::Category* category = selected(); category != nullptr && !category->relatedFile().empty()) {
        m_tree.openRelatedFile(*category);
    }
}

void CatTreeCommands::toggleRelatedFile() {
    core::Category* category = selected();
    if (category == nullptr) {
        return;
    }
    // When a related file is set, the command clears it; otherwise it asks for a file to link.
    if (!category->relatedFile().empty()) {
        m_context.document().setRelatedFile(category, {});
        return;
    }
    if (!m_context.openFileName) {
        return;
    }
    const std::int32_t gid = category->gid();
    // The filter "<all files>|*|" offers every file.
    const auto path = m_context.openFileName(text("file.ChooseRelated"), text("file.all") + "|*|");
    // A cancelled dialog or an empty path changes nothing.
    if (path && !path->empty() && (category = live(gid)) != nullptr) {
        m_context.document().setRelatedFile(category, *path);
    }
}

void CatTreeCommands::exportHtml() {
    core::Category* category = selected();
    // Export needs a selection, a save dialog and a file access; without any one of them it does
    // nothing.
    if (category == nullptr || !m_context.saveFileName || m_context.files == nullptr) {
        return;
    }
    const auto path = m_context.saveFileName(core::dialogTitle(text("category.exportHTML")),
                                             "HTML " + text("files") + "|*.html *.htm|", "htm");
    if (!path) {
        return;
    }
    // The rows are read after the dialog: a save while it was open may have rebuilt them.
    const std::vector<core::HtmlRow> rows = core::visibleSubtree(m_tree.rows(), m_tree.selectedIndex());
    core::Prompter* prompter = m_context.prompter();
    try {
        core::writeCategoryHtml(m_context.document(), rows, *path, *m_context.files);
    } catch (const core::Error&) {
        // A write error is reported, and the page is then not opened.
        if (prompter != nullptr) {
            prompter->message(core::formatText(text("file.write.error.msg"), {*path}), text("file.write.error.caption"),
                              core::Prompter::Icon::Warning);
        }
        return;
    }
    // After writing, the page is opened externally; an unset opener counts as a failure and is
    // reported.
    if (!(m_context.openExternally && m_context.openExternally(*path)) && prompter != nullptr) {
        prompter->message(core::formatText(text("file.openRelated.Failed"), {*path}), text("file.openRelated"),
                          core::Prompter::Icon::Error);
    }
}

void CatTreeCommands::addToTree() {
    // Adds to the tree's own category system through the window's command, when one is set.
    if (core::CatSys* system = m_tree.categorySystem(); system != nullptr && m_context.addToTree) {
        m_context.addToTree(system);
    }
}

} // namespace horvik::app
