// The to-do commands on a fresh sample database: the list as CSV, and each change through the locked save.
#include "CliProcess.h"

using namespace horvik::cli::testing;

namespace {

const std::string kNow = "2024-03-13 10:00:00";

struct TodoCommandsTest : ::testing::Test {
    TempDir dir;
    std::string db = dir / "team.ppe";

    // The sample already holds "Send the offer"; these two items have equal priority and different
    // due dates, so sorting by due or by text gives each a different order.
    TodoCommandsTest() {
        writeSampleDatabase(db);
        add({"--text", "Call \"Bob\"", "--priority", "2", "--due", "2024-03-20", "--cat", "Customer B", "--cat",
             "Meetings", "--cat", "Bob"});
        add({"--text", "Invoice", "--priority", "2", "--due", "2024-03-15", "--cat", "Projects", "--cat", "Coding",
             "--cat", "Users"});
    }

    std::string add(std::vector<std::string> args) {
        args.insert(args.begin(), {"add-todo", db, "--now", kNow});
        const Result r = runCli(args);
        EXPECT_EQ(r.code, 0) << r.err;
        return r.out.substr(0, r.out.size() - 1);
    }

    /// The todo command's lines, each without its gid and line end.
    std::vector<std::string> rows(std::vector<std::string> options = {}) {
        options.insert(options.begin(), {"todo", db});
        const Result r = runCli(options);
        EXPECT_EQ(r.code, 0) << r.err;
        std::vector<std::string> out;
        std::size_t at = 0;
        // Each line is cut at its CRLF and the gid column before the first comma is dropped. The
        // output ends with CRLF, so the loop stops after the last row.
        while (at < r.out.size()) {
            const std::size_t end = r.out.find("\r\n", at);
            const std::string line = r.out.substr(at, end - at);
            out.push_back(line.substr(line.find(',') + 1));
            at = end + 2;
        }
        return out;
    }

    // Finds the item's text, goes back to the start of its line and reads the quoted gid. On the
    // first line there is no CRLF before it, so reading starts at 1, past the opening quote.
    // Otherwise it starts 3 past the CRLF: two line-end characters and the quote. For a line
    // "17","2",... the result is 17.
    std::string gidOf(const std::string& text) {
        const Result r = runCli({"todo", db});
        const std::size_t at = r.out.find(text);
        const std::size_t start = r.out.rfind("\r\n", at);
        const std::size_t from = start == std::string::npos ? 1 : start + 3;
        return r.out.substr(from, r.out.find('"', from) - from);
    }
};

using Rows = std::vector<std::string>;

// Expected rows after the gid: priority, due date, completed flag, text, then one category per
// tree; quotes in the text are doubled as CSV requires.
const std::string kOffer = R"("4","","","Send the offer","Customer A \ Website","Coding","Ann")";
const std::string kCall = R"("2","2024-03-20","","Call ""Bob""","Customer B","Meetings","Bob")";
const std::string kInvoice = R"("2","2024-03-15","","Invoice","Projects","Coding","Users")";

TEST_F(TodoCommandsTest, ListsTheItemsInTheViewsOrderOrSortedByAColumn) {
    EXPECT_EQ(rows(), (Rows{kInvoice, kCall, kOffer}));
    // Sorting by due in descending order puts the offer, which has no due date, first.
    EXPECT_EQ(rows({"--sort", "due", "--descending"}), (Rows{kOffer, kCall, kInvoice}));
    EXPECT_EQ(rows({"--sort", "text"}), (Rows{kCall, kInvoice, kOffer}));
    EXPECT_EQ(rows({"--sort", "1"}), (Rows{kInvoice, kOffer, kCall}));
    // Invoice is filed on the Users root and still passes the Bob filter, while the offer, filed
    // on Ann, does not.
    EXPECT_EQ(rows({"--filter", "Bob"}), (Rows{kInvoice, kCall}));
    const Result r = runCli({"todo", db, "--sort", "priority", "--out", dir / "todo.csv"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // The file written with --out must hold exactly what the same command prints to stdout.
    EXPECT_EQ(slurp(dir / "todo.csv"), runCli({"todo", db, "--sort", "priority"}).out);
}

TEST_F(TodoCommandsTest, CompleteMarksDoneAndUndoOpensAgain) {
    const std::string gid = gidOf("Invoice");
    // The completed item moves to the end of the view and shows "yes" in the completed column.
    Result r = runCli({"complete", db, "--todo", gid, "--now", kNow});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string done = R"("2","2024-03-15","yes","Invoice","Projects","Coding","Users")";
    EXPECT_EQ(rows(), (Rows{kCall, kOffer, done}));
    EXPECT_EQ(rows({"--hide-completed"}), (Rows{kCall, kOffer}));
    // --undo reopens the item, and the view goes back to its first order.
    r = runCli({"complete", db, "--todo", gid, "--undo"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(rows(), (Rows{kInvoice, kCall, kOffer}));
}

TEST_F(TodoCommandsTest, EditTodoChangesEachFieldAndDeleteTodoRemovesTheItem) {
    const std::string gid = gidOf("Invoice");
    // Text may hold a newline and is kept inside the quoted field. --no-due clears the date, and
    // the two --cat options replace only Projects and Users, so Coding stays.
    Result r = runCli({"edit-todo", db, "--todo", gid, "--text", "Invoice\nMarch", "--priority", "9", "--no-due",
                       "--cat", "Customer A", "--cat", "Ann"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Priority 9 is the highest number, so after sorting by priority the edited item is the last
    // row.
    EXPECT_EQ(rows({"--sort", "priority"}).back(),
              "\"9\",\"\",\"\",\"Invoice\nMarch\",\"Customer A\",\"Coding\",\"Ann\"");
    r = runCli({"edit-todo", db, "--todo", gid, "--due", "2024-04-01"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(rows().back().find("\"2024-04-01\""), std::string::npos);
    r = runCli({"delete-todo", db, "--todo", gid});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(rows(), (Rows{kCall, kOffer}));
    // check counts the items left after the delete: the call and the offer.
    r = runCli({"check", db});
    EXPECT_NE(r.out.find("2 to-do items"), std::string::npos) << r.out;
}

TEST_F(TodoCommandsTest, MistakesAreUsageErrorsAndLeaveTheFileAlone) {
    const std::string gid = gidOf("Invoice");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // Each case must exit with 2 and say the listed text: bad sort columns, --descending without
    // --sort, missing or unknown gids, an edit that changes nothing, an out-of-range priority or
    // due date, --due together with --no-due, a control character, and an unknown category.
    const Case cases[] = {
        {{"todo", db, "--sort", "4"}, "--sort must be"},
        {{"todo", db, "--sort", "size"}, "--sort must be"},
        {{"todo", db, "--descending"}, "--descending goes with --sort"},
        {{"complete", db}, "needs --todo"},
        {{"complete", db, "--todo", "12345"}, "no to-do item with gid 12345"},
        {{"delete-todo", db, "--todo", "x"}, "no to-do item"},
        {{"edit-todo", db, "--todo", gid}, "at least one of"},
        {{"edit-todo", db, "--todo", gid, "--priority", "0"}, "--priority must be 1 to 9"},
        {{"edit-todo", db, "--todo", gid, "--due", "2024-13-01"}, "--due must be"},
        {{"edit-todo", db, "--todo", gid, "--due", "2024-03-01", "--no-due"}, "not both"},
        {{"edit-todo", db, "--todo", gid, "--text", "bell\x07"}, "control character"},
        {{"edit-todo", db, "--todo", gid, "--priority", "1", "--cat", "Nowhere"}, "no category \"Nowhere\""},
    };
    const std::string before = slurp(db);
    for (const Case& c : cases) {
        const Result r = runCli(c.args);
        EXPECT_EQ(r.code, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // Compared after every case has run, so none of the refused commands wrote to the file.
    EXPECT_EQ(slurp(db), before);
}

} // namespace
