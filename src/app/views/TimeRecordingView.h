#pragma once

#include "app/views/CatTreesView.h"
#include "core/shell/ViewTable.h"

namespace horvik::app {

class RTStat;

/// Time recording (view 1): choose a category in every tree and press Start; while a session runs, the
/// running-session bar takes the place of the Start bar and the real-time panel fills the lower area.
class TimeRecordingView : public CatTreesView {
public:
    static constexpr ViewTraits kTraits{
        .tag = core::viewtag::kTimeRecording,
        .captionKey = "menu.TimeRec1",
        .menuItem = "TimeRec1",
        .shortcutDigit = 2,
        .backKey = "views.Timer",
        .bars = Bar::TimeRecording | Bar::Selection,
        .content = ViewContent::Trees,
        .duePanel = true,
        .userFilter = UserFilter::OnlyMe,
        .treeOptions = false,
        .ownSplitHeights = false,
    };

    explicit TimeRecordingView(ViewHost& host);
    ~TimeRecordingView() override;
    const ViewTraits& traits() const override { return kTraits; }

    void build(ViewFrame& frame) override;
    void teardown(ViewFrame& frame) override;
    /// Besides the trees, the real-time panel's totals and targets follow the clock.
    void refresh() override;

    /// The real-time panel while a session runs, else none.
    RTStat* realTimePanel() const { return m_rtStat; }

private:
    ViewHost& m_host;
    RTStat* m_rtStat = nullptr;
};

} // namespace horvik::app
