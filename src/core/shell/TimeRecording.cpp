/*
 * Starts, stops and adds sessions on the document, and builds the texts shown around these
 * commands. Every selection check goes through selectedCategory, so a deleted selection, or one
 * belonging to another system, counts as missing everywhere. Running sessions are created by
 * startSession and finished ones by addFinishedSession. Both create the session with newSession
 * and then hand it to addSession.
 */
#include "core/shell/TimeRecording.h"

#include "core/lang/Format.h"
#include "core/model/AdvTimerFile.h"
#include "core/time/LengthText.h"

namespace horvik::core {

Category* selectedCategory(const AdvTimerFile& document, std::size_t systemIndex) {
    // An index past the last system gives none instead of an out-of-range access.
    if (systemIndex >= document.systemCount()) {
        return nullptr;
    }
    const CatSys* system = document.systems()[systemIndex];
    Category* selected = system->selected();
    // A category deleted since it was selected must not take new sessions.
    if (selected == nullptr || selected->deleted() || selected->system() != system) {
        return nullptr;
    }
    return selected;
}

int firstSystemWithoutSelection(const AdvTimerFile& document) {
    for (std::size_t i = 0; i < document.systemCount(); ++i) {
        if (selectedCategory(document, i) == nullptr) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<Category*> selectedCategories(const AdvTimerFile& document) {
    std::vector<Category*> out;
    // There is one entry per system, in system order, with null where a selection is missing.
    out.reserve(document.systemCount());
    for (std::size_t i = 0; i < document.systemCount(); ++i) {
        out.push_back(selectedCategory(document, i));
    }
    return out;
}

std::vector<const Category*> shownSelection(const AdvTimerFile& document) {
    std::vector<const Category*> out;
    // While a session runs, its own categories are named, even if the selection has changed since
    // it started.
    if (const Period* running = document.currentSession()) {
        for (const Category* c : running->categories()) {
            out.push_back(c);
        }
        return out;
    }
    for (Category* c : selectedCategories(document)) {
        out.push_back(c);
    }
    return out;
}

Period* startRecording(AdvTimerFile& document) {
    // These checks guarantee that selectedCategories holds no null by the time the session starts.
    if (document.currentSession() != nullptr || document.systemCount() == 0 ||
        firstSystemWithoutSelection(document) >= 0) {
        return nullptr;
    }
    return startSession(document, document.now(), selectedCategories(document));
}

Period* startSession(AdvTimerFile& document, double start, const std::vector<Category*>& categories) {
    Period* session = document.newSession(start, categories);
    // Current before it is added, so the one change signal already shows it running.
    document.setCurrentSession(session);
    document.addSession(session);
    return session;
}

std::optional<double> stopRecording(AdvTimerFile& document) {
    Period* session = document.currentSession();
    if (session == nullptr) {
        return std::nullopt;
    }
    document.stopSession(session);
    // The length is measured at the current time, after the session has been stopped.
    return session->length(document.now());
}

Period* addFinishedSession(AdvTimerFile& document, double start, double stop, const std::vector<Category*>& categories,
                           const ConfirmSession& confirm) {
    Period* session = document.newSession(start, categories);
    // The stop is set before confirm runs, so the callback and findOverlap see the whole range.
    session->setStopRaw(stop);
    // Without a confirm callback the session is always added. A refused session is destroyed, so
    // the document is left as it was.
    if (confirm && !confirm(*session, document.findOverlap(session))) {
        document.destroy(session);
        return nullptr;
    }
    document.addSession(session);
    return session;
}

std::string missingSelectionText(const AdvTimerFile& document, int systemIndex) {
    // The name is passed twice to fill both places where the text names the system.
    const std::string name = document.systems().at(static_cast<std::size_t>(systemIndex))->name();
    return formatText(document.translate("catsystems.session.categorize"), {name, name});
}

std::string entryLengthText(const AdvTimerFile& document, double start, double stop) {
    // A stop equal to the start gives a zero length. Only a stop earlier than the start counts as
    // invalid.
    const std::string length = stop < start ? document.translate("invalid") : lengthText(stop - start);
    return document.translate("session.Length") + ": " + length;
}

std::string addSessionQuestion(const AdvTimerFile& document, const Period& session, const Period* overlap) {
    const std::string filed = " " + document.translate("session.withCat") + " ";
    // The text has the form: AddSession text, the session's text, the withCat word, the item text,
    // and a full stop.
    std::string text =
        document.translate("session.AddSession") + " " + document.text(&session) + filed + session.itemText() + ".";
    if (overlap != nullptr) {
        // The overlap warning follows after a blank line and uses the same wording for the
        // overlapping session.
        text += "\r\n\r\n" + document.translate("session.warningOverlap") + " " + document.text(overlap) + filed +
                overlap->itemText() + ".";
    }
    return text;
}

} // namespace horvik::core
