/*
 * Tests the example generator. The fixture clock is set to Wednesday 2024-03-13 at 10:30, gids are
 * seeded with 77, and the trees are built from kSource. fill then runs fillExample with an
 * ExampleRandom seed. The tests check the weekday sessions over the 108 days before today, the
 * seven due items, byte-identical output for the same seed at another time of day, and that a
 * document without trees stays empty.
 */
#include "core/examples/ExampleGenerator.h"

#include "core/examples/ExampleTemplate.h"
#include "core/model/AdvTimerFile.h"
#include "core/database/DatabaseWriter.h"
#include "core/records/RecordTags.h"
#include "core/time/Clock.h"
#include "core/time/DateTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using namespace horvik::core;

namespace {

// Two trees; the second is marked users. Four spaces nest Alpha 1 and Alpha 2 under Alpha, so the
// leaves of Work are Alpha 1, Alpha 2 and Beta.
constexpr const char* kSource = "[Work]\n"
                                "Alpha\n"
                                "    Alpha 1\n"
                                "    Alpha 2\n"
                                "Beta\n"
                                "[Staff] users\n"
                                "Anna\n"
                                "Ben\n"
                                "Cleo\n";

// Every session and to-do item as text, so two runs can be compared.
std::string fingerprint(const AdvTimerFile& d) {
    std::string out;
    for (const Period* s : d.sessions()) {
        out += std::to_string(s->start()) + " " + std::to_string(s->stop()) + " " + s->itemText() + "\n";
    }
    for (const Plan* p : d.items()) {
        out += std::to_string(p->dueDate) + " " + std::to_string(p->priority) + " " + p->itemText() + "\n";
    }
    return out;
}

constexpr std::uint32_t kTemplateSeed = 77;

class ExampleGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // weekday gives 4 for this Wednesday, so 1 and 7 are Sunday and Saturday, the days the
        // tests treat as the weekend.
        ASSERT_EQ(weekday(m_today), 4) << "the fixture's day is a Wednesday";
        // 10.5 / 24 of a day is 10:30.
        m_clock.set(m_today + 10.5 / 24);
        // Gids are seeded before the template is built, so the rebuild in the seed test gets the
        // same template gids.
        m_doc.seedGids(kTemplateSeed);
        buildTemplate(m_doc, parseTemplateSource(kSource));
    }

    void fill(std::uint32_t seed = kExampleSeed) {
        ExampleRandom random(seed);
        fillExample(m_doc, m_today, random);
    }

    const double m_today = encodeDate(2024, 3, 13);
    FixedClock m_clock;
    AdvTimerFile m_doc{m_clock};
};

} // namespace

TEST_F(ExampleGeneratorTest, BooksEveryLeafOfTheLastTreeOnEveryWeekdayFromNineToFive) {
    fill();
    int weekdays = 0;
    // Counts the weekdays from today−108 to yesterday; today is excluded. Each weekday should hold
    // one session per staff leaf, three in all.
    for (double d = m_today - 108; d < m_today; d += 1) {
        weekdays += weekday(d) != 1 && weekday(d) != 7 ? 1 : 0;
    }
    ASSERT_EQ(m_doc.sessions().size(), static_cast<std::size_t>(weekdays) * 3);

    std::map<int, std::multiset<std::string>> staffPerDay;
    std::set<std::string> work;
    for (const Period* s : m_doc.sessions()) {
        const int day = dayNumber(s->start());
        EXPECT_GE(day, m_today - 108);
        EXPECT_LT(day, m_today);
        EXPECT_NE(weekday(s->start()), 1);
        EXPECT_NE(weekday(s->start()), 7);
        EXPECT_TRUE(s->stopped());
        // The tolerance is 0.05 day, about 72 minutes; the extra 1e-9 absorbs rounding in the date
        // arithmetic.
        EXPECT_NEAR(s->start() - day, 9.0 / 24, 0.05 + 1e-9);
        EXPECT_NEAR(s->stop() - day, 17.0 / 24, 0.05 + 1e-9);
        // Slot 0 holds the Work category and slot 1 the staff category.
        EXPECT_TRUE(s->categoryOf(0)->children().empty()) << "only leaves of the other trees";
        work.insert(s->categoryOf(0)->name());
        staffPerDay[day].insert(s->categoryOf(1)->name());
    }
    for (const auto& [day, staff] : staffPerDay) {
        // Each weekday books each of the three staff leaves exactly once.
        EXPECT_EQ(staff, (std::multiset<std::string>{"Anna", "Ben", "Cleo"})) << day;
    }
    EXPECT_EQ(work, (std::set<std::string>{"Alpha 1", "Alpha 2", "Beta"})) << "over 200 draws reach every leaf";
    EXPECT_FALSE(m_doc.journal().empty()) << "the sessions are records the full write includes";
}

TEST_F(ExampleGeneratorTest, DueItemsFallOnWorkdaysAroundTodayAndTheOldestTwoAreDone) {
    fill();
    ASSERT_EQ(m_doc.items().size(), 7u);
    // Wednesday 13 March: 4, 7, 10 (Sunday -> Friday 8), 13, 16 (Saturday -> Monday 18), 19, 22.
    const int due[] = {4, 7, 8, 13, 18, 19, 22};
    for (std::size_t i = 0; i < 7; ++i) {
        const Plan* p = m_doc.items()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(p->dueDate, encodeDate(2024, 3, due[i]));
        // The two earliest due items are the completed ones.
        EXPECT_EQ(p->isCompleted(), i < 2);
        EXPECT_GE(p->priority, 1);
        EXPECT_LE(p->priority, 9);
        EXPECT_TRUE(p->text.empty());
        EXPECT_TRUE(p->categoryOf(0)->children().empty());
        const Category* user = p->categoryOf(1);
        // The user slot may hold the users root, meaning no particular person, or else a leaf.
        EXPECT_TRUE(user->isRoot() || user->children().empty());
    }
}

TEST_F(ExampleGeneratorTest, TheSameSeedGivesTheSameExamplesOnEveryMachine) {
    fill();
    ZolMem firstBytes(tags::kRoot);
    writeFull(m_doc, firstBytes);
    for (std::uint32_t seed : {kExampleSeed, 1u}) {
        // A different time of the same day must not change the result; only today and the seed may
        // matter.
        FixedClock later(m_today + 16.0 / 24); // another time of the same day
        AdvTimerFile again(later);
        again.seedGids(kTemplateSeed); // the template's own gids, as a loaded template has them
        buildTemplate(again, parseTemplateSource(kSource));
        ExampleRandom random(seed);
        fillExample(again, m_today, random);
        ZolMem bytes(tags::kRoot);
        writeFull(again, bytes);
        const bool same = bytes.payloadSize() == firstBytes.payloadSize() &&
                          std::equal(bytes.payload(), bytes.payload() + bytes.payloadSize(), firstBytes.payload());
        // The same seed must give identical bytes, and seed 1 must give different ones.
        EXPECT_EQ(same, seed == kExampleSeed) << seed;
        EXPECT_EQ(fingerprint(again) == fingerprint(m_doc), seed == kExampleSeed) << seed;
    }

    // The random source is fixed by the language standard; these values would move if it were replaced by one
    // whose sequence the standard leaves to the library (a distribution object, rand()).
    const Period* first = m_doc.sessions().front();
    EXPECT_EQ(dayNumber(first->start()), m_today - 107) << "the first day, a Sunday, has no sessions";
    EXPECT_EQ(std::lround(timeOfDay(first->start()) * 86400), 30758L);
    EXPECT_EQ(first->itemText(), "Beta, Cleo");
}

TEST(ExampleGenerator, LeavesADocumentWithoutTreesEmpty) {
    // With no trees there is nothing to book, so no sessions or items appear.
    FixedClock clock(encodeDate(2024, 3, 13));
    AdvTimerFile d(clock);
    ExampleRandom random(kExampleSeed);
    fillExample(d, encodeDate(2024, 3, 13), random);
    EXPECT_TRUE(d.sessions().empty());
    EXPECT_TRUE(d.items().empty());
}
