#pragma once

#include "app/lists/DialogRunner.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace horvik::core {
class AwaySource;
class Clock;
class Languages;
} // namespace horvik::core

class QObject;

namespace horvik::app {

class AppPrompter;
class TrayIcon;

/// What the main window is given by whoever starts it: the start routine gives the real services, a test its
/// own (a fixed clock, scripted prompts, temporary folders).
struct AppContext {
    std::string programFolder;          // ends in '/'; languages/ and examples/ are read from here
    std::string settingsFolder;         // ends in '/'
    std::vector<std::string> arguments; // the command line after the program name
    core::Languages* languages = nullptr;
    AppPrompter* prompter = nullptr;
    const core::Clock* clock = nullptr;
    /// Runs a modal dialog and returns its result (QDialog::Accepted or Rejected). Tests fill in the dialog
    /// and return a result instead of entering a modal loop.
    DialogRunner runDialog;
    /// Opens a file with the desktop's program for it; false when that failed.
    std::function<bool(const std::string& path)> openExternally;
    /// Where the autostart entry goes ($XDG_CONFIG_HOME/autostart/horvik.desktop); empty to use the default.
    std::string autostartFile;
    /// The executable the autostart entry starts.
    std::string programFile;
    /// Makes the notification-area icon; empty: the desktop's own. Tests give a fake one.
    std::function<TrayIcon*(QObject* parent)> makeTray;
    /// Ends the event loop once the window has closed (the window may be hidden in the notification area, where
    /// closing it does not end the program by itself). Empty in tests, which have no loop to end.
    std::function<void()> quit;
    /// Whether this copy registered as the one instance of its settings folder (set by the start routine).
    bool oneInstance = false;
    /// Starts another program (the help viewer) without waiting for it; false when it could not be started.
    std::function<bool(const std::string& program, const std::vector<std::string>& arguments)> startProgram;
    /// The help viewer program; empty for horvik-help beside the running program.
    std::string helpProgram;
    /// Makes what tells the user's idle time; empty: none is known, only suspends count as away time.
    std::function<std::unique_ptr<core::AwaySource>()> makeAwaySource;
    /// Whether the tip of the day may open at start-up (tests that drive the window keep it closed).
    bool tipsAtStart = true;
};

} // namespace horvik::app
