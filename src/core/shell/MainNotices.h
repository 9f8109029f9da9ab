#pragma once

#include <functional>
#include <string>
#include <vector>

namespace horvik::core {

class AdvTimerFile;
class Plan;

/// One line of the main view's notice list.
struct MainNotice {
    enum class Kind { RunningSession, DueItem };
    Kind kind;
    std::string text;
    Plan* item = nullptr; // the due item
};

/// The notices of the main view: the running session first, then every open to-do item due today or earlier,
/// in the document's order, each saying how late it is. `today` is a whole day number.
std::vector<MainNotice> mainNotices(const AdvTimerFile& document, double today,
                                    const std::function<std::string(const std::string&)>& translate);

} // namespace horvik::core
