// The tips and the manual that ship with the program: every page they name is there, and every link and
// picture in a page leads somewhere.
#include "core/reports/HtmlLayout.h"
#include "core/reports/HtmlTokenizer.h"
#include "core/settings/StateFile.h"
#include "core/shell/HelpIndex.h"
#include "core/shell/ViewTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace horvik::core {
namespace {

namespace fs = std::filesystem;

// Root of the shipped data; `HORVIK_SOURCE_DIR` must be defined when the tests are built.
const fs::path kData = fs::path(HORVIK_SOURCE_DIR) / "data";

// Collects every `href` of an `a` tag and every `src` of an `img` tag that the tokenizer reports,
// ignoring the rest of the page.
class References : public HtmlUser {
public:
    void startTag(const std::string&) override {}
    void endTag(const std::string&) override {}
    void text(const std::string&) override {}
    void attribute(const std::string& tag, const std::string& name, const std::string& value) override {
        if ((tag == "a" && name == "href") || (tag == "img" && name == "src")) {
            targets.push_back(value);
        }
    }
    std::vector<std::string> targets;
};

// Fixed metrics so layout needs no fonts: 6 pixels a character, a font height of the point size
// plus 4, and a 100 by 50 picture for any file that exists, none otherwise.
class AnyMetrics : public HtmlMetrics {
public:
    int textWidth(std::string_view text, int, HtmlFragmentKind) const override {
        return 6 * static_cast<int>(text.size());
    }
    int fontHeight(int pointSize, HtmlFragmentKind) const override { return pointSize + 4; }
    std::optional<HtmlPictureSize> pictureSize(const std::string& path) const override {
        return fs::exists(path) ? std::optional(HtmlPictureSize{100, 50}) : std::nullopt;
    }
};

// Every page of a folder has a title and text, and its links and pictures name files of the folder.
void checkPages(const fs::path& folder) {
    int pages = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        // Only HTML files count as pages; data and picture files in the same folder are skipped.
        if (entry.path().extension() != ".html") {
            continue;
        }
        ++pages;
        // An unreadable page is laid out as an empty text, so the title and fragment checks below
        // fail for it.
        const std::string source = readWholeFile(entry.path().string()).value_or("");
        const HtmlPage page = layoutHtml(source, 500, folder.string() + "/", AnyMetrics());
        EXPECT_FALSE(page.title.empty()) << entry.path();
        EXPECT_GT(page.fragments.size(), 5u) << entry.path();
        References refs;
        tokenizeHtml(source, refs);
        for (const std::string& target : refs.targets) {
            // Targets containing "://" are treated as external and not checked; the rest must name
            // a file relative to the folder.
            if (target.find("://") == std::string::npos) {
                EXPECT_TRUE(fs::exists(folder / target)) << entry.path() << " names " << target;
            }
        }
    }
    // Guards against an empty or wrong folder passing silently.
    EXPECT_GT(pages, 0) << folder;
}

// Each non-empty line of the tip list must name an existing file and appear once, and there must
// be at least 20 tips.
TEST(ShippedPages, EveryTipInTheListIsThereAndWhole) {
    const std::optional<std::string> list = readWholeFile((kData / "tip" / "tiplist.dat").string());
    ASSERT_TRUE(list);
    std::set<std::string> seen;
    for (const std::string& name : splitTextLines(*list)) {
        if (!name.empty()) {
            EXPECT_TRUE(fs::exists(kData / "tip" / name)) << name;
            EXPECT_TRUE(seen.insert(name).second) << name << " listed twice";
        }
    }
    EXPECT_GE(seen.size(), 20u);
    checkPages(kData / "tip");
}

// Context 0, the tutorial and the help context of each listed view must each have their own entry
// in the help index, and the page named for each must exist.
TEST(ShippedPages, TheManualAnswersEveryViewTheTutorialAndTheContents) {
    const std::optional<std::string> index = readWholeFile((kData / "hlp" / "contexts.dat").string());
    ASSERT_TRUE(index);
    const HelpIndex help = parseHelpIndex(*index);
    std::vector<int> contexts = {0, kTutorialHelpContext};
    for (const int tag :
         {viewtag::kAdmin, viewtag::kTimeRecording, viewtag::kMain, viewtag::kManualEntry, viewtag::kStatistics,
          viewtag::kCalendar, viewtag::kTodo, viewtag::kNewTodo, viewtag::kTimesheets, viewtag::kRelated,
          viewtag::kSessionList, viewtag::kActivity, viewtag::kStartScreen}) {
        contexts.push_back(helpContextOfView(tag));
    }
    for (const int context : contexts) {
        EXPECT_TRUE(help.pages.contains(context)) << "no page of its own for context " << context;
        EXPECT_TRUE(fs::exists(kData / "hlp" / help.pageFor(context))) << context;
    }
    checkPages(kData / "hlp");
}

} // namespace
} // namespace horvik::core
