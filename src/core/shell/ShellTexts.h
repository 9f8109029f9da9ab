#pragma once

#include <string>
#include <string_view>

namespace horvik::core {

/// The program's title: the application name, window captions and dialog filters.
inline constexpr std::string_view kProgramTitle = "Horvik";

/// The main window's caption: title + " - " + the file, or the name of an untitled database.
std::string windowCaption(std::string_view title, const std::string& currentFile, const std::string& untitledName);

/// The title the window, tray and timer window show: the title, or while a session runs
/// title + " (" + busy + ") " + the session's text.
std::string runningTitle(std::string_view title, bool running, const std::string& busyWord,
                         const std::string& sessionText);

/// A file dialog filter in the "description|pattern|description|pattern|" form of the language packs.
std::string databaseFilter(std::string_view title, const std::string& filesWord);

/// The synchronisation interval the settings dialog reads: whole minutes, anything that is not an integer
/// counting as -10000 so it fails the "above 0" check.
int parseSyncMinutes(std::string_view text);
/// The reminder minutes of the settings dialog: anything that is not an integer counts as 0 (off).
int parseReminderMinutes(std::string_view text);

} // namespace horvik::core
