// import and export-ics on fresh databases: hand-written files of other programs, the dry run and the strict
// refusal, re-imports, and the round trip through an iCalendar file.
#include "CliProcess.h"

using namespace horvik::cli::testing;

namespace {

// Each source file below is this directory joined with "/" and a file name, so HORVIK_IMPORT_DATA
// must name the folder that holds the hand-written import samples.
const std::string kData = HORVIK_IMPORT_DATA;

/// A database with the sample's three trees (Users the users tree) and nothing in them.
void writeEmptyTrees(const std::string& path) {
    // A fixed clock keeps the written bytes independent of when the test runs, so later byte
    // comparisons of the database start from a known file.
    horvik::core::FixedClock clock(horvik::core::encodeDateTime({2024, 3, 13, 10, 0, 0, 0}));
    horvik::core::AdvTimerFile d(clock);
    d.addCategorySystem("Projects", false);
    d.addCategorySystem("Activities", false);
    // The third system is the only one created with true; in the listings its column is headed
    // "Users", and sessions without a user land on that root.
    d.addCategorySystem("Users", true);
    // The whole document is written into a root container, and only the payload goes to disk, in
    // binary mode so that no line-end translation alters the bytes.
    horvik::core::ZolMem out(horvik::core::tags::kRoot);
    horvik::core::writeFull(d, out);
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.payload()), static_cast<std::streamsize>(out.payloadSize()));
}

// Each test gets its own temporary directory and a three-tree database with no categories or
// sessions. An import therefore has to create every category it names, as the "categories: 9 new"
// count of the dry run shows.
struct ImportCommandsTest : ::testing::Test {
    TempDir dir;
    // dir is declared before db, so it is constructed first and db's path can be built from it.
    std::string db = dir / "team.ppe";

    // Runs before every test body, so each test starts from the same empty-trees file.
    ImportCommandsTest() { writeEmptyTrees(db); }

    Result run(std::vector<std::string> args) { return runCli(args); }

    /// The sessions command's rows without the header.
    std::string sessions(const std::string& file) {
        // Asserts success but still returns text, so a failure shows both the exit code and the
        // unexpected listing.
        const Result r = runCli({"sessions", file});
        EXPECT_EQ(r.code, 0) << r.err;
        // The listing uses CRLF line ends and its first line is the header, so everything after
        // the first CRLF is the rows, newest first.
        return r.out.substr(r.out.find("\r\n") + 2);
    }
};

TEST_F(ImportCommandsTest, IcsTimesAcrossDaylightSavingChangesLandInLocalTime) {
    // The format is always named; the usage test shows that an import without --format exits with
    // 2.
    const Result r = run({"import", db, kData + "/daylight-saving.ics", "--format", "ics"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The output goes on with a categories line and per-combination summaries, which depend on
    // what was created, so only the two count lines before "categories" are compared.
    EXPECT_EQ(r.out.substr(0, r.out.find("categories")), "sessions: 4 new, 0 already there\n"
                                                          "to-do items: 1 new, 0 already there\n");
    // UTC across the spring change, a New York time, a floating time, UTC across the autumn change.
    EXPECT_EQ(sessions(db), "\"2024-10-27 02:30 - 03:30\",\"1:00\",\"Customer B\",\"Coding\",\"Users\"\r\n"
                            "\"2024-03-31 09:00 - 10:15\",\"1:15\",\"Imported \\ Standup\",\"Activities\",\"Users\"\r\n"
                            "\"2024-03-31 03:30 - 04:30\",\"1:00\",\"Customer B\",\"Meetings\",\"Bob\"\r\n"
                            "\"2024-03-31 01:30 - 03:30\",\"2:00\",\"Customer A \\ Website\",\"Coding\",\"Ann\"\r\n");
    // The expected row leaves out the first column, the gid, which this test cannot know; the
    // fields that follow are priority, due date, completed flag, text and one category per system.
    const Result todo = run({"todo", db});
    EXPECT_NE(todo.out.find(R"("2","2024-04-05","","Send the invoice, then call","Customer B","Activities","Bob")"),
              std::string::npos)
        << todo.out;

    // The same file again adds nothing and leaves the file alone.
    const std::string before = slurp(db);
    const Result again = run({"import", db, kData + "/daylight-saving.ics", "--format", "ics"});
    ASSERT_EQ(again.code, 0) << again.err;
    // Matching sessions and to-do items are counted as "already there" rather than added again: 4
    // sessions and 1 item, the same numbers the first run reported as new.
    EXPECT_EQ(again.out, "sessions: 0 new, 4 already there\nto-do items: 0 new, 1 already there\ncategories: 0 new\n");
    EXPECT_EQ(slurp(db), before);
}

TEST_F(ImportCommandsTest, DryRunAndStrictModeChangeNothing) {
    // The dry run must report the categories and combinations a real import would create, and
    // still leave every byte of the database as it was.
    const std::string before = slurp(db);
    const Result dry = run({"import", db, kData + "/daylight-saving.ics", "--format", "ics", "--dry-run"});
    ASSERT_EQ(dry.code, 0) << dry.err;
    EXPECT_NE(dry.out.find("categories: 9 new\n"), std::string::npos) << dry.out;
    // Each summary line names one combination of categories, one per tree, with its session count,
    // total length and to-do count; here 01:30 to 03:30 gives one session of 2:00.
    EXPECT_NE(dry.out.find("Projects \\ Customer A \\ Website; Activities \\ Coding; Users \\ Ann: 1 sessions 2:00, "
                           "0 to-do items\n"),
              std::string::npos)
        << dry.out;
    EXPECT_EQ(slurp(db), before);

    const std::string broken = kData + "/broken.ics";
    // With --strict, any unreadable record refuses the whole import. Each problem is listed on
    // stderr as path:line: message, followed by one refusal line. The exit code is 1 and stdout
    // stays empty.
    const Result strict = run({"import", db, broken, "--format", "ics", "--strict"});
    EXPECT_EQ(strict.code, 1);
    EXPECT_EQ(strict.out, "");
    EXPECT_EQ(strict.err, broken + ":3: event ends before it starts\n" + broken +
                              ":15: not a content line: \"this line has no colon\"\n"
                              "import refused: 2 records could not be read; nothing changed\n");
    EXPECT_EQ(slurp(db), before);

    const Result lenient = run({"import", db, broken, "--format", "ics"});
    EXPECT_EQ(lenient.code, 0);
    EXPECT_NE(lenient.err.find(broken + ":15:"), std::string::npos);
    EXPECT_EQ(sessions(db), "\"2024-03-13 09:00 - 10:00\",\"1:00\",\"Customer B\",\"Activities\",\"Users\"\r\n");
}

TEST_F(ImportCommandsTest, TimewarriorTagsGoWhereTheMapSays) {
    const std::string source = kData + "/timewarrior.json";
    // The three maps use a tag-prefix key, a position key, and a system named by number; the
    // expected rows show where each tag lands.
    const std::vector<std::string> args = {"import",   db,      source,         "--format", "timewarrior", "--map",
                                           "client:=Projects", "--map", "2=Activities", "--map", "3=3"};
    const Result r = run(args);
    ASSERT_EQ(r.code, 0) << r.err;
    // Both problems are warnings, not failures: the record with the unclosed string and the
    // still-running interval are skipped and the import succeeds.
    EXPECT_EQ(r.err, source + ":5: malformed JSON: string is not closed\n" + source +
                         ":6: open interval (still running) is not imported\n");
    // A quote inside a field is doubled, as CSV requires, so the tag Customer "B", follow-up
    // appears as "Customer ""B"", follow-up".
    EXPECT_EQ(sessions(db),
              "\"2024-03-11 11:00 - 11:15\",\"0:15\",\"Imported \\ Meetings\",\"Customer \"\"B\"\", follow-up\","
              "\"Users\"\r\n"
              "\"2024-03-11 10:00 - 10:30\",\"0:30\",\"Customer B\",\"Meetings\",\"Users\"\r\n"
              "\"2024-03-11 08:00 - 09:30\",\"1:30\",\"Customer A\",\"Coding\",\"Ann\"\r\n");
    // Re-running the same arguments reports all 3 sessions as already there.
    const Result again = run(args);
    EXPECT_EQ(again.out.substr(0, again.out.find('\n')), "sessions: 0 new, 3 already there");
    // The same source under --strict fails because of its two bad lines, even though all of its
    // good records are already in the database.
    EXPECT_EQ(run({"import", db, source, "--format", "timewarrior", "--strict"}).code, 1);
}

TEST_F(ImportCommandsTest, TogglAndClockifyCsvColumnsAreFoundByName) {
    const std::string toggl = kData + "/toggl.csv";
    const Result r = run({"import", db, toggl, "--format", "csv"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, toggl + ":5: start is not a date and time: \"2024-03-12 25:00:00\"\n");
    EXPECT_EQ(sessions(db),
              "\"2024-03-13 08:00 - 09:00\",\"1:00\",\"Imported \\ Multi line note\",\"Activities\",\"Ann\"\r\n"
              "\"2024-03-12 08:00 - 08:20\",\"0:20\",\"Imported \\ Answering mail\",\"Activities\",\"Ann\"\r\n"
              "\"2024-03-11 23:30 - 2024-03-12 00:15\",\"0:45\",\"Internal\",\"Activities\",\"Bob\"\r\n"
              "\"2024-03-11 09:00 - 10:30\",\"1:30\",\"Smith, Jones & Co \\ Website \"\"relaunch\"\" \\ Design\","
              "\"Activities\",\"Ann\"\r\n");

    const std::string clockify = kData + "/clockify.csv";
    // This map names a column by its header, Tags, and sends its values to the Activities tree.
    const Result c = run({"import", db, clockify, "--format", "csv", "--map", "Tags=Activities"});
    ASSERT_EQ(c.code, 0) << c.err;
    EXPECT_EQ(c.out.substr(0, c.out.find('\n')), "sessions: 2 new, 0 already there");
    const std::string rows = sessions(db);
    EXPECT_NE(rows.find("\"2024-03-11 09:15 - 12:45\",\"3:30\",\"Acme \\ Website\",\"Coding\",\"Ann\""),
              std::string::npos)
        << rows;
    EXPECT_NE(rows.find("\"2024-03-11 23:30 - 2024-03-12 00:10\",\"0:40\",\"Acme \\ Website\",\"Meetings\",\"Bob\""),
              std::string::npos)
        << rows;
    // The same map naming a Colour column passes without --strict and exits with 1 under --strict.
    EXPECT_EQ(run({"import", db, clockify, "--format", "csv", "--map", "Colour=Activities"}).code, 0);
    EXPECT_EQ(run({"import", db, clockify, "--format", "csv", "--map", "Colour=Activities", "--strict"}).code, 1);
}

TEST_F(ImportCommandsTest, ExportedIcsImportsIntoEmptyTreesAsTheSameSessionsAndTotals) {
    const std::string full = dir / "full.ppe";
    writeSampleDatabase(full);
    // The three extra sessions cross the spring clock change, the autumn clock change and the turn
    // of the year, the cases most likely to shift or split times on the way through UTC.
    for (const auto& [start, stop, project] :
         {std::tuple{"2024-03-31 01:15:00", "2024-03-31 03:45:00", "Customer B"},
          std::tuple{"2024-10-26 23:00:00", "2024-10-27 04:00:00", "Customer A \\ Website"},
          std::tuple{"2024-12-31 22:00:00", "2025-01-01 01:30:00", "Projects"}}) {
        const Result add = run({"add-session", full, "--start", start, "--stop", stop, "--cat", project, "--cat",
                                "Meetings", "--cat", "Ann"});
        ASSERT_EQ(add.code, 0) << add.err;
    }
    const std::string ics = dir / "week.ics";
    const Result exported = run({"export-ics", full, ics});
    ASSERT_EQ(exported.code, 0) << exported.err;
    EXPECT_EQ(exported.out, "");

    const Result imported = run({"import", db, ics, "--format", "ics"});
    ASSERT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    // Importing the export into the empty trees must rebuild the same session rows, the same
    // category tree and the same to-do items as the full sample.
    EXPECT_EQ(sessions(db), sessions(full));
    EXPECT_EQ(run({"tree", db}).out, run({"tree", full}).out);
    // Gids differ between the two databases, so each to-do listing is compared from its first
    // comma on, after the gid column; each side runs the command twice and takes the same
    // substring.
    EXPECT_EQ(run({"todo", db}).out.substr(run({"todo", db}).out.find(',')),
              run({"todo", full}).out.substr(run({"todo", full}).out.find(',')));

    // A filter narrows the export.
    const Result narrow = run({"export-ics", full, ics, "--span", "range", "--from", "2024-03-31", "--to",
                               "2024-03-31"});
    ASSERT_EQ(narrow.code, 0) << narrow.err;
    const std::string text = slurp(ics);
    std::size_t events = 0;
    // Counts VEVENT blocks by searching again one character after each match, so every
    // BEGIN:VEVENT is counted once.
    for (std::size_t at = text.find("BEGIN:VEVENT"); at != std::string::npos; at = text.find("BEGIN:VEVENT", at + 1)) {
        ++events;
    }
    EXPECT_EQ(events, 1u);
    // 01:15 local becomes 00:15 UTC, one hour ahead, but 03:45 becomes 01:45 UTC, two hours ahead,
    // because the clocks change between them. The event therefore lasts 1:30, not the 2:30 the
    // wall clock suggests.
    EXPECT_NE(text.find("DTSTART:20240331T001500Z\r\nDTEND:20240331T014500Z\r\n"), std::string::npos) << text;
}

TEST_F(ImportCommandsTest, RefusesBadUsageAndUnreadableSources) {
    const std::string ics = kData + "/daylight-saving.ics";
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    // Usage mistakes exit with 2, whether a missing or unknown format, a map with ics, an empty
    // key, position 0, an unknown system or an empty target. A source that cannot be read, or an
    // export onto the database itself, exits with 1.
    const std::vector<Case> cases = {
        {{"import", db, ics}, 2},
        {{"import", db, ics, "--format", "xlsx"}, 2},
        {{"import", db, ics, "--format", "ics", "--map", "1=Projects"}, 2},
        {{"import", db, ics, "--format", "timewarrior", "--map", "=Projects"}, 2},
        {{"import", db, ics, "--format", "timewarrior", "--map", "0=Projects"}, 2},
        {{"import", db, ics, "--format", "timewarrior", "--map", "1=Nowhere"}, 2},
        {{"import", db, ics, "--format", "csv", "--map", "Tags="}, 2},
        {{"import", db, dir / "missing.ics", "--format", "ics"}, 1},
        {{"export-ics", db, db}, 1},
    };
    const std::string before = slurp(db);
    for (const Case& c : cases) {
        const Result r = run(c.args);
        // The last argument is printed with a failure so the failing case can be told apart.
        EXPECT_EQ(r.code, c.code) << c.args.back() << ": " << r.err;
        EXPECT_NE(r.err, "") << c.args.back();
    }
    // The database is compared only after all cases have run, so it proves that none of the
    // refused commands wrote to it.
    EXPECT_EQ(slurp(db), before);
}

} // namespace
