// The key check: every language key the sources look up must be in the English pack, so no user ever sees
// an empty caption.
//
// Convention. A language key appears in the sources (`src/`, files `*.h` and `*.cpp`) as the string-literal
// first argument of one of
//     translate("some.key", ...)      Languages::translate, and any wrapper called translate
//     Error::keyed("some.key", ...)   an error whose text is a language text
//     keyText("some.key", ...)        any helper that fetches a language text
// The literal must be a plain "..." literal directly followed by "," or ")"; keys built at run time
// ("menu." + item name, "main.Prior" + digit) are outside the scan and are checked by name in
// EnglishPackTest.cpp instead. Keep example calls with invented keys out of comments in `src/`: the scan
// reads comments too.
#include "core/lang/Languages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

using namespace horvik::core;
namespace fs = std::filesystem;

namespace {

// The keys looked up in one source text, with the convention above.
std::set<std::string> keysIn(const std::string& source) {
    static const std::regex lookup(R"re(\b(?:translate|keyed|keyText)\s*\(\s*"([^"\\\n]*)"\s*[,)])re");
    std::set<std::string> keys;
    for (std::sregex_iterator it(source.begin(), source.end(), lookup), end; it != end; ++it) {
        keys.insert((*it)[1].str());
    }
    return keys;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const fs::path kSourceDir = fs::path(HORVIK_SOURCE_DIR);

} // namespace

TEST(KeyCheck, ScannerFindsTheThreeFormsAndNothingElse) {
    const std::string snippet = R"src(
        label->setText(lang.translate("menu.File"));
        const auto t = languages().translate( "button.Start.hint" );
        throw Error::keyed("file.open.openerror.msg", path);
        throw core::Error::keyed(
            "merge.error.open");
        box(keyText("file.write.error.caption"), keyText ("file.write.error.msg", name));
        lang.translate("menu." + item->objectName());       // built at run time: not a literal key
        lang.translate(key);                                 // a variable: not a literal key
        retranslate("not.a.key");                            // another function
        mytranslate("not.a.key.either");
        const char* s = "translate(\"not.in.code\")";
        x.translate("today");
    )src";
    const std::set<std::string> expected = {"menu.File",
                                            "button.Start.hint",
                                            "file.open.openerror.msg",
                                            "merge.error.open",
                                            "file.write.error.caption",
                                            "file.write.error.msg",
                                            "today"};
    EXPECT_EQ(keysIn(snippet), expected);
}

TEST(KeyCheck, EnglishPackHoldsEveryKeyTheSourcesLookUp) {
    Languages langs;
    const fs::path packFile = kSourceDir / "data" / "languages" / "english.lng";
    ASSERT_TRUE(langs.loadFile(packFile)) << langs.lastError();
    ASSERT_EQ(langs.count(), 1u);
    const LanPack& english = langs.pack(0);
    ASSERT_GT(english.size(), 300u) << "the English pack looks truncated";

    const fs::path srcDir = kSourceDir / "src";
    ASSERT_TRUE(fs::is_directory(srcDir)) << srcDir;
    std::size_t files = 0;
    std::set<std::string> used;
    std::string missing;
    for (const auto& entry : fs::recursive_directory_iterator(srcDir)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) {
            continue;
        }
        ++files;
        for (const std::string& key : keysIn(readFile(entry.path()))) {
            used.insert(key);
            if (!english.contains(key)) {
                missing += "  " + key + "   (" + fs::relative(entry.path(), kSourceDir).string() + ")\n";
            }
        }
    }
    EXPECT_GT(files, 0u);
    EXPECT_TRUE(missing.empty()) << "data/languages/english.lng lacks keys the sources look up:\n" << missing;
    std::cout << "[ key check ] " << used.size() << " keys used in " << files << " source files; English pack holds "
              << english.size() << " keys\n";
}
