/*
 * Checks two things. Lifetime logs one line with its label and elapsed milliseconds when it goes
 * out of scope, and a PfTimer with no logger can still be started, stopped and read.
 */
#include "core/util/PfTimer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace horvik::core;

namespace {
struct CollectingLogger : Logger {
    std::vector<std::string> lines;
    void log(const std::string& line) override { lines.push_back(line); }
};
} // namespace

TEST(PfTimer, ReportsItsLabelToTheLoggerWhenDestroyed) {
    CollectingLogger logger;
    { Lifetime t("createGid", &logger); }
    ASSERT_EQ(logger.lines.size(), 1u);
    // rfind with position 0 only matches at the start, so this is a prefix test.
    EXPECT_EQ(logger.lines[0].rfind("time spend in createGid was ", 0), 0u);
    EXPECT_EQ(logger.lines[0].substr(logger.lines[0].size() - 4), " ms.");
    {
        // With a null logger nothing can be logged. The measured value must still be usable.
        PfTimer silent("x", nullptr);
        silent.start();
        silent.stop();
        EXPECT_GE(silent.milliseconds(), 0.0);
    }
}
