// The file commands through the real window: new, save as, open, recent files, failures and their recovery,
// the filter question of the exports, undo.
#include "AppFixture.h"

#include "core/lang/Format.h"
#include "core/model/AdvTimerFile.h"
#include "core/database/Persistence.h"
#include "core/model/Plan.h"
#include "platform/PosixFileAccess.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>

using namespace horvik;
using namespace horvik::test;
using Answer = core::Prompter::Answer;

namespace {

// Looks the action up by its object name; if it is missing, QVERIFY2 reports the name and returns
// from this helper only, leaving the calling test to continue.
void trigger(app::TATL& w, const char* action) {
    auto* a = w.findChild<QAction*>(QString::fromLatin1(action));
    QVERIFY2(a != nullptr, action);
    a->trigger();
}

// Accepts the new-database dialog as it comes: the default category trees.
int acceptNewDatabase(QDialog& dialog) {
    // Returns the dialog's own result after the click instead of a fixed Accepted, so if OK were
    // refused the fixture would see the dialog as not accepted.
    dialog.findChild<QPushButton*>(QStringLiteral("OkB"))->click();
    return dialog.result();
}

bool hasCategory(core::AdvTimerFile& doc, const std::string& name) {
    // Visits every category of every category system; once an exact name match sets found, it
    // stays true for the rest of the walk.
    bool found = false;
    for (core::CatSys* s : doc.systems()) {
        s->root()->forSubtree([&](core::Category* c) { found = found || c->name() == name; });
    }
    return found;
}

QStringList recentCaptions(app::TATL& w) {
    // Returns the captions in menu order, exactly as displayed, including the escaping that Qt
    // needs to show a literal "&".
    QStringList out;
    auto* menu = w.findChild<QMenu*>(QStringLiteral("OpenRecent"));
    for (QAction* a : menu->actions()) {
        out << a->text();
    }
    return out;
}

} // namespace

class FileCommandsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newSaveAsReopenAndTheRecentList();
    void newWithEditedCategoryTrees();
    void aFailedOpenWithoutCurrentFileStartsANewDatabase();
    void aFailedOpenReopensThePreviousFile();
    void whenThePreviousFileFailsTooANewDatabaseStarts();
    void saveAsOffersAnotherLocationWhenWritingFails();
    void theFilterQuestionBeforeExports();
    void undoRevertsTheLastAction();
    void openExistingFromTheStartScreenAndPrintSetup();
    void aDamagedDatabaseIsSaidPlainlyAndSavedOnlyToANewFile();
    void changesToWhatAnotherCopyDeletedAreLeftOutAndSaid();
};

void FileCommandsTest::newSaveAsReopenAndTheRecentList() {
    AppFixture f;
    app::TATL& w = f.start();
    // The dialog handler is queued before the action that opens the dialog; dialogsLeft() being 0
    // afterwards proves the dialog appeared and the handler was used.
    f.onNextDialog(acceptNewDatabase);
    trigger(w, "New");
    QCOMPARE(f.dialogsLeft(), 0);
    // From the start screen a new database continues where its trees are edited.
    QCOMPARE(w.currentView(), core::viewtag::kAdmin);
    QVERIFY(w.findChild<QWidget*>(QStringLiteral("TCatTree2")) != nullptr);
    QVERIFY(w.currentFile().empty());
    core::AdvTimerFile& doc = w.document();
    // Three category systems, the default set that the accepted dialog left checked, with the
    // first one named from the catsystems.default1 text.
    QCOMPARE(doc.systemCount(), std::size_t(3));
    QCOMPARE(doc.systems()[0]->name(), f.text("catsystems.default1"));
    // A database made only from the default trees counts as unchanged, so leaving it does not ask
    // about saving (compare the hand-edited trees in the next test).
    QVERIFY(!w.workspace().needsSave());

    doc.addChild(doc.systems()[0]->root(), "Tom & Jerry project");
    // The "&" in the file name checks how recent-file captions are escaped below.
    const std::string saved = f.path("Tom & Jerry.ppe");
    f.prompter.fileNames = {saved};
    trigger(w, "Save"); // without a current file Save asks for a name
    QCOMPARE(w.currentFile(), saved);
    QVERIFY(std::filesystem::exists(saved));
    QVERIFY(!w.workspace().needsSave());
    // The window title is "Horvik - " followed by the full path of the saved file.
    QCOMPARE(w.windowTitle().toStdString(), "Horvik - " + saved);

    trigger(w, "OpenExample1");
    const std::string plastic = f.settingsFolder() + "examples/Plastic.ppe";
    QCOMPARE(w.currentFile(), plastic);
    QCOMPARE(w.document().systemCount(), std::size_t(4));
    // The current file is not offered; the other one is, with its "&" shown as it is.
    QCOMPARE(recentCaptions(w), QStringList{QString::fromStdString(f.path("Tom && Jerry.ppe"))});

    // The single recent entry is the saved file; once it is reopened, the list holds Plastic.ppe
    // instead, because the file that is currently open is never listed.
    w.findChild<QMenu*>(QStringLiteral("OpenRecent"))->actions().front()->trigger();
    QCOMPARE(w.currentFile(), saved);
    QVERIFY(hasCategory(w.document(), "Tom & Jerry project"));
    QCOMPARE(recentCaptions(w), QStringList{QString::fromStdString(plastic)});
    QVERIFY2(f.prompter.asked.empty(), "nothing went wrong, nothing was asked");
}

void FileCommandsTest::newWithEditedCategoryTrees() {
    AppFixture f;
    app::TATL& w = f.start();
    trigger(w, "OpenExample2");
    // A database needs a category tree: with all three deleted, OK explains that and the dialog stays.
    f.onNextDialog([&f](QDialog& dialog) {
        dialog.findChild<QCheckBox*>(QStringLiteral("DefCatTree"))->setChecked(false);
        for (int i = 0; i < 3; ++i) {
            dialog.findChild<QPushButton*>(QStringLiteral("DelB"))->click();
        }
        dialog.findChild<QPushButton*>(QStringLiteral("OkB"))->click();
        // The handler fails the test if OK closed the dialog or if the last prompt was not the
        // ZeroError message. It then returns Rejected, which acts as Cancel on the dialog.
        if (dialog.result() == QDialog::Accepted || f.prompter.asked.empty() ||
            f.prompter.asked.back().text != f.text("catsystems.ZeroError.message")) {
            QTest::qFail("an empty list is refused", __FILE__, __LINE__);
        }
        return static_cast<int>(QDialog::Rejected);
    });
    trigger(w, "New");
    QCOMPARE(w.document().systemCount(), std::size_t(2)); // Cancel: the open database stays

    f.onNextDialog([&f](QDialog& dialog) {
        dialog.findChild<QCheckBox*>(QStringLiteral("DefCatTree"))->setChecked(false);
        // Queued from inside the first handler so that it handles the next dialog: the name dialog
        // that AddB opens. That dialog is accepted with the name "Clients".
        f.onNextDialog([](QDialog& rename) {
            rename.findChild<QLineEdit*>(QStringLiteral("NameEdit"))->setText(QStringLiteral("Clients"));
            return static_cast<int>(QDialog::Accepted);
        });
        dialog.findChild<QPushButton*>(QStringLiteral("AddB"))->click();
        dialog.findChild<QPushButton*>(QStringLiteral("UpB"))->click(); // above the users tree
        dialog.findChild<QPushButton*>(QStringLiteral("OkB"))->click();
        return dialog.result();
    });
    trigger(w, "New");
    QCOMPARE(f.dialogsLeft(), 0);
    core::AdvTimerFile& doc = w.document();
    QVERIFY(w.currentFile().empty());
    // Four systems: the three defaults plus Clients. After one step up, Clients sits at index 2
    // and the users tree at index 3.
    QCOMPARE(doc.systemCount(), std::size_t(4));
    QCOMPARE(doc.systems()[2]->name(), std::string("Clients"));
    QCOMPARE(doc.usersTree(), doc.systems()[3]);

    // Trees chosen by hand are work: leaving the untitled database asks to save it first.
    const std::size_t before = f.prompter.asked.size();
    // Answers the save question with No, so the untitled database is dropped and the example file
    // opens.
    f.prompter.answers = {core::Prompter::Answer::No};
    trigger(w, "OpenExample0");
    QCOMPARE(f.prompter.asked.size(), before + 1);
    QCOMPARE(f.prompter.asked.back().text, f.text("file.save.olddata"));
    QVERIFY(!w.currentFile().empty());
}

void FileCommandsTest::aFailedOpenWithoutCurrentFileStartsANewDatabase() {
    AppFixture f;
    app::TATL& w = f.start();
    QVERIFY(w.currentFile().empty());
    const std::string missing = f.path("missing.ppe");
    // Called directly rather than through a menu, with kMain as the view to show afterwards.
    // Because no file was open before, the recovery offered is a new database.
    w.fileCommands().open(missing, core::viewtag::kMain);
    QCOMPARE(f.prompter.asked.size(), std::size_t(1));
    const auto& box = f.prompter.asked[0];
    // The exact prompt text: the formatted open error for the path, a newline, then the
    // new-database recovery text, shown with the Information icon.
    QCOMPARE(box.text,
             core::formatText(f.text("file.open.openerror.msg"), {missing}) + "\n" + f.text("file.open.recover.new"));
    QCOMPARE(box.caption, f.text("file.open.error.caption"));
    QCOMPARE(box.icon, core::Prompter::Icon::Information);
    QVERIFY(w.currentFile().empty());
    QCOMPARE(w.document().systemCount(), std::size_t(3));
    QCOMPARE(w.currentView(), core::viewtag::kMain);
    QVERIFY2(w.state().recentFiles.empty(), "a file that failed is not a recent file");
}

void FileCommandsTest::aFailedOpenReopensThePreviousFile() {
    AppFixture f;
    app::TATL& w = f.start();
    trigger(w, "OpenExample0");
    const std::string previous = w.currentFile();
    // A path that ends in "/" cannot be opened as a file, so the open fails while a previous file
    // exists to fall back on.
    w.fileCommands().open(f.path("folder.ppe/"), core::viewtag::kMain);
    QCOMPARE(f.prompter.asked.size(), std::size_t(1));
    QVERIFY(f.prompter.asked[0].text.find(f.text("file.open.recover.loadprevious")) != std::string::npos);
    QCOMPARE(w.currentFile(), previous);
    QCOMPARE(w.document().systemCount(), std::size_t(3));
    // More than 300 sessions shows that the previous file's content was really loaded again, not
    // just its name restored.
    QVERIFY(w.document().sessions().size() > 300);
}

void FileCommandsTest::whenThePreviousFileFailsTooANewDatabaseStarts() {
    AppFixture f;
    app::TATL& w = f.start();
    const std::string own = f.path("own.ppe");
    // A copy, so that the test can delete it without touching the example file.
    std::filesystem::copy_file(f.settingsFolder() + "examples/Translation.ppe", own);
    w.fileCommands().open(own, core::viewtag::kMain);
    QCOMPARE(w.currentFile(), own);
    // Removing the current file makes the fallback reopen fail as well, which leads to a second
    // prompt.
    std::filesystem::remove(own);
    w.fileCommands().open(f.path("missing.ppe"), core::viewtag::kMain);
    QCOMPARE(f.prompter.asked.size(), std::size_t(2));
    QVERIFY(f.prompter.asked[0].text.find(f.text("file.open.recover.loadprevious")) != std::string::npos);
    // rfind(x, 0) == 0 checks that the second prompt starts with the open error for own.ppe, the
    // previous file, not for missing.ppe.
    QVERIFY(f.prompter.asked[1].text.rfind(core::formatText(f.text("file.open.openerror.msg"), {own}), 0) == 0);
    QVERIFY(f.prompter.asked[1].text.find(f.text("file.open.recover.new")) != std::string::npos);
    QVERIFY(w.currentFile().empty());
    QCOMPARE(w.document().systemCount(), std::size_t(3));
}

void FileCommandsTest::saveAsOffersAnotherLocationWhenWritingFails() {
    AppFixture f;
    app::TATL& w = f.start();
    trigger(w, "OpenExample2");
    const std::string unwritable = f.path("no-such-folder/out.ppe");
    const std::string good = f.path("out.ppe");
    // File names are handed out in order: two unwritable paths, then a good one. The two Yes
    // answers each accept "save to another location", so there are two failure prompts before the
    // write succeeds.
    f.prompter.fileNames = {unwritable, unwritable, good};
    f.prompter.answers = {Answer::Yes, Answer::Yes};
    QVERIFY(w.fileCommands().saveAs());
    // Titled as the menu entry reads, without its accelerator mark or the dots that promise a dialog.
    QCOMPARE(f.prompter.fileDialogs, std::vector<std::string>(3, "Save As"));
    QCOMPARE(f.prompter.asked.size(), std::size_t(2));
    const std::string expected = core::formatText(f.text("file.write.error.msg"), {unwritable}) + "\n";
    const std::string& shown = f.prompter.asked[0].text;
    QVERIFY(shown.rfind(expected, 0) == 0);
    QVERIFY2(shown.find(expected, expected.size()) == std::string::npos, "the failure is said once");
    // The message begins with the formatted error exactly once, includes the system's text for the
    // missing folder, and offers another location.
    QVERIFY2(shown.find("No such file or directory") != std::string::npos, "with the system's reason");
    QVERIFY(shown.find(f.text("file.write.recover.saveToOtherLocation")) != std::string::npos);
    QCOMPARE(f.prompter.asked[0].icon, core::Prompter::Icon::Warning);
    QCOMPARE(w.currentFile(), good);

    f.prompter.fileNames = {unwritable};
    f.prompter.answers = {Answer::No};
    // If the failure is answered No, saveAs returns false and the current file remains the last
    // good one.
    QVERIFY(!w.fileCommands().saveAs());
    QCOMPARE(w.currentFile(), good);
}

void FileCommandsTest::theFilterQuestionBeforeExports() {
    AppFixture f;
    app::TATL& w = f.start();
    trigger(w, "OpenExample0");
    core::AdvTimerFile& doc = w.document();
    core::CatSys* projects = doc.systems()[0];
    core::Category* firstProject = projects->root()->children().back();
    // An active filter makes filterText() non-empty, and that is what triggers the question before
    // each export.
    doc.setFilterCategory(projects, firstProject);
    QVERIFY(!doc.filterText().empty());

    // Cancel: nothing is written, no file dialog.
    f.prompter.answers = {Answer::Cancel};
    // Cancel on the filter question stops the command before any file dialog appears, so
    // fileDialogs stays empty.
    trigger(w, "SaveNew");
    QVERIFY(f.prompter.fileDialogs.empty());

    // No: only the filtered data goes to the new database; the current file stays.
    const std::string filtered = f.path("filtered.ppe");
    f.prompter.answers = {Answer::No};
    f.prompter.fileNames = {filtered};
    trigger(w, "SaveNew");
    QCOMPARE(f.prompter.asked.back().text, core::formatText(f.text("file.saveNew.message"), {filtered}));
    QCOMPARE(projects->filterCategory(), firstProject);
    QVERIFY(w.currentFile() != filtered);
    // The filtered export has to be smaller than the full current file, which shows that only part
    // of the data was written.
    QVERIFY(std::filesystem::file_size(filtered) < std::filesystem::file_size(w.currentFile()));

    // Yes: the filter goes, then the XML export runs; the question after it is answered No (no viewer).
    const std::string xml = f.path("all.xml");
    // Yes removes the filter, so filterCategory falls back to the root, and No answers the viewer
    // question that follows the XML export.
    f.prompter.answers = {Answer::Yes, Answer::No};
    f.prompter.fileNames = {xml};
    trigger(w, "ExportXML");
    QCOMPARE(projects->filterCategory(), projects->root());
    QVERIFY(doc.filterText().empty());
    QVERIFY(std::filesystem::file_size(xml) > 1000);
    QCOMPARE(f.prompter.asked.back().text, f.text("file.xmlExport.message"));
    // Only two file dialogs were recorded in the whole test, because the export that was cancelled
    // at the filter question never opened one.
    QCOMPARE(f.prompter.fileDialogs, (std::vector<std::string>{"Save to new database", "Export to XML"}));
}

void FileCommandsTest::undoRevertsTheLastAction() {
    AppFixture f;
    app::TATL& w = f.start();
    trigger(w, "OpenExample2");
    auto* undo = w.findChild<QAction*>(QStringLiteral("Undo1"));
    // Nothing has been done since the file was opened, so there is nothing to undo and the action
    // starts disabled.
    QVERIFY(!undo->isEnabled());
    core::AdvTimerFile& doc = w.document();
    doc.addChild(doc.systems()[0]->root(), "Undo me");
    QVERIFY(undo->isEnabled());
    QVERIFY(!undo->statusTip().isEmpty());

    f.prompter.answers = {Answer::No};
    // Undo first asks for confirmation. Answered No, the category stays, and the question contains
    // the action's status tip.
    undo->trigger();
    QVERIFY(hasCategory(doc, "Undo me"));
    QVERIFY2(f.prompter.asked.back().text.find(undo->statusTip().toStdString()) != std::string::npos,
             "the question names the action");
    f.prompter.answers = {Answer::Yes};
    undo->trigger();
    QVERIFY(!hasCategory(doc, "Undo me"));
    // With the only change undone, there is nothing left to undo and the action is disabled again.
    QVERIFY(!undo->isEnabled());
}

void FileCommandsTest::openExistingFromTheStartScreenAndPrintSetup() {
    AppFixture f;
    app::TATL& w = f.start();
    QCOMPARE(w.currentView(), core::viewtag::kStartScreen);
    // No file name is queued, so the open dialog is cancelled and the start screen stays.
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("OpenExisting")), Qt::LeftButton);
    QCOMPARE(f.prompter.fileDialogs, std::vector<std::string>{"Open"}); // cancelled: the start screen stays
    QCOMPARE(w.currentView(), core::viewtag::kStartScreen);

    const std::string plastic = f.settingsFolder() + "examples/Plastic.ppe";
    f.prompter.fileNames = {plastic};
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("OpenExisting")), Qt::LeftButton);
    QCOMPARE(w.currentFile(), plastic);
    QCOMPARE(w.currentView(), core::viewtag::kMain);

    QString shown;
    // Records the class name of whichever dialog opens next and rejects it, so the print-setup
    // dialog never blocks the test.
    f.onNextDialog([&shown](QDialog& d) {
        shown = QString::fromLatin1(d.metaObject()->className());
        return static_cast<int>(QDialog::Rejected);
    });
    trigger(w, "PrintSetup1");
    QCOMPARE(shown, QStringLiteral("QPageSetupDialog"));
}

void FileCommandsTest::aDamagedDatabaseIsSaidPlainlyAndSavedOnlyToANewFile() {
    AppFixture f;
    app::TATL& w = f.start();
    trigger(w, "OpenExample0");
    const std::string example = w.currentFile();
    // A copy whose tenth record has a length no file can hold, as a flipped bit or a bad sector leaves it.
    const std::string damaged = f.path("damaged.ppe");
    std::filesystem::copy_file(example, damaged);
    std::string bytes;
    {
        QFile in(QString::fromStdString(damaged));
        QVERIFY(in.open(QIODevice::ReadOnly));
        bytes = in.readAll().toStdString();
    }
    // Walks the records: each starts with a 3-byte little-endian length measured from its own
    // start, so adding the length jumps to the next record. For lengths 12 and 30, at goes 0, 12,
    // 42.
    std::size_t at = 0;
    for (int record = 0; record < 10; ++record) {
        at += static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8 |
              static_cast<unsigned char>(bytes[at + 2]) << 16;
    }
    // Overwrites the byte right after the three length bytes that the walk reads at this offset,
    // and leaves every other byte unchanged.
    bytes[at + 3] = 0x7F;
    {
        QFile out(QString::fromStdString(damaged));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    f.prompter.asked.clear();
    w.fileCommands().open(damaged, core::viewtag::kMain);
    QCOMPARE(w.currentFile(), damaged);
    QCOMPARE(f.prompter.asked.size(), std::size_t(1));
    const std::string said = f.prompter.asked[0].text;
    // The damage message names the byte offset at which the walk stopped.
    QCOMPARE(said, core::formatText(f.text("file.open.damaged"), {std::to_string(at)}));

    // What a user sees, as the program's message box shows it.
    QMessageBox box(QMessageBox::Information, QStringLiteral("Horvik"), QString::fromStdString(said), QMessageBox::Ok);
    box.show();
    QDir().mkpath(QStringLiteral(HORVIK_SCREENSHOT_DIR));
    QVERIFY(box.grab().save(QStringLiteral(HORVIK_SCREENSHOT_DIR "/message-damaged-database.png")));
    box.close();

    // A change is kept; saving offers a new file instead of writing into the damaged one.
    core::AdvTimerFile& doc = w.document();
    doc.addChild(doc.systems()[0]->root(), "After the damage");
    const std::string rescued = f.path("rescued.ppe");
    // Yes accepts saving to a new file, and the next queued file name supplies that file.
    f.prompter.answers = {Answer::Yes};
    f.prompter.fileNames = {rescued};
    trigger(w, "Save");
    QCOMPARE(f.prompter.asked.size(), std::size_t(2));
    // find(...) == 0 checks that the save prompt starts with the damaged-file text for the damaged
    // path.
    QVERIFY(f.prompter.asked[1].text.find(core::formatText(f.text("file.save.damaged"), {damaged})) == 0);
    QCOMPARE(w.currentFile(), rescued);
    QVERIFY(!w.workspace().needsSave());
    {
        // The damaged file must still hold exactly the bytes written into it above, so saving
        // never wrote into it.
        QFile in(QString::fromStdString(damaged));
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll().toStdString(), bytes);
    }
}

void FileCommandsTest::changesToWhatAnotherCopyDeletedAreLeftOutAndSaid() {
    AppFixture f;
    app::TATL& w = f.start();
    trigger(w, "OpenExample0");
    const std::string file = w.currentFile();
    // Another copy deletes a to-do item and saves.
    core::FixedClock clock(f.clock.now());
    core::AdvTimerFile other(clock);
    platform::PosixFileAccess files;
    core::Persistence persistence(other, files);
    persistence.load(file);
    QVERIFY(!other.items().empty());
    // The gid is read before the delete; findObject in this window's document uses it to reach the
    // same item.
    const std::int32_t gid = other.items().front()->gid();
    other.deleteItem(other.items().front());
    persistence.save(file);
    // This copy completes the same item, then saves: the completion has nothing left to complete.
    auto* item = static_cast<core::Plan*>(w.document().findObject(gid));
    QVERIFY(item != nullptr);
    w.document().setCompleted(item, 1);
    f.prompter.asked.clear();
    trigger(w, "Save");
    // Saving brings in the other copy's changes from the file; completing an item that the other
    // copy deleted is dropped, and the user is told so.
    QVERIFY(f.prompter.wasAsked(f.text("merge.changesDropped")));
    QVERIFY(!w.workspace().needsSave());
    // Either outcome passes: the item may be gone entirely or still present but marked deleted.
    QVERIFY(w.document().findObject(gid) == nullptr || w.document().findObject(gid)->deleted());
}

HORVIK_TEST_MAIN(new FileCommandsTest)
#include "FileCommandsTest.moc"
