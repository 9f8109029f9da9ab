// The translated packs against the English one: no key missing, no key given twice, the same values formatted
// into each text, an accelerator where English has one, and no text left empty. The checker runs first on small
// packs written here, so each kind of fault is shown to be caught, then on every pack of the data folder.
#include "core/lang/LanPack.h"
#include "core/lang/Languages.h"
#include "core/util/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using namespace horvik::core;
namespace fs = std::filesystem;

namespace {

// Packs are read from the data folder of the source tree named by HORVIK_SOURCE_DIR.
const fs::path kLanguages = fs::path(HORVIK_SOURCE_DIR) / "data" / "languages";

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// What a text takes from the program: "arg N" for each value the Delphi-style placeholders consume (a plain
// "%s" takes the next value, "%1:s" value 1, as formatText counts them) and the "%N" markers a text filled by
// number carries. Sorted, so a translation may put the values in another order with "%N:s".
std::vector<std::string> placeholders(const std::string& text) {
    // Any of these letters, in either case, closes a placeholder that takes a value.
    static const std::string typeLetters = "sSdDuUxXeEfFgGnNmMpP";
    std::vector<std::string> found;
    // next is the index a plain placeholder takes; it starts at 0 and moves past each placeholder
    // consumed, indexed or not.
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            continue;
        }
        // "%%" is a literal percent sign; both characters are skipped, so "%%s" counts for
        // nothing.
        if (i + 1 < text.size() && text[i + 1] == '%') {
            ++i;
            continue;
        }
        // j walks the placeholder; digitsEnd marks the end of any digits right after the percent
        // sign, which turn out to be an index, a width or a "%N" marker.
        std::size_t j = i + 1;
        std::size_t digitsEnd = j;
        while (digitsEnd < text.size() && isDigit(text[digitsEnd])) {
            ++digitsEnd;
        }
        std::size_t index = next;
        // Digits followed by ":" are an explicit index, e.g. "%1:s" gives 1 and j moves past the
        // colon; without the colon j stays, and the same digits are read below as a width.
        if (digitsEnd > j && digitsEnd < text.size() && text[digitsEnd] == ':') {
            index = std::stoul(text.substr(j, digitsEnd - j));
            j = digitsEnd + 1;
        }
        // An optional left-justify flag, then width and precision digits and dots, as in "%-10s"
        // or "%.3d".
        if (j < text.size() && text[j] == '-') {
            ++j;
        }
        while (j < text.size() && (isDigit(text[j]) || text[j] == '.')) {
            ++j;
        }
        // A type letter completes a placeholder that takes a value; next becomes index + 1, so in
        // "%1:s then %s" the plain one takes 2.
        if (j < text.size() && typeLetters.find(text[j]) != std::string::npos) {
            found.push_back("arg " + std::to_string(index));
            next = index + 1;
            i = j;
        } else if (digitsEnd > i + 1) {
            found.push_back(text.substr(i, digitsEnd - i));
            i = digitsEnd - 1;
        }
    }
    // Sorting makes the order irrelevant: "%1:s before %0:s" and "%s and %s" both give arg 0 and
    // arg 1.
    std::sort(found.begin(), found.end());
    return found;
}

// Whether a text marks an accelerator ("&&" is a plain ampersand).
bool hasAccelerator(const std::string& text) {
    // Scanning stops before the last character, so a final lone "&" marks nothing; "&&" is stepped
    // over as one plain ampersand.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] != '&') {
                return true;
            }
            ++i;
        }
    }
    return false;
}

// The full key of every entry line in file order, read with the pack's rules for comments, sections and
// continued lines, so a key given twice shows up twice.
std::vector<std::string> entryKeys(const std::string& bytes) {
    // section is the current prefix, pending holds the text of a line ending in a backslash, and
    // continuing says the next raw line is appended to it.
    std::vector<std::string> keys;
    std::string section;
    std::string pending;
    bool continuing = false;
    // The key is the trimmed part before the first "="; a line without "=" adds no key.
    const auto entry = [&](std::string_view line) {
        const std::size_t eq = line.find('=');
        if (eq != std::string_view::npos) {
            const std::string key(text::trim(line.substr(0, eq)));
            keys.push_back(section.empty() ? key : section + "." + key);
        }
    };
    for (const std::string& line : lng::splitLines(bytes)) {
        std::string work = line;
        // A continued line is joined as it stands, so a leading ";" or "[" in it is text, not a
        // comment or section.
        if (continuing) {
            work = pending + line;
            continuing = false;
        } else if (!line.empty() && line[0] == ';') {
            continue;
        } else if (line.size() >= 2 && line[0] == '[') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        // Trimming lets a backslash followed by spaces still continue, and a blank line adds
        // nothing or ends a continuation with the pending text as its key.
        const std::string_view trimmed = text::trim(work);
        if (!trimmed.empty() && trimmed.back() == '\\') {
            pending = std::string(trimmed.substr(0, trimmed.size() - 1));
            continuing = true;
        } else if (!trimmed.empty()) {
            entry(trimmed);
        }
    }
    // A file that ends inside a continuation still yields the pending key.
    if (continuing) {
        entry(text::trim(pending));
    }
    return keys;
}

// Every fault of `pack` measured against `english`, one line each; empty when the pack is sound.
std::vector<std::string> packFaults(const std::string& englishBytes, const std::string& packBytes) {
    // English loads first, so it is pack 0 and the translation pack 1; if either fails to load,
    // that is the only fault reported.
    std::vector<std::string> faults;
    Languages langs;
    if (!langs.loadBytes(englishBytes, "english") || !langs.loadBytes(packBytes, "pack")) {
        faults.push_back("does not load: " + langs.lastError());
        return faults;
    }
    const LanPack& english = langs.pack(0);
    const LanPack& pack = langs.pack(1);
    std::set<std::string> seen;
    // Duplicates are found from the raw lines, because the loaded pack keeps only the later value
    // of a key.
    for (const std::string& key : entryKeys(packBytes)) {
        if (!seen.insert(key).second) {
            faults.push_back("given twice: " + key);
        }
    }
    // Every English key is checked in the translation; keys found only in the translation are not
    // reported.
    for (const auto& [key, englishText] : english.entries()) {
        const std::string* translated = pack.find(key);
        if (translated == nullptr) {
            faults.push_back("missing: " + key);
            continue;
        }
        if (translated->empty()) {
            faults.push_back("empty: " + key);
        }
        // Placeholders compare as sorted lists, so reordering values with indexed forms passes,
        // while dropping, adding or losing a marker is a fault.
        if (placeholders(*translated) != placeholders(englishText)) {
            faults.push_back("placeholders differ: " + key);
        }
        if (hasAccelerator(*translated) != hasAccelerator(englishText)) {
            faults.push_back("accelerator differs: " + key);
        }
    }
    return faults;
}

// A small English pack with a plain key before any section, an accelerator, two plain
// placeholders, a number marker and an escaped percent sign, so each check has something to
// compare.
const std::string kEnglish = "Ok = OK\n"
                             "[meta]\nLanguage = English\nLanguageAbbreviation = EN\n"
                             "[menu]\nFile = &File\nSave = Save\n"
                             "[msg]\nMove = Move %s into %s?\nOpenFailed = %s cannot be opened.\n"
                             "Reached = %1 hours reached\nShare = 100%% done\n";

// Meta lines for the test packs; packs are compared by position, so their abbreviation is never
// selected.
const std::string kMeta = "[meta]\nLanguage = Test\nLanguageAbbreviation = TT\n";

} // namespace

TEST(PackPlaceholders, CountTheValuesATextTakes) {
    using V = std::vector<std::string>;
    EXPECT_EQ(placeholders("plain, 100%% sure"), V{});
    EXPECT_EQ(placeholders("%s and %s"), (V{"arg 0", "arg 1"}));
    EXPECT_EQ(placeholders("%1:s before %0:s"), (V{"arg 0", "arg 1"}));
    // The indexed placeholder moves next to 2, so the plain one after it takes arg 2.
    EXPECT_EQ(placeholders("%1:s then %s"), (V{"arg 1", "arg 2"}));
    EXPECT_EQ(placeholders("%-10s|%.3d"), (V{"arg 0", "arg 1"}));
    // "%1" has no type letter, so it is a marker kept as the text "%1", not a value.
    EXPECT_EQ(placeholders("%1 hours"), V{"%1"});
    EXPECT_EQ(placeholders("%2 of %1"), (V{"%1", "%2"}));
    // A trailing percent sign has nothing after it and counts for nothing.
    EXPECT_EQ(placeholders("trailing %"), V{});
}

TEST(PackFaults, ASoundTranslationHasNone) {
    // The German Move text runs over a continued line and still carries both values.
    const std::string pack = "Ok = OK\n" + kMeta +
                             "[menu]\nFile = &Datei\nSave = Speichern\n"
                             "[msg]\nMove = %s nach\\\n %s verschieben?\nOpenFailed = %s geht nicht auf.\n"
                             "Reached = %1 Stunden erreicht\nShare = zu 100%% fertig\n";
    EXPECT_EQ(packFaults(kEnglish, pack), std::vector<std::string>{});
}

TEST(PackFaults, EachKindOfFaultIsNamed) {
    struct Case {
        const char* what;
        std::string pack;
        std::vector<std::string> faults;
    };
    // A sound [msg] section shared by the cases below, each of which changes one thing and so
    // expects exactly one fault line.
    const std::string rest = "[msg]\nMove = %s -> %s\nOpenFailed = %s!\nReached = %1 h\nShare = 100%% fertig\n";
    const Case cases[] = {
        {"a key left out", "Ok = OK\n" + kMeta + "[menu]\nFile = &Datei\n" + rest, {"missing: menu.Save"}},
        {"a key given twice in one section",
         "Ok = OK\n" + kMeta + "[menu]\nFile = &Datei\nSave = Sichern\nSave = Speichern\n" + rest,
         {"given twice: menu.Save"}},
        {"a section given twice repeats its keys",
         "Ok = OK\n" + kMeta + "[menu]\nFile = &Datei\nSave = S\n" + rest + "[menu]\nFile = &Datei\n",
         {"given twice: menu.File"}},
        {"a value dropped",
         "Ok = OK\n" + kMeta +
             "[menu]\nFile = &Datei\nSave = S\n[msg]\nMove = %s\nOpenFailed = %s!\n"
             "Reached = %1 h\nShare = 100%% fertig\n",
         {"placeholders differ: msg.Move"}},
        {"a value added",
         "Ok = OK\n" + kMeta +
             "[menu]\nFile = &Datei\nSave = S\n[msg]\nMove = %s -> %s\nOpenFailed = %s %s!\n"
             "Reached = %1 h\nShare = 100%% fertig\n",
         {"placeholders differ: msg.OpenFailed"}},
        {"a numbered marker lost",
         "Ok = OK\n" + kMeta +
             "[menu]\nFile = &Datei\nSave = S\n[msg]\nMove = %s -> %s\nOpenFailed = %s!\n"
             "Reached = 1 h\nShare = 100%% fertig\n",
         {"placeholders differ: msg.Reached"}},
        {"an accelerator lost",
         "Ok = OK\n" + kMeta + "[menu]\nFile = Datei\nSave = S\n" + rest,
         {"accelerator differs: menu.File"}},
        {"an empty text", "Ok =\n" + kMeta + "[menu]\nFile = &Datei\nSave = S\n" + rest, {"empty: Ok"}},
        {"no abbreviation",
         "Ok = OK\n[meta]\nLanguage = Test\n[menu]\nFile = &Datei\nSave = S\n" + rest,
         {"missing: meta.LanguageAbbreviation"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(packFaults(kEnglish, c.pack), c.faults);
    }
}

// Every .lng file except English is checked against it; the last check makes sure the German and
// French packs were among those read.
TEST(TranslatedPacks, EveryShippedPackMatchesTheEnglishOne) {
    const std::string english = readFile(kLanguages / "english.lng");
    ASSERT_FALSE(english.empty());
    std::set<std::string> checked;
    for (const fs::directory_entry& entry : fs::directory_iterator(kLanguages)) {
        const fs::path& p = entry.path();
        // The extension test here is case-sensitive, unlike the folder loader, which also takes
        // ".LNG".
        if (p.extension() != ".lng" || p.filename() == "english.lng") {
            continue;
        }
        SCOPED_TRACE(p.filename().string());
        EXPECT_EQ(packFaults(english, readFile(p)), std::vector<std::string>{});
        checked.insert(p.filename().string());
    }
    EXPECT_TRUE(checked.count("german.lng") == 1 && checked.count("french.lng") == 1);
}

// packFaults scans only the translation for duplicates, so English gets its own check.
TEST(TranslatedPacks, EnglishHasNoKeyTwice) {
    const std::vector<std::string> keys = entryKeys(readFile(kLanguages / "english.lng"));
    Languages langs;
    ASSERT_TRUE(langs.loadFile(kLanguages / "english.lng"));
    // The scan reads the file as the pack does: as many distinct keys as the loaded pack holds.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), langs.pack(0).size());
    // Equal counts of all keys and of distinct keys mean no key appears twice, and matching the
    // pack size shows the scan reads keys as the parser does.
    EXPECT_EQ(keys.size(), langs.pack(0).size());
}

// Loading the whole folder must report no errors and give at least three packs.
TEST(TranslatedPacks, TheFolderLoadsThreeLanguagesWithEnglishFirst) {
    Languages langs;
    EXPECT_EQ(langs.loadFolder(kLanguages), std::vector<std::string>{});
    ASSERT_GE(langs.count(), 3u);
    // The first pack is the one a new user starts with.
    EXPECT_EQ(langs.abbreviation(0), "EN");
    const std::vector<std::string>& abbreviations = langs.abbreviations();
    // A set smaller than the list means some abbreviation is given twice.
    EXPECT_EQ(std::set<std::string>(abbreviations.begin(), abbreviations.end()).size(), abbreviations.size());
    for (const char* language : {"DE", "FR"}) {
        EXPECT_NE(std::find(abbreviations.begin(), abbreviations.end(), language), abbreviations.end()) << language;
    }
    langs.select("DE");
    EXPECT_EQ(langs.translate("meta.Language"), "Deutsch");
    langs.select("FR");
    EXPECT_EQ(langs.translate("meta.Language"), "Français");
}
