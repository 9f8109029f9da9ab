/*
 * Builds the due panel's messages, the question asked before adding an item and the properties
 * window's lines, all through the document's translations and date formatter. dueMessages starts
 * with the running session, if any, then takes every undeleted, open item with a due date on or
 * before today's day, orders them by due date and adds lateText to each. planProperties lists one
 * category path per system, then the time spent, then the item's own fields, with its times cut to
 * minutes.
 */
#include "core/lists/PlanTexts.h"

#include "core/lang/InSentence.h"
#include "core/lists/PlanRows.h"
#include "core/lists/SelectionText.h"
#include "core/model/AdvTimerFile.h"
#include "core/time/DateTime.h"
#include "core/time/DateTimeFormatter.h"
#include "core/time/LengthText.h"

#include <algorithm>
#include <cmath>

namespace horvik::core {

namespace {

// Keeps the first five characters of the ISO time, its hours and minutes.
std::string minuteStamp(double dateTime) {
    return formatIsoDate(dateTime) + " " + formatIsoTime(dateTime).substr(0, 5);
}

} // namespace

std::string lateText(const AdvTimerFile& document, long long daysLate) {
    // A due day of today gives 0; dueMessages never passes less, since it only takes items due
    // today or earlier.
    if (daysLate <= 0) {
        return " (" + document.translate("today") + ")";
    }
    if (daysLate == 1) {
        return " (1 " + document.translate("day") + " " + document.translate("late") + ")";
    }
    // From two days on, the plural unit goes through inSentence, so 3 gives " (3 days late)".
    return " (" + std::to_string(daysLate) + " " +
           inSentence([&document](const std::string& key) { return document.translate(key); }, "Days") + " " +
           document.translate("late") + ")";
}

std::vector<DueMessage> dueMessages(const AdvTimerFile& document, double today) {
    std::vector<DueMessage> out;
    if (const Period* running = document.currentSession()) {
        out.push_back({DueMessage::Kind::RunningSession,
                       document.translate("main.sessionrun") + " " + running->itemText() + ".", -1});
    }
    std::vector<const Plan*> due;
    // Whole days are compared, so an item due at 45000.9 counts as due on 45000.3 and reads
    // "today".
    const double day = std::floor(today);
    for (const Plan* p : document.items()) {
        // A due date of 0 means the item has none.
        if (!p->deleted() && !p->isCompleted() && p->dueDate != 0 && std::floor(p->dueDate) <= day) {
            due.push_back(p);
        }
    }
    // A stable sort keeps items with the same due date in the document's order.
    std::stable_sort(due.begin(), due.end(), [](const Plan* a, const Plan* b) { return a->dueDate < b->dueDate; });
    for (const Plan* p : due) {
        // For example, today 45003.2 and due 45000.7 give 45003 - 45000 = 3 days late.
        const auto late = static_cast<long long>(day - std::floor(p->dueDate));
        out.push_back({DueMessage::Kind::DueItem,
                       oneLine(p->itemText()) + " " + document.translate("main.isdue") + " " +
                           document.formatter().shortDate(p->dueDate) + lateText(document, late) + ".",
                       p->gid()});
    }
    return out;
}

std::string newItemQuestion(const AdvTimerFile& document, const Plan& item) {
    // Without text, the translated placeholder stands in; otherwise the text appears quoted, on
    // one line.
    const std::string what = item.text.empty() ? document.translate("task.emptyDescr") : "'" + oneLine(item.text) + "'";
    // Copied into const pointers because plainSelectionText takes that type; an empty slot shows
    // as "......".
    std::vector<const Category*> cats(item.categories().begin(), item.categories().end());
    return document.translate("task.AddNew") + " " + what + " " + document.translate("task.onCat") + " " +
           plainSelectionText(cats) + ".";
}

std::vector<PropertyLine> planProperties(const AdvTimerFile& document, const Plan& item) {
    const auto t = [&document](const char* key) { return document.translate(key); };
    std::vector<PropertyLine> lines;
    lines.push_back({"", t("task.Categories") + ":"});
    // One line per system, "......" where the item has no category in it.
    for (std::size_t i = 0; i < document.systemCount(); ++i) {
        const Category* c = item.categoryOf(i);
        lines.push_back({document.systems()[i]->name() + ":", c != nullptr ? categoryPath(*c, " / ") : "......"});
    }
    lines.push_back({"", t("task.SpentExplain") + ":"});
    std::string spent = lengthText(document.spentTime(&item)) + " [" + t("hourAb") + ":" + t("minuteAb") + "]";
    // A non-empty filter text adds the translated in-filter note to the spent value.
    if (!document.filterText().empty()) {
        spent += " " + t("taskprop.inFilter");
    }
    lines.push_back({t("task.spent") + ":", spent});
    lines.push_back({"", t("task.Properties") + ":"});
    lines.push_back({t("task.State") + ":", t(item.isCompleted() ? "task.completed" : "task.notcompleted")});
    lines.push_back({t("task.Priority") + ":", std::to_string(item.priority)});
    lines.push_back({t("task.ExtraText") + ":", item.text});
    lines.push_back({t("task.Created") + ":", minuteStamp(item.addTime)});
    // An open item shows "nostop"; a completed one with a finish date of 0 shows "unknown".
    std::string finished = t("task.nostop");
    if (item.isCompleted()) {
        finished = item.finishDate != 0 ? minuteStamp(item.finishDate) : t("unknown");
    }
    lines.push_back({t("StopDate") + ":", finished});
    return lines;
}

} // namespace horvik::core
