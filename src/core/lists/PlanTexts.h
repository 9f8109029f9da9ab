#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace horvik::core {

class AdvTimerFile;
class Plan;

// What the due panel and the properties window say about to-do items, in the document's language and date
// format.

/// One message of the due panel.
struct DueMessage {
    enum class Kind { RunningSession, DueItem };
    Kind kind;
    std::string text;
    std::int32_t itemGid = -1; // the due item
};

/// How late an item due `daysLate` days ago is: " (today)", " (1 day late)", " (3 days late)"; the plural
/// unit starts with a small letter inside the sentence.
std::string lateText(const AdvTimerFile& document, long long daysLate);

/// The due panel: the current session, then every open item due on `today` (a day number) or earlier, by due
/// date, each saying how late it is.
std::vector<DueMessage> dueMessages(const AdvTimerFile& document, double today);

/// The question before a new item is added: what it says and where it is filed.
std::string newItemQuestion(const AdvTimerFile& document, const Plan& item);

/// One line of the properties window: a caption and its value, or (empty caption) a heading.
struct PropertyLine {
    std::string caption;
    std::string value;
    bool heading() const { return caption.empty(); }
};

/// The properties window's lines for an item: its categories, the time spent on them, and its own fields.
std::vector<PropertyLine> planProperties(const AdvTimerFile& document, const Plan& item);

} // namespace horvik::core
