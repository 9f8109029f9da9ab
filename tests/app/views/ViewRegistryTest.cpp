// The views the registry offers: what each declares is consistent with the others and with the language
// pack, and the window offers each in its "View" menu with its shortcut.
#include "AppFixture.h"

#include "app/shell/ViewFrame.h"
#include "app/views/ViewRegistry.h"
#include "core/lang/Languages.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <set>
#include <string>

using namespace horvik;
using namespace horvik::test;

class ViewRegistryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void viewsDeclareDistinctTagsEntriesAndShortcutsWithTexts();
    void theViewMenuListsTheViewsInShortcutOrder();
};

// For every registered view, the tag must be unique. A negative shortcutDigit means no shortcut;
// any other digit must be unique and needs a menu entry. Non-empty menu entries must be unique
// too. The caption key, the back key and "menu." plus the entry must each have non-empty English
// text. Main and the start screen must be registered once.
void ViewRegistryTest::viewsDeclareDistinctTagsEntriesAndShortcutsWithTexts() {
    std::set<int> tags;
    std::set<int> digits;
    std::set<std::string_view> entries;
    for (const app::ViewRegistration& view : app::registeredViews()) {
        const app::ViewTraits& t = *view.traits;
        QVERIFY2(tags.insert(t.tag).second, qPrintable(QStringLiteral("tag %1 twice").arg(t.tag)));
        QVERIFY2(t.shortcutDigit < 0 || digits.insert(t.shortcutDigit).second,
                 qPrintable(QStringLiteral("Ctrl+%1 twice").arg(t.shortcutDigit)));
        QVERIFY2(t.shortcutDigit < 0 || !t.menuItem.empty(), "a shortcut needs a menu entry");
        QVERIFY(t.menuItem.empty() || entries.insert(t.menuItem).second);
        // An empty menu entry yields an empty key, which the check skips.
        for (const std::string& key : {std::string(t.captionKey), std::string(t.backKey),
                                       t.menuItem.empty() ? std::string() : "menu." + std::string(t.menuItem)}) {
            QVERIFY2(key.empty() || !english().translate(key).empty(), key.c_str());
        }
    }
    QVERIFY(tags.count(core::viewtag::kMain) == 1);
    QVERIFY(tags.count(core::viewtag::kStartScreen) == 1);
}

void ViewRegistryTest::theViewMenuListsTheViewsInShortcutOrder() {
    AppFixture f;
    app::TATL& w = f.start();
    QStringList names;
    QStringList shortcuts;
    for (const QAction* entry : child<QMenu>(&w, "View1")->actions()) {
        names << entry->objectName();
        shortcuts << entry->shortcut().toString();
    }
    QCOMPARE(names.mid(0, 3), (QStringList{"Main1", "TimeRec1", "Manual1"}));
    QVERIFY(names.contains(QStringLiteral("Admin1")));
    QVERIFY(names.contains(QStringLiteral("Timesheets1")));
    QVERIFY(names.contains(QStringLiteral("Session1")));
    QVERIFY(names.contains(QStringLiteral("Related1")));
    QVERIFY(names.contains(QStringLiteral("Todo1")));
    // Ctrl+1 to Ctrl+9 in order, then Ctrl+0, then the entries without a shortcut.
    const auto rank = [](const QString& s) {
        // The rank is taken from the shortcut's last character: an empty shortcut ranks 11, Ctrl+0
        // ranks 10, and Ctrl+1 to Ctrl+9 rank 1 to 9. For example, Ctrl+9, Ctrl+0 and an empty
        // entry rank 9, 10 and 11 and pass. Two adjacent empty entries pass through the second
        // clause.
        return s.isEmpty() ? 11 : s.back() == QLatin1Char('0') ? 10 : s.back().digitValue();
    };
    for (qsizetype i = 1; i < shortcuts.size(); ++i) {
        QVERIFY2(rank(shortcuts[i - 1]) < rank(shortcuts[i]) || (shortcuts[i].isEmpty() && shortcuts[i - 1].isEmpty()),
                 qPrintable(shortcuts.join(QLatin1Char(' '))));
    }

    // Choosing an entry builds its view with the caption it declares.
    w.findChild<QAction*>(QStringLiteral("Manual1"))->trigger();
    QTRY_COMPARE(w.currentView(), core::viewtag::kManualEntry);
    QCOMPARE(w.frame().caption().toStdString(), f.text("menu.Manual1"));
    QVERIFY(child<QAction>(&w, "Manual1")->isChecked());
}

HORVIK_TEST_MAIN(new ViewRegistryTest)
#include "ViewRegistryTest.moc"
