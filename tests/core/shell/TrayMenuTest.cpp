/*
 * Tests the tray helpers that list recently used category combinations and build the tray menu,
 * the reminder balloon and the timer window text. Combinations come from the latest sessions,
 * newest first and without repeats. A running session puts a stop entry first and turns start
 * captions into switch captions. startCombination stops the running session at the current time
 * before starting the new one, and does neither if a category of the pair is gone.
 */
#include "core/shell/TrayMenu.h"

#include "core/model/AdvTimerFile.h"
#include "core/shell/TimeRecording.h"
#include "core/time/Clock.h"
#include "core/time/DateTime.h"

#include <gtest/gtest.h>

using namespace horvik::core;

namespace {

// One minute as a fraction of a day, the unit the clock and date-times count in.
constexpr double kMinute = 1.0 / 1440;

// Two trees: Projects (Web & Print, Shop, Docs) and Users (Ann, Ben); no sessions.
struct Tray : ::testing::Test {
    FixedClock clock{encodeDateTime({2024, 3, 13, 10, 30, 0, 0})};
    AdvTimerFile doc{clock};
    Category* web = nullptr;
    Category* shop = nullptr;
    Category* docs = nullptr;
    Category* ann = nullptr;
    Category* ben = nullptr;
    // Formats for the start, switch and stop entries. Each %s receives the combination's category
    // names.
    TrayMenuTexts menuTexts{"Start %s", "Switch to %s", "Stop it"};

    void SetUp() override {
        CatSys* projects = doc.addCategorySystem("Projects", false);
        CatSys* users = doc.addCategorySystem("Users", true);
        web = doc.addChild(projects->root(), "Web & Print");
        shop = doc.addChild(projects->root(), "Shop");
        docs = doc.addChild(projects->root(), "Docs");
        ann = doc.addChild(users->root(), "Ann");
        ben = doc.addChild(users->root(), "Ben");
    }

    // A finished ten-minute session, newer than every one before.
    void work(Category* project, Category* user) {
        // Each session runs ten minutes and the clock then moves on fifteen, so sessions never
        // overlap and each one is newer than the last.
        addFinishedSession(doc, clock.now(), clock.now() + 10 * kMinute, {project, user});
        clock.advance(15 * kMinute);
    }

    static std::vector<std::string> captions(const std::vector<TrayMenuEntry>& entries) {
        std::vector<std::string> out;
        for (const TrayMenuEntry& e : entries) {
            out.push_back(e.caption);
        }
        return out;
    }
};

} // namespace

TEST_F(Tray, AnEmptyDatabaseOffersNoCombination) {
    EXPECT_TRUE(recentCombinations(doc).empty());
    EXPECT_TRUE(trayMenuEntries(doc, menuTexts).empty());
}

TEST_F(Tray, CombinationsAreDistinctAndMostRecentFirst) {
    work(shop, ann);
    work(web, ann);
    work(shop, ann);
    work(shop, ben);
    work(shop, ann);
    // Five sessions hold three distinct pairs, ordered by each pair's latest use. The pair used
    // last comes first, and the web pair, used only in the second session, comes last.
    const std::vector<Combination> expected{{shop, ann}, {shop, ben}, {web, ann}};
    EXPECT_EQ(recentCombinations(doc), expected);
    EXPECT_EQ(captions(trayMenuEntries(doc, menuTexts)),
              (std::vector<std::string>{"Start Shop, Ann", "Start Shop, Ben", "Start Web && Print, Ann"}));
}

TEST_F(Tray, AtMostSixCombinationsFromTheLatestThreeHundredSessions) {
    // Six distinct combinations, then 300 sessions of one: the six older ones lie beyond the scan.
    for (Category* project : {web, shop, docs}) {
        for (Category* user : {ann, ben}) {
            work(project, user);
        }
    }
    EXPECT_EQ(recentCombinations(doc).size(), 6u);
    work(web, ben); // a seventh session repeats a combination: still six, the repeat leads
    EXPECT_EQ(recentCombinations(doc).front(), (Combination{web, ben}));
    EXPECT_EQ(recentCombinations(doc).size(), 6u);
    // Adding kTraySessionsScanned - 1 sessions brings the total to 306. The latest 300 are these
    // 299 plus the repeat, so only two combinations stay within the scan.
    for (std::size_t i = 0; i < kTraySessionsScanned - 1; ++i) {
        work(docs, ann);
    }
    // 299 + the repeat above: the 300 latest hold two combinations.
    EXPECT_EQ(recentCombinations(doc), (std::vector<Combination>{{docs, ann}, {web, ben}}));
    // One more session pushes the repeat out of the latest 300, leaving a single combination.
    work(docs, ann);
    EXPECT_EQ(recentCombinations(doc), (std::vector<Combination>{{docs, ann}}));
}

TEST_F(Tray, ARunningSessionAddsTheStopEntryAndSwitchCaptions) {
    work(web, ann);
    startSession(doc, clock.now(), {shop, ben});
    // The running pair counts as the newest combination and is listed right after the stop entry,
    // ahead of the finished one.
    const std::vector<TrayMenuEntry> entries = trayMenuEntries(doc, menuTexts);
    EXPECT_EQ(captions(entries),
              (std::vector<std::string>{"Stop it", "Switch to Shop, Ben", "Switch to Web && Print, Ann"}));
    // The stop entry carries no combination, while the switch entries carry the pair they would
    // start.
    EXPECT_FALSE(entries[0].combination.has_value());
    EXPECT_EQ(entries[2].combination, (Combination{web, ann}));
}

TEST_F(Tray, StartingACombinationStopsTheRunningSessionFirst) {
    Period* first = startSession(doc, clock.now(), {web, ann});
    clock.advance(20 * kMinute);
    Period* second = startCombination(doc, {shop, ben});
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->stopped());
    EXPECT_DOUBLE_EQ(first->stop(), clock.now());
    EXPECT_EQ(doc.currentSession(), second);
    EXPECT_DOUBLE_EQ(second->start(), clock.now());
    EXPECT_EQ(Combination(second->categories().begin(), second->categories().end()), (Combination{shop, ben}));

    // A category deleted after the menu opened: nothing stops, nothing starts.
    doc.deleteCategory(web);
    // The count is taken before the attempt so the test can show that no session was added.
    const std::size_t count = doc.sessions().size();
    EXPECT_EQ(startCombination(doc, {web, ann}), nullptr);
    EXPECT_EQ(doc.currentSession(), second);
    EXPECT_EQ(doc.sessions().size(), count);
}

TEST_F(Tray, TheBalloonNamesTheRunningSessionAndItsLength) {
    const BalloonTexts texts{"Horvik", "%s|%s|%s|%s", "Nothing runs"};
    EXPECT_EQ(reminderBalloon(doc, texts).text, "Nothing runs");
    EXPECT_EQ(reminderBalloon(doc, texts).title, "Horvik");
    startSession(doc, clock.now(), {web, ann});
    // 95 minutes and 30 seconds round up to 96 minutes, written 1:36. The format's four slots take
    // the name and the length twice, and the balloon keeps the single ampersand.
    clock.advance(95 * kMinute + 30.0 / 86400); // half a minute rounds up
    EXPECT_EQ(reminderBalloon(doc, texts).text, "Web & Print, Ann|1:36|Web & Print, Ann|1:36");
}

TEST_F(Tray, TheTimerWindowShowsHoursAndMinutesOfTheRunningSessionOnly) {
    EXPECT_EQ(timerWindowText(doc), "");
    startSession(doc, clock.now(), {web, ann});
    // 26 hours and 29 seconds: the hours are not wrapped at 24, and the 29 seconds round down,
    // giving 26:00.
    clock.advance(26 * 60 * kMinute + 29.0 / 86400);
    EXPECT_EQ(timerWindowText(doc), "26:00");
    stopRecording(doc);
    EXPECT_EQ(timerWindowText(doc), "");
}
