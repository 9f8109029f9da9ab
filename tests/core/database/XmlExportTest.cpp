/*
 * Tests the XML export. The fixture builds a small document with a fixed gid sequence and a clock
 * it moves forward step by step. buildXml's full and summary output are compared byte for byte
 * against golden files. Smaller documents pin down escaping, empty trees, when a finish date is
 * written, how a filter subtree is wrapped and which sessions a time span keeps. exportXml is run
 * over a FakeFiles to check the written bytes, the returned count and the error on a failed write.
 */
#include "core/database/XmlExport.h"

#include "core/model/AdvTimerFile.h"
#include "core/database/FileAccess.h"
#include "core/time/Clock.h"
#include "core/time/DateTime.h"
#include "core/util/Error.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace horvik::core {
namespace {

// Builds a date-time from calendar parts, with zero milliseconds.
double at(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
    return encodeDateTime({y, m, d, h, min, s, 0});
}

std::string readGolden(const std::string& name) {
    // Binary mode keeps the golden files' \r\n line ends byte for byte, so they match buildXml's
    // output.
    std::ifstream in(std::string(HORVIK_TEST_DATA) + "/" + name, std::ios::binary);
    // EXPECT rather than ASSERT: a missing file fails the test but still returns an empty string,
    // so the comparison that follows fails as well.
    EXPECT_TRUE(in) << "missing golden file " << name;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // Counts matches that do not overlap; each search resumes past the end of the last match, so
    // "aaaa" contains "aa" twice.
    for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + part.size())) {
        ++n;
    }
    return n;
}

/// Remembers what it was asked to write; fails every write when told to.
class FakeFiles : public FileAccess {
public:
    // When set, each writeWholeFile returns false and records nothing.
    bool failWrites = false;
    std::vector<std::pair<std::string, std::string>> written;

    // Reading, opening, removing and reading whole files always report nothing or failure; only
    // writeWholeFile has behaviour here.
    std::unique_ptr<DatabaseFile> openForRead(const std::string&) override { return nullptr; }
    std::unique_ptr<DatabaseFile> openForSave(const std::string&) override { return nullptr; }
    bool writeWholeFile(const std::string& path, std::string_view bytes) override {
        if (failWrites) {
            return false;
        }
        written.emplace_back(path, std::string(bytes));
        return true;
    }
    std::optional<std::string> readWholeFile(const std::string&) override { return std::nullopt; }
    bool removeFile(const std::string&) override { return false; }
};

/// A document whose gids count up from 101, so the golden files can name them.
class XmlExportTest : public ::testing::Test {
protected:
    // The clock starts at 2024-03-12 08:00, which becomes the add time of any item added before
    // the clock moves (see "Loose end" below). The gid lambda returns twice a counter that starts
    // at 101, so gids follow a fixed sequence that the golden files depend on.
    XmlExportTest() : clock(at(2024, 3, 12, 8)), d(clock) {
        d.setGidSource([next = 101u]() mutable { return 2 * next++; });
    }

    /// Two trees, two finished sessions and a running one, an open, a completed and a reopened to-do item:
    ///   Projects (102): Customer A (105) > Website (106), R&D <x> (107), Beta (108)
    ///   Users (104): Björn (109), ann (110)
    /// Now is Wednesday 2024-03-13 10:00.
    void buildSmallDocument() {
        // The second argument marks the tree as the users tree.
        projects = d.addCategorySystem("Projects", false);
        users = d.addCategorySystem("Users", true);
        customerA = d.addChild(projects->root(), "Customer A");
        website = d.addChild(customerA, "Website");
        rd = d.addChild(projects->root(), "R&D <x>");
        d.addChild(projects->root(), "Beta");
        bjorn = d.addChild(users->root(), "Björn");
        ann = d.addChild(users->root(), "ann");
        // These paths contain &, quotes and angle brackets, so the golden files check escaping in
        // related-file text too.
        d.setRelatedFile(rd, "/home/ann/R&D \"plans\" <v2>.txt");
        d.setRelatedFile(website, "https://example.com/?a=1&b=2");

        Plan* open = d.newItem({website, ann});
        d.addItem(open);
        d.setText(open, "Send <b> & \"quote\" to R&D");
        d.setPriority(open, 2);
        d.setDueDate(open, at(2024, 3, 20, 17));
        Plan* done = d.newItem({rd, bjorn});
        d.addItem(done);
        d.setText(done, "Invoice");
        // The clock moves before setCompleted, which stamps the finish date from it; the reopened
        // item's finish date, kept after reopening, shows that stamping.
        clock.set(at(2024, 3, 12, 16, 20, 5));
        d.setCompleted(done, 1);
        reopened = d.newItem({projects->root(), users->root()});
        d.addItem(reopened);
        d.setText(reopened, "Reopened");
        d.setCompleted(reopened, 1);
        d.setCompleted(reopened, 0);

        finished(at(2024, 3, 11, 9), at(2024, 3, 11, 11, 30), website, ann);
        finished(at(2024, 3, 12, 14), at(2024, 3, 12, 14, 45, 30), rd, bjorn);
        // Now becomes Wednesday 10:00 before the running session is added, so recomputeRunning
        // counts 9:15 to 10:00, 45 minutes, for Customer A.
        clock.set(at(2024, 3, 13, 10));
        d.addSession(d.newSession(at(2024, 3, 13, 9, 15), {customerA, ann}));
        d.recomputeRunning();
    }

    // The stop time is set before addSession, so the session enters the document already finished.
    void finished(double start, double stop, Category* project, Category* user) {
        Period* s = d.newSession(start, {project, user});
        s->setStopRaw(stop);
        d.addSession(s);
    }

    // clock is declared before d because d is built from it.
    FixedClock clock;
    AdvTimerFile d;
    CatSys* projects = nullptr;
    CatSys* users = nullptr;
    Category *customerA = nullptr, *website = nullptr, *rd = nullptr, *bjorn = nullptr, *ann = nullptr;
    Plan* reopened = nullptr;
};

TEST_F(XmlExportTest, WritesTheFullExportByteForByte) {
    buildSmallDocument();
    EXPECT_EQ(buildXml(d, false), readGolden("small-document-full.xml"));
}

TEST_F(XmlExportTest, WritesOnlyTheTreesInTheSummaryExport) {
    buildSmallDocument();
    EXPECT_EQ(buildXml(d, true), readGolden("small-document-trees.xml"));
}

// & must be escaped first, or the & produced by &lt; would be escaped again; the case "a&lt;b"
// becoming "a&amp;lt;b" pins that order.
TEST(XmlExport, EscapesAmpersandFirstThenAngleBracketsAndLeavesQuotes) {
    struct Case {
        std::string name;
        std::string written;
    };
    const std::vector<Case> cases = {
        {"R&D <x>", "R&amp;D &lt;x&gt;"},
        {"a&lt;b", "a&amp;lt;b"},
        {"<<&&>>", "&lt;&lt;&amp;&amp;&gt;&gt;"},
        {"\"it's\"", "\"it's\""},
        {"", ""},
        // What XML cannot hold becomes U+FFFD; tab, line breaks and other characters stay.
        {std::string("a\x01" "b\x1f" "c\0d", 7), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xEF\xBF\xBD" "d"},
        {"t\tn\nr\r", "t\tn\nr\r"},
        {"x\xEF\xBF\xBEy\xEF\xBF\xBFz", "x\xEF\xBF\xBDy\xEF\xBF\xBDz"},
        {"\xEF\xBF\xBD \xC3\xA9 \xEF\xBF", "\xEF\xBF\xBD \xC3\xA9 \xEF\xBF"},
    };
    for (const Case& c : cases) {
        // A fresh document for each case, so the only tree is the one named by the case.
        FixedClock clock(at(2024, 3, 13, 10));
        AdvTimerFile d(clock);
        d.addCategorySystem(c.name, false);
        // The summary export writes the tree name on its own line, between \r\n line ends.
        EXPECT_NE(buildXml(d, true).find("\r\n<name>" + c.written + "</name>\r\n"), std::string::npos) << c.name;
    }
}

TEST_F(XmlExportTest, WritesEmptyTreesAndStillEverySessionAndTaskWithoutSystems) {
    Period* s = d.newSession(at(2024, 3, 11, 9), {});
    s->setStopRaw(at(2024, 3, 11, 10));
    d.addSession(s);
    Plan* item = d.newItem({});
    d.addItem(item);
    d.setText(item, "Loose end");

    EXPECT_EQ(buildXml(d, false), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                  "<horvik>\r\n"
                                  "<category_trees>\r\n"
                                  "</category_trees>\r\n"
                                  "<sessions>\r\n"
                                  "<session><start_time>2024-03-11 09:00:00</start_time>"
                                  "<stop_time>2024-03-11 10:00:00</stop_time></session>\r\n"
                                  "</sessions>\r\n"
                                  "<tasks>\r\n"
                                  "<task><state>todo</state><priority>4</priority><extra_text>Loose end</extra_text>"
                                  "<add_time>2024-03-12 08:00:00</add_time></task>\r\n"
                                  "</tasks>\r\n"
                                  "</horvik>\r\n");
    // The summary export holds only the category trees.
    EXPECT_EQ(buildXml(d, true), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                 "<horvik>\r\n"
                                 "<category_trees>\r\n"
                                 "</category_trees>\r\n"
                                 "</horvik>\r\n");
}

TEST_F(XmlExportTest, WritesAFinishDateOnlyForACompletedItemThatHasOne) {
    buildSmallDocument();
    ASSERT_NE(reopened->finishDate, 0.0) << "the reopened item must keep its old finish date for this test";
    Plan* noDate = d.newItem({rd, ann});
    d.addItem(noDate);
    d.setCompleted(noDate, 1);
    noDate->finishDate = 0; // as read from a file that never recorded one

    const std::string xml = buildXml(d, false);
    EXPECT_EQ(occurrences(xml, "<finish_date>"), 1u);
    EXPECT_NE(xml.find("<extra_text>Reopened</extra_text><add_time>"), std::string::npos);
    // noDate was added when the clock said 2024-03-13 10:00, so that is its add time.
    EXPECT_NE(xml.find("<state>done</state><priority>4</priority><extra_text></extra_text>"
                       "<add_time>2024-03-13 10:00:00</add_time><category_ref"),
              std::string::npos);
}

// Ancestors of the filter category are written without a length, and their other children
// (Hosting, Customer B) are left out. The filter category and all its descendants get lengths:
// Design's 9:00–10:30 session gives 1:30, and that 1:30 rolls up into Website. Children appear
// last added first, so Content (106) precedes Design (105).
TEST_F(XmlExportTest, WrapsTheFilterSubtreeInItsAncestorsOnly) {
    CatSys* system = d.addCategorySystem("Projects", false); // 101, root 102
    Category* a = d.addChild(system->root(), "Customer A");  // 103
    Category* site = d.addChild(a, "Website");               // 104
    Category* design = d.addChild(site, "Design");           // 105
    d.addChild(site, "Content");                             // 106
    d.addChild(a, "Hosting");                                // 107
    Category* b = d.addChild(system->root(), "Customer B");  // 108
    Period* s = d.newSession(at(2024, 3, 11, 9), {design});
    s->setStopRaw(at(2024, 3, 11, 10, 30));
    d.addSession(s);
    Period* other = d.newSession(at(2024, 3, 11, 11), {b});
    other->setStopRaw(at(2024, 3, 11, 12));
    d.addSession(other);
    d.setFilterCategory(system, site);

    // Root and Customer A lie outside the filter subtree, so they carry no length.
    const std::string tree = "<category_tree>\r\n"
                             "<category id=\"102\">\r\n"
                             "<name>Projects</name>\r\n"
                             "<category id=\"103\">\r\n"
                             "<name>Customer A</name>\r\n"
                             "<category id=\"104\">\r\n"
                             "<name>Website</name>\r\n"
                             "<length-minutes>1:30</length-minutes>\r\n"
                             "<category id=\"106\">\r\n"
                             "<name>Content</name>\r\n"
                             "<length-minutes>0:00</length-minutes>\r\n"
                             "</category>\r\n"
                             "<category id=\"105\">\r\n"
                             "<name>Design</name>\r\n"
                             "<length-minutes>1:30</length-minutes>\r\n"
                             "</category>\r\n"
                             "</category>\r\n"
                             "</category>\r\n"
                             "</category>\r\n"
                             "</category_tree>\r\n";
    const std::string xml = buildXml(d, false);
    EXPECT_NE(xml.find("<category_trees>\r\n" + tree + "</category_trees>\r\n"), std::string::npos) << xml;
    // The session on Customer B lies outside the filter, so only the Design session is exported.
    EXPECT_EQ(occurrences(xml, "<session>"), 1u);
    EXPECT_NE(xml.find("<category_ref id=\"105\" /></session>"), std::string::npos);
}

TEST_F(XmlExportTest, KeepsEveryTaskButOnlyTheSessionsInsideTheTimeSpan) {
    buildSmallDocument();
    // Today is 2024-03-13, so only the running session from 9:15 qualifies.
    d.setTimeSpan(static_cast<int>(SpanKind::Today), 0, 0);

    std::string xml = buildXml(d, false);
    EXPECT_EQ(occurrences(xml, "<session>"), 1u);
    EXPECT_NE(xml.find("<session><start_time>2024-03-13 09:15:00</start_time><running />"), std::string::npos);
    EXPECT_EQ(occurrences(xml, "<task>"), 3u);
    // Only the running session counts today.
    EXPECT_NE(xml.find("<name>Website</name>\r\n<length-minutes>0:00</length-minutes>"), std::string::npos);
    EXPECT_NE(xml.find("<name>Customer A</name>\r\n<length-minutes>0:45</length-minutes>"), std::string::npos);

    // A hidden-completed filter does not touch the export's tasks either.
    d.setTimeSpan(static_cast<int>(SpanKind::Yesterday), 0, 0);
    d.setHideCompleted(true);
    xml = buildXml(d, false);
    EXPECT_EQ(occurrences(xml, "<session>"), 1u);
    EXPECT_NE(xml.find("<session><start_time>2024-03-12 14:00:00</start_time>"), std::string::npos);
    EXPECT_EQ(occurrences(xml, "<task>"), 3u);
    EXPECT_NE(xml.find("<state>done</state>"), std::string::npos);
}

TEST_F(XmlExportTest, ExportWritesTheBytesOnceAndReturnsTheirCount) {
    buildSmallDocument();
    FakeFiles files;
    // exportXml returns the number of bytes it wrote.
    const std::int64_t n = exportXml(d, "/tmp/out.xml", false, files);

    ASSERT_EQ(files.written.size(), 1u);
    EXPECT_EQ(files.written[0].first, "/tmp/out.xml");
    EXPECT_EQ(files.written[0].second, readGolden("small-document-full.xml"));
    EXPECT_EQ(n, static_cast<std::int64_t>(files.written[0].second.size()));

    // The second export appends to the same FakeFiles; only its returned count is checked against
    // the summary golden file's size.
    EXPECT_EQ(exportXml(d, "/tmp/trees.xml", true, files),
              static_cast<std::int64_t>(readGolden("small-document-trees.xml").size()));
}

TEST_F(XmlExportTest, ExportThrowsTheWriteErrorWithThePathWhenTheFileCannotBeWritten) {
    buildSmallDocument();
    FakeFiles files;
    files.failWrites = true;
    // A false from writeWholeFile must surface as an Error carrying the write-error key, with the
    // path as its detail.
    try {
        exportXml(d, "/read-only/out.xml", false, files);
        FAIL() << "expected an error";
    } catch (const Error& e) {
        EXPECT_EQ(e.key(), "file.write.error.msg");
        EXPECT_EQ(e.detail(), "/read-only/out.xml");
    }
}

} // namespace
} // namespace horvik::core
