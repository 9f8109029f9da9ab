#pragma once

#include "core/settings/SettingsDat.h"

#include <string>
#include <vector>

namespace horvik::core {

/// The program's list of tips and where the tip window left off. The state itself lives in settings.dat;
/// this object works on the copy it is given.
class AppTips {
public:
    /// `state` must outlive the object; `programFolder` ends in '/'.
    AppTips(TipState& state, std::string programFolder);

    /// Reads `<program folder><folderName>/tiplist.dat`, one page file name per line. False, with an empty list,
    /// when the list cannot be read. A saved index past the list's end starts the list over.
    bool load(const std::string& folderName);

    /// The page to show now, as a path (empty with no tips); records `now` as the time a tip was last shown.
    std::string nextTipPage(double now);
    /// Moves on to the following tip, wrapping at the end.
    void advance();
    /// True when tips are shown at start-up and none was shown yet on the day of `now`.
    bool dueToday(double now) const;
    void setShowAtStart(bool show) { m_state.showAtStart = show; }
    /// Makes the tip due again at the next start, as if the last one had been shown a day earlier.
    void makeDueAgain(double now) { m_state.lastShown = now - 1.0; }

    const TipState& state() const { return m_state; }
    /// The folder the list was read from; ends in '/'.
    const std::string& folder() const { return m_folder; }
    const std::vector<std::string>& entries() const { return m_entries; }

private:
    TipState& m_state;
    std::string m_programFolder;
    std::string m_folder;
    std::vector<std::string> m_entries;
};

} // namespace horvik::core
