/*
 * Tests the INI text model and the options stored in it. IniFile::parse reads text with section
 * and key names in any case and trims spaces. Writes change values in place, append new keys and
 * sections, and keep lines they do not know. readOptions copies only the keys that are present and
 * valid over the caller's values. OptionsFile reads options.ini in its folder and writes through
 * an injected writer. The dialog and the exit each write their own keys.
 */
#include "core/settings/Options.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace horvik::core;
using horvik::test::TempFolder;

namespace {

// This writer overwrites the whole file and reports success from the stream state.
WholeFileWriter plainWriter() {
    return [](const std::string& path, std::string_view bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
    };
}

// Sets each field to a chosen value, so a field that is read or written wrongly shows in a
// comparison.
Options allChanged() {
    Options o;
    o.language = "DE";
    o.trayStart = true;
    o.minToTray = false;
    o.showReminder = 0;
    o.showDue = true;
    o.oneInstancePerSettingsLoc = false;
    o.appDir = "/media/stick/Horvik/";
    o.timerVisible = true;
    o.timerX = -20;
    o.timerY = 1200;
    o.awayDetection = false;
    o.awayMinutes = 25;
    o.awayAction = 2;
    return o;
}

} // namespace

TEST(IniFile, ReadsSectionsAndKeysRegardlessOfCaseAndSpacing) {
    // The text mixes a ';' comment, CRLF and LF endings, spaces around keys, values and a section
    // name, different cases, and a last section with no line end.
    const IniFile ini = IniFile::parse("; written by hand\r\n"
                                       "[settings]\r\n"
                                       "  language =  DE \r\n"
                                       "\r\n"
                                       "[ Tray ]\n"
                                       "ShowReminder=soon\n"
                                       "MinToTray=2\n"
                                       "TrayStart=0\n"
                                       "Visible=1\n"
                                       "[Empty]");
    EXPECT_EQ(ini.readString("Settings", "Language", "EN"), "DE");
    // "soon" is not a number, so the default is returned.
    EXPECT_EQ(ini.readInt("tray", "ShowReminder", 30), 30) << "not a number";
    EXPECT_TRUE(ini.readBool("Tray", "MinToTray", false)) << "any number but 0 is true";
    EXPECT_FALSE(ini.readBool("Tray", "TrayStart", true));
    // Visible appears only under Tray, so looking it up under TimerTop finds nothing.
    EXPECT_FALSE(ini.readBool("TimerTop", "Visible", false)) << "a key counts only in its own section";
    EXPECT_EQ(ini.readInt("Empty", "X", 400), 400);
}

TEST(IniFile, ReadsLegacyBytesAndRejectsPartialNumbers) {
    // The lone byte 0xFC comes back as the UTF-8 pair C3 BC.
    const IniFile ini = IniFile::parse("[Portable]\nAppDir=C:\\Programme\\Zeiterfassung f\xFCr alle\\\n"
                                       "[TimerTop]\nX=12px\nY=-7\nZ=99999999999\n");
    EXPECT_EQ(ini.readString("Portable", "AppDir", ""), "C:\\Programme\\Zeiterfassung f\xC3\xBCr alle\\");
    // "12px" is rejected whole rather than read as 12. Z is too large for an int, so it also gives
    // the default.
    EXPECT_EQ(ini.readInt("TimerTop", "X", 400), 400);
    EXPECT_EQ(ini.readInt("TimerTop", "Y", 3), -7);
    EXPECT_EQ(ini.readInt("TimerTop", "Z", 3), 3);
}

TEST(IniFile, WritesInPlaceAndKeepsWhatItDoesNotKnow) {
    IniFile ini = IniFile::parse("; kept\n[Settings]\nlanguage=DE\nOther=x\n\n[Tray]\n# also kept\nMinToTray=1\n");
    // The existing key is found regardless of case and keeps its own spelling "language". New keys
    // go to the end of their section, and new sections go to the end of the file. Each section
    // header is preceded by a blank line.
    ini.writeString("SETTINGS", "Language", "FR");
    ini.writeInt("Tray", "ShowReminder", 15);
    ini.writeBool("TimerTop", "Visible", true);
    // The line break becomes a space, so the value stays on one line and parses back.
    ini.writeString("Portable", "AppDir", "/a\nb/");
    EXPECT_EQ(ini.text(), "; kept\n"
                          "\n[Settings]\nlanguage=FR\nOther=x\n"
                          "\n[Tray]\n# also kept\nMinToTray=1\nShowReminder=15\n"
                          "\n[TimerTop]\nVisible=1\n"
                          "\n[Portable]\nAppDir=/a b/\n");
    EXPECT_EQ(IniFile::parse(ini.text()).readInt("Tray", "ShowReminder", 0), 15);
}

TEST(Options, AMissingFileGivesTheDefaults) {
    TempFolder folder;
    const OptionsFile file(folder.str(), plainWriter());
    EXPECT_EQ(file.path(), folder.str() + "options.ini");
    // A missing file gives the defaults: language "EN" and one instance per settings location.
    EXPECT_EQ(file.read(), Options{});
    EXPECT_EQ(file.language(), "EN");
    EXPECT_TRUE(file.oneInstancePerSettingsLoc());
}

TEST(Options, MissingKeysKeepTheCallersValues) {
    const Options mine = allChanged();
    Options expected = mine;
    expected.timerX = 5;
    // Only X is present and valid. Y=oops is ignored, and every other field keeps the caller's
    // value.
    EXPECT_EQ(readOptions(IniFile::parse("[TimerTop]\nX=5\nY=oops\n"), mine), expected);
}

TEST(Options, AwayValuesOutOfRangeKeepTheCallersValues) {
    const Options mine = allChanged();
    // Minutes of 0 or below, and an Action outside 0 to 2, are each rejected. Minutes of 1 and
    // Action 0 are accepted.
    EXPECT_EQ(readOptions(IniFile::parse("[Away]\nMinutes=0\nAction=3\n"), mine), mine);
    EXPECT_EQ(readOptions(IniFile::parse("[Away]\nMinutes=-5\nAction=-1\n"), mine), mine);
    const Options read = readOptions(IniFile::parse("[Away]\nDetect=1\nMinutes=1\nAction=0\n"), mine);
    EXPECT_TRUE(read.awayDetection);
    EXPECT_EQ(read.awayMinutes, 1);
    EXPECT_EQ(read.awayAction, 0);
}

TEST(Options, DialogAndExitWritesEachStoreOnlyTheirOwnKeys) {
    TempFolder folder;
    folder.put("options.ini", "[Settings]\nLanguage=NL\nFutureKey=7\n");
    const OptionsFile file(folder.str(), plainWriter());
    const Options changed = allChanged();

    // The exit writes the folder and timer keys but leaves Language (still "NL") and MinToTray
    // (still the default).
    ASSERT_TRUE(file.writeExitOptions(changed));
    Options afterExit = file.read();
    EXPECT_EQ(afterExit.language, "NL") << "the exit leaves the dialog's keys alone";
    EXPECT_EQ(afterExit.appDir, changed.appDir);
    EXPECT_EQ(afterExit.timerX, changed.timerX);
    EXPECT_TRUE(afterExit.timerVisible);
    EXPECT_TRUE(afterExit.minToTray) << "still the default";

    // The dialog write then adds its own keys. The key it does not know, FutureKey, survives, and
    // a zero is written as "0".
    ASSERT_TRUE(file.writeDialogOptions(changed));
    EXPECT_EQ(file.read(), changed);
    EXPECT_EQ(file.language(), "DE");
    EXPECT_FALSE(file.oneInstancePerSettingsLoc());
    EXPECT_NE(folder.get("options.ini").find("FutureKey=7"), std::string::npos);
    EXPECT_NE(folder.get("options.ini").find("ShowReminder=0\n"), std::string::npos);
}

TEST(Options, AFailedWriteIsReported) {
    TempFolder folder;
    // A writer that always fails makes both write paths return false.
    const OptionsFile file(folder.str(), [](const std::string&, std::string_view) { return false; });
    EXPECT_FALSE(file.writeDialogOptions(Options{}));
    EXPECT_FALSE(file.writeExitOptions(Options{}));
}
