/*
 * Tests dayListSessions, which picks the sessions that touch a given day and orders them newest
 * start first, and dayListCsv, which writes those sessions as CSV. The CSV has a translated header
 * and a column for each category system. TreeTest supplies the document, the clock and the
 * categories. Sessions whose stop comes before their start are left out, and a running session
 * reaches up to the clock's time.
 */
#include "../lists/TreeFixture.h"

#include "core/reports/DayList.h"
#include "core/time/DateTime.h"

using namespace horvik::core;
using horvik::core::testing::TreeTest;

namespace {

// A time in March 2024, given by day, hour and minute.
double at(int day, int hour, int minute = 0) {
    return encodeDateTime({2024, 3, day, hour, minute, 0, 0});
}

class DayListTest : public TreeTest {
protected:
    DayListTest() {
        // Noon on the 14th is the end of any running session.
        clock.set(at(14, 12));
        // Only "TimeSpan" gets its own text; every other key becomes "Length".
        d.setTranslator([](const std::string& key) { return key == "TimeSpan" ? "Time span" : "Length"; });
    }

    // Sessions go on alpha unless another project is given, always together with call; a stop of 0
    // leaves the session running.
    Period* add(double start, double stop, Category* project = nullptr) {
        Period* s = d.newSession(start, {project != nullptr ? project : alpha, call});
        if (stop > 0) {
            s->setStopRaw(stop);
        }
        d.addSession(s);
        return s;
    }
};

TEST_F(DayListTest, ListsSessionsTouchingTheDayNewestStartFirst) {
    Period* evening = add(at(12, 22), at(13, 2)); // from the evening before
    Period* morning = add(at(13, 9), at(13, 10));
    Period* later = add(at(13, 14), at(13, 15));
    Period* sameStart = add(at(13, 14), at(13, 14, 30)); // added later: above its twin
    add(at(12, 9), at(12, 10));                          // the day before
    add(at(14, 0), at(14, 1));                           // the day after
    add(at(13, 11), at(13, 10));                         // stop before start
    // Both sessions starting at 14:00 come before the 9:00 one, the one added later first; the
    // evening session is kept because it runs past midnight.
    EXPECT_EQ(dayListSessions(d, dayNumber(at(13, 0))), (std::vector<Period*>{sameStart, later, morning, evening}));
    EXPECT_TRUE(dayListSessions(d, dayNumber(at(20, 0))).empty());
}

TEST_F(DayListTest, RunningSessionReachesToNowAndTheFilterApplies) {
    Period* running = add(at(12, 20), 0);
    add(at(13, 9), at(13, 10), beta);
    // Started on the 12th and still running at noon on the 14th, the session touches the 14th as
    // well.
    EXPECT_EQ(dayListSessions(d, dayNumber(at(14, 0))), std::vector<Period*>{running});
    d.setFilterCategory(projects, alpha);
    // With the filter on alpha, the beta session on the 13th drops out and only the running one is
    // left.
    EXPECT_EQ(dayListSessions(d, dayNumber(at(13, 0))), std::vector<Period*>{running});
}

TEST_F(DayListTest, CsvHasTheHeaderAndOneLinePerSession) {
    add(at(13, 9), at(13, 10, 30), design);
    Period* root = d.newSession(at(13, 11), {projects->root(), calls->root()});
    root->setStopRaw(at(13, 11, 15));
    d.addSession(root);
    const std::string csv = dayListCsv(d, dayNumber(at(13, 0)));
    const std::string header = "\"Time span\",\"Length\",\"Projects\",\"Calls\"\r\n";
    ASSERT_EQ(csv.substr(0, header.size()), header);
    // Takes the line right after the header, up to and including its CRLF: the 11:00 root session,
    // the newest.
    const std::string first = csv.substr(header.size(), csv.find("\r\n", header.size()) + 2 - header.size());
    EXPECT_EQ(first, "\"" + d.text(root) + "\",\"0:15\",\"Projects\",\"Calls\"\r\n");
    EXPECT_NE(csv.find("\",\"1:30\",\"Work \\ Project A \\ Design\",\"Call\"\r\n"), std::string::npos);
    // A day with no sessions gives the header alone.
    EXPECT_EQ(dayListCsv(d, dayNumber(at(1, 0))), header);
}

} // namespace
