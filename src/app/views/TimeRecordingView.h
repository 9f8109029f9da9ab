#pragma once

#include "app/views/CatTreesView.h"
#include "core/shell/ViewTable.h"

namespace horvik::app {

/// Time recording (view 1): choose a category in every tree and press Start; while a session runs, the
/// running-session bar takes the place of the Start bar.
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

    explicit TimeRecordingView(ViewHost& host) : CatTreesView(host, core::TreeMode::RecordTree) {}
    const ViewTraits& traits() const override { return kTraits; }
};

} // namespace horvik::app
