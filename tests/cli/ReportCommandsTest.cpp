// The report commands print what the window exports, from the same core computations.
#include "CliProcess.h"

#include <fstream>
#include <iterator>

using namespace horvik::cli::testing;

namespace {

// A fixed "now" makes reports that run up to today come out the same on every run.
const std::string kNow = "2024-03-13 10:00:00";

struct ReportCommandsTest : ::testing::Test {
    TempDir dir;
    std::string db = dir / "team.ppe";
    // Every test starts from a freshly written sample database in its own temporary directory.
    ReportCommandsTest() { writeSampleDatabase(db); }
};

// The sample: Tuesday 2024-03-12, 9:00-12:00 Customer A \ Website, Coding, Ann; 13:00-15:00 Customer B,
// Meetings, Bob.
TEST_F(ReportCommandsTest, StatsPrintsTheTableForEveryUnitAndStacking) {
    // With unit days the bins run from the sample's Tuesday up to the given now, so 2024-03-13 is
    // listed with 0:00.
    Result r = runCli({"stats", db, "--unit", "days", "--now", kNow});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "\"Date\",\"Length\"\r\n\"2024-03-12\",\"5:00\"\r\n\"2024-03-13\",\"0:00\"\r\n");
    // Weeks start on Sunday, so 2024-03-12 falls in the week of 2024-03-10. Stacking by Activities
    // gives one column per activity plus Other, and the Meetings and Coding cells add up to the
    // sample's 5:00.
    r = runCli({"stats", db, "--unit", "weeks", "--stack", "Activities"});
    EXPECT_EQ(r.out, "\"Date\",\"Meetings\",\"Coding\",\"Other\"\r\n"
                     "\"2024-03-10 to 2024-03-16\",\"2:00\",\"3:00\",\"0:00\"\r\n"
                     "\"2024-03-17 to 2024-03-23\",\"0:00\",\"0:00\",\"0:00\"\r\n");
    // The stacked tree may be given by number. With the Customer B filter only the 13:00 to 15:00
    // session counts, one hour in each of the two bins from 13 to 15.
    r = runCli({"stats", db, "--unit", "hours", "--stack", "1", "--filter", "Customer B"});
    EXPECT_EQ(r.out, "\"Time\",\"Other\"\r\n\"13 - 14 hour\",\"1:00\"\r\n\"14 - 15 hour\",\"1:00\"\r\n"
                     "\"15 - 16 hour\",\"0:00\"\r\n\"16 - 17 hour\",\"0:00\"\r\n");
    r = runCli({"stats", db, "--unit", "months", "--span", "today", "--now", kNow});
    EXPECT_EQ(r.out, "\"Date\",\"Length\"\r\n\"0-0\",\"0:00\"\r\n"); // nothing passes: bin -1 only
}

TEST_F(ReportCommandsTest, TimesheetKeepsEveryDayColumnAndWritesToOut) {
    // The file is compared byte for byte, so the CRLF line ends and the quoting of every cell,
    // empty ones included, are part of what is tested.
    const std::string out = dir / "sheet.csv";
    // --detail gives one depth per tree, with 0 hiding that tree's column, so 1,0,1 lists Projects
    // and Users but not Activities. Hours appear as decimals, so 3:00 prints as 3.0.
    Result r = runCli({"timesheet", db, "--date", "2024-03-13", "--weeks", "1", "--detail", "1,0,1", "--sort", "2",
                       "--out", out});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    std::ifstream in(out, std::ios::binary);
    // Layout: the week row, one row per combination, the week's total, an empty separator row, and
    // the grand total.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "\"Projects\",\"Users\",\"Sun\",\"Mon\",\"Tue\",\"Wed\",\"Thu\",\"Fri\",\"Sat\",\"Total\"\r\n"
              "\"2024-03-10 to 2024-03-16\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
              "\"Customer A\",\"Ann\",\"\",\"\",\"3.0\",\"\",\"\",\"\",\"\",\"3.0\"\r\n"
              "\"Customer B\",\"Bob\",\"\",\"\",\"2.0\",\"\",\"\",\"\",\"\",\"2.0\"\r\n"
              "\"Total\",\"Total\",\"\",\"\",\"5.0\",\"\",\"\",\"\",\"\",\"5.0\"\r\n"
              "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
              "\"Total\",\"Total\",\"\",\"\",\"5.0\",\"\",\"\",\"\",\"\",\"5.0\"\r\n");
    // Three weeks by default, the first tree two levels deep.
    r = runCli({"timesheet", db, "--date", "2024-03-05"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"Customer A \\ Website\",\"\",\"\",\"3.0\""), std::string::npos);
    EXPECT_NE(r.out.find("\"2024-03-17 to 2024-03-23\""), std::string::npos);
}

TEST_F(ReportCommandsTest, TodayPrintsThePanelsNineLinesWithTheTargetsOfARunningSession) {
    // No session is running, so both target lines stay empty even though the day's 5:00 already
    // passes 4 hours.
    Result r = runCli({"today", db, "--now", "2024-03-12 16:00:00"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Time spent today:\t5:00\n4 hours reached:\t\n8 hours reached:\t\n\n"
                     "Time spent this week:\t5:00\n36 hours reached:\t\n40 hours reached:\t\n\n"
                     "Current time:\t16:00\n");
    r = runCli({"start", db, "--now", "2024-03-12 16:00:00", "--cat", "Customer B", "--cat", "Coding", "--cat", "Bob"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Bob has 2:00 from the sample and 1:30:40 running since 16:00, 3:30:40 in all, shown as 3:31.
    // 4 hours is reached 0:29:20 later, at 18:00; 8 hours is reached at 22:00. The 36-hour week
    // cannot be reached before midnight, so it reads "not today".
    r = runCli({"today", db, "--now", "2024-03-12 17:30:40", "--filter", "Bob"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Time spent today:\t3:31\n4 hours reached:\tat about 18:00\n8 hours reached:\tat about 22:00\n\n"
                     "Time spent this week:\t3:31\n36 hours reached:\tnot today\n40 hours reached:\tnot today\n\n"
                     "Current time:\t17:30\n");
}

TEST_F(ReportCommandsTest, ActivityWritesEveryBranchExpandedByDaysOrWeeks) {
    // Each branch of the tree gets a row with its hours per day, parents including their children:
    // Projects 5 is Customer A's 3 plus Customer B's 2.
    Result r = runCli({"activity", db, "--system", "Projects", "--now", kNow});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "\"\",\"2024-03-12\"\r\n\"Projects\",\"5\"\r\n\"Customer A\",\"3\"\r\n"
                     "\"Website\",\"3\"\r\n\"Customer B\",\"2\"\r\n");
    // The tree is given by number here. With the Bob filter, Coding has no hours and its row holds
    // only its name.
    r = runCli({"activity", db, "--system", "2", "--bucket", "weeks", "--filter", "Bob", "--now", kNow});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "\"\",\"2024-03-10\"\r\n\"Activities\",\"2\"\r\n\"Coding\"\r\n\"Meetings\",\"2\"\r\n");
    // A missing --system, an unknown tree and a months bucket are all usage errors.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"activity", db}, {"activity", db, "--system", "Nothing"}, {"activity", db, "--system", "1", "--bucket", "months"}}) {
        r = runCli(args);
        EXPECT_EQ(r.code, 2) << args.back();
        EXPECT_FALSE(r.err.empty());
    }
}

TEST_F(ReportCommandsTest, ReportUsageErrorsAndTheDatabaseAsTarget) {
    // Each of these must exit with 2 and explain itself on stderr. They include a missing unit or
    // date, an unknown unit or stack tree, 0 weeks, a detail list of the wrong length or with a
    // non-number, and a sort column whose tree the detail list hides.
    const std::vector<std::vector<std::string>> usage = {
        {"stats", db},
        {"stats", db, "--unit", "years"},
        {"stats", db, "--unit", "days", "--stack", "Nothing"},
        {"stats", db, "--unit", "days", "--stack", "4"},
        {"timesheet", db},
        {"timesheet", db, "--date", "2024-03-13", "--weeks", "0"},
        {"timesheet", db, "--date", "2024-03-13", "--detail", "1,1"},
        {"timesheet", db, "--date", "2024-03-13", "--detail", "1,x,1"},
        {"timesheet", db, "--date", "2024-03-13", "--detail", "1,0,0", "--sort", "2"},
    };
    for (const auto& args : usage) {
        const Result r = runCli(args);
        EXPECT_EQ(r.code, 2) << args.back() << ": " << r.err;
        EXPECT_FALSE(r.err.empty());
    }
    std::ifstream before(db, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(before), {}};
    // Writing the report onto the database file itself is refused with 1, and the byte comparison
    // shows the database was not overwritten.
    const Result r = runCli({"stats", db, "--unit", "days", "--out", db});
    EXPECT_EQ(r.code, 1);
    std::ifstream after(db, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), bytes);
}

} // namespace
