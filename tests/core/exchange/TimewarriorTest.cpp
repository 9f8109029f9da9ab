/*
 * Checks that readTimewarrior reads a JSON array of intervals into sessions, maps tags to trees
 * with TagRule entries and files the remaining tags under "Imported". It reports each bad interval
 * by its line and keeps reading. A large generated export is then planned and applied, and the
 * finished length of each per-tag category is compared with the sum of the generated lengths.
 * FixedZones makes local time UTC+1, so 08:00Z is expected as 09:00 local.
 */
#include "FixedZones.h"
#include "../lists/TreeFixture.h"

#include "core/exchange/ImportPlan.h"
#include "core/exchange/TimewarriorReader.h"

#include <cstdio>
#include <map>

using namespace horvik::core;
using horvik::core::testing::FixedZones;
using horvik::core::testing::TreeTest;

namespace {

// Writes one interval on a single line. The tags argument is the raw text that goes between the
// JSON brackets.
std::string interval(const std::string& start, const std::string& end, const std::string& tags) {
    return R"({"id":1,"start":")" + start + R"(","end":")" + end + R"(","tags":[)" + tags + "]}";
}

TEST(TimewarriorReader, MapsTagsByPrefixOrPositionAndFilesTheRestUnderImported) {
    const FixedZones zones;
    // As the cases show, the first rule sends a tag that starts with "client:" to tree 1 with the
    // prefix removed, and the second sends the third tag ("c" of a, b, c) to tree 1. Unmapped tags
    // are joined with ", " under Imported in tree 0.
    const std::vector<TagRule> rules = {{0, "client:", 1}, {3, "", 1}};
    struct Case {
        const char* name;
        std::string tags;
        std::vector<Destination> expected;
    };
    const std::vector<Case> cases = {
        {"prefix", R"("client:Acme","design")", {{1, {"Acme"}}, {0, {"Imported", "design"}}}},
        {"position", R"("a","b","c")", {{1, {"c"}}, {0, {"Imported", "a, b"}}}},
        {"no tags", "", {}},
        {"the bare prefix is no mapping", R"("client:")", {{0, {"Imported", "client:"}}}},
        {"escapes", R"("caf\u00e9 \"x\"")", {{0, {"Imported", "caf\xC3\xA9 \"x\""}}}},
    };
    for (const Case& c : cases) {
        const std::string json = "[\n" + interval("20240310T080000Z", "20240310T091500Z", c.tags) + "\n]\n";
        const ImportSource s = readTimewarrior(json, rules, zones);
        ASSERT_EQ(s.sessions.size(), 1u) << c.name;
        EXPECT_TRUE(s.problems.empty()) << c.name;
        EXPECT_EQ(s.sessions[0].destinations, c.expected) << c.name;
        // 08:00Z and 09:15Z are expected as 09:00 and 10:15 local.
        EXPECT_EQ(toMilliseconds(s.sessions[0].start), toMilliseconds(encodeDateTime({2024, 3, 10, 9, 0, 0, 0})));
        EXPECT_EQ(toMilliseconds(s.sessions[0].stop), toMilliseconds(encodeDateTime({2024, 3, 10, 10, 15, 0, 0})));
    }
}

TEST(TimewarriorReader, ReportsBadIntervalsByLineAndGoesOn) {
    const FixedZones zones;
    const std::string json = "[\n" +                                                                     // 1
                             interval("20240310T080000Z", "20240310T090000Z", R"("a")") + ",\n" +        // 2
                             R"({"id":2,"start":"20240310T100000Z","tags":["open"]},)" "\n" +           // 3
                             R"({"id":3,"start":"20240310T1000, "end" broken},)" "\n" +                 // 4
                             interval("2024-03-10", "20240310T090000Z", R"("a")") + ",\n" +              // 5
                             interval("20240310T090000Z", "20240310T080000Z", R"("a")") + ",\n" +        // 6
                             interval("20240310T100000Z", "20240310T110000Z", R"("client:A","client:B")") + ",\n" + // 7
                             interval("20240311T080000Z", "20240311T090000Z", R"("b")") + "\n" +          // 8
                             "]\n";
    const ImportSource s = readTimewarrior(json, {{0, "client:", 1}}, zones);
    ASSERT_EQ(s.sessions.size(), 2u);
    EXPECT_EQ(s.sessions[0].line, 2);
    EXPECT_EQ(s.sessions[1].line, 8);
    std::vector<int> lines;
    for (const ImportProblem& p : s.problems) {
        lines.push_back(p.line);
    }
    EXPECT_EQ(lines, (std::vector<int>{3, 4, 5, 6, 7}));

    const ImportSource notAnArray = readTimewarrior("{\"start\":1}", {}, zones);
    ASSERT_EQ(notAnArray.problems.size(), 1u);
    EXPECT_EQ(notAnArray.problems[0].line, 1);
    EXPECT_TRUE(readTimewarrior("[]", {}, zones).problems.empty());
}

class TimewarriorImport : public TreeTest {};

TEST_F(TimewarriorImport, TenThousandIntervalsImportWithTheirTagTotals) {
    const FixedZones zones;
    const std::vector<std::string> tags = {"write", "review", "mail", "caf\xC3\xA9", "plan", "call", "fix"};
    std::map<std::string, std::int64_t> expectedMs;
    std::string json = "[\n";
    // A fixed seed and a linear congruential step give the same 10000 intervals on every run.
    std::uint32_t seed = 12345;
    std::int64_t startSecond = 0;
    for (int i = 0; i < 10000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const std::string& tag = tags[(seed >> 8) % tags.size()];
        // Lengths are 60 to 7259 seconds, and a 30-second gap follows each interval, so no two
        // intervals overlap or repeat.
        const std::int64_t length = 60 + (seed >> 12) % 7200;
        const double from = encodeDate(2023, 1, 1) + static_cast<double>(startSecond) * kOneSecond;
        const double to = from + static_cast<double>(length) * kOneSecond;
        // Formats the encoded time with a trailing Z. Every interval is shifted by the same hour,
        // so lengths are unchanged.
        auto stamp = [](double t) {
            const CivilDateTime c = decodeDateTime(t);
            char b[32];
            std::snprintf(b, sizeof b, "%04d%02d%02dT%02d%02d%02dZ", c.year, c.month, c.day, c.hour, c.minute,
                          c.second);
            return std::string(b);
        };
        json += (i > 0 ? ",\n" : "") + interval(stamp(from), stamp(to), "\"" + tag + "\"");
        expectedMs[tag] += length * 1000;
        startSecond += length + 30;
    }
    json += "\n]\n";

    // How long it takes is a benchmark's line (import_timewarrior_10k), not this test's.
    const ImportPlan plan = planImport(d, readTimewarrior(json, {}, zones));
    applyImport(d, plan);
    d.fullCalc();

    EXPECT_EQ(plan.sessions.size(), 10000u);
    EXPECT_TRUE(plan.problems.empty());
    Category* imported = nullptr;
    for (Category* c : projects->root()->children()) {
        if (c->name() == kImportedCategory) {
            imported = c;
        }
    }
    ASSERT_NE(imported, nullptr);
    // There must be one child per distinct tag, which means seven.
    ASSERT_EQ(imported->children().size(), tags.size());
    for (const Category* c : imported->children()) {
        // The sum is in whole milliseconds so that rounding in the double values cannot cause a
        // mismatch.
        EXPECT_EQ(toMilliseconds(c->finishedLength), expectedMs.at(c->name())) << c->name();
    }
}

} // namespace
