/*
 * Reads a list of tip page file names and steps through it. The tip index and the last-shown time
 * live in a TipState held by reference, so every change lands in the caller's settings. load fills
 * the list; nextTipPage and advance pull the index back into the list's range, so an empty list
 * leaves the index at 0.
 */
#include "core/settings/AppTips.h"

#include "core/settings/StateFile.h"
#include "core/util/Text.h"

#include <cmath>
#include <optional>

namespace horvik::core {

AppTips::AppTips(TipState& state, std::string programFolder)
    : m_state(state), m_programFolder(std::move(programFolder)) {}

bool AppTips::load(const std::string& folderName) {
    m_entries.clear();
    m_folder = m_programFolder + folderName + "/";
    const std::optional<std::string> bytes = readWholeFile(m_folder + "tiplist.dat");
    if (!bytes) {
        return false;
    }
    for (const std::string& line : splitTextLines(*bytes)) {
        const std::string_view entry = text::trim(line);
        // Blank lines (a trailing one above all) name no page.
        if (!entry.empty()) {
            m_entries.emplace_back(entry);
        }
    }
    if (m_state.nextTip >= static_cast<std::int32_t>(m_entries.size())) {
        m_state.nextTip = 0;
    }
    return true;
}

std::string AppTips::nextTipPage(double now) {
    m_state.lastShown = now;
    // A negative index read from settings, or one left standing after a failed load emptied the
    // list, is reset here before it can index the list.
    if (m_state.nextTip < 0 || m_state.nextTip >= static_cast<std::int32_t>(m_entries.size())) {
        m_state.nextTip = 0;
    }
    if (m_entries.empty()) {
        return {};
    }
    return m_folder + m_entries[static_cast<std::size_t>(m_state.nextTip)];
}

void AppTips::advance() {
    ++m_state.nextTip;
    if (m_state.nextTip >= static_cast<std::int32_t>(m_entries.size())) {
        m_state.nextTip = 0;
    }
}

bool AppTips::dueToday(double now) const {
    // Compares whole days of `now`. A tip shown at 10.9 is not due at 10.2, but is due at 11.0.
    return m_state.showAtStart && std::floor(m_state.lastShown) != std::floor(now);
}

} // namespace horvik::core
