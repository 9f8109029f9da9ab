/*
 * Exercises the recording helpers on a document with two category systems and a fixed clock.
 * Starting needs a selection in every system, creates one running session and signals the views
 * once. Stopping returns the session's length. The length and add-session texts are built from the
 * document's translator and formatter, and the fake translator echoes unknown keys in angle
 * brackets, so the expected strings show which keys were asked for.
 */
#include "core/shell/TimeRecording.h"

#include "core/model/AdvTimerFile.h"
#include "core/time/Clock.h"
#include "core/time/DateTime.h"
#include "core/time/DateTimeFormatter.h"
#include "core/time/LengthText.h"

#include <gtest/gtest.h>

using namespace horvik::core;

namespace {

// Only this key carries a format, with two %s slots. Every other key comes back as <key>.
std::string fakeTranslate(const std::string& key) {
    if (key == "catsystems.session.categorize") {
        return "No category in %s; pick one in %s.";
    }
    return "<" + key + ">";
}

// Two trees, Projects (Website, Shop) and Users (Ann); nothing selected.
struct Recording : ::testing::Test {
    // A fixed clock makes the session start, and every length measured after advance, exact.
    FixedClock clock{encodeDateTime({2024, 3, 13, 10, 30, 0, 0})};
    AdvTimerFile doc{clock};
    IsoDateTimeFormatter formatter;
    CatSys* projects = nullptr;
    CatSys* users = nullptr;
    Category* website = nullptr;
    Category* shop = nullptr;
    Category* ann = nullptr;

    void SetUp() override {
        doc.setTranslator(fakeTranslate);
        doc.setFormatter(&formatter);
        projects = doc.addCategorySystem("Projects", false);
        users = doc.addCategorySystem("Users", true);
        website = doc.addChild(projects->root(), "Website");
        shop = doc.addChild(projects->root(), "Shop");
        ann = doc.addChild(users->root(), "Ann");
        doc.treatAsSaved();
    }
};

// On each change signal, records whether the document already had a current session, so the test
// can check that the state changes before the views are told.
struct CountingView : view {
    int changes = 0;
    bool sawRunning = false;
    AdvTimerFile* document = nullptr;
    void subjectChanged(doc*) override {
        ++changes;
        sawRunning = document->currentSession() != nullptr;
    }
};

} // namespace

TEST_F(Recording, TheFirstSystemWithoutASelectionIsNamedAndNothingStarts) {
    // With nothing selected, system 0 is the first without a selection. After choosing in it,
    // system 1 is.
    EXPECT_EQ(firstSystemWithoutSelection(doc), 0);
    projects->setSelected(website);
    EXPECT_EQ(firstSystemWithoutSelection(doc), 1);
    // Both %s slots receive the system's name.
    EXPECT_EQ(missingSelectionText(doc, 1), "No category in Users; pick one in Users.");
    EXPECT_EQ(startRecording(doc), nullptr);
    EXPECT_TRUE(doc.sessions().empty());
    EXPECT_TRUE(doc.journal().empty());
}

TEST_F(Recording, StartMakesACurrentRunningSessionWithOneChangeSignal) {
    projects->setSelected(shop);
    users->setSelected(ann);
    CountingView seen;
    seen.document = &doc;
    doc.notifier().registerView(&seen);
    Period* session = startRecording(doc);
    doc.notifier().unregisterView(&seen);

    ASSERT_NE(session, nullptr);
    EXPECT_EQ(doc.currentSession(), session);
    EXPECT_FALSE(session->stopped());
    EXPECT_EQ(session->start(), clock.now());
    EXPECT_EQ(session->itemText(), "Shop, Ann");
    EXPECT_EQ(seen.changes, 1);
    EXPECT_TRUE(seen.sawRunning) << "the views hear of the session when it is already current";
    EXPECT_EQ(shownSelection(doc), (std::vector<const Category*>{shop, ann}));

    // A second start while one runs does nothing; the selection line keeps naming the running session.
    projects->setSelected(website);
    EXPECT_EQ(startRecording(doc), nullptr);
    EXPECT_EQ(doc.sessions().size(), 1u);
    EXPECT_EQ(shownSelection(doc), (std::vector<const Category*>{shop, ann}));

    // 1.5 / 24 of a day is an hour and a half, which lengthText writes as 1:30.
    clock.advance(1.5 / 24);
    const std::optional<double> length = stopRecording(doc);
    ASSERT_TRUE(length.has_value());
    EXPECT_EQ(lengthText(*length), "1:30");
    EXPECT_EQ(doc.currentSession(), nullptr);
    EXPECT_TRUE(session->stopped());
    EXPECT_FALSE(stopRecording(doc).has_value());
    // Once the session has stopped, the selection line shows the live selections again, including
    // the one changed while the session ran.
    EXPECT_EQ(shownSelection(doc), (std::vector<const Category*>{website, ann}));
}

TEST_F(Recording, EntryLengthShowsHoursAndMinutesOrInvalid) {
    const double day = encodeDate(2024, 3, 12);
    EXPECT_EQ(entryLengthText(doc, day + 9 * kOneHour, day + 17.5 * kOneHour), "<session.Length>: 8:30");
    EXPECT_EQ(entryLengthText(doc, day + 9 * kOneHour, day + 9 * kOneHour), "<session.Length>: 0:00");
    // A stop before the start gives the translated invalid text, not a negative length.
    EXPECT_EQ(entryLengthText(doc, day + 9 * kOneHour, day + 8 * kOneHour), "<session.Length>: <invalid>");
}

TEST_F(Recording, TheAddQuestionWarnsOfAnOverlappingSession) {
    const double day = encodeDate(2024, 3, 12);
    Period* stored = addFinishedSession(doc, day + 9 * kOneHour, day + 12 * kOneHour, {website, ann});
    EXPECT_TRUE(stored->stopped());
    EXPECT_EQ(doc.sessions().size(), 1u);

    Period* candidate = doc.newSession(day + 13 * kOneHour, {shop, ann});
    candidate->setStopRaw(day + 14 * kOneHour);
    EXPECT_EQ(doc.findOverlap(candidate), nullptr);
    EXPECT_EQ(addSessionQuestion(doc, *candidate, nullptr),
              "<session.AddSession> 2024-03-12 13:00:00 - 14:00:00 <session.withCat> Shop, Ann.");

    // Moving the start to 11:00 makes the candidate overlap the stored 9:00 to 12:00 session.
    // findOverlap then returns that session, and the question gains a warning paragraph after a
    // blank line.
    candidate->setStartRaw(day + 11 * kOneHour);
    const Period* overlap = doc.findOverlap(candidate);
    ASSERT_EQ(overlap, stored);
    EXPECT_EQ(addSessionQuestion(doc, *candidate, overlap),
              "<session.AddSession> 2024-03-12 11:00:00 - 14:00:00 <session.withCat> Shop, Ann."
              "\r\n\r\n<session.warningOverlap> 2024-03-12 09:00:00 - 12:00:00 <session.withCat> Website, Ann.");
    doc.destroy(candidate);
}
