#pragma once

#include <optional>
#include <vector>

namespace horvik::core {

/// View tags of the main window; the settings keep the view to start with by its tag.
namespace viewtag {
inline constexpr int kAdmin = 0;
inline constexpr int kTimeRecording = 1;
inline constexpr int kMain = 2;
inline constexpr int kManualEntry = 4;
inline constexpr int kStatistics = 5;
inline constexpr int kCalendar = 6;
inline constexpr int kTodo = 7;
inline constexpr int kNewTodo = 8;
inline constexpr int kTimesheets = 9;
inline constexpr int kRelated = 10;
inline constexpr int kSessionList = 11;
inline constexpr int kActivity = 12;
inline constexpr int kStartScreen = 30;
} // namespace viewtag

/// The navigation state: the current view and the history that "back" returns through.
class ViewHistory {
public:
    int current() const { return m_current; }
    const std::vector<int>& history() const { return m_history; }
    bool canGoBack() const { return !m_history.empty(); }

    /// A plain switch: another view clears the history; the same view keeps it (the view is rebuilt).
    void goTo(int tag);
    /// A switch that "back" can undo.
    void goToWithHistory(int tag);
    /// The view on top of the history becomes current; none (and no change) when the history is empty.
    std::optional<int> back();
    void clear() { m_history.clear(); }
    /// Sets the current view without touching the history (start-up).
    void setCurrent(int tag) { m_current = tag; }

private:
    int m_current = viewtag::kMain;
    std::vector<int> m_history;
};

} // namespace horvik::core
