// Accelerators across the whole window: within each menu the "&" letters differ, and no button of a view's
// bars takes a letter of the menu bar, in any view, with or without a running session and in every language.
#include "AppFixture.h"

#include "app/views/ViewRegistry.h"
#include "core/model/AdvTimerFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <map>

using namespace horvik;
using namespace horvik::test;
namespace viewtag = core::viewtag;

namespace {

// qWaitFor gives up after its default timeout and returns false, so a view that never appears
// fails the QVERIFY around this call instead of hanging the test.
bool goTo(app::TATL& w, int tag) {
    w.goToView(tag);
    return QTest::qWaitFor([&] { return w.currentView() == tag; });
}

// QKeySequence::mnemonic yields the Alt sequence of the "&" letter, for example "Alt+F" for
// "&File". It yields an empty sequence when there is no accelerator, which the callers skip.
QString mnemonicOf(const QString& text) {
    return QKeySequence::mnemonic(text).toString();
}

// Adds "where: first / second" for each letter two visible entries of one menu share, submenus included.
void menuClashes(const QList<QAction*>& actions, const QString& where, QStringList& clashes) {
    // Keyed by the Alt sequence and holding the first entry's text, so the first holder is named
    // in the clash. For example, "&File" and "&Format" give "view 3: &File / &Format". Each
    // submenu gets a fresh map, so one letter may repeat across different menus.
    std::map<QString, QString> taken;
    for (const QAction* action : actions) {
        if (action->isSeparator() || !action->isVisible()) {
            continue;
        }
        const QString letter = mnemonicOf(action->text());
        if (!letter.isEmpty()) {
            const auto [entry, added] = taken.emplace(letter, action->text());
            if (!added) {
                clashes << where + QStringLiteral(": ") + entry->second + QStringLiteral(" / ") + action->text();
            }
        }
        // The recursion happens even for entries without a letter, so a submenu behind a plain
        // entry is still checked.
        if (const QMenu* sub = action->menu()) {
            menuClashes(sub->actions(), where + QStringLiteral(" > ") + action->text(), clashes);
        }
    }
}

// The menu bar's letters, each to its menu's text.
std::map<QString, QString> menuBarLetters(app::TATL& w) {
    // emplace keeps the first menu for a letter; a duplicate among the bar's own menus is already
    // reported by menuClashes.
    std::map<QString, QString> letters;
    for (const QAction* action : w.menuBar()->actions()) {
        if (action->isVisible() && !mnemonicOf(action->text()).isEmpty()) {
            letters.emplace(mnemonicOf(action->text()), action->text());
        }
    }
    return letters;
}

// Every clash the user can meet in the view on screen: in the menus, and between the visible buttons and
// the menu bar or each other.
QStringList clashesOnScreen(app::TATL& w) {
    const QString view = QStringLiteral("view %1").arg(w.currentView());
    QStringList clashes;
    menuClashes(w.menuBar()->actions(), view, clashes);
    const std::map<QString, QString> bar = menuBarLetters(w);
    std::map<QString, QString> buttons;
    // findChildren also returns buttons of views that are not shown, which is why hidden buttons
    // are skipped. Buttons are compared with the menu bar and with each other, but not with the
    // entries inside the menus.
    for (const QAbstractButton* button : w.findChildren<QAbstractButton*>()) {
        const QString letter = mnemonicOf(button->text());
        if (!button->isVisible() || letter.isEmpty()) {
            continue;
        }
        if (const auto menu = bar.find(letter); menu != bar.end()) {
            clashes << view + QStringLiteral(": button ") + button->text() + QStringLiteral(" / menu ") + menu->second;
        }
        if (const auto [other, added] = buttons.emplace(letter, button->text()); !added) {
            clashes << view + QStringLiteral(": button ") + other->second + QStringLiteral(" / ") + button->text();
        }
    }
    return clashes;
}

} // namespace

class AcceleratorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void noViewHasAClashingAccelerator_data();
    void noViewHasAClashingAccelerator();
    void altSOpensTheSessionMenuAndLeavesTheRunningSessionAlone();
};

void AcceleratorTest::noViewHasAClashingAccelerator_data() {
    QTest::addColumn<QString>("language");
    // One row per language, so every check below runs three times.
    for (const char* language : {"EN", "DE", "FR"}) {
        QTest::newRow(language) << QString::fromLatin1(language);
    }
}

void AcceleratorTest::noViewHasAClashingAccelerator() {
    QFETCH(QString, language);
    AppFixture f;
    f.useAllLanguages(language.toStdString());
    app::TATL& w = f.start();
    // This confirms the requested language was really applied; otherwise all three rows would test
    // the same texts.
    QCOMPARE(QString::fromStdString(w.options().language), language);
    QCOMPARE(w.currentView(), viewtag::kStartScreen);
    // The start screen is checked once here, before the example opens, and is skipped in the loop
    // below.
    QStringList clashes = clashesOnScreen(w);
    // Requiring at least six bar letters keeps a menu bar without accelerators from passing with
    // no clashes.
    QVERIFY(menuBarLetters(w).size() >= 6);

    QTest::mouseClick(child<QPushButton>(&w, "OpenExample"), Qt::LeftButton);
    int visited = 0;
    // The first pass covers every view with no session. After it a session is started, so the
    // second pass sees the buttons that only show while a session runs.
    for (const bool running : {false, true}) {
        for (const app::ViewRegistration& view : app::registeredViews()) {
            if (view.traits->tag == viewtag::kStartScreen) {
                continue;
            }
            QVERIFY(goTo(w, view.traits->tag));
            clashes << clashesOnScreen(w);
            ++visited;
        }
        if (!running) {
            QVERIFY(goTo(w, viewtag::kTimeRecording));
            QTest::mouseClick(child<QPushButton>(&w, "Start2"), Qt::LeftButton);
            QVERIFY(w.document().currentSession() != nullptr);
        }
    }
    // Two passes over every registered view but the start screen: with 8 registered views, the
    // count must be 14.
    QCOMPARE(visited, 2 * (static_cast<int>(app::registeredViews().size()) - 1));
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1Char('\n'))));
}

void AcceleratorTest::altSOpensTheSessionMenuAndLeavesTheRunningSessionAlone() {
    AppFixture f;
    app::TATL& w = f.start();
    QTest::mouseClick(child<QPushButton>(&w, "OpenExample"), Qt::LeftButton);
    QVERIFY(goTo(w, viewtag::kTimeRecording));
    // The window must be active for the Alt key to reach its menu bar, so the test waits for that
    // before starting the session.
    w.activateWindow();
    QTRY_VERIFY(w.isActiveWindow());
    QTest::mouseClick(child<QPushButton>(&w, "Start2"), Qt::LeftButton);
    const core::Period* session = w.document().currentSession();
    QVERIFY(session != nullptr);
    QTRY_VERIFY(child<QWidget>(&w, "RunningPanel")->isVisible());

    // The key goes to the focused widget when there is one, as a real key press would.
    QTest::keyClick(w.focusWidget() != nullptr ? w.focusWidget() : &w, Qt::Key_S, Qt::AltModifier);
    auto* sessionMenu = child<QMenu>(&w, "SessionMenu");
    // The Session menu must open as a popup, while the same session stays current and keeps
    // running, so the key triggered none of the running panel's buttons.
    QTRY_COMPARE(QApplication::activePopupWidget(), sessionMenu);
    QCOMPARE(w.document().currentSession(), session);
    QVERIFY(w.running());
    // The popup is closed so that it does not outlive the fixture.
    sessionMenu->close();
}

HORVIK_TEST_MAIN(new AcceleratorTest)
#include "AcceleratorTest.moc"
