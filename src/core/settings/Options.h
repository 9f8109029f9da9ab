#pragma once

#include "core/settings/IniFile.h"
#include "core/settings/StateFile.h"

#include <cstdint>
#include <string>

namespace horvik::core {

/// The option values kept in options.ini, with their defaults. The other options (synchronisation interval,
/// hide completed tasks, start at log-on) are kept in settings.dat: see SettingsDat.
struct Options {
    std::string language = "EN";
    bool trayStart = false;
    bool minToTray = true;
    std::int32_t showReminder = 30; // minutes between reminder balloons; 0 = off
    bool showDue = false;
    bool oneInstancePerSettingsLoc = true;
    std::string appDir; // program folder at the last exit, for the portable drive correction
    bool timerVisible = false;
    std::int32_t timerX = 400;
    std::int32_t timerY = 3;
    /// Away time while a session runs: whether to look for it, after how many idle minutes, and what to do.
    bool awayDetection = true;
    std::int32_t awayMinutes = 10;
    std::int32_t awayAction = 0; // AwayAction

    bool operator==(const Options&) const = default;
};

/// What to do with away time found while a session runs.
enum class AwayAction : std::int32_t { Ask = 0, Keep = 1, Discard = 2 };

/// The options in an INI text; each missing or unreadable key keeps its value from `defaults`.
Options readOptions(const IniFile& ini, const Options& defaults = {});

/// Writes the keys the settings dialog owns: language, one instance, tray start, minimise to tray, reminder,
/// due panel, away time.
void putDialogOptions(IniFile& ini, const Options& options);
/// Writes the keys stored at every exit: the program folder and the timer window.
void putExitOptions(IniFile& ini, const Options& options);

/// options.ini in the settings folder. Writing keeps the keys it does not write, and comments.
class OptionsFile {
public:
    OptionsFile(std::string settingsFolder, WholeFileWriter writer);

    const std::string& path() const { return m_path; }

    /// The whole file; a missing or unreadable file reads as empty, so every key keeps its default.
    Options read(const Options& defaults = {}) const;
    /// Read on their own at start-up, before the main window exists.
    std::string language() const;
    bool oneInstancePerSettingsLoc() const;

    /// False when the file could not be written.
    bool writeDialogOptions(const Options& options) const;
    bool writeExitOptions(const Options& options) const;

private:
    IniFile load() const;

    std::string m_path;
    WholeFileWriter m_writer;
};

} // namespace horvik::core
