/*
 * mainNotices builds the notices shown in the main view: a running session first, then open items
 * that are due today or earlier. fakeTranslate wraps keys in angle brackets, so the expected texts
 * show which translation key each part came from.
 */
#include "core/shell/MainNotices.h"

#include "core/model/AdvTimerFile.h"
#include "core/time/Clock.h"
#include "core/time/DateTime.h"

#include <gtest/gtest.h>

using namespace horvik::core;

namespace {

// "Days" passes through unchanged, and every other key comes back as <key>.
std::string fakeTranslate(const std::string& key) {
    return key == "Days" ? "Days" : "<" + key + ">";
}

} // namespace

TEST(MainNotices, RunningSessionFirstThenOpenItemsDueTodayOrEarlier) {
    const double today = encodeDate(2024, 3, 13);
    // The clock stands at noon of the day the notices are built for.
    FixedClock clock(today + 0.5);
    AdvTimerFile d(clock);
    CatSys* work = d.addCategorySystem("Work", false);
    Category* alpha = d.addChild(work->root(), "Alpha");

    auto item = [&](const std::string& text, double due, bool done) {
        Plan* p = d.newItem({alpha});
        p->text = text;
        p->dueDate = due;
        p->completed = done ? 1 : 0;
        d.addItem(p);
    };
    item("today", today, false);
    item("tomorrow", today + 1, false);
    item("yesterday", today - 1, false);
    item("", today - 3, false);
    item("done", today - 2, true);
    item("no date", 0, false);
    // Without a session, "today", "yesterday" and the textless item show; the item due tomorrow,
    // the completed one and the one without a date (0) do not.
    EXPECT_EQ(mainNotices(d, today, fakeTranslate).size(), 3u);

    // A session started earlier today and made current adds a notice in front of the due items.
    Period* running = d.newSession(today + 0.4, {alpha});
    d.addSession(running);
    d.setCurrentSession(running);

    const auto notices = mainNotices(d, today, fakeTranslate);
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_EQ(notices[0].kind, MainNotice::Kind::RunningSession);
    EXPECT_EQ(notices[0].text, "<main.sessionrun> Alpha.");
    EXPECT_EQ(notices[1].text, "<main.isdue> today, Alpha (<today>).");
    // One day late shows only the number, while three days late adds the days word.
    EXPECT_EQ(notices[2].text, "<main.isdue> yesterday, Alpha (1 <late>).");
    EXPECT_EQ(notices[3].text, "<main.isdue> Alpha (3 days <late>).") << "an item without text shows its categories";
    EXPECT_EQ(notices[3].kind, MainNotice::Kind::DueItem);
    // The notice points at the item itself, here the fourth one added, so the view can act on it.
    EXPECT_EQ(notices[3].item, d.items()[3]);
}
