#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace horvik::core {

class AdvTimerFile;
class Category;
class Period;

// Starting and stopping sessions on the selected categories, and adding finished ones by hand. The main
// window's commands call these; what they show comes from here too.

/// The selected category of a system, or none when it has none or the one it had was deleted.
Category* selectedCategory(const AdvTimerFile& document, std::size_t systemIndex);

/// The index of the first category system without a selected category, or -1 when every system has one.
int firstSystemWithoutSelection(const AdvTimerFile& document);

/// The selected category of every system, in system order; only meaningful when none is missing.
std::vector<Category*> selectedCategories(const AdvTimerFile& document);

/// What the selection line names: the categories of the running session, else the selected ones (none for
/// a system without a selection).
std::vector<const Category*> shownSelection(const AdvTimerFile& document);

/// Starts a session now on the selected categories and makes it the current session (which records it in
/// the active-session store). None, and nothing changed, when a session already runs or a system has no
/// selection.
Period* startRecording(AdvTimerFile& document);

/// Stops the current session now. Returns its length, or none when no session was running.
std::optional<double> stopRecording(AdvTimerFile& document);

/// Starts a running session at `start` on the given categories (one per system) and makes it the current
/// session. The one way a running session is added.
Period* startSession(AdvTimerFile& document, double start, const std::vector<Category*>& categories);

/// Decides whether a session about to be added goes in, knowing the stored session it overlaps (or none).
using ConfirmSession = std::function<bool(const Period& session, const Period* overlap)>;

/// Adds a finished session from `start` to `stop` on the given categories (one per system) and returns it. The
/// one way a finished session is added: with `confirm`, the session is shown to it first and is dropped (none
/// returned, nothing changed) when it says no.
Period* addFinishedSession(AdvTimerFile& document, double start, double stop, const std::vector<Category*>& categories,
                           const ConfirmSession& confirm = {});

/// The message when a system has no selection: "catsystems.session.categorize" names the system twice.
std::string missingSelectionText(const AdvTimerFile& document, int systemIndex);

/// The manual entry's length label: "session.Length" + ": " + the length as H:MM, or + "invalid" when the
/// stop lies before the start.
std::string entryLengthText(const AdvTimerFile& document, double start, double stop);

/// The question before a session entered by hand is added: what it is and where it is filed, and, when it
/// overlaps a stored session, a warning that names that session.
std::string addSessionQuestion(const AdvTimerFile& document, const Period& session, const Period* overlap);

} // namespace horvik::core
