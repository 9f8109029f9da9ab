/*
 * Checks that readIcs turns iCalendar text into the sessions, to-do items and problems of an
 * ImportSource, and that icsFold, icsEscape and writeIcs write text that readIcs reads back.
 * FixedZones makes local time UTC+1 and New York UTC-5, so every expected time below can be traced
 * by hand: 08:00Z is expected as 09:00 local. kTrees gives the reader the names of the two trees,
 * and a Destination refers to a tree by its index in that list. The round-trip test goes through
 * writeIcs, readIcs, planImport and applyImport into a second document and compares the two
 * documents by category paths.
 */
#include "FixedZones.h"
#include "../lists/TreeFixture.h"

#include "core/exchange/IcsReader.h"
#include "core/exchange/IcsWriter.h"
#include "core/exchange/ImportPlan.h"
#include "core/time/LengthText.h"

#include <algorithm>

using namespace horvik::core;
using horvik::core::testing::FixedZones;
using horvik::core::testing::TreeTest;

namespace {

// Index 0 is "Projects" and index 1 is "Calls". A destination such as {1, {"Call"}} means the
// Calls tree, and labels that match no tree go to index 0 under "Imported".
const std::vector<std::string> kTrees = {"Projects", "Calls"};

// Builds a local time in March 2024 with zero seconds. The expected values are local because
// readIcs converts every time it reads to local time.
double at(int day, int hour, int minute = 0) { return encodeDateTime({2024, 3, day, hour, minute, 0, 0}); }

std::string event(const std::string& body) {
    return "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\n" + body + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

TEST(IcsReader, ConvertsEveryKindOfTimeToLocal) {
    const FixedZones zones;
    struct Case {
        const char* name;
        std::string body;
        double start;
        double stop;
    };
    // Worked values: the named zone gives 08:00 New York = 13:00 UTC = 14:00 local. A floating
    // time has no Z and no TZID and is kept as local. P1DT2H30M from the 10th at 08:00 ends on the
    // 11th at 10:30, and P1W adds seven days. The DTEND inside VALARM must be ignored, which is
    // why the event ends at 09:00 and not 08:10.
    const std::vector<Case> cases = {
        {"utc", "DTSTART:20240310T080000Z\r\nDTEND:20240310T093000Z\r\n", at(10, 9), at(10, 10, 30)},
        {"named zone", "DTSTART;TZID=America/New_York:20240310T080000\r\nDTEND;TZID=\"America/New_York\":20240310T090000\r\n",
         at(10, 14), at(10, 15)},
        {"floating", "DTSTART:20240310T080000\r\nDTEND:20240310T081500\r\n", at(10, 8), at(10, 8, 15)},
        {"duration", "DTSTART:20240310T080000\r\nDURATION:P1DT2H30M\r\n", at(10, 8), at(11, 10, 30)},
        {"weeks", "DTSTART:20240310T080000\r\nDURATION:P1W\r\n", at(10, 8), at(17, 8)},
        {"lower-case names and an alarm inside",
         "dtstart:20240310T080000\r\nBEGIN:VALARM\r\nDTEND:20240310T081000\r\nEND:VALARM\r\ndtend:20240310T090000\r\n",
         at(10, 8), at(10, 9)},
    };
    for (const Case& c : cases) {
        const ImportSource s = readIcs(event(c.body), kTrees, zones);
        ASSERT_EQ(s.sessions.size(), 1u) << c.name;
        // gtest builds the streamed message only when the expectation fails, so front() is read
        // only when problems holds at least one entry.
        EXPECT_TRUE(s.problems.empty()) << c.name << ": " << s.problems.front().message;
        EXPECT_EQ(toMilliseconds(s.sessions[0].start), toMilliseconds(c.start)) << c.name;
        EXPECT_EQ(toMilliseconds(s.sessions[0].stop), toMilliseconds(c.stop)) << c.name;
        EXPECT_EQ(s.sessions[0].line, 2) << c.name;
    }
}

TEST(IcsReader, ReportsABadRecordByItsFirstLineAndReadsTheRest) {
    const FixedZones zones;
    struct Case {
        const char* name;
        std::string body;
        std::string message;
    };
    // Each body breaks one rule, and the expected text only has to appear somewhere in the
    // message. February 30 and hour 25 are out of range, and a negative DURATION is refused.
    const std::vector<Case> cases = {
        {"no end", "DTSTART:20240310T080000Z\r\n", "without DTEND or DURATION"},
        {"no start", "DTEND:20240310T080000Z\r\n", "without DTSTART"},
        {"bad date", "DTSTART:20240230T080000Z\r\nDTEND:20240310T080000Z\r\n", "not a date"},
        {"bad time", "DTSTART:20240310T250000Z\r\nDTEND:20240310T260000Z\r\n", "not a date and time"},
        {"unknown zone", "DTSTART;TZID=Mars/Olympus:20240310T080000\r\nDURATION:PT1H\r\n", "unknown time zone"},
        {"backwards", "DTSTART:20240310T090000Z\r\nDTEND:20240310T080000Z\r\n", "ends before it starts"},
        {"bad duration", "DTSTART:20240310T090000Z\r\nDURATION:-PT1H\r\n", "not a duration"},
        {"all day", "DTSTART;VALUE=DATE:20240310\r\nDTEND;VALUE=DATE:20240311\r\n", "all-day"},
        {"repeating", "DTSTART:20240310T080000Z\r\nDURATION:PT1H\r\nRRULE:FREQ=DAILY\r\n", "RRULE"},
        {"no colon", "DTSTART:20240310T080000Z\r\nDURATION:PT1H\r\nGARBAGE\r\n", "not a content line"},
    };
    for (const Case& c : cases) {
        // A good event follows the bad one: it must still be read.
        const std::string text = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\n" + c.body +
                                 "END:VEVENT\r\nBEGIN:VEVENT\r\nDTSTART:20240311T080000Z\r\nDURATION:PT1H\r\n"
                                 "END:VEVENT\r\nEND:VCALENDAR\r\n";
        const ImportSource s = readIcs(text, kTrees, zones);
        ASSERT_EQ(s.problems.size(), 1u) << c.name;
        EXPECT_NE(s.problems[0].message.find(c.message), std::string::npos) << c.name << ": " << s.problems[0].message;
        // Most problems are reported at the record's BEGIN line (2). A line without a colon is
        // reported at its own line: 1 VCALENDAR, 2 VEVENT, 3 DTSTART, 4 DURATION, 5 GARBAGE.
        const int reportedLine = c.message == "not a content line" ? 5 : 2;
        EXPECT_EQ(s.problems[0].line, reportedLine) << c.name;
        ASSERT_EQ(s.sessions.size(), 1u) << c.name;
        // The good event starts at 08:00Z on the 11th, which is 09:00 local. Reading it shows that
        // the reader goes on after the bad record.
        EXPECT_EQ(toMilliseconds(s.sessions[0].start), toMilliseconds(at(11, 9))) << c.name;
    }
}

TEST(IcsReader, CountsFoldedLinesAndReportsAnUnclosedRecord) {
    const FixedZones zones;
    // Uses bare LF line ends. A line that starts with a space or a tab continues the one before,
    // so DTSTART unfolds to 20240310T080000Z and DURATION unfolds to PT1H.
    const std::string text = "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:2024031\n 0T080000Z\nDURATION:PT\n\t1H\n"
                             "END:VEVENT\nBEGIN:VEVENT\nDTSTART:20240310T080000Z\n";
    const ImportSource s = readIcs(text, kTrees, zones);
    ASSERT_EQ(s.sessions.size(), 1u);
    // 08:00Z plus one hour is 09:00Z, which is 10:00 local.
    EXPECT_EQ(toMilliseconds(s.sessions[0].stop), toMilliseconds(at(10, 10)));
    ASSERT_EQ(s.problems.size(), 1u);
    EXPECT_EQ(s.problems[0].line, 8);
}

TEST(IcsReader, PlacesCategoriesOnTheTreesTheyNameAndTheRestUnderImported) {
    const FixedZones zones;
    struct Case {
        const char* name;
        std::string labels;
        std::vector<Destination> expected;
    };
    const std::vector<Case> cases = {
        {"both trees", "CATEGORIES:Calls \\\\ Call,Projects \\\\ Work \\\\ New\\, odd\\; one\r\n",
         {{1, {"Call"}}, {0, {"Work", "New, odd; one"}}}},
        {"a root", "CATEGORIES:Calls\r\n", {{1, {}}}},
        {"foreign labels joined", "CATEGORIES:Work,Meeting\r\nCATEGORIES:Phone\r\n",
         {{0, {"Imported", "Work, Meeting, Phone"}}}},
        {"summary when no categories", "SUMMARY:Weekly sync\r\n", {{0, {"Imported", "Weekly sync"}}}},
        {"a second label for a tree is foreign", "CATEGORIES:Calls \\\\ A,Calls \\\\ B\r\n",
         {{1, {"A"}}, {0, {"Imported", "Calls \\ B"}}}},
    };
    for (const Case& c : cases) {
        const ImportSource s =
            readIcs(event("DTSTART:20240310T080000Z\r\nDURATION:PT1H\r\n" + c.labels), kTrees, zones);
        ASSERT_EQ(s.sessions.size(), 1u) << c.name;
        EXPECT_EQ(s.sessions[0].destinations, c.expected) << c.name;
    }
    // Foreign labels cannot go to the first tree when it has a category already.
    const ImportSource s = readIcs(
        event("DTSTART:20240310T080000Z\r\nDURATION:PT1H\r\nCATEGORIES:Projects \\\\ Work,Other\r\n"), kTrees, zones);
    // When a foreign label and a named label both claim tree 0, the reader drops the whole event
    // and records one problem instead.
    EXPECT_TRUE(s.sessions.empty());
    ASSERT_EQ(s.problems.size(), 1u);
}

TEST(IcsReader, ReadsToDoItems) {
    const FixedZones zones;
    const std::string text = "BEGIN:VCALENDAR\r\n"
                             "BEGIN:VTODO\r\nSUMMARY:Call Bob\\, then Ann\r\nDUE:20240320T230000Z\r\nPRIORITY:2\r\n"
                             "CATEGORIES:Calls \\\\ Call\r\nEND:VTODO\r\n"
                             "BEGIN:VTODO\r\nSUMMARY:Invoice\r\nDUE;VALUE=DATE:20240315\r\nPRIORITY:0\r\n"
                             "STATUS:COMPLETED\r\nCOMPLETED:20240314T170000Z\r\nEND:VTODO\r\n"
                             "BEGIN:VTODO\r\nSUMMARY:Bad\r\nPRIORITY:12\r\nEND:VTODO\r\n"
                             "END:VCALENDAR\r\n";
    const ImportSource s = readIcs(text, kTrees, zones);
    ASSERT_EQ(s.items.size(), 2u);
    const SourceItem& call = s.items[0];
    EXPECT_EQ(call.text, "Call Bob, then Ann");
    EXPECT_EQ(call.dueDate, encodeDate(2024, 3, 21)); // 23:00 UTC is past midnight locally
    EXPECT_EQ(call.priority, 2);
    EXPECT_FALSE(call.completed);
    EXPECT_EQ(call.destinations, (std::vector<Destination>{{1, {"Call"}}}));
    const SourceItem& invoice = s.items[1];
    // A DUE given as a plain date (VALUE=DATE) is taken as that date, with no shift between zones.
    EXPECT_EQ(invoice.dueDate, encodeDate(2024, 3, 15));
    // PRIORITY:0 comes out as 4.
    EXPECT_EQ(invoice.priority, 4);
    EXPECT_TRUE(invoice.completed);
    // COMPLETED at 17:00Z is 18:00 local.
    EXPECT_EQ(toMilliseconds(invoice.finishDate), toMilliseconds(at(14, 18)));
    EXPECT_TRUE(invoice.destinations.empty()); // a to-do's summary never becomes a category
    ASSERT_EQ(s.problems.size(), 1u);
    EXPECT_EQ(s.problems[0].line, 15);
}

TEST(IcsWriter, FoldsLongLinesWithoutSplittingCharacters) {
    // The line has 8 + 70 + 4 + 80 = 162 bytes, with two two-byte UTF-8 characters right after the
    // 78th byte, so it must be folded and the folds must land around those characters.
    const std::string line = "SUMMARY:" + std::string(70, 'a') + "\xC3\xA4\xC3\xB6" + std::string(80, 'b');
    const std::string folded = icsFold(line);
    std::string unfolded;
    std::size_t at = 0;
    while (at < folded.size()) {
        const std::size_t end = folded.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        const std::string physical = folded.substr(at, end - at);
        EXPECT_LE(physical.size(), 75u);
        // A byte of the form 10xxxxxx continues a UTF-8 character. On continuation lines the first
        // byte is the folding space, so the byte after it is checked instead.
        EXPECT_NE(static_cast<unsigned char>(physical[at == 0 ? 0 : 1]) & 0xC0, 0x80u) << "starts mid-character";
        // Unfolding drops the one leading space of each continuation line. Every physical line,
        // the last included, has to end in CRLF, or the assert above fails.
        unfolded += at == 0 ? physical : physical.substr(1);
        at = end + 2;
    }
    EXPECT_EQ(unfolded, line);
    // A backslash is doubled, a semicolon and a comma get a backslash in front, and both CRLF and
    // a bare LF become the two characters \n.
    EXPECT_EQ(icsEscape("a\\b;c,d\r\ne\nf"), "a\\\\b\\;c\\,d\\ne\\nf");
}

class IcsRoundTrip : public TreeTest {};

TEST_F(IcsRoundTrip, ExportedRecordsImportIntoAnEmptyCopyOfTheTreesAsTheyWere) {
    const FixedZones zones;
    // The clock is set to the 12th at 10:00, so the session that starts at 09:00 that day is still
    // open when the file is written.
    clock.set(at(12, 10));
    // The new name contains a comma, a backslash, a semicolon and a non-ASCII character, all of
    // which must be escaped. It is also long enough to force a fold.
    d.rename(projectB, "B, \\ odd; \xC3\xA4 name with a length that needs folding on the categories line");
    // Creates a session with one category per tree, sets its stop directly and then adds it to the
    // document.
    auto add = [&](double start, double stop, Category* p, Category* c) {
        Period* s = d.newSession(start, {p, c});
        s->setStopRaw(stop);
        d.addSession(s);
    };
    add(at(10, 9), at(10, 12, 30), design, customerX);
    // This session runs over midnight, from 23:00 to 01:00 (two hours), and is booked on the root
    // of Calls.
    add(at(11, 23), at(12, 1), projectB, calls->root());
    add(at(12, 8, 15), at(12, 8, 45), projects->root(), call);
    Period* running = d.newSession(at(12, 9), {alpha, call});
    d.addSession(running); // left out: it has no end yet
    Plan* item = d.newItem({projectB, call});
    item->text = "Send, the; offer\nwith two lines";
    item->priority = 2;
    item->dueDate = encodeDate(2024, 3, 20);
    d.addItem(item);
    d.fullCalc();

    const std::string ics = writeIcs(d, zones);

    // The second document has a fixed clock and only the two trees, named as in kTrees, so every
    // category below the roots has to come from the import.
    FixedClock otherClock(45000.5);
    AdvTimerFile other(otherClock);
    other.addCategorySystem("Projects", false);
    other.addCategorySystem("Calls", false);
    const ImportSource source = readIcs(ics, kTrees, zones);
    EXPECT_TRUE(source.problems.empty());
    const ImportPlan plan = planImport(other, source);
    EXPECT_EQ(plan.sessions.size(), 3u);
    EXPECT_EQ(plan.items.size(), 1u);
    applyImport(other, plan);
    other.fullCalc();

    // Only stopped sessions are listed, so the open session in d does not count. Records are named
    // by category path text, not by pointer, and the list is sorted, so order does not matter.
    auto describe = [](const AdvTimerFile& doc) {
        std::vector<std::string> out;
        for (const Period* p : doc.sessions()) {
            if (p->stopped()) {
                out.push_back(formatXmlDateTime(p->start()) + " " + formatXmlDateTime(p->stop()) + " " +
                              p->categoryOf(0)->pathText() + " | " + p->categoryOf(1)->pathText());
            }
        }
        for (const Plan* i : doc.items()) {
            out.push_back(i->text + " " + std::to_string(i->priority) + " " + formatIsoDate(i->dueDate) + " " +
                          i->categoryOf(0)->pathText() + " | " + i->categoryOf(1)->pathText());
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(describe(other), describe(d));
    // All three stopped sessions sit in the Projects tree: 3:30 + 2:00 (over midnight) + 0:30 =
    // 6:00 at its root.
    EXPECT_EQ(other.lengthText(other.systems()[0]->root()), lengthText(at(10, 12, 30) - at(10, 9) + 2 * kOneHour +
                                                                         30 * kOneMinute));
    // The same file a second time adds nothing.
    const ImportPlan again = planImport(other, readIcs(ics, kTrees, zones));
    EXPECT_TRUE(again.sessions.empty());
    EXPECT_TRUE(again.items.empty());
    // On the second plan, each record that was imported is now counted as already present.
    EXPECT_EQ(again.knownSessions, 3u);
    EXPECT_EQ(again.knownItems, 1u);
}

} // namespace
