/*
 * Builds the window caption, the running title and the file dialog filter from the program title
 * and language words. It also reads the settings dialog's minute fields as integers, each with its
 * own fallback for text that is not a number.
 */
#include "core/shell/ShellTexts.h"

#include <charconv>
#include <optional>

namespace horvik::core {

namespace {

// Only spaces are trimmed, not tabs. A single leading '+' is removed because std::from_chars does
// not accept one. The whole remainder must parse: " +15 " gives 15 and "-3" gives -3, while "12a",
// "" and out-of-range numbers give none.
std::optional<int> parseInt(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::string windowCaption(std::string_view title, const std::string& currentFile, const std::string& untitledName) {
    return std::string(title) + " - " + (currentFile.empty() ? untitledName : currentFile);
}

std::string runningTitle(std::string_view title, bool running, const std::string& busyWord,
                         const std::string& sessionText) {
    if (!running) {
        return std::string(title);
    }
    return std::string(title) + " (" + busyWord + ") " + sessionText;
}

std::string databaseFilter(std::string_view title, const std::string& filesWord) {
    return std::string(title) + " " + filesWord + " (*.ppe)|*.ppe|";
}

int parseSyncMinutes(std::string_view text) {
    return parseInt(text).value_or(-10000);
}

int parseReminderMinutes(std::string_view text) {
    return parseInt(text).value_or(0);
}

} // namespace horvik::core
