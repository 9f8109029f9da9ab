// The shipped English pack: it loads cleanly, every text is filled, the keys the program builds at run time
// are there, and the texts that are formatted with values carry placeholders for them.
#include "core/lang/Format.h"
#include "core/lang/Languages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace horvik::core;
namespace fs = std::filesystem;

namespace {

// The packs are read from the source tree, which HORVIK_SOURCE_DIR names, not from an installed
// copy.
const fs::path kLanguages = fs::path(HORVIK_SOURCE_DIR) / "data" / "languages";

class EnglishPack : public ::testing::Test {
protected:
    void SetUp() override {
        // ASSERT in SetUp ends the test when the file cannot be loaded, and lastError says why.
        ASSERT_TRUE(m_langs.loadFile(kLanguages / "english.lng")) << m_langs.lastError();
        m_langs.select("EN");
    }
    // loadFile loads one pack, so index 0 is the English one.
    const LanPack& pack() const { return m_langs.pack(0); }
    bool has(const std::string& key) const { return pack().contains(key); }

    Languages m_langs;
};

// Number of placeholders formatText fills in `text`.
int placeholders(const std::string& text) {
    // "%%" is a literal percent and is skipped together with the character after it, so "%%s"
    // counts zero. A '%' in the last position is never looked at. Forms such as "%1" are not
    // counted.
    int n = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '%') {
            if (text[i + 1] == '%') {
                ++i;
            } else if (text[i + 1] == 's' || text[i + 1] == 'd') {
                ++n;
            }
        }
    }
    return n;
}

} // namespace

TEST_F(EnglishPack, LoadsFromTheFolderAsEnglish) {
    Languages langs;
    // loadFolder returns its errors, so an empty result means that every pack loaded.
    EXPECT_TRUE(langs.loadFolder(kLanguages).empty());
    ASSERT_GE(langs.count(), 1u);
    langs.select("EN");
    EXPECT_EQ(langs.translate("meta.Language"), "English");
    // m_langs loaded a single file, so it knows exactly one language.
    EXPECT_EQ(m_langs.names(), std::vector<std::string>{"English"});
    EXPECT_EQ(m_langs.abbreviations(), std::vector<std::string>{"EN"});
}

TEST_F(EnglishPack, EveryTextIsFilled) {
    for (const auto& [key, text] : pack().entries()) {
        EXPECT_FALSE(text.empty()) << key;
    }
}

TEST_F(EnglishPack, HoldsTheKeysTheProgramBuildsAtRunTime) {
    std::vector<std::string> keys;
    // Keys such as "main.Prior3" are put together from a prefix and a number, so they only show up
    // as a whole here.
    for (int p = 1; p <= 9; ++p) {
        keys.push_back("main.Prior" + std::to_string(p)); // the priority list
    }
    // The nine view captions of the back button and the other view captions.
    for (const char* v : {"Admin", "Timer", "Main", "Latest", "TimeEntry", "Statistics", "Calendar", "ToDoList",
                          "AddToDo", "StartUp", "Timesheet", "BackTo"}) {
        keys.push_back(std::string("views.") + v);
    }
    // "menu." + the names of the menu items.
    for (const char* m : {"File",         "Admin1",           "Defaultlayout",  "TimeRec1", "Main1",
                          "Manual1",      "Stats1",           "Calendar1",      "Todo1",    "Timesheets1",
                          "Related1",     "Session1",         "Activity1",      "New",      "Open",
                          "OpenRecent",   "Openexamplefile1", "Save",           "SaveAs",   "SaveNew",
                          "ExportXML",    "ExporttoXMLsum",   "PrintSetup1",    "Undo1",    "EditCatSys",
                          "EditSettings", "MenuTopTimer",     "Chooselanguage", "Print",    "Addplan"}) {
        keys.push_back(std::string("menu.") + m);
    }
    // Time-span names and the filter editor's entries.
    for (const char* k : {"from", "to", "today", "yesterday", "this_week", "last_week", "this_month", "last_month",
                          "this_year", "last_year", "all_time", "filter.none", "filter.custom"}) {
        keys.push_back(k);
    }
    for (const auto& key : keys) {
        EXPECT_TRUE(has(key)) << key;
    }
}

TEST_F(EnglishPack, FormattedTextsCarryTheirPlaceholders) {
    struct Case {
        const char* key;
        int values; // how many values the program formats into the text
    };
    const Case cases[] = {
        {"file.open.openerror.msg", 1},
        {"file.open.invalid.msg", 1},
        {"file.write.error.msg", 1},
        {"file.saveNew.message", 1},
        {"file.openRelated.Failed", 1},
        {"task.SetCompleted", 2},
        {"task.SetUncompleted", 2},
        {"catsystems.session.categorize", 2},
        {"category.ConfirmDelete.msg", 2},
        {"category.MoveConfirm.msg", 2},
        {"category.move.caption", 1},
        {"category.move.info", 2},
        {"category.move.error.msg", 2},
        {"category.moveSessions.caption", 1},
        {"sessionlist.caption", 1},
        {"session.move.NotVisible", 1},
        {"tray.Start", 1},
        {"tray.Switch", 1},
        {"tray.BalloonActive", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string text = m_langs.translate(c.key);
        // The text must hold at least one placeholder and no more than the number of values the
        // program passes.
        const int n = placeholders(text);
        EXPECT_GE(n, 1);
        EXPECT_LE(n, c.values);
        // Filling the text with as many "X" values as the program passes must use up every '%'.
        const std::string filled = formatText(text, std::vector<std::string>(static_cast<std::size_t>(c.values), "X"));
        EXPECT_EQ(filled.find('%'), std::string::npos) << filled;
    }
    // This text uses the "%1" form, which placeholders() does not count, so it is checked on its
    // own and skipped below.
    EXPECT_NE(m_langs.translate("stats.ReachXHours").find("%1"), std::string::npos);
    EXPECT_EQ(m_langs.missingKeys(), "");
}

TEST_F(EnglishPack, PlainTextsHaveNoStrayPlaceholders) {
    for (const auto& [key, text] : pack().entries()) {
        if (key == "stats.ReachXHours") {
            continue;
        }
        // Four values is the largest count used above (tray.BalloonActive). A text with no counted
        // placeholder must come out unchanged, which catches any other '%' form that formatText
        // would replace.
        const std::string filled = formatText(text, {"X", "X", "X", "X"});
        if (placeholders(text) == 0) {
            EXPECT_EQ(filled, text) << key;
        }
    }
}

TEST_F(EnglishPack, ContinuedLinesAndLineBreaksComeOutRight) {
    // A continued line in the pack is joined without a break, while a written line break becomes
    // '\n'.
    EXPECT_EQ(m_langs.translate("session.running.still.text"),
              "A session is still running. Do you want to stop it now?\n"
              "If you answer No, it keeps running and Horvik shows it again at the next start.");
    // The backslashes in the value are inserted as they are, not read as escapes.
    EXPECT_EQ(formatText(m_langs.translate("file.open.openerror.msg"), {"C:\\data\\work.ppe"}),
              "The file C:\\data\\work.ppe cannot be opened.");
}
