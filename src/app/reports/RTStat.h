#pragma once

#include "core/model/DocView.h"
#include "core/reports/RealTime.h"

#include <QWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace horvik::core {
class AdvTimerFile;
class DateTimeFormatter;
} // namespace horvik::core

namespace horvik::app {

class AppTexts;
class RTStat;

/// Tells the panel that the document changed, so it takes today's and this week's sessions again.
class RTStatView : public core::view {
public:
    RTStatView(core::AdvTimerFile& document, RTStat& panel);
    ~RTStatView() override;
    RTStatView(const RTStatView&) = delete;
    RTStatView& operator=(const RTStatView&) = delete;

    void subjectChanged(core::doc* subject) override;
    void subjectGoingAway(core::doc* subject) override;

private:
    core::AdvTimerFile* m_document;
    RTStat* m_panel;
};

/// While a session runs: the time spent today and this week and when 4, 8, 36 and 40 hours are reached.
class RTStat : public QWidget {
    Q_OBJECT
public:
    RTStat(core::AdvTimerFile& document, const AppTexts& texts, const core::DateTimeFormatter& dates,
           QWidget* parent = nullptr);
    ~RTStat() override;

    /// Takes today's and this week's sessions from the document, then recomputes.
    void collect();
    /// Totals and targets at the clock's time from the sessions taken; repaints.
    void recompute();

    const core::RealTimeStat& stat() const { return m_stat; }
    /// The nine lines last computed.
    const std::vector<std::pair<std::string, std::string>>& lines() const { return m_lines; }

    void documentGone() { m_document = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    core::AdvTimerFile* m_document;
    const AppTexts& m_texts;
    const core::DateTimeFormatter& m_dates;
    core::RealTimeStat m_stat;
    std::vector<std::pair<std::string, std::string>> m_lines;
    std::unique_ptr<RTStatView> m_view;
};

} // namespace horvik::app
