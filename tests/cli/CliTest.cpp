/*
 * End-to-end tests of horvik-cli run as a child process, each against a freshly written sample
 * database: the summary check, tree listings with filters and spans, start/status/stop, adding
 * sessions and to-dos, exports, and error paths. Usage errors are expected to exit with 2 and
 * other refusals with 1. Refusals are also checked by comparing the database's bytes before and
 * after.
 */
#include "CliProcess.h"

#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace horvik::cli::testing;

namespace {
// A fixed "now" keeps the span arithmetic and running times independent of the real clock.
const std::string kNow = "2024-03-13 10:00:00";

// Whole-file binary read; an unopenable file yields an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Same fixture shape as CategoryCommands: dir is declared first because db is built from it.
struct CliTest : ::testing::Test {
    TempDir dir;
    std::string db = dir / "team.ppe";
    CliTest() { writeSampleDatabase(db); }
};
} // namespace

TEST_F(CliTest, CheckSummarisesTheDatabase) {
    const Result r = runCli({"check", db});
    EXPECT_EQ(r.code, 0) << r.err;
    // 10 categories are the 3 roots plus their 7 children.
    EXPECT_EQ(r.out, "ok: 3 category systems, 10 categories, 2 sessions (0 running), 1 to-do items\n");
}

TEST_F(CliTest, TreeShowsEveryCategoryWithItsTotalsAndTheFilter) {
    Result r = runCli({"tree", db, "--now", kNow});
    EXPECT_EQ(r.code, 0) << r.err;
    // A parent's total includes its children: Projects 5:00 is Customer A's 3:00, which comes from
    // Website, plus Customer B's 2:00.
    EXPECT_EQ(r.out, "Projects\t5:00\n"
                     "  Customer A\t3:00\n"
                     "    Website\t3:00\n"
                     "  Customer B\t2:00\n"
                     "\n"
                     "Activities\t5:00\n"
                     "  Coding\t3:00\n"
                     "  Meetings\t2:00\n"
                     "\n"
                     "Users\t5:00\n"
                     "  Ann\t3:00\n"
                     "  Bob\t2:00\n");
    // Relative to --now on 2024-03-13, "yesterday" is the sessions' day. With the Customer A
    // filter, Projects and Customer B show no total at all, and in the other trees only the
    // filtered session counts, so Meetings, which holds only Customer B's session, drops to 0:00.
    r = runCli({"tree", db, "--now", kNow, "--filter", "Customer A", "--span", "yesterday"});
    EXPECT_EQ(r.code, 0) << r.err;
    // Cutting at the first blank line keeps only the Projects tree, without its last newline.
    EXPECT_EQ(r.out.substr(0, r.out.find("\n\n")), "Projects\t\n  Customer A\t3:00\n    Website\t3:00\n  Customer B\t");
    EXPECT_NE(r.out.find("  Meetings\t0:00\n"), std::string::npos);
    r = runCli({"tree", db, "--now", kNow, "--span", "today"});
    // No session lies on 2024-03-13 itself.
    EXPECT_NE(r.out.find("Projects\t0:00\n"), std::string::npos);
    r = runCli({"tree", db, "--now", kNow, "--span", "range", "--from", "2024-03-01", "--to", "2024-03-12"});
    // The --to day is counted, since both sessions on 2024-03-12 reach the total.
    EXPECT_NE(r.out.find("Projects\t5:00\n"), std::string::npos);
}

TEST_F(CliTest, StartStatusStopRoundTrip) {
    Result r =
        runCli({"start", db, "--now", "2024-03-13 09:15:00", "--cat", "Customer B", "--cat", "Coding", "--cat", "Bob"});
    ASSERT_EQ(r.code, 0) << r.err;
    // start prints the new session's gid and a newline.
    const std::string gid = r.out.substr(0, r.out.size() - 1);
    r = runCli({"status", db, "--now", "2024-03-13 10:20:30"});
    EXPECT_EQ(r.code, 0) << r.err;
    // Status fields are gid, start, elapsed time (09:15:00 to 10:20:30 is 1:05:30), categories,
    // and the heartbeat age or "-".
    EXPECT_EQ(r.out, gid + "\t2024-03-13 09:15:00\t1:05:30\tCustomer B, Coding, Bob\t-\n"); // no heartbeat known
    // The program running it gave its last sign of life at 09:50; another session's heartbeat does not count.
    TempDir settings;
    {
        // The heartbeat file holds a header line, the database path, and the session gid with its
        // last sign of life; 10:20:30 minus 09:50:00 gives the 0:30:30 expected below.
        std::ofstream alive(settings / "alive.dat");
        alive << "Horvik heartbeat file - last sign of life\n" << db << "\n" << gid << " 2024-03-13 09:50:00\n";
    }
    r = runCli({"status", db, "--now", "2024-03-13 10:20:30", "--settings", settings.path.string()});
    EXPECT_EQ(r.out, gid + "\t2024-03-13 09:15:00\t1:05:30\tCustomer B, Coding, Bob\t0:30:30\n") << r.err;
    {
        std::ofstream alive(settings / "alive.dat");
        // Appending "1" to the gid names a different session, so this heartbeat is ignored.
        alive << "Horvik heartbeat file - last sign of life\n" << db << "\n" << gid << "1 2024-03-13 09:50:00\n";
    }
    r = runCli({"status", db, "--now", "2024-03-13 10:20:30", "--settings", settings.path.string()});
    EXPECT_EQ(r.out.substr(r.out.size() - 3), "\t-\n");
    r = runCli({"check", db});
    // The running session is counted with the two finished ones.
    EXPECT_NE(r.out.find("3 sessions (1 running)"), std::string::npos);
    r = runCli({"stop", db, "--now", "2024-03-13 11:15:00", "--session", gid});
    EXPECT_EQ(r.code, 0) << r.err;
    r = runCli({"status", db});
    // With the only running session stopped, status prints nothing.
    EXPECT_EQ(r.out, "");
    r = runCli({"tree", db, "--now", kNow, "--span", "today", "--filter", "Bob"});
    // The stopped session ran 09:15 to 11:15, which gives Bob 2:00 today; the sample's Bob session
    // on the 12th does not count.
    EXPECT_NE(r.out.find("  Bob\t2:00\n"), std::string::npos);
}

TEST_F(CliTest, RefusesAStopBeforeTheStartAndGidsOutOfRange) {
    Result r =
        runCli({"start", db, "--now", "2024-03-13 09:15:00", "--cat", "Customer B", "--cat", "Coding", "--cat", "Bob"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string gid = r.out.substr(0, r.out.size() - 1);
    const std::string before = readFile(db);
    // A stop ten years before the start must be refused with code 1, leaving the file unchanged
    // and the session running.
    r = runCli({"stop", db, "--now", "2014-03-13 09:15:00", "--session", gid});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("before the start"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(db), before) << "nothing was saved";
    r = runCli({"status", db, "--now", "2024-03-13 10:20:30"});
    EXPECT_EQ(r.out.substr(0, gid.size()), gid) << "still running";

    // 5309341298 wraps to a 32-bit 1014374002; 1073741824 is one past the largest gid.
    for (const char* big : {"5309341298", "1073741824", "-1"}) {
        // Each bad gid must be a usage error both as a --cat and as a --session, and neither
        // command may write.
        r = runCli({"add-session", db, "--start", "2024-03-11 08:00:00", "--stop", "2024-03-11 08:30:00", "--cat", big,
                    "--cat", "Activities", "--cat", "Ann"});
        EXPECT_EQ(r.code, 2) << big;
        EXPECT_NE(r.err.find("out of range"), std::string::npos) << big << ": " << r.err;
        r = runCli({"stop", db, "--session", big});
        EXPECT_EQ(r.code, 2) << big;
    }
    // The snapshot was taken after the start, so only the refused commands are checked here.
    EXPECT_EQ(readFile(db), before);
}

TEST_F(CliTest, ATodoTextWithAControlCharacterIsRefused) {
    const std::string before = readFile(db);
    const Result r =
        runCli({"add-todo", db, "--text", "bell\x07", "--cat", "Projects", "--cat", "Meetings", "--cat", "Users"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("control character"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(db), before);
}

TEST_F(CliTest, AnExportNeverReplacesTheDatabase) {
    const std::string before = readFile(db);
    const std::string alias = dir / "alias.ppe";
    // The hard link is a second name for the same file, so the refusal has to recognise the
    // database under a name other than the one given.
    ASSERT_EQ(::link(db.c_str(), alias.c_str()), 0);
    for (const std::string& target : {db, alias}) {
        const Result r = runCli({"export-xml", db, target});
        EXPECT_EQ(r.code, 1) << target;
        EXPECT_NE(r.err.find("is the open database"), std::string::npos) << r.err;
        EXPECT_EQ(readFile(db), before) << target;
    }
    // An ordinary target is still accepted.
    EXPECT_EQ(runCli({"export-xml", db, dir / "out.xml"}).code, 0);
}

TEST_F(CliTest, AddSessionAndTodoWithPathsAndGids) {
    Result r = runCli({"add-session", db, "--start", "2024-03-11 08:00:00", "--stop", "2024-03-11 08:30:00", "--cat",
                       "Customer A \\ Website", "--cat", "Activities", "--cat", "Ann"});
    EXPECT_EQ(r.code, 0) << r.err;
    r = runCli({"add-todo", db, "--text", "Call back", "--priority", "2", "--due", "2024-03-20", "--cat", "Projects",
                "--cat", "Meetings", "--cat", "Users"});
    EXPECT_EQ(r.code, 0) << r.err;
    r = runCli({"check", db});
    // One more session and one more to-do; the category count stays at 10.
    EXPECT_EQ(r.out, "ok: 3 category systems, 10 categories, 3 sessions (0 running), 2 to-do items\n");
    r = runCli({"tree", db});
    // Website's 3:00 plus the new half hour gives 3:30.
    EXPECT_NE(r.out.find("    Website\t3:30\n"), std::string::npos);
}

TEST_F(CliTest, UsageErrorsNameTheProblem) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // The third case gives Coding twice, and the message names Projects, the tree that got no
    // --cat.
    const Case cases[] = {
        {{"start", db, "--cat", "Customer B", "--cat", "Coding"}, "one --cat per category system"},
        {{"start", db, "--cat", "Nowhere", "--cat", "Coding", "--cat", "Bob"}, "no category \"Nowhere\""},
        {{"start", db, "--cat", "Coding", "--cat", "Coding", "--cat", "Bob"}, "in the tree \"Projects\""},
        {{"add-session", db, "--start", "2024-03-11 09:00:00", "--stop", "2024-03-11 08:00:00", "--cat", "Projects",
          "--cat", "Coding", "--cat", "Bob"},
         "The end lies before the start"},
        {{"add-todo", db, "--text", "x", "--priority", "12", "--cat", "Projects", "--cat", "Coding", "--cat", "Bob"},
         "--priority"},
        {{"tree", db, "--span", "someday"}, "unknown --span"},
        {{"tree", db, "--span", "range"}, "--from and --to"},
        {{"status", db, "--now", "yesterday"}, "--now must be"},
        {{"stop", db, "--session", "12345"}, "no running session"},
        {{"frobnicate", db}, "unknown command"},
        {{"check"}, "one FILE"},
        {{"check", db, "--summary"}, "unknown option"},
    };
    const std::string before = slurp(db);
    for (const Case& c : cases) {
        const Result r = runCli(c.args);
        EXPECT_EQ(r.code, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // None of the refused commands may have touched the file.
    EXPECT_EQ(slurp(db), before); // nothing was written
}

TEST_F(CliTest, LoadFailuresShowTheProgramsMessage) {
    Result r = runCli({"check", dir / "missing.ppe"});
    EXPECT_EQ(r.code, 1);
    // The missing file's message quotes the path as given.
    EXPECT_EQ(r.err, "The file " + (dir / "missing.ppe") + " cannot be opened.\n");
    std::ofstream(dir / "bad.ppe") << "this is not a database at all";
    r = runCli({"check", dir / "bad.ppe"});
    EXPECT_EQ(r.code, 1) << r.err; // not one whole record: not a database
    EXPECT_EQ(r.err, "The file " + (dir / "bad.ppe") + " could not be read; it is damaged or not a Horvik database.\n");
    // The explicit length keeps the embedded zero bytes, which a plain C string would cut short.
    std::string stray("\x0A\x00\x00\x00\x03\x00\x00\x02x\x00", 10); // a text field at the top level
    std::ofstream(dir / "stray.ppe", std::ios::binary) << stray;
    r = runCli({"check", dir / "stray.ppe"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Unknown type in file"), std::string::npos) << r.err;
}

TEST_F(CliTest, ExportXmlWritesTheFile) {
    Result r = runCli({"export-xml", db, dir / "out.xml", "--now", kNow, "--summary"});
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string xml = slurp(dir / "out.xml");
    // rfind at position 0 tests that the file starts with this prefix.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<horvik>\r\n<category_trees>", 0), 0u);
    // --summary leaves the sessions out of the export.
    EXPECT_EQ(xml.find("<sessions>"), std::string::npos);
    r = runCli({"export-xml", db, dir / "full.xml", "--now", kNow});
    // A full export carries the to-do item's text.
    EXPECT_NE(slurp(dir / "full.xml").find("<extra_text>Send the offer</extra_text>"), std::string::npos);
    r = runCli({"export-xml", db, dir / "no/such/folder/x.xml"});
    // A target in a missing folder is a failure (1), not a usage error.
    EXPECT_EQ(r.code, 1);
}

TEST(Cli, HelpExplainsTheCommands) {
    const Result r = runCli({"--help"});
    EXPECT_EQ(r.code, 0);
    for (const char* word : {"check", "tree", "export-xml", "status", "start", "stop", "add-session", "add-todo",
                             "--span", "--filter", "--now"}) {
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
    }
    // No arguments at all is a usage error.
    EXPECT_EQ(runCli({}).code, 2);
}
