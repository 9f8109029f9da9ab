#pragma once

#include "core/model/AdvTimerFile.h"
#include "core/records/RecordTags.h"
#include "core/records/ZolMemWalker.h"
#include "core/time/Clock.h"
#include "core/time/DateTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace horvik::core::testing {

/// Counts change signals.
struct CountingView : view {
    int changes = 0;
    int removed = 0;
    void subjectChanged(doc*) override { ++changes; }
};

struct CountingCatView : catview {
    std::vector<Category*> removed;
    int changes = 0;
    void subjectChanged(doc*) override { ++changes; }
    void categoryRemoved(doc*, Category* c) override { removed.push_back(c); }
};

/// Tags of the journal's top-level records, oldest first.
inline std::vector<std::uint32_t> journalTags(AdvTimerFile& d) {
    std::vector<std::uint32_t> out;
    for (auto w = ZolMemWalker::over(d.journal()).enter(); w.valid(); w.next()) {
        out.push_back(w.tag());
    }
    return out;
}

inline double at(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0) {
    return encodeDateTime({y, m, d, h, min, s, ms});
}

/// A document on Wednesday 2024-03-13 10:00 with three trees:
///   Projects: Customer A (Website (Design)), Customer B
///   Activities: Coding, Meetings
///   Users: Ann, Bob  (the users tree)
/// The journal is emptied after building, so tests see only their own records.
class ModelTest : public ::testing::Test {
protected:
    ModelTest() : clock(at(2024, 3, 13, 10)), d(clock) {
        d.seedGids(42);
        d.setTranslator([](const std::string& k) { return "[" + k + "]"; });
        projects = d.addCategorySystem("Projects", false);
        activities = d.addCategorySystem("Activities", false);
        users = d.addCategorySystem("Users", true);
        customerA = d.addChild(projects->root(), "Customer A");
        website = d.addChild(customerA, "Website");
        design = d.addChild(website, "Design");
        customerB = d.addChild(projects->root(), "Customer B");
        coding = d.addChild(activities->root(), "Coding");
        meetings = d.addChild(activities->root(), "Meetings");
        ann = d.addChild(users->root(), "Ann");
        bob = d.addChild(users->root(), "Bob");
        d.treatAsSaved();
        d.notifier().registerView(&counter);
    }
    ~ModelTest() override { d.notifier().unregisterView(&counter); }

    /// A finished session added through the document.
    Period* session(double start, double stop, Category* p, Category* a, Category* u) {
        Period* s = d.newSession(start, {p, a, u});
        s->setStopRaw(stop);
        d.addSession(s);
        return s;
    }
    Period* running(double start, Category* p, Category* a, Category* u) {
        Period* s = d.newSession(start, {p, a, u});
        d.addSession(s);
        return s;
    }

    /// Expects exactly one change signal and the given new journal records since the last call.
    void expectOneChange(std::vector<std::uint32_t> newTags) {
        const auto all = journalTags(d);
        ASSERT_GE(all.size(), m_seenRecords);
        EXPECT_EQ(std::vector<std::uint32_t>(all.begin() + static_cast<long>(m_seenRecords), all.end()), newTags);
        EXPECT_EQ(counter.changes - m_seenChanges, 1);
        m_seenRecords = all.size();
        m_seenChanges = counter.changes;
    }
    void resetChangeCount() {
        m_seenRecords = journalTags(d).size();
        m_seenChanges = counter.changes;
    }

    FixedClock clock;
    AdvTimerFile d;
    CountingView counter;
    CatSys* projects;
    CatSys* activities;
    CatSys* users;
    Category *customerA, *website, *design, *customerB, *coding, *meetings, *ann, *bob;

private:
    std::size_t m_seenRecords = 0;
    int m_seenChanges = 0;
};

} // namespace horvik::core::testing
