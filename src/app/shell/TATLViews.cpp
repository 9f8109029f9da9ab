// The main window's side of its views and menus: the host through which the views reach the window, the
// registry of views, navigation between them and building the one on screen, and the window's own commands
// that the menus and bars route to.
#include "app/shell/TATL.h"

#include "app/lists/AppPrompter.h"
#include "app/lists/CatTreeCommands.h"
#include "app/lists/TCatTree.h"
#include "app/lists/TSessionForm.h"
#include "app/shell/CatTreeArea.h"
#include "app/shell/FileCommands.h"
#include "app/shell/FixedBars.h"
#include "app/shell/MainMenus.h"
#include "app/shell/TimeRecorder.h"
#include "app/shell/ViewFrame.h"
#include "app/shell/ZolPanel.h"
#include "app/views/CatTreesView.h"
#include "app/views/View.h"
#include "core/model/AdvTimerFile.h"
#include "core/shell/PanelLayout.h"
#include "core/time/Clock.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace horvik::app {

namespace viewtag = core::viewtag;

namespace {
// Window size in pixels restoreDefaultLayout uses, centred on the primary screen's available area.
constexpr int kDefaultLayoutWidth = 630;
constexpr int kDefaultLayoutHeight = 460;
} // namespace

// The host the views reach the window through: each call is forwarded to the window, some straight
// to its private members; it holds a reference, so it must not outlive the window.
class TATL::WindowViewHost : public ViewHost {
public:
    explicit WindowViewHost(TATL& window) : m_window(window) {}

    core::AdvTimerFile& document() override { return m_window.document(); }
    const AppTexts& texts() const override { return m_window.texts(); }
    CatTreeContext& treeContext() override { return m_window.treeContext(); }
    int treeDisplayMode() const override { return m_window.m_displayMode; }
    // Today is the clock's value floored to a whole day, e.g. 45000.75 becomes 45000.
    double today() const override { return std::floor(m_window.m_ctx.clock->now()); }
    const core::DateTimeFormatter& dates() const override { return m_window.formatter(); }
    ExportServices exportServices() override { return m_window.exportServices(); }
    int runDialog(QDialog& dialog) override { return m_window.runDialog(dialog); }

    bool viewAvailable(int tag) const override { return m_window.viewAvailable(tag); }
    void goToView(int tag) override { m_window.goToView(tag); }
    void goToViewWithHistory(int tag) override { m_window.goToViewWithHistory(tag); }
    void selectUser() override { m_window.selectUser(); }
    void openExample(int index) override { m_window.openExample(index); }
    void newDatabase() override { m_window.fileCommands().newFile(); }
    void openDatabase() override { m_window.fileCommands().openWithDialog(core::viewtag::kMain); }

    void treeSelectionChanged() override { m_window.treeSelectionChanged(); }
    TCatSysDialog& categoryDialog() override { return m_window.catSysDialog(); }
    void recordOnItem(std::int32_t gid) override { m_window.recordOnItem(gid); }
    void panelsMoved() override {
        // Kept at once, so a crash does not lose what the user arranged.
        if (m_window.m_built != nullptr) {
            ViewFrame::savePanelStates(m_window.m_built->layoutPanels(), m_window.m_state.panelStates);
        }
    }
    void editSession(core::Period& session) override { m_window.editSession(session); }
    void addManualSession() override { m_window.recorder().addSession(); }
    void startRecording() override { m_window.recorder().start(); }
    // Reports the window's running flag, which reconcile keeps equal to whether the document has a
    // running session.
    bool recording() const override { return m_window.running(); }
    void stopRecording() override { m_window.recorder().stop(); }
    bool onlyMe() const override { return m_window.m_onlyMe; }
    void setOnlyMe(bool on) override { m_window.setOnlyMe(on); }
    FixedBars* fixedBars() override { return &m_window.bars(); }
    void listSessions(core::Category* category, std::optional<int> day) override {
        m_window.listSessions(category, day);
    }

private:
    TATL& m_window;
};

std::unique_ptr<ViewHost> TATL::makeViewHost() {
    return std::make_unique<WindowViewHost>(*this);
}

// A second view with the same tag replaces the first; the View menu is rebuilt on each
// registration, so it lists exactly the registered views.
void TATL::registerView(View* view) {
    m_views[view->tag()] = view;
    rebuildViewMenu();
}

bool TATL::viewAvailable(int tag) const {
    return m_views.count(tag) != 0;
}

const ViewTraits* TATL::traitsOf(int tag) const {
    const auto found = m_views.find(tag);
    return found != m_views.end() ? &found->second->traits() : nullptr;
}

void TATL::rebuildViewMenu() {
    std::vector<const ViewTraits*> views;
    for (const auto& [tag, view] : m_views) {
        views.push_back(&view->traits());
    }
    m_menus->setViews(std::move(views));
}

// Queued rather than direct: the switch runs after the current handler returns, so a view can ask
// to leave while its own code is still on the stack without being torn down beneath it.
void TATL::goToView(int tag) {
    QMetaObject::invokeMethod(
        this,
        [this, tag] {
            m_nav.goTo(tag);
            switchView(m_nav.current());
        },
        Qt::QueuedConnection);
}

// Like goToView, but the navigator records the way here, so goBack can return.
void TATL::goToViewWithHistory(int tag) {
    QMetaObject::invokeMethod(
        this,
        [this, tag] {
            m_nav.goToWithHistory(tag);
            switchView(m_nav.current());
        },
        Qt::QueuedConnection);
}

// With no history the current view stays as it is.
void TATL::goBack() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (const auto tag = m_nav.back()) {
                switchView(*tag);
            }
        },
        Qt::QueuedConnection);
}

// The tag kept here is cleared with the caption on every tearDown, so extra navigation lasts only
// for the view built now.
void TATL::showExtraNavigation(const QString& caption, int tag) {
    m_extraNavTag = tag;
    m_frame->setExtraNavigation(caption);
}

void TATL::switchView(int tag) {
    // m_switching is true only while the old view is torn down and the new one built.
    m_switching = true;
    tearDown();
    m_nav.setCurrent(tag);
    buildView();
    m_switching = false;
}

// Panel states are saved before the view tears down, while its panels still exist; then bars, due
// panel and extra navigation are cleared so the next build starts empty.
void TATL::tearDown() {
    if (m_built == nullptr) {
        return;
    }
    ViewFrame::savePanelStates(m_built->layoutPanels(), m_state.panelStates);
    m_built->teardown(*m_frame);
    m_built = nullptr;
    m_bars->hideAll();
    delete m_duePanel;
    m_duePanel = nullptr;
    m_frame->dueSlot()->hide();
    m_frame->setExtraNavigation({});
    m_extraNavTag = -1;
}

// From the start screen the current tag is moved to afterStartScreen first, so the next build does
// not show the start screen again.
void TATL::tearDownView(int afterStartScreen) {
    if (m_nav.current() == viewtag::kStartScreen) {
        m_nav.setCurrent(afterStartScreen);
    }
    tearDown();
}

void TATL::buildView() {
    if (m_built != nullptr) {
        tearDown();
    }
    // An unregistered tag falls back to the main view, which must itself be registered, or at()
    // below throws.
    if (!viewAvailable(m_nav.current())) {
        m_nav.setCurrent(viewtag::kMain);
    }
    const int tag = m_nav.current();
    View* view = m_views.at(tag);
    const ViewTraits& traits = view->traits();
    m_menus->showCurrentView(traits);
    // The stored user is selected in the users tree before applyOnlyMe below, so the filter uses
    // that user.
    applyStoredCurrentUser();
    prepareTodoView(tag);
    // Panel states are fitted to the document's number of category systems before
    // restorePanelStates uses them below.
    m_state.layoutTreeCount = core::adjustPanelStates(m_state.panelStates, m_state.layoutTreeCount,
                                                      static_cast<std::int32_t>(m_doc->systemCount()));
    if (tag != viewtag::kStartScreen) {
        m_state.showStartScreen = false;
    }
    // Views without a user choice switch Only me on, and it stays on after leaving them.
    if (traits.userFilter != UserFilter::Choice) {
        m_onlyMe = true;
    }
    // Views with UserFilter::None leave the document's user filter as it is.
    if (m_onlyMe && traits.userFilter != UserFilter::None) {
        applyOnlyMe();
    }

    m_frame->setCaption(m_texts.keyText(traits.captionKey));
    updateNavigation();
    m_bars->show(traits.bars, m_running);
    refreshFilterText();
    // Centred views leave the frame's split untouched.
    if (traits.content != ViewContent::Centred) {
        m_frame->showSplit(traits.content == ViewContent::TreesAndLower);
    }
    view->build(*m_frame);
    m_built = view;
    // The due panel needs all three: the view asks for it, the option is on and a factory was set;
    // the slot's layout is made on first use and reused afterwards.
    if (traits.duePanel && m_options.showDue && m_dueFactory) {
        if (m_frame->dueSlot()->layout() == nullptr) {
            auto* dueLayout = new QVBoxLayout(m_frame->dueSlot());
            dueLayout->setContentsMargins(0, 0, 0, 0);
        }
        m_duePanel = m_dueFactory(m_frame->dueSlot());
        m_frame->dueSlot()->layout()->addWidget(m_duePanel);
        m_frame->dueSlot()->show();
    }
    // Settled before the stored sizes are applied so availableHeight reflects the built view, and
    // again afterwards to take the new upper height.
    m_frame->settleLayout();
    if (traits.content == ViewContent::TreesAndLower) {
        applyStoredSizes(tag);
        m_frame->settleLayout();
    }
    ViewFrame::restorePanelStates(view->layoutPanels(), m_state.panelStates);
    m_bars->refreshSelection();
    const auto panels = view->layoutPanels();
    if (!panels.empty() && panels.front()->acceptsFocus()) {
        panels.front()->focus();
    }
    todoViewBuilt(tag);
}

// Back shows only in views that are not centred, with a registered view in the history, and not in
// time recording while a session runs; its caption is "Back to" and the previous view's backKey
// text, or its caption when backKey is empty.
void TATL::updateNavigation() {
    const int tag = m_nav.current();
    const bool centred = traitsOf(tag)->content == ViewContent::Centred;
    const bool runningInRecording = tag == viewtag::kTimeRecording && runningSession() != nullptr;
    const ViewTraits* previous = m_nav.canGoBack() ? traitsOf(m_nav.history().back()) : nullptr;
    const bool showBack = !centred && previous != nullptr && !runningInRecording;
    QString backCaption;
    if (showBack) {
        backCaption = m_texts.keyText("views.BackTo") + QStringLiteral(" ") +
                      m_texts.keyText(previous->backKey.empty() ? previous->captionKey : previous->backKey);
    }
    m_frame->setNavigation(showBack, backCaption, !centred);
}

// Views with ownSplitHeights keep their own upper height and split; when chooseUpperHeight does
// not take the stored value, the height available now is kept as the client height for next time.
void TATL::applyStoredSizes(int tag) {
    const bool manual = traitsOf(tag)->ownSplitHeights;
    std::int32_t& height = manual ? m_state.upperHeightManualEntry : m_state.upperHeight;
    const std::int32_t split = manual ? m_state.lowerSplitManualEntry : m_state.lowerSplit;
    const int available = m_frame->availableHeight();
    const core::UpperHeight upper = core::chooseUpperHeight(height, split, m_state.clientHeight, available);
    m_frame->setUpperHeight(upper.height);
    if (!upper.fromStored) {
        m_state.clientHeight = available;
    }
}

// The stored user is selected only if it is a live category of the users tree; otherwise the
// tree's selection stays.
void TATL::applyStoredCurrentUser() {
    core::CatSys* users = m_doc->usersTree();
    if (users == nullptr || m_state.currentUser < 0) {
        return;
    }
    core::GidObj* object = m_doc->findObject(m_state.currentUser);
    if (object != nullptr && object->kind() == core::GidObj::Kind::Category && !object->deleted()) {
        auto* user = static_cast<core::Category*>(object);
        if (user->system() == users) {
            users->setSelected(user);
        }
    }
}

// With no users tree or no selected user the filter is left as it is.
void TATL::applyOnlyMe() {
    core::CatSys* users = m_doc->usersTree();
    if (users == nullptr || users->selected() == nullptr) {
        return;
    }
    m_doc->setFilterCategory(users, users->selected());
}

void TATL::restoreDefaultLayout() {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // m_placing is true only around the geometry change; recordPlacement then keeps the new
    // placement.
    m_placing = true;
    setWindowState(windowState() & ~Qt::WindowMaximized);
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(kDefaultLayoutWidth, kDefaultLayoutHeight),
                                    screen));
    m_placing = false;
    recordPlacement();
    // Torn down before the sizes and panel states are cleared, since tearDown saves the current
    // panel states into m_state; the build after the clearing starts from them empty.
    tearDown();
    m_state.upperHeight = 0;
    m_state.lowerSplit = 0;
    m_state.upperHeightManualEntry = 0;
    m_state.lowerSplitManualEntry = 0;
    m_state.panelStates.clear();
    buildView();
}

void TATL::exitKeepingSessionRunning() {
    // Only the copy that keeps the running sessions can leave one running.
    if (storeAvailable()) {
        // Set before close(), so the close already sees it.
        m_keepRunningOnClose = true;
        close();
    }
}

// Adds a subcategory under the root of the first built tree that shows this system; nothing
// happens when no trees view is built or no tree shows it.
void TATL::addToTree(core::CatSys* system) {
    CatTreesView* view = builtTreesView();
    if (view == nullptr || view->trees() == nullptr || system == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < view->trees()->count(); ++i) {
        TCatTree* tree = view->trees()->tree(i);
        if (tree->categorySystem() == system && tree->commands() != nullptr) {
            tree->reveal(system->root());
            tree->commands()->addSubcategory();
            return;
        }
    }
}

// Kept in both m_state and the document.
void TATL::setHideCompleted(bool hide) {
    m_state.hideCompletedTasks = hide;
    document().setHideCompleted(hide);
}

} // namespace horvik::app
