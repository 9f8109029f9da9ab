// File > Import... through the real window: the file from the file dialog, the detected format, a mapping,
// the preview, the strict switch, the import and its one undo step.
#include "AppFixture.h"

#include "core/lang/Format.h"
#include "core/model/AdvTimerFile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

using namespace horvik;
using namespace horvik::test;
using Answer = core::Prompter::Answer;

namespace {

// Folder of import samples, set by the build. Each test appends a file name and hands the path to
// the fake prompter as the file dialog's choice.
const std::string kData = HORVIK_IMPORT_DATA;

// Finds a window action by its object name and triggers it as a menu entry would. QVERIFY2 returns
// from this function when the action is missing, so the trigger is skipped and the test fails with
// the name.
void trigger(app::TATL& w, const char* action) {
    auto* a = w.findChild<QAction*>(QString::fromLatin1(action));
    QVERIFY2(a != nullptr, action);
    a->trigger();
}

/// Everything an import can change: the categories, sessions and items, and the journal's size.
std::string shapeOf(core::AdvTimerFile& doc) {
    // Writes one line per category path across the subtree of every system, then the session
    // count, item count and journal payload size. Equal strings before and after mean an import or
    // undo left all of these unchanged, and QCOMPARE of text shows where they differ.
    std::string out;
    for (core::CatSys* s : doc.systems()) {
        s->root()->forSubtree([&](core::Category* c) { out += c->pathText() + "\n"; });
    }
    out += std::to_string(doc.sessions().size()) + " sessions, " + std::to_string(doc.items().size()) + " items, " +
           std::to_string(doc.journal().payloadSize()) + " journal bytes";
    return out;
}

// Looks a push button up by object name among the dialog's children, giving null when no child has
// that name.
QPushButton* button(QDialog& d, const char* name) {
    return d.findChild<QPushButton*>(QString::fromLatin1(name));
}

} // namespace

class ImportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void previewsImportsAndOneUndoTakesItBack();
    void aStrictImportOfAFileWithBadLinesChangesNothing();
};

// The import runs inside the dialog handler, which is registered before the Import action fires.
// The handler walks the pages and the checks after the trigger look at the document.
void ImportTest::previewsImportsAndOneUndoTakesItBack() {
    AppFixture f;
    app::TATL& w = f.start();
    core::AdvTimerFile& doc = w.document();
    // Three trees are a precondition: the mapping below sends its keys to combo entries 0, 1 and
    // 2, and the preview text names all three trees.
    QCOMPARE(doc.systemCount(), std::size_t(3));
    const std::string first = doc.systems()[0]->name();
    const std::string second = doc.systems()[1]->name();
    const std::string users = doc.systems()[2]->name();
    doc.addChild(doc.systems()[1]->root(), "Kept"); // a change before the import: one undo leaves it
    // The snapshot is taken after "Kept" was added, so both the unchanged preview and the single
    // undo are measured against a document that still holds it.
    const std::string before = shapeOf(doc);

    f.prompter.fileNames = {kData + "/timewarrior.json"};
    bool previewed = false;
    // The handler gets the next dialog the window opens and returns a dialog result code. On a
    // failed check it returns Rejected, so nothing is imported.
    f.onNextDialog([&](QDialog& dialog) -> int {
        auto* format = dialog.findChild<QComboBox*>(QStringLiteral("FormatChoice"));
        // First page: the format combo already shows the Timewarrior entry, found from the file,
        // and Import is not visible yet.
        if (format->currentText().toStdString() != f.text("import.Timewarrior") ||
            button(dialog, "ImportB")->isVisible()) {
            // qFail inside a lambda records the failure but cannot leave the test function, so the
            // handler returns by itself right after.
            QTest::qFail("the format is found from the file; the first page shows no Import", __FILE__, __LINE__);
            return QDialog::Rejected;
        }
        // The client: prefix to the first tree, the second tag to the second, the third to the users tree.
        auto* map = dialog.findChild<QTableWidget*>(QStringLiteral("MapTable"));
        // Row i gets key i and its combo is set to index i. So "client:" goes to the first entry,
        // tag position 2 to the second and position 3 to the third.
        const char* keys[] = {"client:", "2", "3"};
        for (int row = 0; row < 3; ++row) {
            // Each AddMapB click appends one row, and the row's key cell item must already exist
            // for setText on the next line.
            button(dialog, "AddMapB")->click();
            map->item(row, 0)->setText(QString::fromLatin1(keys[row]));
            qobject_cast<QComboBox*>(map->cellWidget(row, 1))->setCurrentIndex(row);
        }
        // Position 0 names no tag: said, and the options stay until it is mended.
        map->item(1, 0)->setText(QStringLiteral("0"));
        // With position 0, Next must only raise the NoPosition question, with "0" put into its
        // text, and stay on the options page with Next still shown.
        button(dialog, "NextB")->click();
        if (!f.prompter.wasAsked(core::formatText(f.text("import.NoPosition"), {"0"})) ||
            button(dialog, "NextB")->isHidden()) {
            QTest::qFail("a tag position 0 goes on to the preview", __FILE__, __LINE__);
            return QDialog::Rejected;
        }
        // Restoring position 2 makes the options valid, so the next click reaches the preview.
        map->item(1, 0)->setText(QStringLiteral("2"));
        // The dialog is shown only so that grab renders it. mkpath creates the screenshot folder
        // when it is missing.
        dialog.show();
        QDir().mkpath(QStringLiteral(HORVIK_SCREENSHOT_DIR));
        dialog.grab().save(QStringLiteral(HORVIK_SCREENSHOT_DIR "/import-options.png"));
        button(dialog, "NextB")->click();
        // Reaching the preview must leave the document exactly as in the snapshot.
        if (shapeOf(doc) != before) {
            QTest::qFail("the preview changes nothing", __FILE__, __LINE__);
        }

        // What goes where: three sessions, the mapped client below the first tree; the two bad lines by number.
        auto* targets = dialog.findChild<QTreeWidget*>(QStringLiteral("TargetList"));
        int sessions = 0;
        bool customerA = false;
        for (int i = 0; i < targets->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = targets->topLevelItem(i);
            sessions += row->text(0).toInt();
            customerA = customerA || (row->text(3).toStdString() ==
                                          first + " \\ Customer A; " + second + " \\ Coding; " + users + " \\ Ann" &&
                                      row->text(0) == QLatin1String("1") && row->text(1) == QLatin1String("1:30"));
        }
        auto* problems = dialog.findChild<QTreeWidget*>(QStringLiteral("ProblemList"));
        QStringList lines;
        QStringList messages;
        for (int i = 0; i < problems->topLevelItemCount(); ++i) {
            lines << problems->topLevelItem(i)->text(0);
            messages << problems->topLevelItem(i)->text(1);
        }
        // The failure text carries the messages too, so a wrong line list shows why those lines
        // were rejected.
        if (sessions != 3 || !customerA || lines != QStringList{QStringLiteral("5"), QStringLiteral("6")}) {
            QTest::qFail(qPrintable(QStringLiteral("preview: %1 sessions, Customer A %2, lines %3: %4")
                                        .arg(sessions)
                                        .arg(customerA)
                                        .arg(lines.join(QLatin1Char(',')), messages.join(QLatin1Char('|')))),
                         __FILE__, __LINE__);
        }
        dialog.grab().save(QStringLiteral(HORVIK_SCREENSHOT_DIR "/import-preview.png"));
        dialog.hide();
        // Set only after every preview check ran. The QVERIFY after the trigger thus also proves
        // the handler was reached at all.
        previewed = true;
        // Import ends the dialog, and the handler passes on whatever result that click left on it.
        button(dialog, "ImportB")->click();
        return dialog.result();
    });
    trigger(w, "Import");
    QVERIFY(previewed);
    // Exactly one file dialog was asked for: the import took its file from the prompter only once.
    QCOMPARE(f.prompter.fileDialogs.size(), std::size_t(1));
    QCOMPARE(doc.sessions().size(), std::size_t(3));
    bool underFirstTree = false;
    // Customer B, which is not shown in the preview row, also lands directly below the first
    // tree's root, so the prefix mapping covers every client tag.
    for (const core::Category* c : doc.systems()[0]->root()->children()) {
        underFirstTree = underFirstTree || c->name() == "Customer B";
    }
    QVERIFY(underFirstTree); // where the mapping sent the client: tag

    // Undoing the import asks first, naming the import action; Yes lets the undo go ahead.
    f.prompter.answers = {Answer::Yes};
    trigger(w, "Undo1");
    QVERIFY(f.prompter.wasAsked(f.text("actions.Import")));
    // One undo removes the whole import: categories, sessions, items and journal size all match
    // the snapshot again.
    QCOMPARE(shapeOf(doc), before);
    QVERIFY(doc.canUndo()); // the change before the import is still there
}

// A strict import of a file with bad records is refused. The dialog is rejected, and the document
// and its undo history must stay untouched.
void ImportTest::aStrictImportOfAFileWithBadLinesChangesNothing() {
    AppFixture f;
    app::TATL& w = f.start();
    core::AdvTimerFile& doc = w.document();
    const std::string before = shapeOf(doc);
    f.prompter.fileNames = {kData + "/broken.ics"};
    f.onNextDialog([&](QDialog& dialog) -> int {
        // An iCalendar file must be detected as such, and the mapping table is disabled because
        // that format takes no mapping.
        if (dialog.findChild<QComboBox*>(QStringLiteral("FormatChoice"))->currentText().toStdString() !=
                f.text("import.Ics") ||
            dialog.findChild<QTableWidget*>(QStringLiteral("MapTable"))->isEnabled()) {
            QTest::qFail("an iCalendar file is found and takes no mapping", __FILE__, __LINE__);
        }
        button(dialog, "NextB")->click();
        auto* strict = dialog.findChild<QCheckBox*>(QStringLiteral("StrictC"));
        // Turning strict on with bad records in the preview must disable Import and fill the
        // refusal label.
        strict->setChecked(true);
        if (button(dialog, "ImportB")->isEnabled() ||
            dialog.findChild<QLabel*>(QStringLiteral("RefusedL"))->text().isEmpty()) {
            QTest::qFail("strict with bad records: Import is off and the refusal said", __FILE__, __LINE__);
        }
        dialog.accept(); // as Enter would: still refused
        // accept on a refused import must leave the result short of Accepted.
        if (dialog.result() == QDialog::Accepted) {
            QTest::qFail("a refused import is not accepted", __FILE__, __LINE__);
        }
        // Unchecking strict re-enables Import, since the readable records may then go in.
        strict->setChecked(false);
        if (!button(dialog, "ImportB")->isEnabled()) {
            QTest::qFail("without strict the readable records may be imported", __FILE__, __LINE__);
        }
        return QDialog::Rejected;
    });
    trigger(w, "Import");
    // No dialog handler is left over, so the Import action really opened the dialog.
    QCOMPARE(f.dialogsLeft(), 0);
    // After the rejection the document shape is unchanged and no undo step was recorded.
    QCOMPARE(shapeOf(doc), before);
    QVERIFY(!doc.canUndo());
}

HORVIK_TEST_MAIN(new ImportTest)
#include "ImportTest.moc"
