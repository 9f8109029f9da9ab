/*
 * The time recording view is the record-mode category trees. While the host reports recording, it
 * adds a real-time statistics panel in the frame's lower area. The panel is created in build,
 * deleted in teardown and the destructor, and recomputed on each refresh.
 */
#include "app/views/TimeRecordingView.h"

#include "app/reports/RTStat.h"
#include "app/shell/ViewFrame.h"
#include "app/views/ViewHost.h"

#include <QVBoxLayout>

namespace horvik::app {

TimeRecordingView::TimeRecordingView(ViewHost& host) : CatTreesView(host, core::TreeMode::RecordTree), m_host(host) {}

TimeRecordingView::~TimeRecordingView() {
    delete m_rtStat;
}

void TimeRecordingView::build(ViewFrame& frame) {
    // The window builds this view again whenever recording starts or stops, so the panel is there exactly
    // while a session runs.
    const bool running = m_host.recording();
    if (running) {
        // The split is requested before the trees are built.
        frame.showSplit(true);
    }
    CatTreesView::build(frame);
    if (!running) {
        return;
    }
    QWidget* lower = frame.lowerArea();
    // The lower area's layout is created once and reused on later builds.
    if (lower->layout() == nullptr) {
        auto* layout = new QVBoxLayout(lower);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    m_rtStat = new RTStat(m_host.document(), m_host.texts(), m_host.dates(), lower);
    lower->layout()->addWidget(m_rtStat);
}

void TimeRecordingView::teardown(ViewFrame& frame) {
    // Setting the pointer to null keeps refresh and the destructor from touching a deleted panel.
    delete m_rtStat;
    m_rtStat = nullptr;
    CatTreesView::teardown(frame);
}

void TimeRecordingView::refresh() {
    CatTreesView::refresh();
    if (m_rtStat != nullptr) {
        m_rtStat->recompute();
    }
}

} // namespace horvik::app
