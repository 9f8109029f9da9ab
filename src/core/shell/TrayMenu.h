#pragma once

#include <optional>
#include <string>
#include <vector>

namespace horvik::core {

class AdvTimerFile;
class Category;
class Period;

// What the notification-area icon offers and says: the recent category combinations of its menu, the
// reminder balloon, and the timer window's text. The window only shows these.

/// One category per category system, in system order, as a session is filed.
using Combination = std::vector<Category*>;

/// How far back the menu looks, and how many combinations it offers.
inline constexpr std::size_t kTrayCombinations = 6;
inline constexpr std::size_t kTraySessionsScanned = 300;

/// The distinct combinations of the latest sessions (walking back from the newest, at most
/// kTraySessionsScanned sessions), most recent first, at most kTrayCombinations. A session that cannot be
/// started again (a category deleted or missing, or filed for another set of trees) offers none.
std::vector<Combination> recentCombinations(const AdvTimerFile& document);

/// The language texts the menu is worded with ("tray.Start", "tray.Switch", "tray.StopActive").
struct TrayMenuTexts {
    std::string start;  // "%s": the combination
    std::string change; // "%s": the combination, while a session runs
    std::string stop;
};

/// One dynamic entry of the menu: the stop entry (no combination) or a combination to start.
struct TrayMenuEntry {
    std::string caption; // "&" doubled, so a menu shows it as written
    std::optional<Combination> combination;
};

/// The menu's dynamic entries in the order shown: while this copy runs a session the stop entry, then one
/// entry per recent combination, most recent first.
std::vector<TrayMenuEntry> trayMenuEntries(const AdvTimerFile& document, const TrayMenuTexts& texts);

/// A menu entry's combination chosen: the running session (if any) is stopped, and a new one starts now on
/// exactly these categories. None, and nothing changed, when a category was deleted meanwhile.
Period* startCombination(AdvTimerFile& document, const Combination& combination);

/// The one-line text of a combination: its category names joined by ", ", as a session's item text.
std::string combinationText(const Combination& combination);

/// The reminder balloon's title and text.
struct Balloon {
    std::string title;
    std::string text;
};
struct BalloonTexts {
    std::string title;
    std::string active;   // "tray.BalloonActive": session text, length, session text, length
    std::string inactive; // "tray.BalloonInactive"
};
Balloon reminderBalloon(const AdvTimerFile& document, const BalloonTexts& texts);

/// The timer window's text: the running session's length as H:MM, or empty while none runs.
std::string timerWindowText(const AdvTimerFile& document);

} // namespace horvik::core
