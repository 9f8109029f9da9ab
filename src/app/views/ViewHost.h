#pragma once

#include <cstdint>
#include <optional>

class QDialog;

namespace horvik::core {
class AdvTimerFile;
class Category;
class DateTimeFormatter;
class Period;
} // namespace horvik::core

namespace horvik::app {

class AppTexts;
class CatTreeContext;
class FixedBars;
struct ExportServices;
class TCatSysDialog;

/// What a view may use of the main window that hosts it: the open document and the texts, the state the
/// category trees share, and the navigation and commands the window carries out for it.
class ViewHost {
public:
    virtual ~ViewHost() = default;

    virtual core::AdvTimerFile& document() = 0;
    virtual const AppTexts& texts() const = 0;
    virtual CatTreeContext& treeContext() = 0;
    /// What the trees' number column shows (the "Extra" menu's display mode).
    virtual int treeDisplayMode() const = 0;
    /// Today's date (days, no time of day).
    virtual double today() const = 0;
    /// Dates and times as the desktop writes them.
    virtual const core::DateTimeFormatter& dates() const = 0;
    /// What an export needs: prompts, writing files, opening the result.
    virtual ExportServices exportServices() = 0;
    /// Runs a modal dialog and returns its result (tests answer it instead).
    virtual int runDialog(QDialog& dialog) = 0;

    /// Whether the program offers the view with this tag.
    virtual bool viewAvailable(int tag) const = 0;
    /// Switches to a view after the current handler has finished.
    virtual void goToView(int tag) = 0;
    /// The same, remembering the current view for "back".
    virtual void goToViewWithHistory(int tag) = 0;
    virtual void selectUser() = 0;
    virtual void openExample(int index) = 0;
    virtual void newDatabase() = 0;
    virtual void openDatabase() = 0;
    /// Adds a finished session by hand on the selected categories.
    virtual void addManualSession() {}
    /// Starts recording time on the selected categories.
    virtual void startRecording() {}
    /// Whether a session is being recorded.
    virtual bool recording() const { return false; }
    /// Stops the running session as the window's start/stop command does.
    virtual void stopRecording() {}
    /// "Only show my data": whether the users tree's filter is the current user.
    virtual bool onlyMe() const { return true; }
    virtual void setOnlyMe(bool) {}
    /// The window's fixed bars (the manual entry's date lives there); none without a window.
    virtual FixedBars* fixedBars() { return nullptr; }

    /// A tree's selection changed (it is already written into its category system).
    virtual void treeSelectionChanged() = 0;
    /// The one category chooser of the program.
    virtual TCatSysDialog& categoryDialog() = 0;
    /// Records time on a to-do item: time recording with the item's categories selected, for the current
    /// user's items only.
    virtual void recordOnItem(std::int32_t gid) = 0;

    /// The user moved a splitter of the view's layout panels: the window keeps their states at once.
    virtual void panelsMoved() = 0;
    /// Opens the session editor for a session of the document; what the user changes goes through the document.
    virtual void editSession(core::Period& session) = 0;
    /// The session list window of a category (none: every session), optionally of one day only.
    virtual void listSessions(core::Category*, std::optional<int>) {}
};

} // namespace horvik::app
