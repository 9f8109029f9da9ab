// Several processes write to one database at the same time, through the same locked merge-save as the
// program; some are killed in the middle. Nothing that a finished save held may be lost or duplicated.
#include "CliProcess.h"

#include "core/database/Persistence.h"
#include "core/util/Error.h"
#include "platform/PosixFileAccess.h"

#include <functional>
#include <map>
#include <random>
#include <set>

using namespace horvik;
using namespace horvik::cli::testing;

namespace {

// Minute m of 2024-01-01 as "YYYY-MM-DD hh:mm:ss": each writer and round gets its own start time.
std::string minuteText(int m) {
    return core::formatXmlDateTime(core::encodeDateTime({2024, 1, 1, 0, 0, 0, 0}) + m / 1440.0);
}

struct Loaded {
    std::multiset<std::string> starts;
    std::set<std::int32_t> gids;
    std::size_t sessions = 0;
};

Loaded loadAll(const std::string& path) {
    core::FixedClock clock(45000);
    core::AdvTimerFile doc(clock);
    platform::PosixFileAccess files;
    core::Persistence p(doc, files);
    p.load(path);
    Loaded l;
    for (const core::Period* s : doc.sessions()) {
        l.starts.insert(core::formatXmlDateTime(s->start()));
        l.gids.insert(s->gid());
        ++l.sessions;
    }
    return l;
}

// Starts `count` writer processes, each running `rounds(w)` (which returns its number of failed commands), and
// expects every one to finish without a failure.
void runWriters(int count, const std::function<int(int w)>& rounds) {
    std::vector<pid_t> writers;
    for (int w = 0; w < count; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::_exit(rounds(w));
        }
        writers.push_back(pid);
    }
    for (pid_t pid : writers) {
        EXPECT_EQ(waitFor(pid), 0);
    }
}

// 0 when the command ran and succeeded, else 1.
int failureOf(const std::vector<std::string>& args, const std::string& out, const std::string& err) {
    const pid_t child = spawnCli(args, out, err);
    return child > 0 && waitFor(child) == 0 ? 0 : 1;
}

std::vector<std::string> addArgs(const std::string& db, int minute) {
    return {"add-session", db,         "--start", minuteText(minute), "--stop", minuteText(minute + 1),
            "--cat",       "Projects", "--cat",   "Coding",           "--cat",  "Ann"};
}

} // namespace

TEST(ConcurrentWriters, EverySessionLandsExactlyOnce) {
    constexpr int kWriters = 4;
    constexpr int kRounds = 15;
    TempDir dir;
    const std::string db = dir / "shared.ppe";
    writeSampleDatabase(db);
    runWriters(kWriters, [&](int w) {
        int failures = 0;
        for (int r = 0; r < kRounds; ++r) {
            const int minute = (w * kRounds + r) * 2;
            failures += failureOf(addArgs(db, minute), dir / ("out" + std::to_string(w)),
                                  dir / ("err" + std::to_string(w)));
        }
        return failures;
    });
    const Loaded l = loadAll(db);
    EXPECT_EQ(l.sessions, 2u + kWriters * kRounds);
    EXPECT_EQ(l.gids.size(), l.sessions);
    for (int m = 0; m < kWriters * kRounds; ++m) {
        EXPECT_EQ(l.starts.count(minuteText(m * 2)), 1u) << minuteText(m * 2);
    }
}

TEST(ConcurrentWriters, KilledWritersNeverLoseOrDuplicateAFinishedSave) {
    constexpr int kWriters = 120;
    TempDir dir;
    const std::string db = dir / "shared.ppe";
    writeSampleDatabase(db);
    std::mt19937 rng(2024);
    std::map<pid_t, int> running; // pid -> minute
    std::set<int> finished;
    std::set<int> attempted;
    int kills = 0;
    for (int i = 0; i < kWriters; ++i) {
        const int minute = i * 2;
        const pid_t pid = spawnCli(addArgs(db, minute), dir / "out", dir / "err");
        ASSERT_GT(pid, 0);
        running[pid] = minute;
        attempted.insert(minute);
        if (rng() % 3 == 0) {
            ::usleep(static_cast<useconds_t>(rng() % 20000));
            ::kill(pid, SIGKILL);
            ++kills;
        }
        if (running.size() >= 3 || i == kWriters - 1) {
            for (auto& [p, m] : running) {
                if (waitFor(p) == 0) {
                    finished.insert(m);
                }
            }
            running.clear();
        }
    }
    // One more writer repairs whatever a killed one left at the end of the file.
    ASSERT_EQ(runCli(addArgs(db, 100000)).code, 0);
    finished.insert(100000);
    attempted.insert(100000);
    Loaded l;
    ASSERT_NO_THROW(l = loadAll(db));
    EXPECT_EQ(l.gids.size(), l.sessions);
    for (int m : finished) {
        EXPECT_EQ(l.starts.count(minuteText(m)), 1u) << "lost " << minuteText(m);
    }
    for (const std::string& s : l.starts) {
        EXPECT_EQ(l.starts.count(s), 1u) << "duplicated " << s;
    }
    EXPECT_GT(kills, 10);
    RecordProperty("kills", kills);
    RecordProperty("finished", static_cast<int>(finished.size()));
}

TEST(ConcurrentWriters, CategoriesAddedAtTheSameMomentKeepTheirSessions) {
    constexpr int kWriters = 2;
    constexpr int kRounds = 6;
    TempDir dir;
    const std::string db = dir / "shared.ppe";
    writeSampleDatabase(db);
    runWriters(kWriters, [&](int w) {
        int failures = 0;
        const std::string out = dir / ("out" + std::to_string(w));
        const std::string err = dir / ("err" + std::to_string(w));
        for (int r = 0; r < kRounds; ++r) {
            // Each copy files a session on the category it has just made, found again by its path.
            const std::string name = "W" + std::to_string(w) + "-" + std::to_string(r);
            const int minute = (w * kRounds + r) * 2;
            failures += failureOf({"add-category", db, "--parent", "Customer B", "--name", name}, out, err);
            failures += failureOf({"add-session", db, "--start", minuteText(minute), "--stop", minuteText(minute + 1),
                                   "--cat", "Customer B \\ " + name, "--cat", "Coding", "--cat", "Ann"},
                                  out, err);
        }
        return failures;
    });
    core::FixedClock clock(45000);
    core::AdvTimerFile doc(clock);
    platform::PosixFileAccess files;
    core::Persistence(doc, files).load(db);
    std::map<std::string, int> categories;      // name -> how many categories carry it
    std::map<std::string, std::string> filedOn; // session start -> the name of its project category
    for (const core::CatSys* s : doc.systems()) {
        s->root()->forSubtree([&](core::Category* c) { ++categories[c->name()]; });
    }
    for (const core::Period* s : doc.sessions()) {
        filedOn[core::formatXmlDateTime(s->start())] = s->categories()[0]->name();
    }
    for (int w = 0; w < kWriters; ++w) {
        for (int r = 0; r < kRounds; ++r) {
            const std::string name = "W" + std::to_string(w) + "-" + std::to_string(r);
            EXPECT_EQ(categories[name], 1) << name;
            EXPECT_EQ(filedOn[minuteText((w * kRounds + r) * 2)], name);
        }
    }
}
