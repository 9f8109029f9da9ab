/*
 * Checks the shell's text helpers. The window caption falls back to the untitled name when the
 * path is empty. The running title adds the state and selection only while recording. Both minute
 * parsers take trimmed, signed whole numbers.
 */
#include "core/shell/ShellTexts.h"

#include <gtest/gtest.h>

using namespace horvik::core;

TEST(ShellTexts, CaptionAndTitle) {
    EXPECT_EQ(windowCaption(kProgramTitle, "/data/work.ppe", "Untitled"), "Horvik - /data/work.ppe");
    EXPECT_EQ(windowCaption(kProgramTitle, "", "Untitled"), "Horvik - Untitled");
    EXPECT_EQ(runningTitle(kProgramTitle, false, "recording", "A, B"), "Horvik");
    EXPECT_EQ(runningTitle(kProgramTitle, true, "recording", "A, B"), "Horvik (recording) A, B");
    EXPECT_EQ(databaseFilter(kProgramTitle, "files"), "Horvik files (*.ppe)|*.ppe|");
}

TEST(ShellTexts, SettingsNumbers) {
    struct Case {
        const char* text;
        int sync;
        int reminder;
    };
    // Rejected text gives -10000 from the sync parser but 0 from the reminder parser. An
    // eleven-digit number is rejected as well.
    const Case cases[] = {
        {"5", 5, 5},         {" 12 ", 12, 12},     {"+3", 3, 3},
        {"0", 0, 0},         {"-2", -2, -2},       {"", -10000, 0},
        {"five", -10000, 0}, {"5 min", -10000, 0}, {"99999999999", -10000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseSyncMinutes(c.text), c.sync) << c.text;
        EXPECT_EQ(parseReminderMinutes(c.text), c.reminder) << c.text;
    }
}
