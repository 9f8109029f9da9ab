// The category commands of the trees: the context menu's entries per mode with their enabling and captions,
// the command keys, the dialogs they open, the add-to menu, the to-do marker and the HTML export.
#include "TreeFixture.h"

#include "app/lists/CatTreeCommands.h"
#include "app/lists/TAddCatForm.h"
#include "app/lists/TCatSysDialog.h"
#include "app/lists/TRenameForm.h"
#include "core/lang/Format.h"
#include "core/model/Plan.h"
#include "platform/PosixFileAccess.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

using namespace horvik;
using namespace horvik::test;
using core::TreeMode;

namespace {

/// The tree world with the services the commands need: a chooser answered by picking a category, name dialogs
/// answered with a text, files written to a scratch folder.
struct CommandWorld : TreeWorld {
    // The category chooser used by the move commands. Its runDialog is replaced below, so no modal
    // loop runs.
    app::TCatSysDialog chooser;
    platform::PosixFileAccess files;
    core::Category* pick = nullptr;      // what the chooser picks; none: it is cancelled
    std::optional<QString> typed;        // what the name dialogs get; none: cancelled
    std::optional<std::string> savePath; // the answer of the save dialog
    // Every tree system passed to context.addToTree, in call order.
    std::vector<core::CatSys*> addedTo;
    // The window title of each dialog run through either runner, in order, so a test can check
    // which dialog opened and with what caption.
    QStringList dialogs;

    CommandWorld() {
        context.chooser = &chooser;
        context.files = &files;
        // Acts as the user. It records the title, selects `pick` in the chooser's own tree inside
        // Panel1 with reveal, and accepts. With no pick, or no tree in the panel, the chooser is
        // rejected and counts as cancelled.
        chooser.runDialog = [this](QDialog& d) {
            dialogs << d.windowTitle();
            auto* picker = chooser.Panel1->findChild<app::TCatTree*>();
            if (pick == nullptr || picker == nullptr) {
                return int(QDialog::Rejected);
            }
            picker->reveal(pick);
            return int(QDialog::Accepted);
        };
        // Answers every other dialog, such as the add and rename name dialogs. It writes `typed`
        // into the NameEdit line edit and accepts; when `typed` is unset it rejects.
        context.runDialog = [this](QDialog& d) {
            dialogs << d.windowTitle();
            if (!typed) {
                return int(QDialog::Rejected);
            }
            d.findChild<QLineEdit*>(QStringLiteral("NameEdit"))->setText(*typed);
            return int(QDialog::Accepted);
        };
        context.saveFileName = [this](const std::string&, const std::string&, const std::string&) { return savePath; };
        context.addToTree = [this](core::CatSys* system) { addedTo.push_back(system); };
    }

    // Walks the document's journal from its first record and counts the records carrying `tag`.
    // The tests use this count to check that each change a command makes is journaled exactly
    // once.
    int records(std::uint32_t tag) {
        int n = 0;
        for (auto w = core::ZolMemWalker::over(doc.journal()).enter(); w.valid(); w.next()) {
            n += w.tag() == tag ? 1 : 0;
        }
        return n;
    }
    // Adds a session filed under `project` in one tree and `onCall` in the other, with its stop
    // set after its start. The tests read these as categories()[0] and categories()[1].
    core::Period* session(core::Category* project, core::Category* onCall) {
        core::Period* s = doc.newSession(45000.25, {project, onCall});
        s->setStopRaw(45000.375);
        doc.addSession(s);
        return s;
    }
};

// Updates the menu first so that visibility reflects the current selection and context. Then
// returns the object names of the visible actions in menu order.
QStringList visibleEntries(const app::TCatTree& tree) {
    tree.commands()->updateMenu();
    QStringList out;
    for (QAction* a : tree.commands()->menu()->actions()) {
        if (a->isVisible()) {
            out << a->objectName();
        }
    }
    return out;
}

// Finds the action by object name whether or not it is visible; returns null when the menu has no
// action of that name.
QAction* entry(const app::TCatTree& tree, const char* name) {
    return tree.commands()->menu()->findChild<QAction*>(QString::fromLatin1(name));
}

// Sends a press and release to the tree widget. The cast lets callers pass Qt::Key values or plain
// ints.
void press(app::TCatTree* tree, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(tree, static_cast<Qt::Key>(key), modifiers);
}

// The English pack's text for `key`, as a QString, for comparing with action texts and window
// titles.
QString keyText(const char* key) {
    return QString::fromStdString(englishText(key));
}

} // namespace

// Each private slot is one Qt Test case, run in declaration order.
class CatTreeCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachModeOffersItsEntriesInOrderWithShortcuts();
    void entriesFollowTheSelectedCategory();
    void keysAddRenameFilterAndDeleteThroughTheDocument();
    void cancelledDialogsAndNamesChangeNothing();
    void moveByDialogMovesOrSaysWhyNot();
    void moveSessionsRefilesEverySessionOfTheCategory();
    void relatedFileIsSetClearedAndOpened();
    void exportWritesTheVisibleSubtreeAndOpensIt();
    void addToMenuNamesTheTreeAndRunsTheWindowsCommand();
    void markerOfTheOnlyToDoItemCompletesIt();
    void keyboardMenuOpensLevelWithTheSelectedRow();
};

// Each mode's visible entries are compared as an ordered list, so adding, removing or reordering
// an entry in any mode breaks this test.
void CatTreeCommandsTest::eachModeOffersItsEntriesInOrderWithShortcuts() {
    CommandWorld w;
    w.context.listSessions = [](core::Category*) {};
    // A related file on the root makes OpenRelated visible in the admin tree, and the expected
    // admin list includes it.
    w.doc.setRelatedFile(w.projects->root(), "https://example.org");
    struct Case {
        TreeMode mode;
        QStringList entries;
    };
    // Compared with the admin tree, RecordTree lacks MoveSessions, Filter, both related-file
    // entries and ExportHtml. StatisticsTree lacks MoveSessions and both related-file entries.
    const Case cases[] = {
        {TreeMode::AdminTree,
         {"AddSub", "Delete", "Rename", "Move", "MoveSessions", "Filter", "ListSessions", "OpenRelated", "RelatedFile",
          "ExportHtml"}},
        {TreeMode::RecordTree, {"AddSub", "Delete", "Rename", "Move", "ListSessions"}},
        {TreeMode::StatisticsTree, {"AddSub", "Delete", "Rename", "Move", "Filter", "ListSessions", "ExportHtml"}},
    };
    for (const Case& c : cases) {
        // Each mode gets a fresh host, scoped to one iteration, so no selection or menu state
        // carries over between cases.
        TreeHost h(w, c.mode, w.projects);
        QCOMPARE(visibleEntries(*h.tree), c.entries);
    }
    TreeHost picker(w, TreeMode::SelectTree, w.projects);
    // The tree used for picking has no command set at all, so it has no menu to test.
    QVERIFY(picker.tree->commands() == nullptr);

    TreeHost admin(w, TreeMode::AdminTree, w.projects);
    QCOMPARE(entry(*admin.tree, "AddSub")->shortcut(), QKeySequence(Qt::Key_Insert));
    QCOMPARE(entry(*admin.tree, "Delete")->shortcut(), QKeySequence(Qt::Key_Delete));
    QCOMPARE(entry(*admin.tree, "Rename")->shortcut(), QKeySequence(Qt::Key_F2));
    QCOMPARE(entry(*admin.tree, "Filter")->shortcut(), QKeySequence(Qt::Key_F4));
    QCOMPARE(entry(*admin.tree, "ListSessions")->shortcut(), QKeySequence(Qt::Key_F5));
    // OpenRelated is the menu's default action, and its font is bold.
    QCOMPARE(admin.tree->commands()->menu()->defaultAction(), entry(*admin.tree, "OpenRelated"));
    QVERIFY(entry(*admin.tree, "OpenRelated")->font().bold());
    // Without a session list window the entry is not offered rather than dead.
    w.context.listSessions = nullptr;
    // The callback is cleared after the tree was built, so visibility must be decided each time
    // updateMenu runs, not once at construction.
    QVERIFY(!visibleEntries(*admin.tree).contains(QStringLiteral("ListSessions")));
}

void CatTreeCommandsTest::entriesFollowTheSelectedCategory() {
    CommandWorld w;
    w.doc.setRelatedFile(w.beta, "/tmp/plan.txt");
    TreeHost h(w, TreeMode::AdminTree, w.projects); // Projects, Alpha, beta, gamma, Work
    QAction* del = entry(*h.tree, "Delete");
    QAction* filter = entry(*h.tree, "Filter");
    QAction* related = entry(*h.tree, "RelatedFile");
    // The root is the filter: neither deleting nor filtering it makes sense.
    h.tree->commands()->updateMenu();
    // At first the root is selected. Because it is also the current filter, both Delete and Filter
    // are disabled, and Filter reads as Unfilter.
    QVERIFY(!del->isEnabled());
    QVERIFY(!filter->isEnabled());
    QCOMPARE(filter->text(), keyText("category.Unfilter"));
    // The root has no related file, so the entry offers to set one. On beta, which has one, the
    // same entry offers to clear it and OpenRelated becomes visible.
    QCOMPARE(related->text(), keyText("category.setRelatedFile"));
    h.tree->reveal(w.beta);
    h.tree->commands()->updateMenu();
    QVERIFY(del->isEnabled());
    QVERIFY(filter->isEnabled());
    QCOMPARE(filter->text(), keyText("category.Filter"));
    QVERIFY(entry(*h.tree, "OpenRelated")->isVisible());
    QCOMPARE(related->text(), keyText("category.unsetRelatedFile"));
    // The filter is set through the document, not the menu, so updateMenu must read it afresh. The
    // caption flips to Unfilter while beta stays selected.
    w.doc.setFilterCategory(w.projects, w.beta);
    h.tree->commands()->updateMenu();
    QCOMPARE(filter->text(), keyText("category.Unfilter"));
    // With another filter in force, the root may be chosen to remove it.
    h.tree->reveal(w.projects->root());
    h.tree->commands()->updateMenu();
    QVERIFY(filter->isEnabled());
}

void CatTreeCommandsTest::keysAddRenameFilterAndDeleteThroughTheDocument() {
    CommandWorld w;
    TreeHost h(w, TreeMode::AdminTree, w.projects);
    h.tree->setFocus();
    h.tree->reveal(w.beta);

    // Markup characters and quotes in the name show that it is stored exactly as typed, with no
    // escaping.
    w.typed = QStringLiteral("Phase <1> & \"2\"");
    press(h.tree, Qt::Key_Insert);
    // The add dialog's title is the AddSubOf text, a space, and the parent's name.
    QCOMPARE(w.dialogs.last(), keyText("category.AddSubOf") + QStringLiteral(" beta"));
    QCOMPARE(w.beta->children().size(), std::size_t{1});
    const core::Category* added = w.beta->children().front();
    QCOMPARE(QString::fromStdString(added->name()), *w.typed);
    // Adding puts the parent's gid into the expanded set, so the new child shows right away.
    QVERIFY(w.expanded.contains(w.beta->gid()));
    QVERIFY(h.tree->rows().rowOf(added->gid()) >= 0); // shown at once below its expanded parent
    // One category record: the add is journaled exactly once.
    QCOMPARE(w.records(core::tags::kCategoryRecord), 1);

    w.typed = QStringLiteral("Beta");
    press(h.tree, Qt::Key_F2);
    QCOMPARE(w.dialogs.last(), keyText("EditName"));
    QCOMPARE(w.beta->name(), std::string("Beta"));
    QCOMPARE(w.records(core::tags::kRenameRecord), 1);

    // F4 toggles. The first press makes beta the filter, and the second puts the root back as the
    // filter.
    press(h.tree, Qt::Key_F4);
    QCOMPARE(w.projects->filterCategory(), w.beta);
    QVERIFY(w.beta->isFilterCategory());
    press(h.tree, Qt::Key_F4);
    QCOMPARE(w.projects->filterCategory(), w.projects->root());
    QVERIFY(!w.beta->isFilterCategory());

    // A modifier makes it another key: nothing happens.
    press(h.tree, Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(!w.beta->deleted());
    // The row is kept to check where the selection lands after the delete.
    const int row = h.tree->selectedIndex();
    // The first question is answered No and the second Yes. So the first Delete must leave beta in
    // place and the second must remove it.
    w.prompter.answers = {core::Prompter::Answer::No, core::Prompter::Answer::Yes};
    press(h.tree, Qt::Key_Delete);
    QVERIFY(!w.beta->deleted());
    QCOMPARE(w.prompter.asked.back().caption, englishText("category.ConfirmDelete.caption"));
    // The message is filled with the category's current name, after the rename above, followed by
    // Projects.
    QCOMPARE(w.prompter.asked.back().text,
             core::formatText(englishText("category.ConfirmDelete.msg"), {"Beta", "Projects"}));
    press(h.tree, Qt::Key_Delete);
    QVERIFY(w.beta->deleted());
    // After the delete, the selection moves one row up from where beta was.
    QCOMPARE(h.tree->selectedIndex(), row - 1);
    QCOMPARE(w.records(core::tags::kDeleteRecord), 1);
    // The document's undo brings it back.
    w.doc.revertLast();
    QVERIFY(!w.beta->deleted());

    // Delete on a root and F4 on the root as filter do nothing.
    h.tree->reveal(w.projects->root());
    // The prompt count is recorded so the checks below prove that Delete on the root asked
    // nothing.
    const std::size_t asked = w.prompter.asked.size();
    press(h.tree, Qt::Key_Delete);
    press(h.tree, Qt::Key_F4);
    QCOMPARE(w.prompter.asked.size(), asked);
    QCOMPARE(w.projects->filterCategory(), w.projects->root());
}

void CatTreeCommandsTest::cancelledDialogsAndNamesChangeNothing() {
    CommandWorld w;
    TreeHost h(w, TreeMode::RecordTree, w.projects);
    h.tree->reveal(w.gamma);
    // With no text to type, both name dialogs are cancelled.
    w.typed.reset();
    h.tree->commands()->addSubcategory();
    h.tree->commands()->renameCategory();
    // Both dialogs still opened; the cancel happens inside them, not before them.
    QCOMPARE(w.dialogs.size(), 2);
    QVERIFY(w.gamma->children().empty());
    QCOMPARE(w.gamma->name(), std::string("gamma"));
    // An empty journal shows that neither cancelled command changed the document.
    QVERIFY(w.doc.journal().empty());
    // An empty name is the user's choice: it is taken as typed.
    w.typed = QString();
    h.tree->commands()->addSubcategory();
    QCOMPARE(w.gamma->children().size(), std::size_t{1});
    QVERIFY(w.gamma->children().front()->name().empty());
}

void CatTreeCommandsTest::moveByDialogMovesOrSaysWhyNot() {
    CommandWorld w;
    TreeHost h(w, TreeMode::AdminTree, w.projects);
    h.tree->reveal(w.projectB);
    w.pick = w.alpha;
    // The chooser picks Alpha, so Project B moves under it.
    h.tree->commands()->moveByDialog();
    QCOMPARE(w.dialogs.last(),
             QString::fromStdString(core::formatText(englishText("category.move.caption"), {"Project B"})));
    // The chooser's label is filled with the moving category's name for both of its parameters.
    QCOMPARE(w.chooser.Label1->text(),
             QString::fromStdString(core::formatText(englishText("category.move.info"), {"Project B", "Project B"})));
    QCOMPARE(w.projectB->parent(), w.alpha);
    QCOMPARE(h.tree->selectedCategory(), w.projectB); // shown where it went
    QCOMPARE(w.records(core::tags::kMoveRecord), 1);

    // Into its own subtree: refused with the reason; onto its parent: nothing to say.
    h.tree->reveal(w.work);
    w.pick = w.design;
    h.tree->commands()->moveByDialog();
    QCOMPARE(w.work->parent(), w.projects->root());
    // The warning is filled with the moving category's name and then the chosen target's name.
    QCOMPARE(w.prompter.asked.back().text,
             core::formatText(englishText("category.move.error.msg"), {"Work", "Design"}));
    QCOMPARE(w.prompter.asked.back().icon, core::Prompter::Icon::Warning);
    const std::size_t asked = w.prompter.asked.size();
    // The root is Work's current parent, so this is a move to where it already is. No prompt is
    // shown and no move record is added.
    w.pick = w.projects->root();
    h.tree->commands()->moveByDialog();
    QCOMPARE(w.prompter.asked.size(), asked);
    QCOMPARE(w.records(core::tags::kMoveRecord), 1);
}

void CatTreeCommandsTest::moveSessionsRefilesEverySessionOfTheCategory() {
    CommandWorld w;
    core::Period* a = w.session(w.beta, w.call);
    core::Period* b = w.session(w.beta, w.customerX);
    // A session filed under Work, not beta, must stay where it is.
    core::Period* below = w.session(w.work, w.call);
    w.doc.treatAsSaved();
    TreeHost h(w, TreeMode::AdminTree, w.projects);
    h.tree->reveal(w.beta);
    // The chooser picks gamma as the new home for beta's sessions.
    w.pick = w.gamma;
    h.tree->commands()->moveSessions();
    QCOMPARE(w.dialogs.last(),
             QString::fromStdString(core::formatText(englishText("category.moveSessions.caption"), {"beta"})));
    QCOMPARE(a->categories()[0], w.gamma);
    QCOMPARE(b->categories()[0], w.gamma);
    // Only the first tree's category is replaced; the second tree's category is untouched.
    QCOMPARE(b->categories()[1], w.customerX); // the other tree stays as it was
    QCOMPARE(below->categories()[0], w.work);
    // One change record per moved session: two sessions give two records.
    QCOMPARE(w.records(core::tags::kChangeSessionRecord), 2);
    // The finished counts follow the move. Gamma gains both finished sessions, and beta drops to
    // zero.
    QCOMPARE(w.gamma->finishedCount, 2);
    QCOMPARE(w.beta->finishedCount, 0);
    // Choosing the category itself moves nothing.
    h.tree->reveal(w.gamma);
    h.tree->commands()->moveSessions();
    // The count is still two, so no record was added when the category was chosen as its own
    // target.
    QCOMPARE(w.records(core::tags::kChangeSessionRecord), 2);
}

void CatTreeCommandsTest::relatedFileIsSetClearedAndOpened() {
    CommandWorld w;
    std::vector<std::string> captions;
    // Every open-file dialog returns the same path and records its caption, so the test can show
    // that clearing opens no dialog.
    w.context.openFileName = [&](const std::string& caption, const std::string&) -> std::optional<std::string> {
        captions.push_back(caption);
        return std::string("/home/me/plan.ods");
    };
    TreeHost h(w, TreeMode::AdminTree, w.projects);
    h.tree->reveal(w.gamma);
    // Gamma has no related file, so toggling asks for one.
    h.tree->commands()->toggleRelatedFile();
    QCOMPARE(captions, std::vector<std::string>{englishText("file.ChooseRelated")});
    QCOMPARE(w.gamma->relatedFile(), std::string("/home/me/plan.ods"));
    h.tree->commands()->openRelatedFile();
    // Opening passes the stored path to the open callback unchanged.
    QCOMPARE(w.opened, std::vector<std::string>{"/home/me/plan.ods"});
    // When the open fails, the path is reported in a message.
    w.openSucceeds = false;
    h.tree->commands()->openRelatedFile();
    QCOMPARE(w.prompter.asked.back().text,
             core::formatText(englishText("file.openRelated.Failed"), {"/home/me/plan.ods"}));
    h.tree->commands()->toggleRelatedFile();
    QVERIFY(w.gamma->relatedFile().empty());
    QCOMPARE(captions.size(), std::size_t{1}); // clearing asks nothing
    // Setting and clearing each add one related-file record.
    QCOMPARE(w.records(core::tags::kRelatedFileRecord), 2);
}

void CatTreeCommandsTest::exportWritesTheVisibleSubtreeAndOpensIt() {
    CommandWorld w;
    // A name containing &, < and > checks that the export escapes them as entities.
    w.doc.rename(w.projectA, "A & <B>");
    // Work is marked expanded before the host builds its rows, so its children are visible from
    // the start.
    w.expanded.insert(w.work->gid());
    TreeHost h(w, TreeMode::AdminTree, w.projects);
    h.tree->reveal(w.work); // Work shows its children; Project A stays collapsed
    QTemporaryDir dir;
    w.savePath = dir.filePath(QStringLiteral("work.htm")).toStdString();
    h.tree->commands()->exportHtml();
    std::ifstream in(*w.savePath, std::ios::binary);
    std::stringstream page;
    page << in.rdbuf();
    const std::string html = page.str();
    // The page starts with this header and a CRLF line ending. rfind at position 0 tests only the
    // prefix.
    QVERIFY(html.rfind("<html><head>\r\n", 0) == 0);
    QVERIFY(html.find(">Work</font>") != std::string::npos);
    QVERIFY(html.find(">A &amp; &lt;B&gt;</font>") != std::string::npos);
    QVERIFY(html.find("Design") == std::string::npos); // collapsed: not exported
    // Only Work's visible subtree is written, so beta is absent as well.
    QVERIFY(html.find("beta") == std::string::npos);
    // After a successful write, the exported file is opened exactly once.
    QCOMPARE(w.opened, std::vector<std::string>{*w.savePath});

    // A folder that does not exist: the write error, nothing opened.
    w.savePath = dir.filePath(QStringLiteral("missing/work.htm")).toStdString();
    h.tree->commands()->exportHtml();
    // The error message is filled with the path that could not be written.
    QCOMPARE(w.prompter.asked.back().text, core::formatText(englishText("file.write.error.msg"), {*w.savePath}));
    QCOMPARE(w.opened.size(), std::size_t{1});
    // Cancelling the save dialog writes nothing.
    w.savePath.reset();
    const std::size_t asked = w.prompter.asked.size();
    h.tree->commands()->exportHtml();
    // The prompt count is unchanged, so a cancelled save shows no error message either.
    QCOMPARE(w.prompter.asked.size(), asked);
}

void CatTreeCommandsTest::addToMenuNamesTheTreeAndRunsTheWindowsCommand() {
    CommandWorld w;
    // A root name containing & checks the menu caption below, where it is doubled, because a
    // single & in a Qt action text marks a mnemonic.
    w.doc.rename(w.calls->root(), "R&D calls");
    TreeHost h(w, TreeMode::RecordTree, w.calls);
    QWidget* vp = h.tree->viewport();
    // The point is 5 pixels below the top of the row after the last one, so the click lands below
    // every row.
    const QPoint below(50, h.tree->rowTop(h.tree->count()) + 5);
    mouse(vp, QEvent::MouseButtonPress, below, Qt::RightButton, Qt::RightButton);
    QMenu* menu = h.tree->commands()->addToMenu();
    QTRY_VERIFY(menu->isVisible());
    // The menu opens offset from the click, 14 pixels right and 7 up. For example, a click at
    // global (100, 200) puts the menu at (114, 193).
    QCOMPARE(menu->pos(), vp->mapToGlobal(below) + QPoint(14, -7));
    QAction* add = menu->actions().front();
    QCOMPARE(add->text(), keyText("category.AddTo") + QStringLiteral(" R&&D calls"));
    // Triggering the entry passes the tree's own system to addToTree.
    add->trigger();
    menu->hide();
    QCOMPARE(w.addedTo, std::vector<core::CatSys*>{w.calls});
}

void CatTreeCommandsTest::markerOfTheOnlyToDoItemCompletesIt() {
    CommandWorld w;
    core::Plan* item = w.doc.newItem({w.beta, w.call});
    item->text = "Call back";
    w.doc.addItem(item);
    TreeHost h(w, TreeMode::AdminTree, w.projects);
    h.tree->reveal(w.beta);
    const int row = h.tree->selectedIndex();
    // The marker's left edge is 16 pixels per indent level, plus the margin, plus 16. For example,
    // level 1 with a margin of 2 gives 16 + 2 + 16 = 34.
    const int left = 16 * static_cast<int>(h.tree->rows().item(row).level) + h.tree->margin() + 16;
    const int top = h.tree->rowTop(row);
    // Beside the marker nothing is asked; on it, the question, and Yes completes the item.
    h.tree->commands()->markerClicked(row, left + 14, top + 5);
    QVERIFY(w.prompter.asked.empty());
    h.tree->commands()->markerClicked(row, left + 5, top + 5);
    // The question quotes the item's text.
    QCOMPARE(w.prompter.asked.back().text, core::formatText(englishText("task.SetCompleted"), {"Call back"}));
    QVERIFY(item->isCompleted());
    // Two items on a category: the marker shows both and a click asks nothing.
    core::Plan* second = w.doc.newItem({w.gamma, w.call});
    w.doc.addItem(second);
    core::Plan* third = w.doc.newItem({w.gamma, w.call});
    w.doc.addItem(third);
    h.tree->reveal(w.gamma);
    const std::size_t asked = w.prompter.asked.size();
    // The click is at the same offset that hit the marker above, but on gamma's row, so only the
    // item count decides whether a question is asked.
    h.tree->commands()->markerClicked(h.tree->selectedIndex(), left + 5, h.tree->rowTop(h.tree->selectedIndex()) + 5);
    QCOMPARE(w.prompter.asked.size(), asked);
}

void CatTreeCommandsTest::keyboardMenuOpensLevelWithTheSelectedRow() {
    CommandWorld w;
    TreeHost h(w, TreeMode::AdminTree, w.projects);
    h.tree->setFocus();
    h.tree->reveal(w.gamma);
    // The number of visible rows above the selection, which sets the menu's vertical position.
    const int rows = h.tree->selectedIndex() - h.tree->topIndex();
    QMenu* menu = h.tree->commands()->menu();
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::ControlModifier}}) {
        press(h.tree, key, modifiers);
        QTRY_VERIFY(menu->isVisible());
        // The menu opens at mid width, 16 pixels down per row. For example, gamma three rows below
        // the top row gives y = 48 in viewport coordinates, mapped to global.
        QCOMPARE(menu->pos(), h.tree->viewport()->mapToGlobal(QPoint(h.tree->width() / 2, 16 * rows)));
        menu->hide();
    }
    // Ctrl+Shift+F10 matches neither binding, so the menu stays hidden.
    press(h.tree, Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!menu->isVisible());
}

// Runs this one test object under a plain QApplication; the macro deletes the object after its
// run.
HORVIK_TEST_MAIN(new CatTreeCommandsTest)
#include "CatTreeCommandsTest.moc"
