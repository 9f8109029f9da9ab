#include "core/lists/SelectionContents.h"

#include "TreeFixture.h"

#include "core/model/Period.h"
#include "core/time/TimeSpan.h"

#include <cmath>

namespace horvik::core::testing {
namespace {

class SelectionContentsTest : public TreeTest {
protected:
    // Sessions of one hour each unless said otherwise, on day 45000 at the given hour.
    Period* session(int hour, Category* project, Category* onCall, double hours = 1) {
        Period* s = d.newSession(45000 + hour / 24.0, {project, onCall});
        s->setStopRaw(45000 + (hour + hours) / 24.0);
        d.addSession(s);
        return s;
    }
    /// The contents as "session@hour" and "name=minutes" lines.
    std::vector<std::string> contents(Category* project, Category* onCall) {
        std::vector<std::string> out;
        for (const ContentEntry& e : selectionContents(d, {project, onCall})) {
            if (e.isSession()) {
                out.push_back("session@" +
                              std::to_string(static_cast<int>(std::lround((e.session->start() - 45000) * 24))));
            } else {
                out.push_back(e.category->name() + "=" + std::to_string(std::lround(e.length * 24 * 60)));
            }
        }
        return out;
    }
};

TEST_F(SelectionContentsTest, SessionsOnTheSelectionFirstThenSummariesOneLevelBelowPerSystem) {
    session(8, work, call);           // exactly on the selection
    session(10, work, call);          // newer: listed first
    session(9, projectA, call);       // one tree deeper: Project A
    session(11, design, call, 0.5);   // two levels deeper: still Project A's summary
    session(12, projectB, customerX); // deeper in both trees: a summary in each
    session(13, beta, call);          // beside the selection: not counted
    session(14, work, customerX, 2);  // deeper in the second tree only
    struct Case {
        Category* project;
        Category* call;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {work, call, {"session@10", "session@8", "Project A=90", "Project B=60", "Customer X=180"}},
        {projectA, call, {"session@9", "Design=30"}},
        {work, customerX, {"session@14", "Project B=60"}},
        {gamma, call, {}},
        // From the roots: everything is below; the first tree's summaries come first, by name without case.
        {projects->root(), calls->root(), {"beta=60", "Work=390", "Call=450"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(contents(c.project, c.call), c.lines) << c.project->name() << ", " << c.call->name();
    }
}

TEST_F(SelectionContentsTest, OnlySessionsThatPassTheFilterCountAndNoSelectionMeansTheRoot) {
    session(8, alpha, call);
    session(9, gamma, call);
    session(-16, alpha, call); // the day before
    d.setFilterCategory(projects, gamma);
    EXPECT_EQ(contents(nullptr, call), (std::vector<std::string>{"gamma=60"}));
    d.setFilterCategory(projects, projects->root());
    EXPECT_EQ(contents(nullptr, call), (std::vector<std::string>{"Alpha=120", "gamma=60"}));
    d.setTimeSpan(static_cast<int>(SpanKind::Today), 0, 0);
    EXPECT_EQ(contents(nullptr, call), (std::vector<std::string>{"Alpha=60", "gamma=60"}));
}

TEST_F(SelectionContentsTest, ARunningSessionCountsUntilNow) {
    Period* running = d.newSession(clock.now() - 1.0 / 24, {alpha, call});
    d.addSession(running);
    EXPECT_EQ(contents(projects->root(), call), (std::vector<std::string>{"Alpha=60"}));
}

TEST_F(SelectionContentsTest, AtTheRootsRunningSessionsCountAndSessionsOnEveryRootAreListed) {
    session(8, alpha, call);
    Period* running = d.newSession(clock.now() - 1.0 / 24, {alpha, call});
    d.addSession(running);
    Category* const projectRoot = projects->root();
    Category* const callRoot = calls->root();
    EXPECT_EQ(contents(projectRoot, callRoot), (std::vector<std::string>{"Alpha=120", "Call=120"}));
    session(9, projectRoot, call); // on one root only: a summary in the other tree
    EXPECT_EQ(contents(projectRoot, callRoot), (std::vector<std::string>{"Alpha=120", "Call=180"}));
    session(10, projectRoot, callRoot, 0.5);
    EXPECT_EQ(contents(projectRoot, callRoot), (std::vector<std::string>{"session@10", "Alpha=120", "Call=180"}));
    d.deleteSessions({running});
    Period* onEveryRoot = d.newSession(clock.now() - 1.0 / 24, {projectRoot, callRoot});
    d.addSession(onEveryRoot);
    EXPECT_EQ(contents(projectRoot, callRoot),
              (std::vector<std::string>{"session@11", "session@10", "Alpha=60", "Call=120"}));
}

TEST(SelectionHistory, GrowsOnlyByNewSelectionsAndStepsBack) {
    SelectionHistory h;
    EXPECT_FALSE(h.back());
    EXPECT_TRUE(h.note({1, 2}));
    EXPECT_FALSE(h.note({1, 2}));
    EXPECT_FALSE(h.canGoBack());
    EXPECT_TRUE(h.note({3, 2}));
    EXPECT_TRUE(h.note({3, 4}));
    EXPECT_EQ(h.back(), (std::vector<std::int32_t>{3, 2}));
    EXPECT_EQ(h.back(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_FALSE(h.canGoBack());
    EXPECT_FALSE(h.back());
    EXPECT_EQ(h.size(), 1U);
}

} // namespace
} // namespace horvik::core::testing
