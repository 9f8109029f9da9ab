// A save's merge brings the totals and the filtered list up to date by the sessions it changed; whatever the
// merge did, they must equal what a copy that loads the file afresh computes under the same filter.
#include "StorageFixture.h"

#include <cmath>
#include <functional>
#include <random>

using namespace horvik::core;
using namespace horvik::core::testing;

namespace {

// Depth-first search that checks c before its children, in child order, and returns the first
// category with that name; null when none matches.
Category* named(Category* c, const std::string& name) {
    if (c->name() == name) {
        return c;
    }
    for (Category* child : c->children()) {
        if (Category* f = named(child, name)) {
            return f;
        }
    }
    return nullptr;
}

// Searches the tree at index system and throws instead of returning null, so a misspelled or
// deleted category fails the case with its name.
Category* named(AdvTimerFile& doc, std::size_t system, const std::string& name) {
    Category* c = named(doc.systems()[system]->root(), name);
    if (c == nullptr) {
        throw Error("no category " + name);
    }
    return c;
}

// What a copy computes that loads the file now and sets the same filter.
std::string totalsOfFreshLoad(MemoryFiles& files, const Clock& clock, const AdvTimerFile& like) {
    // Loads whatever the file holds now; categories are found by gid because this copy's pointers
    // differ from those in like.
    Copy fresh(files, clock);
    fresh.persistence.load(kDb);
    fresh.doc.setTimeSpan(like.timeSpan().kind, like.timeSpan().from, like.timeSpan().to);
    for (std::size_t i = 0; i < like.systems().size(); ++i) {
        // A filter category the file no longer holds, for example one deleted by the other copy,
        // makes this throw instead of comparing against an unfiltered list.
        Category* filter = fresh.doc.liveCategory(like.systems()[i]->filterCategory()->gid());
        if (filter == nullptr) {
            throw Error("the filter category is not in the file");
        }
        fresh.doc.setFilterCategory(fresh.doc.systems()[i], filter);
    }
    return totals(fresh.doc);
}

// The k-th session of the file filed on the category of that name in the projects tree.
Period* nthIn(AdvTimerFile& doc, const std::string& project, std::size_t k) {
    for (Period* s : doc.sessions()) {
        // k is counted down only on matching sessions, so k = 2 returns the third session filed on
        // that project in doc.sessions() order.
        if (s->categories()[0]->name() == project && k-- == 0) {
            return s;
        }
    }
    throw Error("too few sessions in " + project);
}

// Throws when nothing runs; otherwise returns the first of runningSessions.
Period* runningOne(AdvTimerFile& doc) {
    if (doc.runningSessions().empty()) {
        throw Error("no running session");
    }
    return doc.runningSessions().front();
}

void add(Copy& c, double start, double minutes, const std::string& project) {
    // One category in each of the three trees; minutes become days at 1440 per day, so 30 minutes
    // adds about 0.0208.
    Period* s = c.doc.newSession(start, {named(c.doc, 0, project), named(c.doc, 1, "Coding"), named(c.doc, 2, "Ann")});
    s->setStopRaw(start + minutes / 1440.0);
    c.doc.addSession(s);
}

// Forty sessions each in Design and in Customer B this week and a few last week, and one running session.
class MergeTotalsTest : public StorageTest {
protected:
    // Saves the seeded file through a copy, so every test starts by loading these sessions.
    MergeTotalsTest() {
        Copy seed(files, clock);
        seed.persistence.load(kDb);
        // Ten minutes apart and alternating, so each project gets forty sessions; i = 3 starts at
        // 6:30 on the 11th, lasts 8 minutes and goes to Customer B.
        for (int i = 0; i < 80; ++i) {
            add(seed, at(2024, 3, 11, 6) + i * 10 / 1440.0, 5 + i % 7, i % 2 == 0 ? "Design" : "Customer B");
        }
        for (int i = 0; i < 4; ++i) {
            add(seed, at(2024, 3, 5, 9 + i), 30, i % 2 == 0 ? "Design" : "Customer B");
        }
        // No stop is set, so this session stays running in the saved file.
        Period* run =
            seed.doc.newSession(at(2024, 3, 13, 8), {named(seed.doc, 0, "Design"), named(seed.doc, 1, "Meetings"),
                                                     named(seed.doc, 2, "Bob")});
        seed.doc.addSession(run);
        seed.persistence.save(kDb);
    }

    /// This week, in Customer A's subtree.
    static void filter(AdvTimerFile& doc) {
        doc.setTimeSpan(static_cast<int>(SpanKind::ThisWeek), 0, 0);
        doc.setFilterCategory(doc.systems()[0], named(doc, 0, "Customer A"));
    }
};

struct Case {
    const char* name;
    std::function<void(Copy&)> other; // what the other copy saves first
    std::function<void(Copy&)> own;   // what this copy has not saved yet
};

TEST_F(MergeTotalsTest, TotalsAndFilteredListAfterAMergeEqualAFreshLoad) {
    const Case cases[] = {
        {"sessions taken in inside and outside the filter",
         [](Copy& o) {
             add(o, at(2024, 3, 13, 6), 45, "Design");
             add(o, at(2024, 3, 13, 7), 20, "Customer B");
             add(o, at(2024, 3, 6, 7), 20, "Website");
         },
         [](Copy& a) { add(a, at(2024, 3, 12, 23), 30, "Website"); }},
        {"a counted and an uncounted session deleted by the other copy",
         [](Copy& o) {
             o.doc.deleteSession(nthIn(o.doc, "Design", 3));
             o.doc.deleteSession(nthIn(o.doc, "Customer B", 3));
         },
         [](Copy& a) { add(a, at(2024, 3, 12, 23), 30, "Design"); }},
        {"sessions moved into and out of the filter and changed in length",
         [](Copy& o) {
             o.doc.moveSession(nthIn(o.doc, "Customer B", 0), o.doc.systems()[0], named(o.doc, 0, "Design"));
             o.doc.moveSession(nthIn(o.doc, "Design", 1), o.doc.systems()[0], named(o.doc, 0, "Customer B"));
             Period* s = nthIn(o.doc, "Design", 5);
             o.doc.setStartStop(s, s->start(), s->stop() + 1 / 24.0);
             Period* old = nthIn(o.doc, "Design", 41); // last week's: moves into this week
             o.doc.setStartStop(old, at(2024, 3, 12, 20), at(2024, 3, 12, 21));
         },
         [](Copy&) {}},
        {"the running session stopped by the other copy", [](Copy& o) { o.doc.stopSession(runningOne(o.doc)); },
         [](Copy& a) { add(a, at(2024, 3, 12, 23), 30, "Design"); }},
        {"this copy's deletion, move and change taken back and applied again",
         [](Copy& o) { add(o, at(2024, 3, 13, 6), 45, "Design"); },
         [](Copy& a) {
             a.doc.deleteSession(nthIn(a.doc, "Design", 2));
             a.doc.moveSession(nthIn(a.doc, "Customer B", 2), a.doc.systems()[0], named(a.doc, 0, "Website"));
             Period* s = nthIn(a.doc, "Design", 7);
             a.doc.setStartStop(s, s->start() - 1 / 24.0, s->stop());
             a.doc.stopSession(runningOne(a.doc));
         }},
        {"a session this copy changed and the other copy deleted",
         [](Copy& o) { o.doc.deleteSession(nthIn(o.doc, "Design", 4)); },
         [](Copy& a) {
             Period* s = nthIn(a.doc, "Design", 4);
             a.doc.setStartStop(s, s->start(), s->stop() + 2 / 24.0);
         }},
        {"a session the other copy changed and this copy deleted",
         [](Copy& o) {
             o.doc.moveSession(nthIn(o.doc, "Design", 6), o.doc.systems()[0], named(o.doc, 0, "Customer B"));
         },
         [](Copy& a) { a.doc.deleteSession(nthIn(a.doc, "Design", 6)); }},
        {"the filter category renamed by the other copy",
         [](Copy& o) {
             o.doc.rename(named(o.doc, 0, "Customer A"), "Client A");
             add(o, at(2024, 3, 13, 6), 45, "Design");
         },
         [](Copy&) {}},
        {"a subtree moved out of the filter by the other copy",
         [](Copy& o) { o.doc.move(named(o.doc, 0, "Design"), named(o.doc, 0, "Customer B")); },
         [](Copy& a) { add(a, at(2024, 3, 12, 23), 30, "Design"); }},
        {"the filter category deleted by the other copy",
         [](Copy& o) { o.doc.deleteCategory(named(o.doc, 0, "Customer A")); },
         [](Copy& a) { add(a, at(2024, 3, 12, 23), 30, "Design"); }},
        {"more sessions moved in and out than are moved one by one",
         [](Copy& o) {
             std::vector<Period*> inDesign;
             std::vector<Period*> inCustomerB;
             for (std::size_t k = 0; k < 40; ++k) {
                 inDesign.push_back(nthIn(o.doc, "Design", k));
                 inCustomerB.push_back(nthIn(o.doc, "Customer B", k));
             }
             for (std::size_t k = 0; k < 40; ++k) {
                 o.doc.moveSession(inDesign[k], o.doc.systems()[0], named(o.doc, 0, "Customer B"));
                 o.doc.moveSession(inCustomerB[k], o.doc.systems()[0], named(o.doc, 0, "Design"));
             }
         },
         [](Copy& a) { a.doc.deleteSession(nthIn(a.doc, "Design", 0)); }},
    };
    // Restored before each case so one case's saves never reach the next.
    const std::string pristine = fileBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files.files[kDb] = pristine;
        // Both copies load the same bytes; other saves first, so a's save must merge other's
        // changes with its own unsaved ones.
        Copy a(files, clock);
        Copy other(files, clock);
        a.persistence.load(kDb);
        other.persistence.load(kDb);
        // Only a is filtered, so the merge has to keep a filtered list up to date;
        // totalsOfFreshLoad repeats a's time span and filter categories.
        filter(a.doc);
        c.other(other);
        other.persistence.save(kDb);
        c.own(a);
        a.persistence.save(kDb);
        // The string from totals covers the filtered list as well as the sums, so one comparison
        // checks both after the merge.
        EXPECT_EQ(totals(a.doc), totalsOfFreshLoad(files, clock, a.doc));
    }
}

// Two copies change sessions and trees at random and save in turn; after each merge one copy's totals and
// filtered list must be what a fresh load computes.
TEST_F(MergeTotalsTest, RandomChangesInTwoCopiesKeepTheTotalsOfAFreshLoad) {
    // A fixed seed makes every run draw the same changes, so a failing round repeats.
    std::mt19937 rng(7);
    // Uniform over 0 to n-1; n must be at least 1, which holds because deletions stop above twenty
    // sessions.
    auto pick = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    auto projectTree = [](AdvTimerFile& doc) {
        std::vector<Category*> all;
        doc.systems()[0]->root()->forSubtree([&](Category* c) { all.push_back(c); });
        return all;
    };
    int added = 0;
    auto change = [&](Copy& c, bool mayFilter) {
        AdvTimerFile& doc = c.doc;
        const std::vector<Category*> cats = projectTree(doc);
        Category* somewhere = cats[pick(cats.size())];
        Period* some = doc.sessions()[pick(doc.sessions().size())];
        // b draws from 0 to 7 and never changes a filter; a may draw 8 and reach the default case,
        // which moves its filter category.
        switch (pick(mayFilter ? 9 : 8)) {
        case 0:
            add(c, at(2024, 3, 4 + static_cast<int>(pick(9)), 6) + static_cast<double>(pick(600)) / 1440.0, 30,
                somewhere->name());
            break;
        case 1:
            // Deletes only above twenty sessions, so the list that some is picked from never
            // empties.
            if (doc.sessions().size() > 20) {
                doc.deleteSession(some);
            }
            break;
        case 2:
            doc.moveSession(some, doc.systems()[0], somewhere);
            break;
        case 3:
            // Only stopped sessions get a new start, moved earlier by 0, 1 or 2 whole days.
            if (some->stopped()) {
                doc.setStartStop(some, some->start() - static_cast<double>(pick(3)), some->stop());
            }
            break;
        case 4:
            // Stops the first running session if one exists, otherwise starts a new one, so
            // running sessions come and go across rounds.
            if (!doc.runningSessions().empty()) {
                doc.stopSession(doc.runningSessions().front());
            } else {
                doc.addSession(
                    doc.newSession(at(2024, 3, 13, 9), {somewhere, named(doc, 1, "Coding"), named(doc, 2, "Bob")}));
            }
            break;
        case 5:
            doc.addChild(somewhere, "Added " + std::to_string(++added));
            break;
        case 6: {
            Category* target = cats[pick(cats.size())];
            // The move is made only when canMove returns 0; any other result leaves the tree
            // unchanged for this draw.
            if (AdvTimerFile::canMove(somewhere, target) == 0) {
                doc.move(somewhere, target);
            }
            break;
        }
        case 7:
            // Never deletes the root, and only while the project tree has more than six
            // categories.
            if (!somewhere->isRoot() && cats.size() > 6) {
                doc.deleteCategory(somewhere);
            }
            break;
        default:
            doc.setFilterCategory(doc.systems()[0], somewhere);
            break;
        }
    };
    Copy a(files, clock);
    Copy b(files, clock);
    a.persistence.load(kDb);
    b.persistence.load(kDb);
    filter(a.doc);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // Counts down pick(4) times, so zero to three changes; the save that follows runs even
        // with none.
        for (std::size_t k = pick(4); k-- > 0;) {
            change(b, false);
        }
        b.persistence.save(kDb);
        for (std::size_t k = pick(4); k-- > 0;) {
            change(a, true);
        }
        a.persistence.save(kDb);
        // ASSERT ends the test at the first round that differs, since later rounds build on that
        // state.
        ASSERT_EQ(totals(a.doc), totalsOfFreshLoad(files, clock, a.doc));
    }
}

} // namespace
