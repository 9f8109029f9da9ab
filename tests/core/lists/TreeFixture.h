/*
 * Builds a small two-tree document on a fixed clock for the list tests. Each category is kept as a
 * named member so tests can refer to it directly.
 */
#pragma once

#include "core/lists/ExpandedSet.h"
#include "core/model/AdvTimerFile.h"
#include "core/time/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace horvik::core::testing {

/// A document with two trees:
///   Projects: Work (Project A (Design), Project B), beta, Alpha, gamma
///   Calls:    Call (Customer X)
class TreeTest : public ::testing::Test {
protected:
    // 45000.5 is midday of day 45000. The session helpers in the list tests place sessions on that
    // day by hour, so "now" falls after the morning sessions.
    TreeTest() : clock(45000.5), d(clock) {
        d.seedGids(7);
        projects = d.addCategorySystem("Projects", false);
        calls = d.addCategorySystem("Calls", false);
        work = d.addChild(projects->root(), "Work");
        projectA = d.addChild(work, "Project A");
        design = d.addChild(projectA, "Design");
        projectB = d.addChild(work, "Project B");
        beta = d.addChild(projects->root(), "beta");
        alpha = d.addChild(projects->root(), "Alpha");
        gamma = d.addChild(projects->root(), "gamma");
        call = d.addChild(calls->root(), "Call");
        customerX = d.addChild(call, "Customer X");
        d.treatAsSaved();
    }

    // The clock must be declared before the document, because members are built in declaration
    // order and the document is constructed from it.
    FixedClock clock;
    AdvTimerFile d;
    ExpandedSet expanded;
    CatSys* projects;
    CatSys* calls;
    Category* work;
    Category* projectA;
    Category* design;
    Category* projectB;
    Category* beta;
    Category* alpha;
    Category* gamma;
    Category* call;
    Category* customerX;
};

} // namespace horvik::core::testing
