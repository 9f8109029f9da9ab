/*
 * Tests CSV reading for import. splitCsv splits text into records that remember their starting
 * line, and fills error on an unclosed quote. readTrackerCsv turns a tracker export with a fixed
 * header into sessions and per-line problems. Optional column rules send a named column to another
 * tree, and the third argument decides where the User column goes.
 */
#include "core/exchange/CsvReader.h"
#include "core/time/DateTime.h"

#include <gtest/gtest.h>

using namespace horvik::core;

namespace {

// A date-time in March 2024 from day, hour and minute.
double at(int day, int hour, int minute = 0) { return encodeDateTime({2024, 3, day, hour, minute, 0, 0}); }

TEST(SplitCsv, KeepsQuotedDelimitersQuotesAndLineBreaksAndCountsLines) {
    std::optional<ImportProblem> error;
    const auto records = splitCsv("\xEF\xBB\xBF" "a,\"b, \"\"c\"\"\"\r\n\"multi\r\nline\",x\n\nlast,", error);
    EXPECT_FALSE(error);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].fields, (std::vector<std::string>{"a", "b, \"c\""}));
    EXPECT_EQ(records[1].fields, (std::vector<std::string>{"multi\nline", "x"}));
    EXPECT_EQ(records[1].line, 2);
    EXPECT_EQ(records[2].line, 4); // the blank line
    EXPECT_EQ(records[3].line, 5);
    EXPECT_EQ(records[3].fields, (std::vector<std::string>{"last", ""}));

    // With semicolons in the header, rows split on ';', so "2,5" stays one field.
    EXPECT_EQ(splitCsv("a;b,c;d\n1;2,5;3\n", error)[1].fields, (std::vector<std::string>{"1", "2,5", "3"}));
    const auto open = splitCsv("a,b\n1,2\n\"3,4\n", error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, 3);
    EXPECT_EQ(open.size(), 2u);
}

const std::string kHeader = "User,Client,Project,Task,Description,Start date,Start time,End date,End time,Duration,"
                            "Tags\n";

TEST(TrackerCsv, ReadsTimesInEveryWrittenFormAndReportsBadOnes) {
    // Row 3 crosses midnight, from 11:30 PM to 12:15 AM. Row 4 adds a 25:30:00 duration to 08:00,
    // ending at 09:30 the next day. Row 5 reads 1.25 as hours, ending at 8:15. Rows 6–10 fail on
    // an invalid date, 13:00 PM, a non-numeric duration, an end before the start and a short row.
    const std::string text = kHeader +
                             "Ann,,P,,,2024-03-11,09:00:00,2024-03-11,10:30:00,,\n"       // 2
                             "Ann,,P,,,03/11/2024,11:30 PM,03/12/2024,12:15 AM,,\n"       // 3
                             "Ann,,P,,,11.03.2024,08:00,,,25:30:00,\n"                    // 4
                             "Ann,,P,,,2024-03-11,07:00:00,,,1.25,\n"                     // 5
                             "Ann,,P,,,2024-02-30,07:00:00,,,1.25,\n"                     // 6
                             "Ann,,P,,,2024-03-11,13:00 PM,,,1.25,\n"                     // 7
                             "Ann,,P,,,2024-03-11,07:00:00,,,soon,\n"                     // 8
                             "Ann,,P,,,2024-03-11,09:00:00,2024-03-11,08:00:00,,\n"       // 9
                             "Ann,,P\n";                                                  // 10
    const ImportSource s = readTrackerCsv(text, {}, std::nullopt);
    const std::vector<std::pair<double, double>> expected = {
        {at(11, 9), at(11, 10, 30)}, {at(11, 23, 30), at(12, 0, 15)}, {at(11, 8), at(12, 9, 30)},
        {at(11, 7), at(11, 8, 15)}};
    ASSERT_EQ(s.sessions.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(toMilliseconds(s.sessions[i].start), toMilliseconds(expected[i].first)) << i;
        EXPECT_EQ(toMilliseconds(s.sessions[i].stop), toMilliseconds(expected[i].second)) << i;
        // The sessions are rows 2–5 in order, so session i comes from line i + 2.
        EXPECT_EQ(s.sessions[i].line, static_cast<int>(i) + 2);
    }
    std::vector<int> lines;
    for (const ImportProblem& p : s.problems) {
        lines.push_back(p.line);
    }
    EXPECT_EQ(lines, (std::vector<int>{6, 7, 8, 9, 10}));
}

TEST(TrackerCsv, FilesClientProjectTaskAndUserOrWhatTheRulesSay) {
    const std::string text = kHeader + "Ann,\"Smith, Jones\",Web,Design,Mock-ups,2024-03-11,09:00,,,1:00:00,\"a, b\"\n"
                                       "Bob,,,,Mail,2024-03-11,10:00,,,1:00:00,\n"
                                       "Bob,,,,,2024-03-11,11:00,,,1:00:00,x\n";
    struct Case {
        const char* name;
        std::vector<ColumnRule> rules;
        std::vector<std::vector<Destination>> expected;
    };
    const std::vector<Case> cases = {
        {"defaults",
         {},
         {{{0, {"Smith, Jones", "Web", "Design"}}, {2, {"Ann"}}},
          {{2, {"Bob"}}, {0, {"Imported", "Mail"}}},
          {{2, {"Bob"}}, {0, {"Imported", "x"}}}}},
        {"tags and task elsewhere",
         {{"TAGS", 1}, {"task", 1}},
         {{}, // two columns for one tree
          {{2, {"Bob"}}, {0, {"Imported", "Mail"}}},
          {{1, {"x"}}, {2, {"Bob"}}}}},
        {"project elsewhere, client kept above it",
         {{"Project", 1}},
         {{{1, {"Smith, Jones", "Web", "Design"}}, {2, {"Ann"}}, {0, {"Imported", "a, b"}}},
          {{2, {"Bob"}}, {0, {"Imported", "Mail"}}},
          {{2, {"Bob"}}, {0, {"Imported", "x"}}}}},
    };
    for (const Case& c : cases) {
        // In every case the User column goes to tree 2. By default client, project and task form a
        // path in tree 0; without them, the description, or else the tags, goes under Imported.
        const ImportSource s = readTrackerCsv(text, c.rules, 2);
        std::vector<std::vector<Destination>> got;
        // Lines sessions up with rows by line number; a row that gave no session becomes an empty
        // destination list.
        for (std::size_t i = 0, next = 0; i < c.expected.size(); ++i) {
            if (next < s.sessions.size() && s.sessions[next].line == static_cast<int>(i) + 2) {
                got.push_back(s.sessions[next++].destinations);
            } else {
                got.emplace_back();
            }
        }
        EXPECT_EQ(got, c.expected) << c.name;
    }
    // Rule names match regardless of case; sending both Tags and task to tree 1 fails only row 1,
    // the only row with both filled.
    EXPECT_EQ(readTrackerCsv(text, {{"Tags", 1}, {"task", 1}}, 2).problems.size(), 1u);
    // A rule naming a column the header lacks gives one problem and no sessions.
    const ImportSource unknown = readTrackerCsv(text, {{"Colour", 1}}, 2);
    ASSERT_EQ(unknown.problems.size(), 1u);
    EXPECT_TRUE(unknown.sessions.empty());
    // A header without the tracker's columns gives a single problem.
    EXPECT_EQ(readTrackerCsv("Name,When\nx,y\n", {}, 2).problems.size(), 1u);
}

} // namespace
