// sessions, edit-session and delete-session on a fresh sample database.
#include "CliProcess.h"

#include <fstream>
#include <iterator>

using namespace horvik::cli::testing;

namespace {

// Fixed so that --span today and similar options resolve to 2024-03-13.
const std::string kNow = "2024-03-13 10:00:00";
// One column per tree, in the order the sample creates them; the listing ends each line with CRLF.
const std::string kHeader = "\"Time span\",\"Length\",\"Projects\",\"Activities\",\"Users\"\r\n";
// The sample's two sessions, in the order the sessions command prints them: newest first.
const std::string kAfternoon = "\"2024-03-12 13:00 - 15:00\",\"2:00\",\"Customer B\",\"Meetings\",\"Bob\"\r\n";
const std::string kMorning = "\"2024-03-12 09:00 - 12:00\",\"3:00\",\"Customer A \\ Website\",\"Coding\",\"Ann\"\r\n";

// Reads in binary mode so CRLF line ends are compared as written.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SessionsCliTest : ::testing::Test {
    TempDir dir;
    std::string db = dir / "team.ppe";
    // Each test starts from the freshly written sample database.
    SessionsCliTest() { writeSampleDatabase(db); }

    // Options in extra are added after the fixed now, and a failed run is reported while its
    // output is still returned.
    std::string sessions(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"sessions", db, "--now", kNow};
        args.insert(args.end(), extra.begin(), extra.end());
        const Result r = runCli(args);
        EXPECT_EQ(r.code, 0) << r.err;
        return r.out;
    }
    // Adds a Customer B, Coding, Ann session and returns the command's one-line output without its
    // newline, which the tests pass on as the session's gid.
    std::string added(const std::string& start, const std::string& stop) {
        const Result r = runCli({"add-session", db, "--start", start, "--stop", stop, "--cat", "Customer B", "--cat",
                                 "Coding", "--cat", "Ann"});
        EXPECT_EQ(r.code, 0) << r.err;
        return r.out.substr(0, r.out.size() - 1);
    }
};

} // namespace

TEST_F(SessionsCliTest, SessionsPrintsTheListWindowsCsvNewestFirst) {
    EXPECT_EQ(sessions(), kHeader + kAfternoon + kMorning);
    // Only what is filed on the category itself, not below it.
    EXPECT_EQ(sessions({"--cat", "Customer A"}), kHeader);
    EXPECT_EQ(sessions({"--cat", "Customer A \\ Website"}), kHeader + kMorning);
    // With a day, the time span within that day.
    EXPECT_EQ(sessions({"--date", "2024-03-12", "--cat", "Bob"}),
              kHeader + "\"13:00 - 15:00\",\"2:00\",\"Customer B\",\"Meetings\",\"Bob\"\r\n");
    EXPECT_EQ(sessions({"--date", "2024-03-13"}), kHeader);
    EXPECT_EQ(sessions({"--filter", "Meetings"}), kHeader + kAfternoon);
    // The fixed now is 2024-03-13 and both sample sessions are on the 12th, so today's span lists
    // nothing.
    EXPECT_EQ(sessions({"--span", "today"}), kHeader);
    // --hide-completed changes nothing for sessions; both rows stay.
    EXPECT_EQ(sessions({"--hide-completed"}), kHeader + kAfternoon + kMorning);

    const std::string out = dir / "sessions.csv";
    // With --out the listing goes only to the file and stdout stays empty.
    EXPECT_EQ(sessions({"--out", out}), "");
    EXPECT_EQ(readFile(out), kHeader + kAfternoon + kMorning);

    const std::string before = readFile(db);
    // Writing the listing over the database is refused with 1, and the message names the clash.
    Result r = runCli({"sessions", db, "--out", db});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("is the open database"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(db), before);
    // A date in another format and a category that does not exist are usage errors with exit code
    // 2.
    r = runCli({"sessions", db, "--date", "12.03.2024"});
    EXPECT_EQ(r.code, 2);
    r = runCli({"sessions", db, "--cat", "Nobody"});
    EXPECT_EQ(r.code, 2);
}

TEST_F(SessionsCliTest, EditSessionChangesTimesAndMovesWithTheProgramsRefusals) {
    const std::string gid = added("2024-03-11 08:00:00", "2024-03-11 09:00:00");
    // Only the given fields change: the start moves to 07:30, the Activities and Projects entries
    // are replaced, and Ann and the 09:00 stop stay, giving 1:30.
    Result r = runCli({"edit-session", db, "--session", gid, "--start", "2024-03-11 07:30:00", "--cat", "Meetings",
                       "--cat", "Customer A"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(sessions({"--date", "2024-03-11"}),
              kHeader + "\"07:30 - 09:00\",\"1:30\",\"Customer A\",\"Meetings\",\"Ann\"\r\n");

    const std::string before = readFile(db);
    // A stop before the start is refused as a run failure with code 1, unlike the usage table
    // below, and the file keeps its earlier bytes.
    r = runCli({"edit-session", db, "--session", gid, "--stop", "2024-03-11 07:00:00"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "The end lies before the start. Please correct the times.\n");
    EXPECT_EQ(readFile(db), before);

    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each case must exit with 2 and its stderr must contain the listed text. The cases are an
    // unknown gid, a missing --session, two categories in one tree, and a start that is not a date
    // and time.
    const Case usage[] = {
        {{"--session", "999"}, "no session with gid 999"},
        {{}, "edit-session needs --session GID"},
        {{"--session", gid, "--cat", "Coding", "--cat", "Meetings"}, "at most one --cat per category system"},
        {{"--session", gid, "--start", "yesterday"}, "--start must be"},
    };
    for (const Case& c : usage) {
        std::vector<std::string> args = {"edit-session", db};
        args.insert(args.end(), c.args.begin(), c.args.end());
        r = runCli(args);
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // Compared after all cases have run, so none of the refusals changed the file.
    EXPECT_EQ(readFile(db), before);
}

TEST_F(SessionsCliTest, ARunningSessionsEndCanBeSetButNotInTheFuture) {
    Result r =
        runCli({"start", db, "--now", "2024-03-13 09:00:00", "--cat", "Customer B", "--cat", "Coding", "--cat", "Bob"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string gid = r.out.substr(0, r.out.size() - 1);
    // The stop 10:30 lies after the given now of 10:00, so it is refused with 1 and the session
    // keeps running, as the non-empty status shows.
    r = runCli({"edit-session", db, "--now", kNow, "--session", gid, "--stop", "2024-03-13 10:30:00"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(runCli({"status", db}).out, "");
    // Only the start: it keeps running.
    r = runCli({"edit-session", db, "--now", kNow, "--session", gid, "--start", "2024-03-13 08:45:00"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(runCli({"status", db}).out.find("2024-03-13 08:45:00"), std::string::npos);
    // A stop before now ends the session; status becomes empty and the day lists 08:45 to 09:30,
    // 0:45.
    r = runCli({"edit-session", db, "--now", kNow, "--session", gid, "--stop", "2024-03-13 09:30:00"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(runCli({"status", db}).out, "");
    EXPECT_EQ(sessions({"--date", "2024-03-13"}),
              kHeader + "\"08:45 - 09:30\",\"0:45\",\"Customer B\",\"Coding\",\"Bob\"\r\n");
}

TEST_F(SessionsCliTest, DeleteSessionStopsARunningOneFirst) {
    Result r =
        runCli({"start", db, "--now", "2024-03-13 09:00:00", "--cat", "Customer B", "--cat", "Coding", "--cat", "Bob"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string gid = r.out.substr(0, r.out.size() - 1);
    // Deleting a running session stops it first, so nothing is left running and the count goes
    // back to the sample's 2 sessions.
    r = runCli({"delete-session", db, "--now", kNow, "--session", gid});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(runCli({"status", db}).out, "");
    EXPECT_EQ(runCli({"check", db}).out.find("ok: 3 category systems, 10 categories, 2 sessions (0 running)"), 0u);
    // The gid is gone after the first delete, so a second delete is a usage error with 2, and the
    // sample's rows are untouched.
    r = runCli({"delete-session", db, "--session", gid});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(sessions(), kHeader + kAfternoon + kMorning);
}

TEST_F(SessionsCliTest, DayPrintsTheDayListWithWholeTimeSpansLatestFirst) {
    // Prefixes the day command and the fixed now to each call and returns its output after
    // checking the exit code.
    const auto day = [this](std::vector<std::string> extra) {
        std::vector<std::string> args = {"day", db, "--now", kNow};
        args.insert(args.end(), extra.begin(), extra.end());
        const Result r = runCli(args);
        EXPECT_EQ(r.code, 0) << r.err;
        return r.out;
    };
    // Unlike sessions --date, the day list prints each whole time span with its date.
    EXPECT_EQ(day({"--date", "2024-03-12"}), kHeader + kAfternoon + kMorning);
    EXPECT_EQ(day({"--date", "2024-03-12", "--filter", "Ann"}), kHeader + kMorning);
    EXPECT_EQ(day({"--date", "2024-03-11"}), kHeader);
    // A session past midnight is listed on both days with its whole time span, below the later starts.
    added("2024-03-11 22:00:00", "2024-03-12 01:00:00");
    const std::string night = "\"2024-03-11 22:00 - 2024-03-12 01:00\",\"3:00\",\"Customer B\",\"Coding\",\"Ann\"\r\n";
    // The 22:00 start is the earliest on the 12th, so with latest starts first the night session
    // comes last.
    EXPECT_EQ(day({"--date", "2024-03-12"}), kHeader + kAfternoon + kMorning + night);
    EXPECT_EQ(day({"--date", "2024-03-11"}), kHeader + night);

    const std::string out = dir / "day.csv";
    EXPECT_EQ(day({"--date", "2024-03-11", "--out", out}), "");
    EXPECT_EQ(readFile(out), kHeader + night);
    // day needs --date; an impossible date like February 30 is a usage error, while a missing
    // database is a run failure with 1.
    EXPECT_EQ(runCli({"day", db}).code, 2);
    EXPECT_EQ(runCli({"day", db, "--date", "2024-02-30"}).code, 2);
    EXPECT_EQ(runCli({"day", dir / "missing.ppe", "--date", "2024-03-12"}).code, 1);
}
