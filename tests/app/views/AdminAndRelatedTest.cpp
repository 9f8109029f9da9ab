// Through the real window with the example data: the category commands in the administration view, its item
// list with the navigation bar, and the related files and web pages view with its link dialog. Pictures of
// each go to the screenshot folder.
#include "AppFixture.h"

#include "app/lists/CatTreeCommands.h"
#include "app/lists/CatTreeContext.h"
#include "app/lists/FilesCtrl.h"
#include "app/lists/PlanCtrl.h"
#include "app/lists/SessionCtrl.h"
#include "app/lists/TAddLinkF.h"
#include "app/lists/TCatSysDialog.h"
#include "app/lists/TCatTree.h"
#include "core/lang/Format.h"
#include "core/model/AdvTimerFile.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace horvik;
using namespace horvik::test;

namespace {

void save(QWidget& widget, const QString& name) {
    QDir().mkpath(QStringLiteral(HORVIK_SCREENSHOT_DIR));
    const QString file = QStringLiteral(HORVIK_SCREENSHOT_DIR) + QLatin1Char('/') + name;
    QVERIFY2(widget.grab().save(file), qPrintable(file));
    QVERIFY(QFileInfo(file).size() > 0);
}

/// The first example database, shown in the given view.
void openExampleIn(app::TATL& w, int view) {
    QTest::mouseClick(child<QPushButton>(&w, "OpenExample"), Qt::LeftButton);
    w.goToView(view);
    QTRY_COMPARE(w.currentView(), view);
    QCoreApplication::processEvents();
}

app::TCatTree* tree(app::TATL& w, int index) {
    return w.findChild<app::TCatTree*>(QStringLiteral("TCatTree%1").arg(index));
}

/// A category of the system that has no children and is not the root.
core::Category* leafOf(core::CatSys* system) {
    core::Category* found = nullptr;
    system->root()->forSubtree([&found](core::Category* c) {
        if (found == nullptr && !c->isRoot() && c->children().empty()) {
            found = c;
        }
    });
    return found;
}

} // namespace

class AdminAndRelatedTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void treeCommandsWorkInTheAdministrationView();
    void itemListBrowsesIntoSummariesAndBackAgain();
    void theToDoListBesideTheItemsSelectsAnItemsCategories();
    void relatedFilesAreAddedEditedReplacedAndDeleted();
    void editedCategorySystemsBecomeANewFile();
};

void AdminAndRelatedTest::treeCommandsWorkInTheAdministrationView() {
    AppFixture f;
    app::TATL& w = f.start();
    openExampleIn(w, core::viewtag::kAdmin);
    core::AdvTimerFile& doc = w.document();
    app::TCatTree* t = tree(w, 0);
    QVERIFY(t != nullptr);
    core::Category* parent = doc.systems()[0]->root()->children().front();
    t->reveal(parent);
    t->setFocus();

    // The context menu as the keyboard opens it, for a picture.
    QTest::keyClick(t, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = t->commands()->menu();
    QTRY_VERIFY(menu->isVisible());
    save(*menu, QStringLiteral("admin-context-menu.png"));
    menu->hide();

    // Insert: the name dialog, then the new category below its parent, one record.
    const std::size_t children = parent->children().size();
    f.onNextDialog([](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("NameEdit"))->setText(QStringLiteral("Inspection <2025>"));
        return int(QDialog::Accepted);
    });
    QTest::keyClick(t, Qt::Key_Insert);
    QCOMPARE(parent->children().size(), children + 1);
    core::Category* added = nullptr;
    for (core::Category* c : parent->children()) {
        added = c->name() == "Inspection <2025>" ? c : added;
    }
    QVERIFY(added != nullptr);
    QVERIFY(doc.canUndo());

    // Move it by the dialog onto the root, then delete it after the question.
    t->reveal(added);
    f.onNextDialog([&w, &doc](QDialog& d) {
        auto* picker = w.catSysDialog().Panel1->findChild<app::TCatTree*>();
        picker->reveal(doc.systems()[0]->root());
        return &d == &w.catSysDialog() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    t->commands()->moveByDialog();
    QCOMPARE(added->parent(), doc.systems()[0]->root());
    f.prompter.answers = {core::Prompter::Answer::Yes};
    t->reveal(added);
    QTest::keyClick(t, Qt::Key_Delete);
    QVERIFY(added->deleted());
    // The document's undo brings it back.
    f.prompter.answers = {core::Prompter::Answer::Yes};
    QVERIFY(doc.undoLast());
    QVERIFY(!added->deleted());

    // The add-to menu below the last row adds a category to the root.
    const std::size_t rootChildren = doc.systems()[0]->root()->children().size();
    t->commands()->popupAddTo(t->mapToGlobal(QPoint(20, 20)));
    f.onNextDialog([](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("NameEdit"))->setText(QStringLiteral("Top"));
        return int(QDialog::Accepted);
    });
    t->commands()->addToMenu()->actions().front()->trigger();
    QCOMPARE(doc.systems()[0]->root()->children().size(), rootChildren + 1);
    QCOMPARE(f.dialogsLeft(), 0);
}

void AdminAndRelatedTest::itemListBrowsesIntoSummariesAndBackAgain() {
    AppFixture f;
    app::TATL& w = f.start();
    openExampleIn(w, core::viewtag::kAdmin);
    core::AdvTimerFile& doc = w.document();
    for (std::size_t i = 0; i < doc.systemCount(); ++i) {
        tree(w, static_cast<int>(i))->reveal(doc.systems()[i]->root());
    }
    auto* list = child<app::SessionCtrl>(&w, "SessionCtrl");
    auto* nav = child<app::NavSession>(&w, "NavSession");
    QVERIFY(list->count() > 0);
    // From the roots everything lies below: summaries only, the first tree's first.
    QVERIFY(!list->entries().front().isSession());
    QCOMPARE(list->entries().front().systemIndex, 0);
    save(w, QStringLiteral("view-administration-items.png"));
    const std::vector<std::int32_t> roots = core::currentSelection(doc);

    // Opening a summary selects its category in its tree.
    core::Category* first = list->entries().front().category;
    list->select(0);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(doc.systems()[0]->selected(), first);
    QVERIFY(nav->backButton()->isEnabled());
    QVERIFY(nav->label()->text().contains(QString::fromStdString(first->name())));
    // And once more, in the next tree.
    const auto next = std::find_if(list->entries().begin(), list->entries().end(),
                                   [](const core::ContentEntry& e) { return !e.isSession() && e.systemIndex == 1; });
    QVERIFY(next != list->entries().end());
    core::Category* second = next->category;
    list->select(static_cast<int>(next - list->entries().begin()));
    list->openSelected();
    QCOMPARE(doc.systems()[1]->selected(), second);
    // Selecting the same categories again does not grow the history; Backspace steps back twice.
    tree(w, 1)->reveal(second);
    QTest::keyClick(list, Qt::Key_Backspace);
    QCOMPARE(doc.systems()[1]->selected(), doc.systems()[1]->root());
    QCOMPARE(doc.systems()[0]->selected(), first);
    QVERIFY(nav->backButton()->isEnabled());
    nav->backButton()->click();
    QCOMPARE(core::currentSelection(doc), roots);
    QVERIFY(!nav->backButton()->isEnabled());
    QTest::keyClick(list, Qt::Key_Backspace);
    QCOMPARE(core::currentSelection(doc), roots);

    // A session row opens the session editor.
    list->select(0);
    const auto session = std::find_if(list->entries().begin(), list->entries().end(),
                                      [](const core::ContentEntry& e) { return e.isSession(); });
    if (session == list->entries().end()) {
        // Browse down until sessions lie exactly on the selection.
        core::Period* any = doc.sessions().front();
        for (std::size_t i = 0; i < doc.systemCount(); ++i) {
            tree(w, static_cast<int>(i))->reveal(any->categoryOf(i));
        }
    }
    const auto row = std::find_if(list->entries().begin(), list->entries().end(),
                                  [](const core::ContentEntry& e) { return e.isSession(); });
    QVERIFY(row != list->entries().end());
    list->select(static_cast<int>(row - list->entries().begin()));
    QString editor;
    f.onNextDialog([&editor](QDialog& d) {
        editor = d.metaObject()->className();
        return int(QDialog::Rejected);
    });
    list->openSelected();
    QCOMPARE(editor, QStringLiteral("horvik::app::TEditSessionForm"));
}

void AdminAndRelatedTest::theToDoListBesideTheItemsSelectsAnItemsCategories() {
    AppFixture f;
    app::TATL& w = f.start();
    openExampleIn(w, core::viewtag::kAdmin);
    core::AdvTimerFile& doc = w.document();
    auto* todos = child<app::PlanCtrl>(&w, "PlanCtrl");
    QVERIFY(todos->isVisible());
    QVERIFY(todos->count() > 0);
    // The list's first command shows where the item is filed: its categories become the selection.
    const int row = todos->count() - 1;
    todos->select(row);
    core::Plan* item = todos->selectedItem();
    QVERIFY(item != nullptr);
    todos->setFocus();
    QTest::keyClick(todos, Qt::Key_Space, Qt::ControlModifier);
    for (std::size_t i = 0; i < doc.systemCount(); ++i) {
        QCOMPARE(doc.systems()[i]->selected(), item->categoryOf(i));
    }

    // A click on the task icon of a category with one open item shows that item in the list, then asks.
    todos->select(0);
    core::Category* withOne = nullptr;
    doc.systems()[0]->root()->forSubtree([&](core::Category* c) {
        if (withOne == nullptr && c->todoCount() == 1) {
            withOne = c;
        }
    });
    QVERIFY(withOne != nullptr);
    core::Plan* only = withOne->openTodos().front();
    app::TCatTree* projects = tree(w, 0);
    projects->reveal(withOne);
    const int marked = projects->selectedIndex();
    const int h = projects->columnLeft(0) + 16 * static_cast<int>(projects->rows().item(marked).level) +
                  projects->margin() + 16;
    f.prompter.answers.push_back(core::Prompter::Answer::No);
    projects->commands()->markerClicked(marked, h + 5, projects->rowTop(marked) + 5);
    QCOMPARE(todos->selectedItem(), only);
    QVERIFY(f.prompter.wasAsked(core::formatText(f.text("task.SetCompleted"), {only->text})));
}

void AdminAndRelatedTest::relatedFilesAreAddedEditedReplacedAndDeleted() {
    AppFixture f;
    app::TATL& w = f.start();
    QTest::mouseClick(child<QPushButton>(&w, "OpenExample"), Qt::LeftButton);
    QTRY_COMPARE(w.currentView(), core::viewtag::kMain);
    // The main view offers the view by its button.
    QTest::mouseClick(child<QPushButton>(&w, "files"), Qt::LeftButton);
    QTRY_COMPARE(w.currentView(), core::viewtag::kRelated);
    core::AdvTimerFile& doc = w.document();
    auto* list = child<app::FilesCtrl>(&w, "FilesCtrl");
    const int before = list->count();
    core::Category* target = leafOf(doc.systems()[0]);
    core::Category* other = leafOf(doc.systems().back());
    QVERIFY(target != nullptr && other != nullptr && target->relatedFile().empty());

    // New link: a path and a category on the first tab.
    f.onNextDialog([target](QDialog& d) {
        auto& form = static_cast<app::TAddLinkF&>(d);
        form.resize(520, 420);
        form.PathE->setText(QStringLiteral("https://example.org/specs"));
        form.activeTree()->reveal(target);
        save(form, QStringLiteral("dialog-add-link.png"));
        form.Button1->click();
        return form.result();
    });
    QTest::mouseClick(child<QPushButton>(&w, "NewLink"), Qt::LeftButton);
    QCOMPARE(target->relatedFile(), std::string("https://example.org/specs"));
    QCOMPARE(list->count(), before + 1);
    QCOMPARE(list->selectedCategory(), target);
    save(w, QStringLiteral("view-related-files.png"));

    // Opening goes to the desktop's opener.
    std::vector<std::string> opened;
    w.treeContext().openExternally = [&opened](const std::string& file) {
        opened.push_back(file);
        return true;
    };
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(opened, std::vector<std::string>{"https://example.org/specs"});

    // Edit: moving the link onto a category that has one asks first; No keeps the dialog open.
    doc.setRelatedFile(other, "/srv/old.txt");
    list->selectCategory(target);
    QString seenTitle;
    f.onNextDialog([&f, &seenTitle, other](QDialog& d) {
        auto& form = static_cast<app::TAddLinkF&>(d);
        seenTitle = form.windowTitle();
        form.Trees->setCurrentIndex(form.Trees->count() - 1);
        form.activeTree()->reveal(other);
        form.PathE->setText(QStringLiteral("/srv/new.txt"));
        f.prompter.answers = {core::Prompter::Answer::No, core::Prompter::Answer::Yes};
        form.Button1->click();
        if (form.result() == QDialog::Accepted || other->relatedFile() != "/srv/old.txt") {
            return int(QDialog::Rejected);
        }
        form.Button1->click();
        return form.result();
    });
    QTest::mouseClick(child<QPushButton>(&w, "EditLink"), Qt::LeftButton);
    QCOMPARE(seenTitle, QString::fromStdString(f.text("related.EditLink")));
    QVERIFY(f.prompter.wasAsked(f.text("related.alreadyLink") + " /srv/old.txt."));
    QVERIFY(target->relatedFile().empty());
    QCOMPARE(other->relatedFile(), std::string("/srv/new.txt"));
    QCOMPARE(list->selectedCategory(), other);

    // Delete after the question; the row leaves the list.
    const int rows = list->count();
    f.prompter.answers = {core::Prompter::Answer::Yes};
    QTest::keyClick(list, Qt::Key_Delete);
    QVERIFY(other->relatedFile().empty());
    QCOMPARE(list->count(), rows - 1);
    QVERIFY(f.prompter.wasAsked(f.text("related.DelLinkTo") + " /srv/new.txt?"));
}

void AdminAndRelatedTest::editedCategorySystemsBecomeANewFile() {
    AppFixture f;
    app::TATL& w = f.start();
    openExampleIn(w, core::viewtag::kMain);
    QAction* entry = child<QAction>(&w, "EditCatSys");
    QVERIFY(!entry->isVisible()); // the administration view's only
    w.goToView(core::viewtag::kAdmin);
    QTRY_COMPARE(w.currentView(), core::viewtag::kAdmin);
    QVERIFY(entry->isVisible());
    const std::string original = w.currentFile();
    const std::size_t systems = w.document().systemCount();

    // Unchanged, nothing is asked or written.
    f.onNextDialog([](QDialog& d) {
        child<QPushButton>(&d, "OkB")->click();
        return d.result();
    });
    entry->trigger();
    QVERIFY(f.prompter.fileDialogs.empty());

    // A new tree: the dialog in edit mode, then the new file's name.
    QString info;
    f.onNextDialog([&info](QDialog& d) {
        info = child<QLabel>(&d, "InfoL")->text();
        child<QPushButton>(&d, "AddB")->click();
        child<QPushButton>(&d, "OkB")->click();
        return d.result();
    });
    f.onNextDialog([](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("NameEdit"))->setText(QStringLiteral("Machines"));
        return int(QDialog::Accepted);
    });
    const std::string copy = f.path("with-machines.ppe");
    f.prompter.fileNames.push_back(copy);
    entry->trigger();
    QCOMPARE(info.toStdString(), f.text("catsystems.ToNewFile"));
    QCOMPARE(w.currentFile(), copy);
    QCOMPARE(w.document().systemCount(), systems + 1);
    QCOMPARE(w.document().systems().back()->name(), std::string("Machines"));
    QTRY_COMPARE(w.currentView(), core::viewtag::kAdmin);
    // The database it came from keeps its trees.
    f.prompter.answers = {core::Prompter::Answer::No};
    w.fileCommands().open(original, core::viewtag::kAdmin);
    QCOMPARE(w.document().systemCount(), systems);
}

HORVIK_TEST_MAIN(new AdminAndRelatedTest)
#include "AdminAndRelatedTest.moc"
