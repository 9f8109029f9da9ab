#include "core/shell/ChosenAwaySource.h"

#include <gtest/gtest.h>

using namespace horvik::core;

namespace {

// A desktop service the test switches on and off, counting how often it is asked.
struct Service : AwaySource {
    std::optional<double> idle;
    bool locked = false;
    int asked = 0;
    std::optional<double> idleSeconds() override {
        ++asked;
        return idle;
    }
    bool away() override { return locked; }
};

struct Desktop {
    Service* x11;
    Service* mutter;
    Service* lock;
    ChosenAwaySource source;

    static std::vector<std::unique_ptr<AwaySource>> make(Service*& a, Service*& b, Service*& c) {
        std::vector<std::unique_ptr<AwaySource>> out;
        for (Service** s : {&a, &b, &c}) {
            auto service = std::make_unique<Service>();
            *s = service.get();
            out.push_back(std::move(service));
        }
        out.push_back(nullptr); // a source that could not be made here is left out
        return out;
    }
    Desktop() : source(make(x11, mutter, lock)) {}
};

} // namespace

TEST(ChosenAwaySource, TheFirstServiceThatAnswersTellsIdleTimeAndOneThatNeverDidIsNotAskedAgain) {
    Desktop d;
    d.mutter->idle = 30;
    EXPECT_EQ(d.source.idleSeconds(), 30);
    EXPECT_EQ(d.source.chosen(), d.mutter);
    EXPECT_EQ(d.source.idleSeconds(), 30);
    EXPECT_EQ(d.x11->asked, 1) << "no X server here: asked once";
    EXPECT_EQ(d.lock->asked, 0) << "never reached while the second answers";

    // The chosen one stops answering for a while (its service restarts): the rest are tried, then it again.
    d.mutter->idle.reset();
    EXPECT_EQ(d.source.idleSeconds(), std::nullopt);
    EXPECT_EQ(d.source.chosen(), nullptr);
    EXPECT_EQ(d.lock->asked, 1);
    d.mutter->idle = 2;
    EXPECT_EQ(d.source.idleSeconds(), 2);
    EXPECT_EQ(d.lock->asked, 1) << "the lock watch tells no idle time: given up";
    EXPECT_EQ(d.x11->asked, 1);
}

TEST(ChosenAwaySource, AnyServiceSeesTheUserAwayWhateverTellsIdleTime) {
    Desktop d;
    d.x11->idle = 5;
    EXPECT_FALSE(d.source.away());
    d.lock->locked = true;
    EXPECT_TRUE(d.source.away());
    d.lock->locked = false;
    d.mutter->locked = true;
    EXPECT_TRUE(d.source.away());

    // Nothing at all on this desktop: only the clocks find away time.
    ChosenAwaySource none({});
    EXPECT_EQ(none.idleSeconds(), std::nullopt);
    EXPECT_FALSE(none.away());
}
