/*
 * Maps the Options fields to options.ini keys spread over six sections. Each key is read with its
 * default as the fallback, and the keys are written in two separate groups, one for the settings
 * dialog and one for exit. OptionsFile reads the file afresh for every read and write, so a write
 * merges into what is on disk and keeps other keys and comments. Nothing is kept between calls.
 */
#include "core/settings/Options.h"

#include "core/settings/SettingsFolder.h"

namespace horvik::core {

namespace {
constexpr std::string_view kSettings = "Settings";
constexpr std::string_view kTray = "Tray";
constexpr std::string_view kVisual = "Visual";
constexpr std::string_view kPortable = "Portable";
constexpr std::string_view kTimerTop = "TimerTop";
constexpr std::string_view kAway = "Away";
} // namespace

Options readOptions(const IniFile& ini, const Options& defaults) {
    Options o;
    o.language = ini.readString(kSettings, "Language", defaults.language);
    o.oneInstancePerSettingsLoc =
        ini.readBool(kSettings, "OneInstancePerSettingsLoc", defaults.oneInstancePerSettingsLoc);
    o.trayStart = ini.readBool(kTray, "TrayStart", defaults.trayStart);
    o.minToTray = ini.readBool(kTray, "MinToTray", defaults.minToTray);
    o.showReminder = ini.readInt(kTray, "ShowReminder", defaults.showReminder);
    o.showDue = ini.readBool(kVisual, "ShowDue", defaults.showDue);
    o.appDir = ini.readString(kPortable, "AppDir", defaults.appDir);
    o.timerVisible = ini.readBool(kTimerTop, "Visible", defaults.timerVisible);
    o.timerX = ini.readInt(kTimerTop, "X", defaults.timerX);
    o.timerY = ini.readInt(kTimerTop, "Y", defaults.timerY);
    o.awayDetection = ini.readBool(kAway, "Detect", defaults.awayDetection);
    o.awayMinutes = ini.readInt(kAway, "Minutes", defaults.awayMinutes);
    // Zero or a negative value gives defaults.awayMinutes, which is 10 with the built-in defaults.
    if (o.awayMinutes < 1) {
        o.awayMinutes = defaults.awayMinutes; // no minimum at all would cut every session at each tick
    }
    o.awayAction = ini.readInt(kAway, "Action", defaults.awayAction);
    // Only the AwayAction values 0 to 2 are kept; for example, 3 or -1 falls back to the default.
    if (o.awayAction < 0 || o.awayAction > static_cast<std::int32_t>(AwayAction::Discard)) {
        o.awayAction = defaults.awayAction;
    }
    return o;
}

// Leaves out the program folder and timer keys. The two put functions write separate keys, so
// saving one group does not overwrite what the other last stored on disk.
void putDialogOptions(IniFile& ini, const Options& options) {
    ini.writeString(kSettings, "Language", options.language);
    ini.writeBool(kSettings, "OneInstancePerSettingsLoc", options.oneInstancePerSettingsLoc);
    ini.writeBool(kTray, "TrayStart", options.trayStart);
    ini.writeBool(kTray, "MinToTray", options.minToTray);
    ini.writeInt(kTray, "ShowReminder", options.showReminder);
    ini.writeBool(kVisual, "ShowDue", options.showDue);
    ini.writeBool(kAway, "Detect", options.awayDetection);
    ini.writeInt(kAway, "Minutes", options.awayMinutes);
    ini.writeInt(kAway, "Action", options.awayAction);
}

void putExitOptions(IniFile& ini, const Options& options) {
    ini.writeString(kPortable, "AppDir", options.appDir);
    ini.writeBool(kTimerTop, "Visible", options.timerVisible);
    ini.writeInt(kTimerTop, "X", options.timerX);
    ini.writeInt(kTimerTop, "Y", options.timerY);
}

OptionsFile::OptionsFile(std::string settingsFolder, WholeFileWriter writer)
    : m_path(std::move(settingsFolder) + std::string(kOptionsFileName)), m_writer(std::move(writer)) {}

IniFile OptionsFile::load() const {
    const auto bytes = readWholeFile(m_path);
    // A missing file gives an empty IniFile, so a later write creates the file holding only the
    // keys it puts.
    return bytes ? IniFile::parse(*bytes) : IniFile{};
}

Options OptionsFile::read(const Options& defaults) const {
    return readOptions(load(), defaults);
}

std::string OptionsFile::language() const {
    // Reads the whole file on each call; without the key, the struct's default language "EN" is
    // returned.
    return load().readString(kSettings, "Language", Options{}.language);
}

bool OptionsFile::oneInstancePerSettingsLoc() const {
    return load().readBool(kSettings, "OneInstancePerSettingsLoc", Options{}.oneInstancePerSettingsLoc);
}

bool OptionsFile::writeDialogOptions(const Options& options) const {
    IniFile ini = load();
    putDialogOptions(ini, options);
    // Without a writer, the result is false and nothing is written.
    return m_writer && m_writer(m_path, ini.text());
}

bool OptionsFile::writeExitOptions(const Options& options) const {
    IniFile ini = load();
    putExitOptions(ini, options);
    return m_writer && m_writer(m_path, ini.text());
}

} // namespace horvik::core
