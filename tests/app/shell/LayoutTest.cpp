// The view framework: navigation with its history, the layout panels' states kept in the settings, and
// "Restore default layout". A small view with three trees side by side and two lower panels stands in for
// the administration view.
#include "AppFixture.h"

#include "app/shell/ViewFrame.h"
#include "app/shell/ZolPanel.h"
#include "app/views/AdminView.h"
#include "core/model/AdvTimerFile.h"
#include "core/shell/PanelLayout.h"

#include <QAction>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTest>

#include <memory>

using namespace horvik;
using namespace horvik::test;
namespace viewtag = core::viewtag;

namespace {

// One tree panel per category system side by side (slots 0..n-1), two lower panels after them.
class TreesView : public app::View {
public:
    // Copies the administration view's traits and changes only the content kind to trees plus
    // lower panels. The constexpr lambda builds the value at compile time.
    static constexpr app::ViewTraits kTraits = [] {
        app::ViewTraits traits = app::AdminView::kTraits;
        traits.content = app::ViewContent::TreesAndLower;
        return traits;
    }();
    const app::ViewTraits& traits() const override { return kTraits; }

    // Counts builds so tests can see rebuilds. With three systems the upper splitter gets slots 0,
    // 1 and 2 at default width 120, and the lower one gets slots 3 and 4 at 200.
    void build(app::ViewFrame& frame) override {
        ++builds;
        const int trees = static_cast<int>(document->systemCount());
        m_upper = split(frame.upperArea(), trees, 0, 120);
        m_lower = split(frame.lowerArea(), 2, trees, 200);
    }
    // The panel objects are dropped before the splitters. Deleting each splitter also deletes the
    // child widgets those panels wrapped.
    void teardown(app::ViewFrame&) override {
        m_panels.clear();
        delete m_upper;
        delete m_lower;
    }
    // Hands out plain pointers in build order while the view keeps ownership.
    std::vector<app::ZolPanel*> layoutPanels() override {
        std::vector<app::ZolPanel*> out;
        for (auto& p : m_panels) {
            out.push_back(p.get());
        }
        return out;
    }
    // Panel index equals slot number, because the upper panels are pushed before the lower ones
    // and each in slot order.
    int width(std::size_t panel) const { return m_panels.at(panel)->size(); }
    void setWidth(std::size_t panel, int width) { m_panels.at(panel)->setSize(width); }
    // The first lower panel's index is the system count, e.g. 3 with three trees.
    std::size_t lowerPanel() const { return document->systemCount(); }

    // Must be set before the view is registered or built, because build reads the system count
    // through it.
    core::AdvTimerFile* document = nullptr;
    int builds = 0;

private:
    QSplitter* split(QWidget* area, int count, int firstSlot, int defaultWidth) {
        // A layout is created only on the first build of an area. Later builds add a new splitter
        // to the existing layout.
        if (area->layout() == nullptr) {
            new QHBoxLayout(area);
        }
        auto* splitter = new QSplitter(Qt::Horizontal, area);
        area->layout()->addWidget(splitter);
        for (int i = 0; i < count; ++i) {
            auto* w = new QWidget(splitter);
            splitter->addWidget(w);
            m_panels.push_back(std::make_unique<app::WidgetPanel>(firstSlot + i, w, defaultWidth));
        }
        return splitter;
    }

    QSplitter* m_upper = nullptr;
    QSplitter* m_lower = nullptr;
    std::vector<std::unique_ptr<app::WidgetPanel>> m_panels;
};

// Starts the program with the stand-in view offered and the first example open.
app::TATL& startWithView(AppFixture& f, TreesView& view) {
    // The document pointer is set before registerView so a build triggered from there finds it.
    // OpenExample0 then opens the first example.
    app::TATL& w = f.start();
    view.document = &w.document();
    w.registerView(&view);
    w.findChild<QAction*>(QStringLiteral("OpenExample0"))->trigger();
    return w;
}

// Returns the size stored in the window state for a slot, or -1 when the state holds fewer slots.
int storedSize(const app::TATL& w, std::size_t slot) {
    const auto& states = w.state().panelStates;
    if (slot >= states.size()) {
        return -1;
    }
    core::PanelState s;
    core::decodePanelState(states[slot], s);
    return s.size;
}

// View switches are queued, so the test waits with QTRY_COMPARE until the tag changes.
void choose(app::TATL& w, const char* viewEntry, int tag) {
    w.findChild<QAction*>(QString::fromLatin1(viewEntry))->trigger();
    QTRY_COMPARE(w.currentView(), tag);
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void panelStatesFollowTheViewAcrossSwitchesAndRuns();
    void addingACategorySystemResetsTheTreeStates();
    void restoreDefaultLayout();
    void navigationKeepsAHistoryToGoBackThrough();
    void theDuePanelGoesBelowTheViewsThatShowIt();
};

void LayoutTest::panelStatesFollowTheViewAcrossSwitchesAndRuns() {
    TreesView view;
    TreesView again; // the next run's (both outlive the window)
    AppFixture f;
    app::TATL& w = startWithView(f, view);
    w.findChild<QAction*>(QStringLiteral("Admin1"))->trigger();
    QCOMPARE(w.currentView(), viewtag::kMain); // the switch is queued, so it runs after the handler
    QTRY_COMPARE(w.currentView(), viewtag::kAdmin);
    QCOMPARE(view.width(0), 120);
    QCOMPARE(view.width(view.lowerPanel()), 200);

    // Leaving the view stores its panels. Slot 0 keeps 210, and slot 3, the first lower panel
    // behind three trees, keeps 330. The stored tree count is 3.
    view.setWidth(0, 210);
    view.setWidth(view.lowerPanel(), 330);
    choose(w, "Main1", viewtag::kMain);
    QCOMPARE(storedSize(w, 0), 210);
    QCOMPARE(storedSize(w, 3), 330);
    QCOMPARE(w.state().layoutTreeCount, 3);

    // Coming back restores the stored widths, not the defaults of 120 and 200.
    choose(w, "Admin1", viewtag::kAdmin);
    QCOMPARE(view.width(0), 210);
    QCOMPARE(view.width(view.lowerPanel()), 330);

    // After a close and restart a fresh view object is registered. Its widths can then come only
    // from the saved settings.
    QVERIFY(f.close());
    app::TATL& next = f.start();
    again.document = &next.document();
    next.registerView(&again);
    // The program starts in the administration view it was closed in; choosing it builds it again.
    choose(next, "Admin1", viewtag::kAdmin);
    QTRY_COMPARE(again.builds, 1);
    QCOMPARE(again.width(0), 210);
    QCOMPARE(again.width(again.lowerPanel()), 330);
}

void LayoutTest::addingACategorySystemResetsTheTreeStates() {
    TreesView view;
    AppFixture f;
    app::TATL& w = startWithView(f, view);
    choose(w, "Admin1", viewtag::kAdmin);
    view.setWidth(0, 210);
    view.setWidth(view.lowerPanel(), 330);
    choose(w, "Main1", viewtag::kMain);

    // A fourth system changes the tree count from the stored 3 to 4, so the tree widths fall back
    // to 120. The lower state survives its move from slot 3 to slot 4 and keeps 330.
    w.document().addCategorySystem("Locations", false);
    choose(w, "Admin1", viewtag::kAdmin);
    QCOMPARE(w.state().layoutTreeCount, 4);
    QCOMPARE(view.width(0), 120);
    QCOMPARE(view.width(view.lowerPanel()), 330);
}

void LayoutTest::restoreDefaultLayout() {
    TreesView view;
    AppFixture f;
    app::TATL& w = startWithView(f, view);
    choose(w, "Admin1", viewtag::kAdmin);
    view.setWidth(0, 210);
    w.frame().setUpperHeight(100);
    const int builds = view.builds;

    // The default layout resizes the window to 630 by 460 and records that width. It rebuilds the
    // view once, with panel widths at their defaults.
    w.findChild<QAction*>(QStringLiteral("Defaultlayout"))->trigger();
    QCOMPARE(w.geometry().size(), QSize(630, 460));
    QCOMPARE(w.state().width, 630);
    QCOMPARE(view.builds, builds + 1);
    QCOMPARE(view.width(0), 120);
    // The upper area gets about five eighths of the available height, within 6 pixels. The stored
    // upper height is reset to 0.
    QVERIFY(qAbs(w.frame().upperHeight() - w.frame().availableHeight() * 5 / 8) <= 6);
    QCOMPARE(w.state().upperHeight, 0);
}

void LayoutTest::navigationKeepsAHistoryToGoBackThrough() {
    TreesView view;
    AppFixture f;
    app::TATL& w = startWithView(f, view);
    app::ViewFrame& frame = w.frame();

    // goToViewWithHistory records the main view. The back button is then labelled with BackTo and
    // the main view's name, and the to-main button shows too.
    w.goToViewWithHistory(viewtag::kAdmin);
    QTRY_COMPARE(w.currentView(), viewtag::kAdmin);
    QVERIFY(frame.backButton()->isVisible());
    QCOMPARE(frame.backButton()->text().toStdString(), f.text("views.BackTo") + " " + f.text("views.Main"));
    QVERIFY(frame.toMainButton()->isVisible());

    // Choosing the current view again rebuilds it and keeps the history.
    const int builds = view.builds;
    // Choosing the shown view again rebuilds it without pushing it onto the history, which still
    // holds only the main view.
    choose(w, "Admin1", viewtag::kAdmin);
    QTRY_COMPARE(view.builds, builds + 1);
    QCOMPARE(w.navigation().history(), std::vector<int>{viewtag::kMain});

    // Escape presses "back" while it is shown...
    QTest::keyClick(&frame, Qt::Key_Escape);
    QTRY_COMPARE(w.currentView(), viewtag::kMain);
    // Going back pops the only entry, and the main view shows no navigation buttons.
    QVERIFY(!w.navigation().canGoBack());
    QVERIFY2(!frame.toMainButton()->isVisible(), "the main view has no navigation buttons");

    // ...and "to main" when there is no history.
    w.goToView(viewtag::kAdmin);
    QTRY_COMPARE(w.currentView(), viewtag::kAdmin);
    QVERIFY(!frame.backButton()->isVisible());
    // The extra button leads to the main view and records the administration view in the history,
    // so goBack returns there. The extra button is gone after that switch.
    w.showExtraNavigation(QStringLiteral("Overview"), viewtag::kMain);
    QVERIFY(frame.extraButton()->isVisible());
    QTest::mouseClick(frame.extraButton(), Qt::LeftButton);
    QTRY_COMPARE(w.currentView(), viewtag::kMain);
    QCOMPARE(w.navigation().history(), std::vector<int>{viewtag::kAdmin});
    w.goBack();
    QTRY_COMPARE(w.currentView(), viewtag::kAdmin);
    QVERIFY(!frame.extraButton()->isVisible());
    // With an empty history, Escape acts as the to-main button.
    QTest::keyClick(&frame, Qt::Key_Escape);
    QTRY_COMPARE(w.currentView(), viewtag::kMain);
    w.goBack(); // nothing to go back to: nothing happens
    // Any queued switch would run here, so the unchanged view proves goBack on an empty history
    // did nothing.
    QCoreApplication::processEvents();
    QCOMPARE(w.currentView(), viewtag::kMain);
}

void LayoutTest::theDuePanelGoesBelowTheViewsThatShowIt() {
    TreesView view;
    AppFixture f;
    {
        // The options file is written before the start so ShowDue=1 is read while the window
        // starts.
        QFile ini(QString::fromStdString(f.settingsFolder() + "options.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Visual]\nShowDue=1\n");
    }
    app::TATL& w = startWithView(f, view);
    int made = 0;
    // Counts created due panels, to show the factory is called only when a view needs one.
    w.setDuePanelFactory([&made](QWidget* parent) {
        ++made;
        return new QLabel(QStringLiteral("due"), parent);
    });
    QWidget* slot = w.frame().dueSlot();
    for (int tag : {viewtag::kAdmin, viewtag::kMain}) {
        w.goToView(tag);
        QTRY_COMPARE(w.currentView(), tag);
        QVERIFY2(!slot->isVisible(), "the administration and the main view have no due panel");
    }
    // Only the start screen shows the due slot: 80 pixels high, holding one label from the
    // factory.
    w.goToView(viewtag::kStartScreen);
    QTRY_COMPARE(w.currentView(), viewtag::kStartScreen);
    QVERIFY(slot->isVisible());
    QCOMPARE(slot->height(), 80);
    QCOMPARE(slot->findChildren<QLabel*>().size(), 1);
    // Leaving the start screen hides the slot and removes its label. With one creation in total,
    // the panel was made only for the start screen.
    w.goToView(viewtag::kMain);
    QTRY_COMPARE(w.currentView(), viewtag::kMain);
    QVERIFY(!slot->isVisible());
    QCOMPARE(slot->findChildren<QLabel*>().size(), 0);
    QCOMPARE(made, 1);
}

HORVIK_TEST_MAIN(new LayoutTest)
#include "LayoutTest.moc"
