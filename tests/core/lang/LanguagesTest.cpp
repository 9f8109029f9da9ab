// The language manager: loading a folder and files, selection, lookups, the chooser's list logic.
#include "core/lang/Languages.h"

#include "core/util/Error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <random>
#include <string>

using namespace horvik::core;
namespace fs = std::filesystem;

namespace {

// A fresh folder under the system's temporary folder, removed after the test.
class LanguagesFolder : public ::testing::Test {
protected:
    // Each test gets its own folder named after the test plus a random number, so tests running
    // side by side do not share files.
    void SetUp() override {
        std::random_device rd;
        m_dir = fs::temp_directory_path() /
                ("horvik-lang-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                 std::to_string(rd()));
        fs::create_directories(m_dir);
    }
    // The error_code overload is used so that a folder that cannot be removed does not throw out
    // of TearDown.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // Writes in binary so the bytes, CR LF line ends and non-UTF-8 bytes included, reach the file
    // exactly as given; returns the full path for use in expected error texts.
    fs::path write(const std::string& name, const std::string& bytes) {
        const fs::path p = m_dir / name;
        std::ofstream out(p, std::ios::binary);
        out << bytes;
        return p;
    }

    // A pack file: `rest` first (entries before any section line have plain keys), then [meta].
    static std::string pack(const std::string& name, const std::string& abbreviation, const std::string& rest = {}) {
        // The leading line break ends rest even when it lacks one, so [meta] always starts its own
        // line; entries at the start of rest stay outside [meta], e.g. "first=1" keeps the key
        // "first".
        return rest + "\n[meta]\nLanguage=" + name + "\nLanguageAbbreviation=" + abbreviation + "\n";
    }

    fs::path m_dir;
};

// Runs f and returns the text of the Error it throws, or "(no error)" when it returns normally;
// other exception types propagate and fail the test.
std::string errorText(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.text();
    }
    return "(no error)";
}

} // namespace

TEST_F(LanguagesFolder, LoadsEveryLngFileSortedByName) {
    write("zulu.lng", pack("Zulu", "ZU"));
    write("english.lng", pack("English", "EN", "[menu]\nFile=&File\n"));
    write("deutsch.LNG", pack("Deutsch", "DE", "[menu]\nFile=&Datei\n"));
    write("notes.txt", "not a pack");
    write("readme.lng.bak", "not a pack either");
    fs::create_directories(m_dir / "folder.lng");

    Languages langs;
    // An empty returned list means no file reported an error.
    EXPECT_TRUE(langs.loadFolder(m_dir).empty());
    ASSERT_EQ(langs.count(), 3u);
    EXPECT_EQ(langs.abbreviations(), (std::vector<std::string>{"DE", "EN", "ZU"}));
    EXPECT_EQ(langs.names(), (std::vector<std::string>{"Deutsch", "English", "Zulu"}));
    EXPECT_EQ(langs.abbreviation(1), "EN");
    // An index past the end gives an empty abbreviation rather than an error.
    EXPECT_EQ(langs.abbreviation(3), "");
    EXPECT_EQ(langs.pack(0).abbreviation(), "DE");
    EXPECT_TRUE(langs.lastError().empty());

    // The last file loaded is current.
    EXPECT_EQ(langs.currentAbbreviation(), "ZU");
    langs.select("EN");
    EXPECT_EQ(langs.translate("menu.File"), "&File");
    langs.selectIndex(0);
    EXPECT_EQ(langs.currentAbbreviation(), "DE");
    EXPECT_EQ(langs.translate("menu.File"), "&Datei");
    EXPECT_EQ(langs.translate("meta.Language"), "Deutsch");
    EXPECT_EQ(langs.translate("meta.LanguageAbbreviation"), "DE");
}

// A parse error stops only the broken file: its entries before the bad line stay in a pack that is
// still listed, the error is returned and kept as lastError, and the file after it still loads.
TEST_F(LanguagesFolder, AFailingFileStaysPartialAndTheOthersStillLoad) {
    const fs::path bad = write("b.lng", pack("Broken", "BR", "first=1\nno equals here\nsecond=2\n"));
    write("a.lng", pack("Alpha", "AL"));
    write("c.lng", pack("Gamma", "GA"));

    Languages langs;
    const auto errors = langs.loadFolder(m_dir);
    // The error text names the full file path and the offending line.
    const std::string expected = "File: " + bad.string() + " Cannot find expected '=' on line: no equals here";
    EXPECT_EQ(errors, std::vector<std::string>{expected});
    EXPECT_EQ(langs.lastError(), expected);
    ASSERT_EQ(langs.count(), 3u);
    EXPECT_EQ(langs.abbreviations(), (std::vector<std::string>{"AL", "BR", "GA"}));
    langs.select("BR");
    EXPECT_EQ(langs.translate("first"), "1");
    // "second" came after the bad line, so it is absent and translate yields an empty text.
    EXPECT_EQ(langs.translate("second"), "");
}

// loadFile returns false on a parse error yet still adds the partial pack and makes it current.
TEST_F(LanguagesFolder, LoadFileReportsFailureAndMakesThePackCurrent) {
    Languages langs;
    EXPECT_TRUE(langs.loadFile(write("en.lng", pack("English", "EN", "a=1\n"))));
    EXPECT_EQ(langs.currentAbbreviation(), "EN");
    EXPECT_EQ(langs.translate("a"), "1");

    const fs::path bad = write("x.lng", pack("X", "XX", "b=2\n  oops  \n"));
    EXPECT_FALSE(langs.loadFile(bad));
    // The line is reported trimmed: "  oops  " appears as "oops".
    EXPECT_EQ(langs.lastError(), "File: " + bad.string() + " Cannot find expected '=' on line: oops");
    EXPECT_EQ(langs.currentAbbreviation(), "XX");
    EXPECT_EQ(langs.translate("b"), "2");

    // A file that cannot be opened returns false and adds no pack, so the count stays at two.
    EXPECT_FALSE(langs.loadFile(m_dir / "missing.lng"));
    EXPECT_EQ(langs.count(), 2u);
}

// A folder that does not exist is no error either: both calls return no errors and load nothing,
// and selecting by abbreviation or by index then throws an Error.
TEST_F(LanguagesFolder, MissingOrEmptyFolderLoadsNothingAndSelectionFails) {
    Languages langs;
    EXPECT_TRUE(langs.loadFolder(m_dir / "nope").empty());
    EXPECT_TRUE(langs.loadFolder(m_dir).empty());
    EXPECT_EQ(langs.count(), 0u);
    EXPECT_EQ(errorText([&] { langs.select("EN"); }), "Requested language not available");
    EXPECT_EQ(errorText([&] { langs.selectIndex(0); }), "Requested language not available");
}

// A pack with CR LF line ends whose lines are not UTF-8 is read as Windows-1252, so both the meta
// name and the texts come back as UTF-8.
TEST_F(LanguagesFolder, ReadsAWindows1252Pack) {
    write("fr.lng", "[meta]\r\nLanguage=Fran\xE7"
                    "ais\r\nLanguageAbbreviation=FR\r\n[menu]\r\nFile=&Fichier\r\n"
                    "Edit=\xC9"
                    "dition \x80\r\n");
    Languages langs;
    EXPECT_TRUE(langs.loadFolder(m_dir).empty());
    EXPECT_EQ(langs.names(), std::vector<std::string>{"Fran\xC3\xA7"
                                                      "ais"});
    langs.select("FR");
    EXPECT_EQ(langs.translate("menu.File"), "&Fichier");
    EXPECT_EQ(langs.translate("menu.Edit"), "\xC3\x89"
                                            "dition \xE2\x82\xAC");
}

// With no pack loaded, translate throws instead of returning an empty text.
TEST(Languages, TranslateWithoutAPackFails) {
    Languages langs;
    EXPECT_EQ(errorText([&] { langs.translate("a"); }), "No language selected");
}

// Two of the three packs share the abbreviation EN, so selection must settle which of them wins.
TEST(Languages, SelectionIsExactAndTheFirstOfTwoEqualAbbreviationsWins) {
    Languages langs;
    ASSERT_TRUE(langs.loadBytes("k=first\n[meta]\nLanguage=One\nLanguageAbbreviation=EN\n", "one.lng"));
    ASSERT_TRUE(langs.loadBytes("k=second\n[meta]\nLanguage=Two\nLanguageAbbreviation=EN\n", "two.lng"));
    ASSERT_TRUE(langs.loadBytes("k=third\n[meta]\nLanguage=Three\nLanguageAbbreviation=NL\n", "three.lng"));

    struct Case {
        std::string abbreviation;
        std::string k; // the text of "k" after selecting, or the error text
    };
    // Matching is byte-exact: lower case, a trailing space or an empty abbreviation selects
    // nothing.
    const Case cases[] = {
        {"EN", "first"},
        {"NL", "third"},
        {"en", "Requested language not available"},
        {"EN ", "Requested language not available"},
        {"", "Requested language not available"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.abbreviation);
        // Each select either succeeds or throws an Error; a failed select leaves no current pack.
        const std::string err = errorText([&] { langs.select(c.abbreviation); });
        if (err == "(no error)") {
            EXPECT_EQ(langs.translate("k"), c.k);
            EXPECT_EQ(langs.currentIndex().has_value(), true);
        } else {
            EXPECT_EQ(err, c.k);
            EXPECT_FALSE(langs.currentIndex().has_value()); // the current pack is then none
            EXPECT_EQ(errorText([&] { langs.translate("k"); }), "No language selected");
        }
        // currentAbbreviation reports the requested abbreviation whether or not the select
        // succeeded.
        EXPECT_EQ(langs.currentAbbreviation(), c.abbreviation);
    }
    langs.selectIndex(1); // the abbreviation at index 1 is EN, which finds the first EN pack
    EXPECT_EQ(langs.translate("k"), "first");
}

// Each lookup of a key absent from the current pack appends "key=" and a line break to
// missingKeys, in call order, so a key looked up twice appears twice; found keys add nothing.
TEST(Languages, LogsMissingKeysAsPackLines) {
    Languages langs;
    ASSERT_TRUE(langs.loadBytes("[meta]\nLanguage=English\nLanguageAbbreviation=EN\n[menu]\nFile=&File\n", "en"));
    EXPECT_EQ(langs.translate("menu.File"), "&File");
    EXPECT_EQ(langs.missingKeys(), "");
    EXPECT_EQ(langs.translate("menu.Nope"), "");
    EXPECT_EQ(langs.translate("other"), "");
    EXPECT_EQ(langs.translate("menu.Nope"), "");
    EXPECT_EQ(langs.missingKeys(), "menu.Nope=\nother=\nmenu.Nope=\n");
    langs.clearMissingKeys();
    EXPECT_EQ(langs.missingKeys(), "");
}

// The pack's name and abbreviation are read from [meta] under INI rules, while its entries come
// from the parser, so the two can disagree over the same lines.
TEST(Languages, MetaIsReadUnderIniRulesAndAlsoParsedAsKeys) {
    Languages langs;
    // INI rules see the first value of a section named without regard to case; the parser keeps the later one.
    ASSERT_TRUE(langs.loadBytes("[Meta]\nlanguage = English\nLanguageAbbreviation = EN\nlanguage = Later\n", "x"));
    EXPECT_EQ(langs.names(), std::vector<std::string>{"English"});
    EXPECT_EQ(langs.abbreviations(), std::vector<std::string>{"EN"});
    EXPECT_EQ(langs.translate("Meta.language"), "Later");
    EXPECT_EQ(langs.translate("meta.Language"), ""); // the parser's keys are case-sensitive
    // A pack without [meta] has empty name and abbreviation.
    ASSERT_TRUE(langs.loadBytes("a=b\n", "y"));
    // names lists packs in load order, so back() is the pack loaded from "y".
    EXPECT_EQ(langs.names().back(), "");
    EXPECT_EQ(langs.abbreviation(1), "");
}

// The chooser helpers are free functions over a Languages: the entries are the names in pack
// order, the preselection is the index of the current pack, and the result maps a chosen index to
// that pack's abbreviation.
TEST(Languages, ChooserListsNamesPreselectsTheCurrentAndReturnsTheChoice) {
    Languages langs;
    EXPECT_TRUE(chooserEntries(langs).empty());
    EXPECT_FALSE(chooserPreselected(langs).has_value());
    // With no packs there is nothing to list, preselect or return.
    EXPECT_FALSE(chooserResult(langs, 0).has_value());

    ASSERT_TRUE(langs.loadBytes("[meta]\nLanguage=Deutsch\nLanguageAbbreviation=DE\n", "de"));
    ASSERT_TRUE(langs.loadBytes("[meta]\nLanguage=English\nLanguageAbbreviation=EN\n", "en"));
    ASSERT_TRUE(langs.loadBytes("[meta]\nLanguage=Nederlands\nLanguageAbbreviation=NL\n", "nl"));
    langs.select("EN");
    // Clearing here lets the checks below show that the chooser calls log no missing keys.
    langs.clearMissingKeys();

    EXPECT_EQ(chooserEntries(langs), (std::vector<std::string>{"Deutsch", "English", "Nederlands"}));
    EXPECT_EQ(chooserPreselected(langs), std::optional<std::size_t>(1));
    EXPECT_EQ(langs.currentAbbreviation(), "EN"); // building the list changes nothing
    EXPECT_EQ(langs.missingKeys(), "");

    // No choice or an index past the last pack gives no result; a valid index gives that pack's
    // abbreviation.
    const std::pair<std::optional<std::size_t>, std::optional<std::string>> choices[] = {
        {0, "DE"}, {2, "NL"}, {std::nullopt, std::nullopt}, {3, std::nullopt}};
    for (const auto& [index, result] : choices) {
        EXPECT_EQ(chooserResult(langs, index), result);
    }

    // A stored language that is not loaded ("NONE" at first start) preselects nothing.
    EXPECT_THROW(langs.select("NONE"), Error);
    EXPECT_FALSE(chooserPreselected(langs).has_value());
}

// "EN" gives an empty suffix and the other abbreviations come back in lower case; the match is
// case-sensitive, so "en" gives "en".
TEST(Languages, FolderSuffix) {
    EXPECT_EQ(languageFolderSuffix("EN"), "");
    EXPECT_EQ(languageFolderSuffix("NL"), "nl");
    EXPECT_EQ(languageFolderSuffix("De"), "de");
    EXPECT_EQ(languageFolderSuffix("en"), "en");
}
