/*
 * Builds the main view's notice list from the document: at most one running-session notice, then
 * one notice per due item, with lateness counted in whole days.
 */
#include "core/shell/MainNotices.h"

#include "core/lang/InSentence.h"
#include "core/model/AdvTimerFile.h"

#include <cmath>

namespace horvik::core {

std::vector<MainNotice> mainNotices(const AdvTimerFile& document, double today,
                                    const std::function<std::string(const std::string&)>& translate) {
    std::vector<MainNotice> notices;
    // The current session is preferred; otherwise the first of the running sessions is shown.
    Period* running = document.currentSession();
    if (running == nullptr && !document.runningSessions().empty()) {
        running = document.runningSessions().front();
    }
    if (running != nullptr) {
        notices.push_back({MainNotice::Kind::RunningSession,
                           translate("main.sessionrun") + " " + running->itemText() + ".", nullptr});
    }
    for (Plan* item : document.items()) {
        // A due date of 0 means the item has none.
        if (item->deleted() || item->isCompleted() || item->dueDate == 0) {
            continue;
        }
        // Both values are floored, so the time of day is ignored. Example: today 45001.7 and due
        // 45000.2 give 1, shown as "(1 late)"; a future due date gives a negative value and is
        // skipped.
        const auto late = static_cast<long long>(std::floor(today) - std::floor(item->dueDate));
        if (late < 0) {
            continue;
        }
        std::string text = translate("main.isdue") + " " + item->itemText();
        if (late == 0) {
            text += " (" + translate("today") + ")";
        } else if (late == 1) {
            text += " (1 " + translate("late") + ")";
        } else {
            // From two days on, the count is followed by the translated "Days" put into sentence
            // form, then "late".
            text += " (" + std::to_string(late) + " " + inSentence(translate, "Days") + " " + translate("late") + ")";
        }
        notices.push_back({MainNotice::Kind::DueItem, text + ".", item});
    }
    return notices;
}

} // namespace horvik::core
