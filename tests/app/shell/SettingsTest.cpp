// The settings dialog and the language chooser, driven through the window that opens them.
#include "AppFixture.h"

#include "app/shell/TChooseLan.h"
#include "core/settings/Options.h"
#include "platform/DurableFile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <filesystem>

using namespace horvik;
using namespace horvik::test;

namespace {

// Reads the options back from the settings folder through a fresh OptionsFile, so a test checks
// what reached the disk rather than what the window holds in memory.
core::Options storedOptions(const AppFixture& f) {
    return core::OptionsFile(f.settingsFolder(), platform::durableFileWriter()).read();
}

// Looks up a check box in the dialog by its object name; a misspelt name gives null and the test
// crashes on first use.
QCheckBox* box(QDialog& d, const char* name) {
    return d.findChild<QCheckBox*>(QString::fromLatin1(name));
}

// Clicks the dialog's OK button and returns the result code afterwards, so a caller can tell
// whether that click accepted the dialog or validation kept it open.
int clickOk(QDialog& d) {
    d.findChild<QPushButton*>(QStringLiteral("OkBut"))->click();
    return d.result();
}

} // namespace

// Each slot builds its own AppFixture, so windows, settings folders and queued dialog handlers
// never carry over from one case to the next.
class SettingsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theTrayChoicesHangTogether();
    void anIntervalThatIsNotAPositiveNumberKeepsTheDialogOpen();
    void okStoresTheOptionsAndTheAutostartEntry();
    void anUnchosenLanguageIsAskedForAtStart();
    void everyPackIsOfferedAndAChoiceRetranslatesTheWindow();
};

void SettingsTest::theTrayChoicesHangTogether() {
    AppFixture f;
    app::TATL& w = f.start();
    f.onNextDialog([](QDialog& d) {
        auto* syncE = d.findChild<QLineEdit*>(QStringLiteral("SyncE"));
        auto* reminder = d.findChild<QLineEdit*>(QStringLiteral("ShowReminder"));
        // The checks run in an immediately called lambda because QCOMPARE and QVERIFY leave their
        // enclosing function with a plain return on failure, while the handler itself must still
        // return a dialog result.
        [&] {
            QCOMPARE(syncE->text(), QStringLiteral("5"));
            QVERIFY(box(d, "CBShowReminder")->isChecked());
            QCOMPARE(reminder->text(), QStringLiteral("30"));
            QVERIFY(box(d, "MinToTray")->isChecked());

            // Unchecking MinToTray clears TrayStart and CBShowReminder and disables the reminder
            // field; checking CBShowReminder or TrayStart turns MinToTray back on.
            box(d, "TrayStart")->setChecked(true);
            box(d, "MinToTray")->setChecked(false);
            QVERIFY2(!box(d, "TrayStart")->isChecked(), "no start in the tray without minimising to it");
            QVERIFY(!box(d, "CBShowReminder")->isChecked());
            QVERIFY(!reminder->isEnabled());

            box(d, "CBShowReminder")->setChecked(true);
            QVERIFY(reminder->isEnabled());
            QVERIFY(box(d, "MinToTray")->isChecked());
            box(d, "MinToTray")->setChecked(false);
            box(d, "TrayStart")->setChecked(true);
            QVERIFY(box(d, "MinToTray")->isChecked());
        }();
        // Handed back to the fixture as the dialog's result, standing for Cancel.
        return static_cast<int>(QDialog::Rejected); // Cancel
    });
    w.findChild<QAction*>(QStringLiteral("EditSettings"))->trigger();
    // Zero left shows the queued handler was actually used by the triggered action.
    QCOMPARE(f.dialogsLeft(), 0);
    QVERIFY2(!std::filesystem::exists(f.settingsFolder() + "options.ini"), "Cancel stores nothing");
    // After Cancel the window still holds the reminder of 30 that the dialog showed on opening.
    QCOMPARE(w.options().showReminder, 30);
}

void SettingsTest::anIntervalThatIsNotAPositiveNumberKeepsTheDialogOpen() {
    AppFixture f;
    app::TATL& w = f.start();
    f.onNextDialog([&f](QDialog& d) {
        auto* syncE = d.findChild<QLineEdit*>(QStringLiteral("SyncE"));
        // Four rejected inputs: zero, a word, a negative number and an empty field. Each must
        // leave the dialog open, report an error whose text is number.Invalid followed by the
        // input, and put the focus back on SyncE.
        for (const char* entered : {"0", "ten", "-3", ""}) {
            syncE->setText(QString::fromLatin1(entered));
            if (clickOk(d) == QDialog::Accepted) {
                // qFail records the failure without returning, so the loop and the handler still
                // run to the end and return a result.
                QTest::qFail(entered, __FILE__, __LINE__);
            }
            const auto& error = f.prompter.asked.back();
            if (error.text != f.text("number.Invalid") + " " + entered || error.caption != f.text("number.Error") ||
                error.icon != core::Prompter::Icon::Error || d.focusWidget() != syncE) {
                QTest::qFail(entered, __FILE__, __LINE__);
            }
        }
        syncE->setText(QStringLiteral("12"));
        return clickOk(d);
    });
    w.findChild<QAction*>(QStringLiteral("EditSettings"))->trigger();
    // One error prompt for each of the four rejected inputs, and none for the accepted 12.
    QCOMPARE(f.prompter.asked.size(), std::size_t(4));
    // The interval is entered in minutes and the timer runs in milliseconds: 12 becomes 720000.
    QCOMPARE(w.syncTimerInterval(), 12 * 60000);
    QVERIFY(f.close());
    // Restarting checks that the interval was stored, not only applied to the running window.
    QCOMPARE(f.start().syncTimerInterval(), 12 * 60000);
}

void SettingsTest::okStoresTheOptionsAndTheAutostartEntry() {
    AppFixture f;
    app::TATL& w = f.start();
    QString autostartCaption;
    f.onNextDialog([&autostartCaption](QDialog& d) {
        autostartCaption = box(d, "StartWithWindows")->text();
        box(d, "StartWithWindows")->setChecked(true);
        box(d, "ShowDue")->setChecked(true);
        box(d, "OneInstance")->setChecked(false);
        // A non-numeric reminder does not block OK; it is stored as 0, unlike the sync interval.
        d.findChild<QLineEdit*>(QStringLiteral("ShowReminder"))->setText(QStringLiteral("soon"));
        return clickOk(d);
    });
    w.findChild<QAction*>(QStringLiteral("EditSettings"))->trigger();
    // The choice speaks of this desktop's log-in, where the autostart entry acts.
    QCOMPARE(autostartCaption, QStringLiteral("Start Horvik when I log in"));
    const core::Options stored = storedOptions(f);
    QVERIFY(stored.showDue);
    QVERIFY(!stored.oneInstancePerSettingsLoc);
    QCOMPARE(stored.showReminder, 0);
    QCOMPARE(stored.language, std::string("EN"));
    // Relies on Options equality to show the window holds exactly what was written.
    QCOMPARE(w.options(), stored);

    // Ticking StartWithWindows writes an autostart file whose Exec line quotes the program path;
    // unticking it on the next OK deletes that file.
    QFile entry(QString::fromStdString(f.context.autostartFile));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    QVERIFY(entry.readAll().contains("Exec=\"/opt/horvik/bin/horvik\"\n"));

    f.onNextDialog([](QDialog& d) {
        if (!box(d, "StartWithWindows")->isChecked()) {
            QTest::qFail("the choice is remembered", __FILE__, __LINE__);
        }
        box(d, "StartWithWindows")->setChecked(false);
        return clickOk(d);
    });
    w.findChild<QAction*>(QStringLiteral("EditSettings"))->trigger();
    QVERIFY(!std::filesystem::exists(f.context.autostartFile));
}

void SettingsTest::anUnchosenLanguageIsAskedForAtStart() {
    AppFixture f;
    {
        // An options file with Language=NONE, written before start, makes the window ask for a
        // language; the inner scope closes the file before start reads it.
        QFile ini(QString::fromStdString(f.settingsFolder() + "options.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Settings]\nLanguage=NONE\n");
    }
    f.onNextDialog([](QDialog& d) {
        auto* list = d.findChild<QListWidget*>(QStringLiteral("ListBox1"));
        // With nothing selected OK must not accept; selecting the first row then accepts and
        // yields EN.
        list->clearSelection();
        if (clickOk(d) == QDialog::Accepted) {
            QTest::qFail("without a selection OK does nothing", __FILE__, __LINE__);
        }
        list->setCurrentRow(0);
        return clickOk(d);
    });
    app::TATL& w = f.start();
    QCOMPARE(f.dialogsLeft(), 0);
    QCOMPARE(w.options().language, std::string("EN"));
    QCOMPARE(storedOptions(f).language, std::string("EN"));
}

void SettingsTest::everyPackIsOfferedAndAChoiceRetranslatesTheWindow() {
    AppFixture f;
    // useAllLanguages offers every pack; opening the example first puts a view on screen that the
    // language change must rebuild.
    f.useAllLanguages();
    app::TATL& w = f.start();
    QTest::mouseClick(child<QPushButton>(&w, "OpenExample"), Qt::LeftButton);
    auto* fileMenu = child<QMenu>(&w, "File");
    QCOMPARE(fileMenu->title(), QStringLiteral("&File"));

    QStringList offered;
    // choose returns a handler that records every entry of LanCombo, then selects the named
    // language and clicks OK; offered is captured by reference so the test can read the list
    // afterwards.
    const auto choose = [&offered](const QString& language) {
        return [&offered, language](QDialog& d) {
            auto* combo = d.findChild<QComboBox*>(QStringLiteral("LanCombo"));
            offered.clear();
            for (int i = 0; i < combo->count(); ++i) {
                offered << combo->itemText(i);
            }
            combo->setCurrentIndex(combo->findText(language));
            return clickOk(d);
        };
    };
    f.onNextDialog(choose(QStringLiteral("Deutsch")));
    w.findChild<QAction*>(QStringLiteral("EditSettings"))->trigger();
    // Sorted by file name, so English stays the first pack a new user is offered.
    QCOMPARE(offered, (QStringList{QStringLiteral("English"), QStringLiteral("Français"), QStringLiteral("Deutsch")}));
    QCOMPARE(w.options().language, std::string("DE"));
    QCOMPARE(storedOptions(f).language, std::string("DE"));
    QCOMPARE(fileMenu->title(), QStringLiteral("&Datei"));
    QCOMPARE(w.findChild<QAction*>(QStringLiteral("EditSettings"))->text(), QStringLiteral("&Einstellungen..."));
    // The language change keeps the main view current instead of switching away.
    QCOMPARE(w.currentView(), core::viewtag::kMain);
    // The view on screen is built anew in the new language.
    QCOMPARE(child<QPushButton>(&w, "ToAdmin")->text(), QStringLiteral("Verwaltung"));

    f.onNextDialog(choose(QStringLiteral("Français")));
    w.findChild<QAction*>(QStringLiteral("EditSettings"))->trigger();
    QCOMPARE(fileMenu->title(), QStringLiteral("&Fichier"));
    // Both queued handlers were consumed, one for each trigger.
    QCOMPARE(f.dialogsLeft(), 0);

    // The next start comes up in the language chosen last.
    QVERIFY(f.close());
    QCOMPARE(f.start().findChild<QMenu*>(QStringLiteral("File"))->title(), QStringLiteral("&Fichier"));
}

HORVIK_TEST_MAIN(new SettingsTest)
#include "SettingsTest.moc"
