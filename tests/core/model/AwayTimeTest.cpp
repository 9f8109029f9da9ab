/*
 * Tests away-time handling. planAway turns a session and the stretches spent away into reshape,
 * add and remove steps. applyAway carries those steps out on the document as one undoable change.
 * gapSinceHeartbeat decides whether the time since a session's last heartbeat counts as away. The
 * plan tests compare step kinds, times to the second, and which category list each step carries.
 */
#include "ModelFixture.h"

#include "core/model/AwayTime.h"

#include <optional>

using namespace horvik::core;
using namespace horvik::core::testing;

namespace {

// The store records the gid last marked busy, so tests can check which session the document
// reports as active.
struct RecordingStore : NoActiveSessionStore {
    std::int32_t busyGid = -1;
    void setBusy(const std::string&, std::int32_t gid) override { busyGid = gid; }
};

// Times on 2024-03-13 unless the hour runs past 24 (then into the next day).
double t(int h, int min = 0) {
    // Times are fractions of a day added to that day's start. An hour of 31 therefore lands at
    // 7:00 on the next day, which is how the midnight case is written.
    return at(2024, 3, 13) + h / 24.0 + min / 1440.0;
}

enum class Cats { Session, Meeting };
struct Expected {
    AwayStep::Kind kind;
    double start;
    // An empty stop means the step leaves its piece running.
    std::optional<double> stop;
    Cats cats;
};
struct PlanCase {
    const char* name;
    double start;
    // The session's own stop: empty while it runs, set when it was stopped in another copy.
    std::optional<double> stop;
    std::vector<AwayStretch> away;
    AwayChoice choice;
    std::vector<Expected> steps;
};

using K = AwayStep::Kind;
constexpr auto kDiscard = AwayChoice::Discard;
constexpr auto kFile = AwayChoice::File;

} // namespace

TEST_F(ModelTest, AwayPlansSplitTheSessionAroundWhatLiesInsideIt) {
    // Traced example for "discard while running": the session from 9:00 is cut back to end at
    // 12:03, and a new running piece starts at 12:47. When filing, the session pieces come first
    // and then one meeting per stretch in time order, even though the stretches are given out of
    // order.
    const std::vector<PlanCase> cases = {
        {"keep changes nothing", t(9), {}, {{t(12, 3), t(12, 47)}}, AwayChoice::Keep, {}},
        {"discard while running",
         t(9),
         {},
         {{t(12, 3), t(12, 47)}},
         kDiscard,
         {{K::Reshape, t(9), t(12, 3), Cats::Session}, {K::Add, t(12, 47), {}, Cats::Session}}},
        {"away at the very start only moves the start",
         t(12, 3),
         {},
         {{t(12, 3), t(12, 47)}},
         kDiscard,
         {{K::Reshape, t(12, 47), {}, Cats::Session}}},
        {"away begun before the session counts from its start",
         t(12, 10),
         {},
         {{t(12, 3), t(12, 47)}},
         kDiscard,
         {{K::Reshape, t(12, 47), {}, Cats::Session}}},
        {"two stretches in any order, filed",
         t(9),
         {},
         {{t(12), t(13)}, {t(10), t(10, 30)}},
         kFile,
         {{K::Reshape, t(9), t(10), Cats::Session},
          {K::Add, t(10, 30), t(12), Cats::Session},
          {K::Add, t(13), {}, Cats::Session},
          {K::Add, t(10), t(10, 30), Cats::Meeting},
          {K::Add, t(12), t(13), Cats::Meeting}}},
        {"overlapping stretches count once",
         t(9),
         {},
         {{t(10), t(11)}, {t(10, 30), t(11, 30)}},
         kDiscard,
         {{K::Reshape, t(9), t(10), Cats::Session}, {K::Add, t(11, 30), {}, Cats::Session}}},
        {"past midnight",
         t(22),
         {},
         {{t(23, 30), t(31, 15)}},
         kFile,
         {{K::Reshape, t(22), t(23, 30), Cats::Session},
          {K::Add, t(31, 15), {}, Cats::Session},
          {K::Add, t(23, 30), t(31, 15), Cats::Meeting}}},
        {"stopped elsewhere inside the stretch: no piece resumes",
         t(9),
         t(12, 30),
         {{t(12, 3), t(12, 47)}},
         kDiscard,
         {{K::Reshape, t(9), t(12, 3), Cats::Session}}},
        {"stopped elsewhere inside the stretch, filed: only the part inside is filed",
         t(9),
         t(12, 30),
         {{t(12, 3), t(12, 47)}},
         kFile,
         {{K::Reshape, t(9), t(12, 3), Cats::Session}, {K::Add, t(12, 3), t(12, 30), Cats::Meeting}}},
        {"stopped elsewhere before the stretch: nothing to do", t(9), t(11), {{t(12, 3), t(12, 47)}}, kFile, {}},
        {"stopped elsewhere after the stretch: the resumed piece ends at that stop",
         t(9),
         t(14),
         {{t(12, 3), t(12, 47)}},
         kDiscard,
         {{K::Reshape, t(9), t(12, 3), Cats::Session}, {K::Add, t(12, 47), t(14), Cats::Session}}},
        {"a finished session wholly away goes",
         t(12, 10),
         t(12, 40),
         {{t(12, 3), t(12, 47)}},
         kFile,
         {{K::Remove, t(12, 10), t(12, 40), Cats::Session}, {K::Add, t(12, 10), t(12, 40), Cats::Meeting}}},
        {"less than a second is no stretch", t(9), {}, {{t(10), t(10) + 0.4 / 86400}}, kDiscard, {}},
    };
    // Both lists share ann, so the expected category list tells session pieces from filed meetings
    // only by their other entries.
    const std::vector<Category*> sessionCats = {design, coding, ann};
    const std::vector<Category*> meetingCats = {customerB, meetings, ann};
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto steps = planAway({c.start, c.stop, sessionCats}, c.away, c.choice, meetingCats);
        ASSERT_EQ(steps.size(), c.steps.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(i);
            const Expected& e = c.steps[i];
            EXPECT_EQ(steps[i].kind, e.kind);
            // sameSecond is used because fractional-day sums do not compare exactly.
            EXPECT_TRUE(sameSecond(steps[i].start, e.start));
            ASSERT_EQ(steps[i].stop.has_value(), e.stop.has_value());
            if (e.stop) {
                EXPECT_TRUE(sameSecond(*steps[i].stop, *e.stop));
            }
            EXPECT_EQ(steps[i].categories, e.cats == Cats::Session ? sessionCats : meetingCats);
        }
    }
}

TEST_F(ModelTest, DiscardingAwayTimeSplitsTheRunningSessionAndTheNewPieceRunsOn) {
    RecordingStore store;
    d.setActiveStore(&store);
    clock.set(t(12, 50));
    Period* s = running(t(9), design, coding, ann);
    d.setCurrentSession(s);
    resetChangeCount();
    // Saved so the check after undo can confirm the journal returns to exactly its earlier length.
    const std::size_t journalBefore = d.journal().payloadSize();

    applyAway(d, s, planAway(awaySession(*s), {{t(12, 3), t(12, 47)}}, AwayChoice::Discard));
    // Stopping the old session and adding the resumed piece are counted as a single change.
    expectOneChange({tags::kChangeSessionRecord, tags::kSessionRecord});
    ASSERT_EQ(d.sessions().size(), 2u);
    EXPECT_TRUE(s->stopped());
    EXPECT_TRUE(sameSecond(s->stop(), t(12, 3)));
    Period* resumed = d.sessions()[1];
    EXPECT_FALSE(resumed->stopped());
    EXPECT_TRUE(sameSecond(resumed->start(), t(12, 47)));
    EXPECT_EQ(std::vector<Category*>(resumed->categories().begin(), resumed->categories().end()),
              (std::vector<Category*>{design, coding, ann}));
    EXPECT_EQ(d.currentSession(), resumed);
    EXPECT_EQ(store.busyGid, resumed->gid());
    EXPECT_EQ(d.runningSessions(), std::vector<Period*>{resumed});
    EXPECT_EQ(d.lengthText(design), "3:06"); // 3:03 before, 0:03 since

    // Undone in one step: the resumed piece goes and the session runs from 9:00 again.
    ASSERT_TRUE(d.undoLast());
    EXPECT_FALSE(s->stopped());
    EXPECT_EQ(d.sessions(), std::vector<Period*>{s});
    EXPECT_EQ(d.currentSession(), s);
    EXPECT_EQ(store.busyGid, s->gid());
    // 9:00 to the clock's 12:50: after undo the away time counts again.
    EXPECT_EQ(d.lengthText(design), "3:50");
    EXPECT_EQ(d.journal().payloadSize(), journalBefore);
    // Clears the store before the local one is destroyed at the end of the test.
    d.setActiveStore(nullptr);
}

TEST_F(ModelTest, FilingAwayTimeAddsItsOwnSessionAndLeavesOtherCopiesSessionsAlone) {
    clock.set(t(12, 50));
    Period* mine = running(t(9), design, coding, ann);
    d.setCurrentSession(mine);
    Period* theirs = running(t(8), customerB, coding, bob); // running in another copy: never current here

    applyAway(d, mine,
              planAway(awaySession(*mine), {{t(12, 3), t(12, 47)}}, AwayChoice::File, {customerB, meetings, ann}));
    // The four sessions are mine cut back, theirs, my resumed piece and the filed meeting, in that
    // order. The meeting runs from 12:03 to 12:47, which is 44 minutes.
    ASSERT_EQ(d.sessions().size(), 4u);
    const Period* meeting = d.sessions()[3];
    EXPECT_TRUE(sameSecond(meeting->start(), t(12, 3)));
    EXPECT_TRUE(sameSecond(meeting->stop(), t(12, 47)));
    EXPECT_EQ(meeting->categories()[1], meetings);
    EXPECT_EQ(d.lengthText(meetings), "0:44");
    // The current session moves to my resumed piece, not to the filed meeting.
    EXPECT_EQ(d.currentSession(), d.sessions()[2]);
    EXPECT_FALSE(theirs->stopped());

    // The other copy's session split here does not become this copy's current one.
    applyAway(d, theirs, planAway(awaySession(*theirs), {{t(10), t(11)}}, AwayChoice::Discard));
    EXPECT_EQ(d.currentSession(), d.sessions()[2]);
    // Index 4 is the resumed piece of theirs, and it runs on.
    EXPECT_FALSE(d.sessions()[4]->stopped());

    // Each answer goes back whole: the second split, then the filed meeting with the pieces around it.
    ASSERT_TRUE(d.undoLast());
    EXPECT_EQ(d.sessions().size(), 4u);
    EXPECT_FALSE(theirs->stopped());
    // This second undo removes the meeting and the resumed piece and restores mine running from
    // 9:00.
    ASSERT_TRUE(d.undoLast());
    EXPECT_EQ(d.sessions(), (std::vector<Period*>{mine, theirs}));
    EXPECT_FALSE(mine->stopped());
    EXPECT_EQ(d.currentSession(), mine);
    EXPECT_EQ(d.lengthText(meetings), "0:00");
}

TEST_F(ModelTest, AGapSinceTheLastHeartbeatCountsOnlyForTheSessionItWasFor) {
    clock.set(t(15));
    Period* s = running(t(9), design, coding, ann);
    Period* done = session(t(8), t(8, 30), design, coding, ann);
    struct Case {
        const char* name;
        const Period* session;
        std::optional<Heartbeat> beat;
        std::optional<double> from; // none: no gap
    };
    const std::vector<Case> cases = {
        {"three hours without a sign", s, Heartbeat{s->gid(), t(12)}, t(12)},
        {"a sign older than the session counts from its start", s, Heartbeat{s->gid(), t(7)}, t(9)},
        {"a sign for another session", s, Heartbeat{s->gid() + 1, t(12)}, {}},
        {"a recent sign", s, Heartbeat{s->gid(), t(14, 55)}, {}},
        {"no sign at all", s, std::nullopt, {}},
        {"a finished session", done, Heartbeat{done->gid(), t(8)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The threshold is ten minutes as a fraction of a day. A beat at 14:55 is within it, so it
        // gives no gap. The gap starts at the later of the beat and the session start, and it
        // always ends at now.
        const auto gap = gapSinceHeartbeat(c.session, c.beat, clock.now(), 10.0 / 1440);
        ASSERT_EQ(gap.has_value(), c.from.has_value());
        if (gap) {
            EXPECT_TRUE(sameSecond(gap->from, *c.from));
            EXPECT_TRUE(sameSecond(gap->to, t(15)));
        }
    }
}
