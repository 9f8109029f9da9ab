#pragma once

#include "core/settings/StateFile.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace horvik::core {

/// Where the tip window left off; stored as 24 bytes with padding.
struct TipState {
    std::int32_t nextTip = -1; // -1 before the first tip
    double lastShown = 0.0;    // date-time the last tip was shown
    bool showAtStart = true;

    bool operator==(const TipState&) const = default;
};

/// The main window's state kept in settings.dat between runs, in file order, with the defaults a first start
/// uses. The time span fields have no fixed default: the caller seeds them from the document before reading.
struct SettingsDat {
    static constexpr std::int32_t kNoLayoutTreeCount = -1;
    static constexpr std::int32_t kNoPlacement = -1;

    std::string lastFile;                              // 1
    std::set<std::int32_t> expandedGids;               // 2: the document's expanded categories
    std::int32_t upperHeight = 0;                      // 3: upper area height, every view but manual entry
    std::int32_t clientHeight = 0;                     // 4: client height the sizes were taken at
    std::vector<std::string> panelStates;              // 5: one opaque blob per layout slot
    std::int32_t lowerSplit = 0;                       // 6: second splitter, every view but manual entry
    bool maximised = false;                            // 7
    std::vector<std::int32_t> filterCategories;        // 8: per category system in document order
    std::int32_t timeSpanKind = 0;                     // 9
    double timeSpanFrom = 0.0;                         // 10
    double timeSpanTo = 0.0;                           // 11
    std::int32_t syncInterval = 300000;                // 12: ms
    bool hideCompletedTasks = false;                   // 13
                                                       // 14: a reserved byte, written as 1
    std::int32_t layoutTreeCount = kNoLayoutTreeCount; // 15
    std::int32_t currentUser = -1;                     // 16
    std::int32_t left = kNoPlacement;                  // 17
    std::int32_t top = kNoPlacement;                   // 18
    std::int32_t width = kNoPlacement;                 // 19: kNoPlacement = no placement stored
    std::int32_t height = kNoPlacement;                // 20
    std::int32_t currentView = 2;                      // 21
    bool examplesGenerated = false;                    // 22
    bool showStartScreen = true;                       // 23
    std::vector<std::string> recentFiles;              // 24: most recent first
    bool startWithWindows = false;                     // 25: start at log-on
    TipState tip;                                      // 26
    std::int32_t lowerSplitManualEntry = 0;            // 27
    std::int32_t upperHeightManualEntry = 0;           // 28

    bool operator==(const SettingsDat&) const = default;
};

/// The bytes of settings.dat.
std::string encodeSettingsDat(const SettingsDat& settings);

/// Reads settings.dat over `settings`, whose values stand as defaults: a value the data ends before keeps its
/// default, so an older, shorter file loads with defaults for the rest. A file of exactly one byte changes
/// nothing. A text length outside 0..5000 throws Error("String size is " + length).
void decodeSettingsDat(std::string_view bytes, SettingsDat& settings);

/// Reads the file when it can be opened (else leaves `settings` alone); throws as decodeSettingsDat.
void loadSettingsDat(const std::string& path, SettingsDat& settings);
/// False when the file could not be written.
bool saveSettingsDat(const std::string& path, const SettingsDat& settings, const WholeFileWriter& writer);

} // namespace horvik::core
