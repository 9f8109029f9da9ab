// The main window's side of its views and menus: the host through which the views reach the window, and the
// window's own commands that the menus and bars route to.
#include "app/shell/TATL.h"

#include "app/shell/FileCommands.h"
#include "app/shell/ViewFrame.h"
#include "app/views/View.h"
#include "core/model/AdvTimerFile.h"
#include "core/time/Clock.h"

#include <cmath>

namespace horvik::app {

class TATL::WindowViewHost : public ViewHost {
public:
    explicit WindowViewHost(TATL& window) : m_window(window) {}

    core::AdvTimerFile& document() override { return m_window.document(); }
    const AppTexts& texts() const override { return m_window.texts(); }
    CatTreeContext& treeContext() override { return m_window.treeContext(); }
    int treeDisplayMode() const override { return m_window.m_displayMode; }
    double today() const override { return std::floor(m_window.m_ctx.clock->now()); }

    bool viewAvailable(int tag) const override { return m_window.viewAvailable(tag); }
    void goToView(int tag) override { m_window.goToView(tag); }
    void selectUser() override { m_window.selectUser(); }
    void openExample(int index) override { m_window.openExample(index); }
    void newDatabase() override { m_window.fileCommands().newFile(); }
    void openDatabase() override { m_window.fileCommands().openWithDialog(core::viewtag::kMain); }

    void treeSelectionChanged() override { m_window.treeSelectionChanged(); }
    void panelsMoved() override {
        // Kept at once, so a crash does not lose what the user arranged.
        if (m_window.m_built != nullptr) {
            ViewFrame::savePanelStates(m_window.m_built->layoutPanels(), m_window.m_state.panelStates);
        }
    }

private:
    TATL& m_window;
};

std::unique_ptr<ViewHost> TATL::makeViewHost() {
    return std::make_unique<WindowViewHost>(*this);
}

void TATL::exitKeepingSessionRunning() {
    // Only the copy that keeps the running sessions can leave one running.
    if (storeAvailable()) {
        m_keepRunningOnClose = true;
        close();
    }
}

void TATL::setHideCompleted(bool hide) {
    m_state.hideCompletedTasks = hide;
    document().setHideCompleted(hide);
}

} // namespace horvik::app
