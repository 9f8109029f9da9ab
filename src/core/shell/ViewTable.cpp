#include "core/shell/ViewTable.h"

#include <array>

namespace horvik::core {

const std::vector<ViewInfo>& viewTable() {
    static const std::vector<ViewInfo> kTable = {
        {viewtag::kAdmin, "Admin1", 0, "menu.Admin1"},
        {viewtag::kTimeRecording, "TimeRec1", 2, "menu.TimeRec1"},
        {viewtag::kMain, "Main1", 1, "menu.Main1"},
        {viewtag::kManualEntry, "Manual1", 3, "menu.Manual1"},
        {viewtag::kStatistics, "Stats1", 9, "menu.Stats1"},
        {viewtag::kCalendar, "Calendar1", 4, "menu.Calendar1"},
        {viewtag::kTodo, "Todo1", 5, "menu.Todo1"},
        {viewtag::kNewTodo, "", -1, "task.AddNew"},
        {viewtag::kTimesheets, "Timesheets1", 7, "views.Timesheet"},
        {viewtag::kRelated, "Related1", -1, "menu.Related1"},
        {viewtag::kSessionList, "Session1", 6, "menu.Session1"},
        {viewtag::kActivity, "Activity1", 8, "menu.Activity1"},
        {viewtag::kStartScreen, "", -1, "views.StartUp"},
    };
    return kTable;
}

const ViewInfo* findView(int tag) {
    for (const ViewInfo& v : viewTable()) {
        if (v.tag == tag) {
            return &v;
        }
    }
    return nullptr;
}

std::optional<std::string_view> backCaptionKey(int tag) {
    static constexpr std::array<std::string_view, 9> kKeys = {"views.Admin",    "views.Timer",     "views.Main",
                                                              "views.Latest",   "views.TimeEntry", "views.Statistics",
                                                              "views.Calendar", "views.ToDoList",  "views.AddToDo"};
    if (tag < 0 || tag >= static_cast<int>(kKeys.size())) {
        return std::nullopt;
    }
    return kKeys[static_cast<std::size_t>(tag)];
}

bool showsDuePanel(int tag, bool showDue) {
    return showDue && tag != viewtag::kAdmin && tag != viewtag::kMain && tag != viewtag::kTodo;
}

bool isCentredView(int tag) {
    return tag == viewtag::kMain || tag == viewtag::kStartScreen;
}

void ViewHistory::goTo(int tag) {
    if (tag != m_current) {
        m_history.clear();
    }
    m_current = tag;
}

void ViewHistory::goToWithHistory(int tag) {
    m_history.push_back(m_current);
    m_current = tag;
}

std::optional<int> ViewHistory::back() {
    if (m_history.empty()) {
        return std::nullopt;
    }
    m_current = m_history.back();
    m_history.pop_back();
    return m_current;
}

} // namespace horvik::core
