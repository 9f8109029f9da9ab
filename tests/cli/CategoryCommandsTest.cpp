// The category commands of horvik-cli on a fresh sample database: each change lands as the program makes it,
// refusals leave the file as it was, and the HTML export writes the trees' page.
#include "CliProcess.h"

#include "core/database/Persistence.h"
#include "platform/PosixFileAccess.h"

using namespace horvik;
using namespace horvik::cli::testing;

namespace {

// Each test gets a new temporary folder and a freshly written sample database, so changes made in
// one test never reach another. dir is declared before db because db's initialiser uses it.
struct CategoryCommands : ::testing::Test {
    TempDir dir;
    std::string db = dir / "team.ppe";
    CategoryCommands() { writeSampleDatabase(db); }

    /// The tree command's listing of the first tree (names and totals, indented).
    std::string projects() {
        // The fixed --now keeps the totals independent of the real clock.
        const Result r = runCli({"tree", db, "--now", "2024-03-13 10:00:00"});
        EXPECT_EQ(r.code, 0) << r.err;
        // Trees are separated by a blank line, so cutting after the first newline of "\n\n" keeps
        // only the Projects tree.
        return r.out.substr(0, r.out.find("\n\n") + 1);
    }
};

TEST_F(CategoryCommands, AddRenameMoveAndDeleteChangeTheTree) {
    Result r = runCli({"add-category", db, "--parent", "Customer B", "--name", "Support"});
    ASSERT_EQ(r.code, 0) << r.err;
    // add-category prints the new gid followed by a newline; dropping the last character leaves
    // the gid.
    const std::string gid = r.out.substr(0, r.out.size() - 1);
    EXPECT_FALSE(gid.empty());
    // The new category is found by its path and by its gid.
    r = runCli({"rename-category", db, "--cat", "Customer B \\ Support", "--name", "Hotline & <Support>"});
    EXPECT_EQ(r.code, 0) << r.err;
    r = runCli({"move-category", db, "--cat", gid, "--parent", "Customer A"});
    EXPECT_EQ(r.code, 0) << r.err;
    // The tree listing prints names as stored, with "&" and "<" unescaped; Customer A now holds
    // Website's 3:00 plus the new category's 0:00.
    EXPECT_EQ(projects(), "Projects\t5:00\n"
                          "  Customer A\t3:00\n"
                          "    Hotline & <Support>\t0:00\n"
                          "    Website\t3:00\n"
                          "  Customer B\t2:00\n");
    // Deleting Customer A re-files its session on the root.
    r = runCli({"delete-category", db, "--cat", "Customer A"});
    EXPECT_EQ(r.code, 0) << r.err;
    // The root still totals 5:00 because Website's 3:00 is now counted on the root, together with
    // Customer B's 2:00.
    EXPECT_EQ(projects(), "Projects\t5:00\n  Customer B\t2:00\n");
    // A root can be renamed even though it cannot be deleted.
    r = runCli({"rename-category", db, "--cat", "Projects", "--name", "Clients"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(projects(), "Clients\t5:00\n  Customer B\t2:00\n");
}

// Refusals from the model exit with 1 and an exact message; usage errors exit with 2 and any
// non-empty message. Either way the database bytes must not change.
TEST_F(CategoryCommands, RefusedChangesLeaveTheFileAsItWas) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    // The first cases refuse moving a category into its own child, into itself, into another tree
    // (Coding belongs to Activities) and moving a root. The later ones refuse an unknown parent,
    // names holding a control byte or a byte that is not valid UTF-8, and missing or conflicting
    // options.
    const Case cases[] = {
        {{"move-category", db, "--cat", "Customer A", "--parent", "Customer A \\ Website"},
         1,
         "\"Customer A\" cannot be moved into \"Website\".\n"},
        {{"move-category", db, "--cat", "Customer A", "--parent", "Customer A"},
         1,
         "\"Customer A\" cannot be moved into \"Customer A\".\n"},
        {{"move-category", db, "--cat", "Coding", "--parent", "Customer A"},
         1,
         "\"Coding\" cannot be moved into \"Customer A\".\n"},
        {{"move-category", db, "--cat", "Projects", "--parent", "Customer A"},
         1,
         "\"Projects\" cannot be moved into \"Customer A\".\n"},
        {{"delete-category", db, "--cat", "Users"}, 1, "\"Users\" is the root of its tree; a tree keeps its root\n"},
        {{"add-category", db, "--parent", "Nowhere", "--name", "X"}, 2, ""},
        {{"add-category", db, "--parent", "Projects", "--name", "tab\x01"}, 2, ""},
        {{"add-category", db, "--parent", "Projects", "--name", "caf\xe9"}, 2, ""},
        {{"add-category", db, "--parent", "Projects"}, 2, ""},
        {{"set-link", db, "--cat", "Coding"}, 2, ""},
        {{"set-link", db, "--cat", "Coding", "--link", "/x", "--clear"}, 2, ""},
        {{"export-html", db, dir / "out.htm"}, 2, ""},
    };
    // The snapshot is taken once, and every case is compared against it.
    const std::string before = slurp(db);
    for (const Case& c : cases) {
        const Result r = runCli(c.args);
        // The first and last arguments tell the cases apart in a failure message.
        EXPECT_EQ(r.code, c.code) << c.args[0] << " " << c.args.back() << ": " << r.err;
        if (!c.message.empty()) {
            EXPECT_EQ(r.err, c.message);
        } else {
            EXPECT_FALSE(r.err.empty());
        }
        EXPECT_EQ(slurp(db), before) << c.args[0] << " " << c.args.back();
    }
    // Moving onto the parent it has already is no change at all.
    EXPECT_EQ(runCli({"move-category", db, "--cat", "Customer A \\ Website", "--parent", "Customer A"}).code, 0);
    // The command reports success but must leave the file identical, byte for byte.
    EXPECT_EQ(slurp(db), before);
}

TEST_F(CategoryCommands, SetLinkSetsAndClearsTheRelatedFile) {
    ASSERT_EQ(runCli({"set-link", db, "--cat", "Customer A \\ Website", "--link", "https://example.org/?a=1&b=2"}).code,
              0);
    // Loads the database again in-process and returns the related file of the last category with
    // this name in any tree; "?" marks that no category matched, so a missing category cannot pass
    // as an empty link.
    auto linkOf = [this](const std::string& name) {
        // A fixed clock makes the load independent of the real time.
        core::FixedClock clock(45000);
        core::AdvTimerFile doc(clock);
        platform::PosixFileAccess files;
        core::Persistence(doc, files).load(db);
        std::string link = "?";
        for (core::CatSys* s : doc.systems()) {
            s->root()->forSubtree([&](core::Category* c) {
                if (c->name() == name) {
                    link = c->relatedFile();
                }
            });
        }
        return link;
    };
    // The query and the "&" are stored verbatim.
    EXPECT_EQ(linkOf("Website"), "https://example.org/?a=1&b=2");
    ASSERT_EQ(runCli({"set-link", db, "--cat", "Customer A \\ Website", "--clear"}).code, 0);
    // Cleared gives an empty link, which differs from the "?" of no match.
    EXPECT_EQ(linkOf("Website"), "");
}

TEST_F(CategoryCommands, ExportHtmlWritesTheSubtreeWithEveryBranchOpen) {
    const std::string out = dir / "a.htm";
    Result r = runCli({"export-html", db, out, "--cat", "Customer A", "--now", "2024-03-13 10:00:00"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The page goes to the file only; stdout stays empty.
    EXPECT_EQ(r.out, "");
    // Lines end in CRLF. The exported category spans both columns at size +0, and its child sits
    // one size smaller (-1) behind an empty 20-wide cell. The date comes from --now.
    EXPECT_EQ(slurp(out), "<html><head>\r\n"
                          "<title>Time used</title>\r\n"
                          "</head><body>\r\n"
                          "Date: 2024-03-13<br>\r\n"
                          "<p><table>\r\n"
                          "<tr><td colspan='2'><i>Name</i><td><i>Length (h:min)</i></tr>\r\n"
                          "<tr>\r\n"
                          "<td colspan='2'><font size='+0'>Customer A</font>"
                          "<td align='right'><font size='+0'>3:00</font><tr>\r\n"
                          "<td width='20'><td><font size='-1'>Website</font>"
                          "<td align='right'><font size='-1'>3:00</font></table></body></html>\r\n");
    // A filter is named on its own line.
    r = runCli({"export-html", db, out, "--cat", "Projects", "--filter", "Bob", "--now", "2024-03-13 10:00:00"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The filter line sits between the date and the table.
    EXPECT_NE(slurp(out).find("Date: 2024-03-13<br>\r\nFilter: Bob<br>\r\n<p><table>"), std::string::npos);
    // Neither a missing folder nor the database itself is written.
    r = runCli({"export-html", db, dir / "no/such/a.htm", "--cat", "Projects"});
    // A target in a missing folder fails with 1, not as a usage error.
    EXPECT_EQ(r.code, 1);
    // The snapshot is taken before trying to export over the database itself.
    const std::string before = slurp(db);
    r = runCli({"export-html", db, db, "--cat", "Projects"});
    EXPECT_EQ(r.code, 1);
    // The refused export must not have truncated or rewritten the database.
    EXPECT_EQ(slurp(db), before);
}

} // namespace
