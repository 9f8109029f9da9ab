#pragma once

#include "app/lists/DialogRunner.h"

#include <functional>

class QDialog;
class QWidget;

namespace horvik::core {
class AdvTimerFile;
}

namespace horvik::app {

class AppPrompter;
class AppTexts;
class FixedBars;

/// The time recording commands: start and stop the current session, add a session from the manual entry bar,
/// and the add-session dialog. Each checks the selection in the trees first and reports through the prompts;
/// the window shows the running state from the document's change signal.
class TimeRecorder {
public:
    TimeRecorder(core::AdvTimerFile& document, const AppTexts& texts, AppPrompter& prompter, FixedBars& bars);

    /// Focuses the tree of a category system, where the view on screen has one.
    std::function<void(int systemIndex)> focusTree;
    /// Runs a modal dialog (tests answer it).
    DialogRunner runDialog;
    QWidget* dialogParent = nullptr;

    /// Starts a session on the selected categories; nothing when one runs already.
    void start();
    /// Stops the current session and shows its length in the time labels.
    void stop();
    void startStop();
    /// Adds the session of the manual entry bar after asking (and warning of an overlap).
    void addManual();
    /// The add-session dialog.
    void addSession();
    /// The manual entry's length label after its date or a time changed.
    void updateEntryLength();

private:
    /// False, with the message naming the tree and the focus on it, when a category system has no selection.
    bool checkSelection(const char* captionKey);

    core::AdvTimerFile& m_doc;
    const AppTexts& m_texts;
    AppPrompter& m_prompter;
    FixedBars& m_bars;
};

} // namespace horvik::app
