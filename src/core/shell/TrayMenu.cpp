/*
 * Builds the notification-area menu from the category combinations of recent sessions and starts a
 * session on a chosen combination. It also writes the reminder balloon and the timer window text.
 * recentCombinations scans sessions from the newest and keeps only combinations that `startable`
 * accepts; trayMenuEntries turns them into captioned entries. startCombination checks again with
 * `startable`, since a category may be deleted between building the menu and the click.
 */
#include "core/shell/TrayMenu.h"

#include "core/lang/Format.h"
#include "core/model/AdvTimerFile.h"
#include "core/shell/TimeRecording.h"
#include "core/time/LengthText.h"

#include <algorithm>

namespace horvik::core {

namespace {

bool startable(const AdvTimerFile& document, const Combination& combination) {
    // A combination must have one category per system, in system order, each not deleted and
    // belonging to that system. An empty combination fails, so a document without systems offers
    // no entries.
    if (combination.size() != document.systemCount() || combination.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < combination.size(); ++i) {
        const Category* c = combination[i];
        if (c == nullptr || c->deleted() || c->system() != document.systems()[i]) {
            return false;
        }
    }
    return true;
}

// For example, "R&D" becomes "R&&D".
std::string doubledAmpersands(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        out += ch;
        if (ch == '&') {
            out += '&';
        }
    }
    return out;
}

} // namespace

std::vector<Combination> recentCombinations(const AdvTimerFile& document) {
    std::vector<Combination> found;
    const std::vector<Period*>& sessions = document.sessions();
    // With 1000 sessions only the newest 300 are looked at, and the scan stops early once 6
    // combinations are found.
    const std::size_t scanned = std::min(sessions.size(), kTraySessionsScanned);
    for (std::size_t n = 0; n < scanned && found.size() < kTrayCombinations; ++n) {
        const Period* session = sessions[sessions.size() - 1 - n];
        Combination combination(session->categories().begin(), session->categories().end());
        // Vector equality compares the category pointers in order, so sessions on the same
        // categories give one entry, placed where the newest of them falls.
        if (startable(document, combination) && std::find(found.begin(), found.end(), combination) == found.end()) {
            found.push_back(std::move(combination));
        }
    }
    return found;
}

std::string combinationText(const Combination& combination) {
    std::string out;
    for (std::size_t i = 0; i < combination.size(); ++i) {
        if (i > 0) {
            out += ", ";
        }
        // A null entry shows as "......".
        out += combination[i] != nullptr ? combination[i]->name() : std::string("......");
    }
    return out;
}

std::vector<TrayMenuEntry> trayMenuEntries(const AdvTimerFile& document, const TrayMenuTexts& texts) {
    std::vector<TrayMenuEntry> entries;
    const bool running = document.currentSession() != nullptr;
    if (running) {
        // The stop entry carries no combination, which is how a click on it is told apart.
        entries.push_back({texts.stop, std::nullopt});
    }
    for (Combination& combination : recentCombinations(document)) {
        std::string caption =
            doubledAmpersands(formatText(running ? texts.change : texts.start, {combinationText(combination)}));
        entries.push_back({std::move(caption), std::move(combination)});
    }
    return entries;
}

Period* startCombination(AdvTimerFile& document, const Combination& combination) {
    if (!startable(document, combination)) {
        return nullptr;
    }
    // Stopping first does nothing when no session runs. When one does, the old session is closed
    // before the new one becomes current.
    stopRecording(document);
    return startSession(document, document.now(), combination);
}

Balloon reminderBalloon(const AdvTimerFile& document, const BalloonTexts& texts) {
    const Period* running = document.currentSession();
    if (running == nullptr) {
        return {texts.title, texts.inactive};
    }
    const std::string item = running->itemText();
    const std::string length = lengthText(running->length(document.now()));
    // The item text and length are each passed twice to fill the four placeholders of the active
    // text.
    return {texts.title, formatText(texts.active, {item, length, item, length})};
}

std::string timerWindowText(const AdvTimerFile& document) {
    const Period* running = document.currentSession();
    // Without a running session the text is empty.
    return running != nullptr ? lengthText(running->length(document.now())) : std::string();
}

} // namespace horvik::core
