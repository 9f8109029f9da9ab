// The lng parser: comments, sections, continuation lines, escapes, trimming, replacement, errors.
#include "core/lang/LanPack.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

using namespace horvik::core;

namespace {

// One parse scenario: the file bytes go through splitLines and parseInto, then every expect entry
// must be found with its text, every absent key must be missing, and error must equal what
// parseInto returned.
struct ParseCase {
    const char* name;
    std::string file;                          // the bytes of a pack file
    std::map<std::string, std::string> expect; // entries that must be there, with their texts
    std::vector<std::string> absent;           // keys that must not be there
    // Empty means the whole file parsed; when set, it holds the offending line as joined from any
    // continuation, e.g. "bro\" followed by "ken" is reported as "broken".
    std::optional<std::string> error;          // the offending line, when the parse must stop
};

// Runs both parser stages in order: split the bytes into decoded lines, then fill the pack. The
// error comes back through the out-parameter, so a partly filled pack can still be inspected.
LanPack parse(const std::string& bytes, std::optional<std::string>& error) {
    LanPack pack;
    error = lng::parseInto(pack, lng::splitLines(bytes));
    return pack;
}

} // namespace

TEST(LanPackParser, ReadsTheFileRules) {
    const ParseCase cases[] = {
        {"section menu then File=&File", "[menu]\nFile=&File\n", {{"menu.File", "&File"}}, {"File"}, {}},
        {"full key before any section",
         "menu.File=&File\n[menu]\nEdit=&Edit\n",
         {{"menu.File", "&File"}, {"menu.Edit", "&Edit"}},
         {},
         {}},
        {"section stays until the next",
         "[a]\nx=1\ny=2\n[b]\nx=3\n",
         {{"a.x", "1"}, {"a.y", "2"}, {"b.x", "3"}},
         {},
         {}},
        {"empty section line goes back to no prefix", "[a]\nx=1\n[]\nx=2\n", {{"a.x", "1"}, {"x", "2"}}, {}, {}},
        {"key and value trimmed", "  key \t =   some value  \n", {{"key", "some value"}}, {}, {}},
        {"only the first = splits", "a = b = c\n", {{"a", "b = c"}}, {}, {}},
        {"empty value", "a =\n", {{"a", ""}}, {}, {}},
        {"later entry replaces earlier",
         "a=first\n[s]\nb=1\n[]\na=second\ns.b=2\n",
         {{"a", "second"}, {"s.b", "2"}},
         {},
         {}},
        {"comment line", "; a = b\n;no equals sign\nc=d\n", {{"c", "d"}}, {"; a", "a"}, {}},
        {"blank and white lines skipped", "\n   \n\t\na=b\n \t \n", {{"a", "b"}}, {}, {}},
        {"space before backslash stays, next line appended unchanged", "a = x \\\n  y\n", {{"a", "x   y"}}, {}, {}},
        {"continuation over several lines",
         "a = one\\\ntwo\\\n three\nb=c\n",
         {{"a", "onetwo three"}, {"b", "c"}},
         {},
         {}},
        {"comment inside a continuation is text", "a = x\\\n;y\n", {{"a", "x;y"}}, {}, {}},
        {"section line inside a continuation is text", "a = x\\\n[y]\nb=1\n", {{"a", "x[y]"}, {"b", "1"}}, {"y.b"}, {}},
        {"blank line ends a continuation", "a = x\\\n\nb=1\n", {{"a", "x"}, {"b", "1"}}, {}, {}},
        {"key split over a continuation", "men\\\nu.File = &File\n", {{"menu.File", "&File"}}, {}, {}},
        {"file ending inside a continuation", "a = x \\", {{"a", "x"}}, {}, {}},
        {"backslash n is a line break", "a = one\\ntwo\n", {{"a", "one\ntwo"}}, {}, {}},
        {"backslash before another letter stays", "a = C:\\temp\\x\n", {{"a", "C:\\temp\\x"}}, {}, {}},
        {"double backslash stays and shields the n", "a = x\\\\ny\n", {{"a", "x\\\\ny"}}, {}, {}},
        {"CR LF line ends",
         "[meta]\r\nLanguage=English\r\na = b\r\n\r\n",
         {{"meta.Language", "English"}, {"meta.a", "b"}},
         {},
         {}},
        {"CR LF inside a continuation", "a = x \\\r\n  y\r\n", {{"a", "x   y"}}, {}, {}},
        {"UTF-8 byte-order mark dropped",
         "\xEF\xBB\xBF[meta]\nLanguage=English\n",
         {{"meta.Language", "English"}},
         {},
         {}},
        {"UTF-8 line kept",
         "a = Gr\xC3\xBC\xC3\x9F"
         "e\n",
         {{"a", "Gr\xC3\xBC\xC3\x9F"
                "e"}},
         {},
         {}},
        {"Windows-1252 line read as such", "a = Caf\xE9 \x80 5\n", {{"a", "Caf\xC3\xA9 \xE2\x82\xAC 5"}}, {}, {}},
        {"each line decoded on its own",
         "a = \xC3\xA9t\xC3\xA9\nb = \xE9t\xE9\n",
         {{"a", "\xC3\xA9t\xC3\xA9"}, {"b", "\xC3\xA9t\xC3\xA9"}},
         {},
         {}},
        {"line without = stops the file", "a=1\nbroken line\nb=2\n", {{"a", "1"}}, {"b"}, "broken line"},
        {"error line reported as continued", "a=1\nbro\\\nken\nb=2\n", {{"a", "1"}}, {"b"}, "broken"},
        {"indented semicolon is not a comment", "  ; note\n", {}, {}, "; note"},
        {"lone backslash continues an empty text", "\\\n;x\n", {}, {}, ";x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<std::string> error;
        const LanPack pack = parse(c.file, error);
        // Comparing the optionals checks both that an error happened exactly when expected and
        // that it names the right line.
        EXPECT_EQ(error, c.error);
        for (const auto& [key, value] : c.expect) {
            const std::string* got = pack.find(key);
            // ASSERT ends this case before *got is dereferenced when the key is absent.
            ASSERT_NE(got, nullptr) << "missing key " << key;
            EXPECT_EQ(*got, value) << "key " << key;
        }
        for (const auto& key : c.absent) {
            EXPECT_FALSE(pack.contains(key)) << "unexpected key " << key;
        }
        // The exact size check runs only for clean parses that expect at least one entry, so cases
        // that stop early or list nothing test only the keys they name; e.g. "section menu then
        // File=&File" must yield exactly one entry.
        if (!c.error && c.expect.size() > 0) {
            EXPECT_EQ(pack.size(), c.expect.size()) << "entries beyond the expected ones";
        }
    }
}

// unescapeValue on its own: only backslash-n becomes a line break, a trailing lone backslash is
// dropped, and a doubled backslash is kept as two characters and stops a following n from being
// read as an escape.
TEST(LanPackParser, UnescapesValues) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},         {"plain", "plain"}, {"a\\nb", "a\nb"},  {"\\n", "\n"},      {"a\\tb", "a\\tb"},
        {"end\\", "end"}, {"\\", ""},         {"a\\\\", "a\\\\"}, {"\\\\n", "\\\\n"}, {"100%\\n", "100%\n"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(lng::unescapeValue(in), out) << in;
    }
}

TEST(LanPackParser, SplitsLines) {
    // Empty input gives no lines at all, not one empty line.
    EXPECT_EQ(lng::splitLines(""), std::vector<std::string>{});
    EXPECT_EQ(lng::splitLines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
    // A final line break ends the last line without adding another, so "a\n\n" yields "a" and one
    // empty line.
    EXPECT_EQ(lng::splitLines("a\n\n"), (std::vector<std::string>{"a", ""}));
    // The byte-order mark is removed before splitting, so the only line starts at "x".
    EXPECT_EQ(lng::splitLines("\xEF\xBB\xBFx"), std::vector<std::string>{"x"});
}

// iniValue reads the raw lines under INI rules, not the pack parser's rules.
TEST(LanPackParser, ReadsMetaUnderIniRules) {
    const auto lines = lng::splitLines("; comment\nLanguage=Outside\n[other]\nLanguage=Other\n"
                                       " [ Meta ] \n  language  =  \"Deutsch\"  \nLanguage=Second\n"
                                       "LanguageAbbreviation = DE\n");
    // Section and key names match without regard to case or surrounding spaces, the value loses
    // its quotes, and the first Language in [meta] wins over "Second"; the Language lines outside
    // any section or in [other] are ignored.
    EXPECT_EQ(lng::iniValue(lines, "meta", "Language"), "Deutsch"); // case, trimming, quotes, first wins
    EXPECT_EQ(lng::iniValue(lines, "meta", "LanguageAbbreviation"), "DE");
    // An absent key or section yields an empty text rather than an error.
    EXPECT_EQ(lng::iniValue(lines, "meta", "Missing"), "");
    EXPECT_EQ(lng::iniValue(lines, "nosuch", "Language"), "");
}

// set overwrites instead of adding a second entry, and the abbreviation given to the constructor
// is returned unchanged.
TEST(LanPackParser, LaterSetReplaces) {
    LanPack pack("EN");
    pack.set("k", "1");
    pack.set("k", "2");
    EXPECT_EQ(pack.abbreviation(), "EN");
    EXPECT_EQ(pack.size(), 1u);
    EXPECT_EQ(*pack.find("k"), "2");
    EXPECT_EQ(pack.find("K"), nullptr); // keys are case-sensitive
}
