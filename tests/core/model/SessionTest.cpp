/*
 * Checks session operations on the fixture document: starting, recomputing and stopping with the
 * active-session store, and changing start, stop and category. Each change is checked for its
 * journal record, change signal, undo state and totals. It also checks deletion, the one-minute
 * overlap rule, and the session text.
 */
#include "ModelFixture.h"

using namespace horvik::core;
using namespace horvik::core::testing;

namespace {
// A store double that records each setBusy call's path and gid.
struct RecordingStore : NoActiveSessionStore {
    std::vector<std::pair<std::string, std::int32_t>> busyCalls;
    void setBusy(const std::string& path, std::int32_t gid) override { busyCalls.emplace_back(path, gid); }
};
} // namespace

TEST_F(ModelTest, StartingAndStoppingKeepsTotalsRunningSetAndStoreRight) {
    RecordingStore store;
    d.setActiveStore(&store);
    d.setPath("/data/team.ppe");
    // Counting starts here, so expectOneChange sees only what this test does.
    resetChangeCount();

    Period* s = running(at(2024, 3, 13, 9), design, coding, ann);
    d.setCurrentSession(s);
    // Adding the running session and making it current together give one change signal and one
    // session record.
    expectOneChange({tags::kSessionRecord});
    EXPECT_EQ(d.runningSessions(), std::vector<Period*>{s});
    EXPECT_EQ(d.currentSession(), s);
    EXPECT_EQ(store.busyCalls.back(), std::make_pair(std::string("/data/team.ppe"), s->gid()));
    EXPECT_EQ(customerA->runningCount, 1);
    // Customer A is above Design, so its total includes the running hour from 09:00 to the clock's
    // 10:00.
    EXPECT_EQ(d.lengthText(customerA), "1:00"); // running for an hour

    // The clock counts in days, so 30/1440 is thirty minutes.
    clock.advance(30.0 / 1440);
    // recomputeRunning brings the running total up to the advanced clock: 09:00 to 10:30 is
    // "1:30".
    d.recomputeRunning();
    EXPECT_EQ(d.lengthText(design), "1:30");

    d.stopSession(s);
    expectOneChange({tags::kChangeSessionRecord});
    EXPECT_TRUE(s->stopped());
    // The stop time is the clock's current time, not a value passed in.
    EXPECT_EQ(s->stop(), clock.now());
    EXPECT_TRUE(d.runningSessions().empty());
    EXPECT_EQ(d.currentSession(), nullptr);
    // With no session busy, the store is told gid -1.
    EXPECT_EQ(store.busyCalls.back().second, -1);
    EXPECT_EQ(customerA->runningCount, 0);
    EXPECT_EQ(customerA->finishedCount, 1);
    EXPECT_EQ(d.lengthText(projects->root()), "1:30");
    // The store is a local, so it is detached before it goes out of scope.
    d.setActiveStore(nullptr);
}

TEST_F(ModelTest, SetStartIgnoresMillisecondsAndMovesTotals) {
    Period* s = session(at(2024, 3, 13, 8), at(2024, 3, 13, 9), design, coding, ann);
    resetChangeCount();
    const int changes = counter.changes;
    // The new start differs only by 400 ms, which is ignored: no journal record, no undo state and
    // no change signal.
    d.setStart(s, at(2024, 3, 13, 8, 0, 0, 400));
    // The single record is the one written when session() added the session.
    EXPECT_EQ(journalTags(d).size(), 1u); // only the session's own record
    EXPECT_TRUE(d.undoStates().periods.empty());
    EXPECT_EQ(counter.changes, changes);

    d.setStart(s, at(2024, 3, 13, 7, 30));
    expectOneChange({tags::kChangeSessionRecord});
    // The session now runs 07:30 to 09:00.
    EXPECT_EQ(d.lengthText(design), "1:30");
    d.setStartStop(s, at(2024, 3, 13, 7), at(2024, 3, 13, 7, 10));
    expectOneChange({tags::kChangeSessionRecord});
    EXPECT_EQ(d.lengthText(design), "0:10");
    // Only the projects category changes, so Design and Customer A lose the ten minutes and
    // Customer B gains them.
    d.moveSession(s, projects, customerB);
    expectOneChange({tags::kChangeSessionRecord});
    EXPECT_EQ(d.lengthText(customerA), "0:00");
    EXPECT_EQ(d.lengthText(customerB), "0:10");
    // Each of the three effective changes left one undo state, while the millisecond-only change
    // left none.
    EXPECT_EQ(d.undoStates().periods.size(), 3u);
}

TEST_F(ModelTest, DeleteSessionLeavesListsAndTotals) {
    Period* keep = session(at(2024, 3, 13, 6), at(2024, 3, 13, 7), design, coding, ann);
    Period* gone = session(at(2024, 3, 13, 8), at(2024, 3, 13, 9), design, coding, ann);
    Period* run = running(at(2024, 3, 13, 9, 30), design, coding, ann);
    d.setCurrentSession(run);
    resetChangeCount();
    d.deleteSession(gone);
    expectOneChange({tags::kDeleteRecord});
    EXPECT_EQ(d.sessions(), (std::vector<Period*>{keep, run}));
    EXPECT_EQ(d.filteredSessions(), (std::vector<Period*>{keep, run}));
    // The total is the kept hour from 06:00 to 07:00 plus the running session from 09:30 to the
    // clock's 10:00.
    EXPECT_EQ(d.lengthText(design), "1:30"); // one finished hour and the running half hour
    d.deleteSession(run);
    // Deleting the current running session also clears the current pointer, the running list and
    // the running count.
    EXPECT_EQ(d.currentSession(), nullptr);
    EXPECT_TRUE(d.runningSessions().empty());
    EXPECT_EQ(design->runningCount, 0);
}

TEST_F(ModelTest, OverlapNeedsAtLeastAMinuteInCommon) {
    session(at(2024, 3, 13, 10), at(2024, 3, 13, 11), design, coding, ann);
    struct Case {
        double start, stop;
        bool overlaps;
    };
    // The existing session runs 10:00 to 11:00. A probe overlaps only when they share one minute
    // or more, and merely touching at 11:00 is not enough.
    const Case cases[] = {
        {at(2024, 3, 13, 10, 59, 30), at(2024, 3, 13, 12), false}, // 30 seconds shared
        {at(2024, 3, 13, 10, 58), at(2024, 3, 13, 12), true},
        {at(2024, 3, 13, 10, 59), at(2024, 3, 13, 12), true}, // exactly one minute
        {at(2024, 3, 13, 9), at(2024, 3, 13, 10, 0, 59), false},
        {at(2024, 3, 13, 9), at(2024, 3, 13, 12), true},   // encloses it
        {at(2024, 3, 13, 11), at(2024, 3, 13, 12), false}, // touches only
    };
    for (const Case& c : cases) {
        // The probe is never added to the document and is only compared against the document's
        // sessions.
        Period probe(d);
        probe.setStartRaw(c.start);
        probe.setStopRaw(c.stop);
        EXPECT_EQ(d.findOverlap(&probe) != nullptr, c.overlaps) << formatXmlDateTime(c.start);
    }
}

TEST_F(ModelTest, RunningSessionOverlapsLaterSessionsStartingBeforeNow) {
    // For the overlap check, a running session lasts until the clock's current time, 10:00.
    running(at(2024, 3, 13, 8), design, coding, ann); // now is 10:00
    Period probe(d);
    probe.setStartRaw(at(2024, 3, 13, 9));
    probe.setStopRaw(at(2024, 3, 13, 11));
    EXPECT_NE(d.findOverlap(&probe), nullptr);
    probe.setStartRaw(at(2024, 3, 13, 10, 30));
    // A probe that starts at 10:30, after now, does not overlap the running session.
    EXPECT_EQ(d.findOverlap(&probe), nullptr);
}

TEST_F(ModelTest, SessionTextShowsTheStopDateOnlyOnAnotherDay) {
    Period* sameDay = session(at(2024, 3, 12, 9), at(2024, 3, 12, 17), design, coding, ann);
    Period* overnight = session(at(2024, 3, 12, 23), at(2024, 3, 13, 1), design, coding, ann);
    // The stop date is left out when the session stops on its start day.
    EXPECT_EQ(d.text(sameDay), "2024-03-12 09:00:00 - 17:00:00");
    EXPECT_EQ(d.text(overnight), "2024-03-12 23:00:00 - 2024-03-13 01:00:00");
    // Given a reference day, the start date is also omitted for a session lying wholly on that
    // day, but an overnight session keeps both dates.
    EXPECT_EQ(d.text(sameDay, at(2024, 3, 12)), "09:00:00 - 17:00:00");
    EXPECT_EQ(d.text(overnight, at(2024, 3, 13)), "2024-03-12 23:00:00 - 2024-03-13 01:00:00");
    Period* run = running(at(2024, 3, 13, 9), design, coding, ann);
    // A running session shows the clock's current time as its stop.
    EXPECT_EQ(d.text(run), "2024-03-13 09:00:00 - 10:00:00");
    EXPECT_EQ(run->itemText(), "Design, Coding, Ann");
    EXPECT_TRUE(AdvTimerFile::contains(run, coding));
    // contains checks only direct bookings: Customer A is above Design but does not count.
    EXPECT_FALSE(AdvTimerFile::contains(run, customerA));
}
