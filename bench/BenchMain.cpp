// horvik-bench: generates databases of 10,000, 100,000 and 1,000,000 sessions and times what the user waits
// for with such a file: loading it, saving, saving after another copy appended, starting and stopping a
// session, exporting it as XML, changing the filter, and running horvik-cli (built beside it) as a script
// does. Each figure is printed as one line on stdout; notes and the comparison with the targets go to stderr.
//
//   horvik-bench                 all three sizes
//   horvik-bench N...            only these sizes (quicker while working on one hot spot)
//   horvik-bench --targets F...  the targets over the figures that runs of both bench programs wrote to F...
#include "DatabaseGenerator.h"
#include "Measure.h"
#include "Targets.h"

#include "core/database/Persistence.h"
#include "core/database/XmlExport.h"
#include "core/exchange/ImportPlan.h"
#include "core/exchange/TimewarriorReader.h"
#include "core/lists/PlanRows.h"
#include "core/model/AdvTimerFile.h"
#include "core/records/Bytes.h"
#include "core/records/RecordTags.h"
#include "core/reports/Activity.h"
#include "core/reports/Calendar.h"
#include "core/reports/DayList.h"
#include "core/reports/RealTime.h"
#include "core/reports/Statistics.h"
#include "core/reports/Timesheet.h"
#include "core/time/Clock.h"
#include "core/time/DateTime.h"
#include "platform/PosixFileAccess.h"
#include "platform/PosixTimeZones.h"
#include "platform/ProcessMemory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace horvik::bench {

namespace {

namespace fs = std::filesystem;

// Other engineers build on the same two cores, so the small cases, which cost little, get many runs to steady
// their medians; the million-session case takes most of the time make bench may use and gets the fewest.
int runsFor(std::size_t n) {
    return n >= 1000000 ? 7 : n >= 100000 ? 11 : 21;
}

// One start and stop takes about a microsecond; a run times this many and reports the time of one.
constexpr int kStartStopsPerRun = 200;
// One refresh of the real-time panel takes about a microsecond; a run times this many.
constexpr int kRefreshesPerRun = 1000;
// What the other copy appends before a merge_save.
constexpr int kOtherCopySessions = 1000;
constexpr std::size_t kTodoItems = 100000;   // the to-do benchmarks stop growing here
constexpr std::size_t kCliTreeSize = 100000; // the size cli_tree is timed at
constexpr int kCliStartRuns = 21;

volatile std::uint64_t g_sink = 0; // keeps the compiler from dropping work whose result is unused
bool g_onlyMergeSave = false;      // --only merge_save: profiling one line needs no other

// --- read_floor ----------------------------------------------------------------------------------------------

// Visits every record and field header, as any reader of the file must, and does nothing with them.
std::uint64_t walkRecords(const std::uint8_t* p, std::size_t size, int depth) {
    std::uint64_t sum = 0;
    std::size_t pos = 0;
    while (size - pos >= 8) {
        const auto len = static_cast<std::size_t>(static_cast<std::uint32_t>(core::bytes::getI32(p + pos)));
        if (len < 8 || len > size - pos) {
            break;
        }
        const std::uint32_t tag = core::bytes::getU32(p + pos + 4);
        sum += tag;
        if (core::tags::has(tag, core::tags::kContainer) && depth < 8) {
            sum += walkRecords(p + pos + 8, len - 8, depth + 1);
        }
        pos += len;
    }
    return sum;
}

// The least any load must do: one read of the whole file into fresh memory, and a walk over its records.
void readAndWalk(const std::string& path, core::FileAccess& files) {
    auto file = files.openForRead(path);
    const std::int64_t size = file ? file->size() : -1;
    if (size < 0) {
        throw std::runtime_error("cannot open " + path);
    }
    const auto n = static_cast<std::size_t>(size);
    std::unique_ptr<std::uint8_t, decltype(&std::free)> buffer(static_cast<std::uint8_t*>(std::malloc(n + 1)),
                                                               &std::free);
    if (!buffer || !file->readAt(0, buffer.get(), n)) {
        throw std::runtime_error("cannot read " + path);
    }
    g_sink = g_sink + walkRecords(buffer.get(), n, 0);
}

// --- load, in a fresh process ------------------------------------------------------------------------------

// The child's side: loads the file `runs` times, each into a new document, and prints the process's peak RSS
// and the times. Started with exec, not only fork: a forked child starts with the parent's resident
// pages as its high-water mark, while an exec'd one counts only what loading needs.
int loadChild(const std::string& path, int runs) {
    platform::PosixFileAccess files;
    core::FixedClock clock(benchNow());
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        auto doc = std::make_unique<core::AdvTimerFile>(clock);
        core::Persistence persistence(*doc, files);
        times.push_back(timeMs([&] { persistence.load(path); }));
    }
    std::printf("%.3f", peakRssMb());
    for (double ms : times) {
        std::printf(" %.6f", ms);
    }
    std::printf("\n");
    return 0;
}

struct ChildLoad {
    std::vector<double> times;
    double peakMb = 0;
};

ChildLoad loadInFreshProcess(const std::string& path, int runs) {
    int out[2];
    if (::pipe(out) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::string self = "/proc/self/exe";
    std::string mode = "--load-child";
    std::string runsText = std::to_string(runs);
    std::string pathCopy = path;
    char* argv[] = {self.data(), mode.data(), pathCopy.data(), runsText.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        throw std::runtime_error("cannot start the load child");
    }
    std::string text;
    char chunk[256];
    for (ssize_t got; (got = ::read(out[0], chunk, sizeof chunk)) != 0;) {
        if (got > 0) {
            text.append(chunk, static_cast<std::size_t>(got));
        } else if (errno != EINTR) {
            break;
        }
    }
    ::close(out[0]);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("the load child failed");
    }
    ChildLoad result;
    std::istringstream fields(text);
    fields >> result.peakMb;
    for (double ms = 0; fields >> ms;) {
        result.times.push_back(ms);
    }
    if (result.times.size() != static_cast<std::size_t>(runs)) {
        throw std::runtime_error("the load child printed: " + text);
    }
    return result;
}

// --- horvik-cli as a whole process ----------------------------------------------------------------------

// The command-line tool built beside this program; empty when it was not built.
std::string cliProgram() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    const fs::path cli = self.parent_path() / "horvik-cli";
    return !ec && fs::exists(cli) ? cli.string() : std::string();
}

// Milliseconds from starting `program` with `args` until it ended, its output thrown away; it must exit 0.
double timeProcess(const std::string& program, std::vector<std::string> args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string name = program;
    std::vector<char*> argv{name.data()};
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    int spawned = 0;
    const double ms = timeMs([&] {
        spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        if (spawned == 0) {
            ::waitpid(pid, &status, 0);
        }
    });
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(program + " " + (args.empty() ? std::string() : args.front()) + " failed");
    }
    return ms;
}

// --- The benchmarks on one file ---------------------------------------------------------------------------

// For each system a category one or two levels below the root, varied by i.
std::vector<core::Category*> categoriesFor(const core::AdvTimerFile& doc, std::size_t i) {
    std::vector<core::Category*> out;
    for (const core::CatSys* system : doc.systems()) {
        core::Category* c = system->root();
        for (int level = 0; level < 2 && !c->children().empty(); ++level) {
            c = c->children()[(i + static_cast<std::size_t>(level)) % c->children().size()];
        }
        out.push_back(c);
    }
    return out;
}

void addFinishedSession(core::AdvTimerFile& doc, double start, std::size_t i) {
    core::Period* session = doc.newSession(start, categoriesFor(doc, i));
    session->setStopRaw(start + 25 * core::kOneMinute);
    doc.addSession(session);
}

class SizeBench {
public:
    SizeBench(std::string path, std::size_t n, std::int64_t fileBytes)
        : m_path(std::move(path)), m_n(n), m_runs(runsFor(n)), m_fileBytes(fileBytes) {}

    void run() {
        if (g_onlyMergeSave) {
            mergeSave();
            return;
        }
        readFloor();
        load();
        if (m_n == kCliTreeSize) {
            cliTree();
        }
        onLoadedDocument();
        mergeSave();
        if (m_n == 10000) {
            importTimewarrior();
        }
    }

private:
    void readFloor() {
        std::vector<double> times;
        for (int r = 0; r < m_runs; ++r) {
            times.push_back(timeMs([&] { readAndWalk(m_path, m_files); }));
        }
        report("read_floor", times, peakRssMb());
    }

    void load() {
        const ChildLoad child = loadInFreshProcess(m_path, m_runs);
        // The size of the file goes with it, for the check of the memory a load takes.
        char fileMb[64];
        std::snprintf(fileMb, sizeof fileMb, "file_mb=%.1f", static_cast<double>(m_fileBytes) / (1024.0 * 1024.0));
        report("load", child.times, child.peakMb, fileMb);
    }

    // The benchmarks that work on one loaded document, in an order where none is disturbed by what an earlier
    // one added: the export and the filter see exactly n sessions.
    // The whole process of printing the trees with their totals, as a script calls the tool.
    void cliTree() {
        const std::string cli = cliProgram();
        if (cli.empty()) {
            std::fprintf(stderr, "# horvik-cli was not built beside horvik-bench: no cli_tree\n");
            return;
        }
        std::vector<double> times;
        for (int r = 0; r < m_runs; ++r) {
            times.push_back(timeProcess(cli, {"tree", m_path}));
        }
        report("cli_tree", times, 0);
    }

    void onLoadedDocument() {
        core::FixedClock clock(benchNow());
        core::AdvTimerFile doc(clock);
        core::Persistence persistence(doc, m_files);
        persistence.load(m_path);

        std::vector<double> times;
        for (int r = 0; r < m_runs; ++r) {
            times.push_back(timeMs([&] { g_sink = g_sink + core::buildXml(doc, false).size(); }));
        }
        report("xml_export", times, peakRssMb());

        // Alternate between two customers so every run is a real change of the filter.
        core::CatSys* projects = doc.systems().at(0);
        core::Category* root = projects->root();
        times.clear();
        for (int r = 0; r < m_runs; ++r) {
            core::Category* customer = root->children().at(static_cast<std::size_t>(r % 2));
            times.push_back(timeMs([&] { doc.setFilterCategory(projects, customer); }));
        }
        doc.setFilterCategory(projects, root);
        report("filter_change", times, peakRssMb());

        reports(doc, clock);
        calendar(doc, clock);

        times.clear();
        for (int r = 0; r < m_runs; ++r) {
            addFinishedSession(doc, clock.now() + r * core::kOneHour, static_cast<std::size_t>(r));
            times.push_back(timeMs([&] { persistence.save(m_path); }));
        }
        report("save_one", times, peakRssMb());

        startStop(doc, clock);
        todoList(doc, clock);
        realTimeRefresh(doc, clock);
    }

    // The statistics window's layers (days, hours of the day) and a year's timesheet over every session.
    void reports(core::AdvTimerFile& doc, core::FixedClock& clock) {
        const auto translate = [](const std::string& key) { return key; };
        for (const auto& [name, unit] : {std::pair{"stats_days", core::StatUnit::Days},
                                         std::pair{"stats_hours", core::StatUnit::HoursOfDay}}) {
            std::vector<double> times;
            for (int r = 0; r < m_runs; ++r) {
                times.push_back(timeMs([&] {
                    g_sink = g_sink + core::computeStatistics(doc, unit, nullptr, clock.now(), translate).layers.size();
                }));
            }
            report(name, times, peakRssMb());
        }
        std::vector<double> times;
        for (int r = 0; r < m_runs; ++r) {
            times.push_back(timeMs([&] {
                const core::Timesheet sheet =
                    core::computeTimesheet(doc, {2, 1, 0}, clock.now() - 364, 52, clock.now());
                g_sink = g_sink + sheet.rows.size();
            }));
        }
        report("timesheet_52w", times, peakRssMb());

        times.clear();
        for (int r = 0; r < m_runs; ++r) {
            times.push_back(timeMs([&] {
                g_sink = g_sink + core::computeActivity(doc, *doc.systems().at(0), core::ActivityBucket::Days,
                                                        clock.now())
                                      .categoriesWithData();
            }));
        }
        report("activity_days", times, peakRssMb());
    }

    // The real-time panel's periodic refresh, two weeks after everything the other benchmarks add: a week with
    // the same twenty sessions and one running at every size, so only the document's size differs.
    void realTimeRefresh(core::AdvTimerFile& doc, core::FixedClock& clock) {
        const double now = std::floor(clock.now()) + 14 + 12 * core::kOneHour;
        const double sunday = core::weekStartDay(now);
        for (std::size_t i = 0; i < 20; ++i) {
            addFinishedSession(doc, sunday + static_cast<double>(i % 4) + 8 * core::kOneHour + static_cast<double>(i) *
                                                                                                core::kOneMinute, i);
        }
        doc.addSession(doc.newSession(now - core::kOneHour, categoriesFor(doc, 0)));
        core::RealTimeStat stat;
        stat.collect(doc, now);
        std::vector<double> times;
        for (int r = 0; r < m_runs; ++r) {
            const double ms = timeMs([&] {
                for (int i = 0; i < kRefreshesPerRun; ++i) {
                    g_sink = g_sink + static_cast<std::uint64_t>(stat.refresh(doc, now + i * core::kOneSecond).running);
                }
            });
            times.push_back(ms / kRefreshesPerRun);
        }
        report("rtstat_refresh", times, peakRssMb());
    }

    // The calendar's five weeks around today and the manual entry's list of yesterday's sessions, as each is
    // computed anew after every change of the document.
    void calendar(core::AdvTimerFile& doc, core::FixedClock& clock) {
        const core::CalendarGrid grid(clock.now(), 6);
        std::vector<double> times;
        for (int r = 0; r < m_runs; ++r) {
            times.push_back(timeMs([&] {
                const auto days = core::calendarDays(doc, grid.firstDay(), grid.dayCount(), {true, true});
                g_sink = g_sink + days.size() + days.back().sessions.size();
            }));
        }
        report("calendar_month", times, peakRssMb());
        const int yesterday = core::dayNumber(clock.now()) - 1;
        times.clear();
        for (int r = 0; r < m_runs; ++r) {
            times.push_back(timeMs([&] { g_sink = g_sink + core::dayListSessions(doc, yesterday).size(); }));
        }
        report("day_list", times, peakRssMb());
    }

    // The to-do list of up to 100,000 items: showing it, sorting it by another column, completing one item
    // (the change and the list shown again).
    void todoList(core::AdvTimerFile& doc, core::FixedClock& clock) {
        const std::size_t items = std::min<std::size_t>(m_n, kTodoItems);
        for (std::size_t i = 0; i < items; ++i) {
            core::Plan* item = doc.newItem(categoriesFor(doc, i));
            item->text = "Item " + std::to_string((i * 7919) % items);
            item->priority = static_cast<std::int32_t>(1 + i % 9);
            item->dueDate = i % 3 == 0 ? 0 : std::floor(clock.now()) + static_cast<double>(i % 60);
            doc.addItem(item);
        }
        std::vector<double> open;
        std::vector<double> sort;
        std::vector<double> complete;
        for (int r = 0; r < m_runs; ++r) {
            doc.todoSort() = core::PlanSort{};
            open.push_back(timeMs([&] { g_sink = g_sink + core::planRows(doc, doc.todoSort()).size(); }));
            const int column = r % 2 == 0 ? core::PlanSort::kText : core::PlanSort::kFirstCategory;
            sort.push_back(timeMs([&] {
                doc.todoSort().clickColumn(column);
                g_sink = g_sink + core::planRows(doc, doc.todoSort()).size();
            }));
            core::Plan* item = doc.items()[static_cast<std::size_t>(r) % doc.items().size()];
            complete.push_back(timeMs([&] {
                doc.setCompleted(item, item->isCompleted() ? 0 : 1);
                g_sink = g_sink + core::planRows(doc, doc.todoSort()).size();
            }));
        }
        report("todo_open", open, peakRssMb());
        report("todo_sort", sort, peakRssMb());
        report("todo_complete", complete, peakRssMb());
    }

    // Each run starts from the same file, opened by two copies of the program: the other copy appends sessions
    // and saves; then this copy, with one unsaved session of its own, saves and so takes in the other copy's
    // records first. Starting over keeps the file at n sessions instead of growing it by a thousand per run.
    void mergeSave() {
        const std::string pristine = m_path + ".pristine";
        fs::copy_file(m_path, pristine, fs::copy_options::overwrite_existing);
        std::vector<double> times;
        for (int r = 0; r < m_runs; ++r) {
            fs::copy_file(pristine, m_path, fs::copy_options::overwrite_existing);
            core::FixedClock clock(benchNow());
            core::AdvTimerFile doc(clock);
            core::Persistence persistence(doc, m_files);
            persistence.load(m_path);
            core::AdvTimerFile other(clock);
            core::Persistence otherPersistence(other, m_files);
            otherPersistence.load(m_path);

            const double day = benchNow() + 1;
            for (int i = 0; i < kOtherCopySessions; ++i) {
                addFinishedSession(other, day + i * core::kOneMinute / 2, static_cast<std::size_t>(i));
            }
            otherPersistence.save(m_path);
            addFinishedSession(doc, day + 0.5, static_cast<std::size_t>(r));
            times.push_back(timeMs([&] { persistence.save(m_path); }));
        }
        fs::remove(pristine);
        report("merge_save", times, peakRssMb());
    }

    // A Timewarrior export of 10,000 tagged intervals, read, planned and applied to the loaded database: what
    // a user switching trackers waits for.
    void importTimewarrior() {
        constexpr int kIntervals = 10000;
        const char* tags[] = {"write", "review", "mail", "plan", "call", "fix", "meet"};
        const auto stamp = [](std::int64_t s) {
            const core::CivilDateTime c =
                core::decodeDateTime(core::encodeDate(2023, 1, 1) + static_cast<double>(s) * core::kOneSecond);
            char b[32];
            std::snprintf(b, sizeof b, "%04d%02d%02dT%02d%02d%02dZ", c.year, c.month, c.day, c.hour, c.minute,
                          c.second);
            return std::string(b);
        };
        std::string json = "[\n";
        std::int64_t second = 0;
        for (int i = 0; i < kIntervals; ++i) {
            const std::int64_t length = 60 + (i * 7919) % 7200;
            json += (i > 0 ? ",\n" : "") + std::string(R"({"id":1,"start":")") + stamp(second) + R"(","end":")" +
                    stamp(second + length) + R"(","tags":[")" + tags[i % 7] + "\"]}";
            second += length + 30;
        }
        json += "\n]\n";
        const platform::PosixTimeZones zones;
        std::vector<double> times;
        for (int r = 0; r < 5; ++r) {
            core::FixedClock clock(benchNow());
            core::AdvTimerFile doc(clock);
            core::Persistence persistence(doc, m_files);
            persistence.load(m_path);
            times.push_back(timeMs([&] {
                const core::ImportPlan plan = core::planImport(doc, core::readTimewarrior(json, {}, zones));
                core::applyImport(doc, plan);
                g_sink = g_sink + plan.sessions.size();
            }));
        }
        report("import_timewarrior_10k", times, peakRssMb());
    }

    void startStop(core::AdvTimerFile& doc, core::FixedClock& clock) {
        const std::vector<core::Category*> categories = categoriesFor(doc, 1);
        std::vector<double> times;
        for (int r = 0; r < m_runs; ++r) {
            const double ms = timeMs([&] {
                for (int i = 0; i < kStartStopsPerRun; ++i) {
                    core::Period* session = doc.newSession(clock.now(), categories);
                    doc.addSession(session);
                    doc.setCurrentSession(session);
                    clock.advance(core::kOneMinute);
                    doc.stopSession(session);
                }
            });
            times.push_back(ms / kStartStopsPerRun);
        }
        report("start_stop", times, peakRssMb());
    }

    void report(const std::string& name, const std::vector<double>& times, double peakMb, std::string_view extra = {}) {
        printFigure(name, m_n, median(times), peakMb, extra);
        if (times.size() > 1) {
            const auto [low, high] = std::minmax_element(times.begin(), times.end());
            std::fprintf(stderr, "#   %s n=%zu: %zu runs, %s to %s ms\n", name.c_str(), m_n, times.size(),
                         formatMs(*low).c_str(), formatMs(*high).c_str());
        }
    }

    std::string m_path;
    std::size_t m_n;
    int m_runs;
    std::int64_t m_fileBytes;
    platform::PosixFileAccess m_files;
};

// What every run of the tool costs before its command does much: the process, the language pack, the options.
// Timed on the status of a database without sessions, with a settings folder that holds nothing.
void cliStart(const std::string& folder, core::FileAccess& files) {
    const std::string cli = cliProgram();
    if (cli.empty()) {
        std::fprintf(stderr, "# horvik-cli was not built beside horvik-bench: no cli_start\n");
        return;
    }
    const std::string path = folder + "/empty.ppe";
    const std::string settings = folder + "/settings";
    fs::create_directories(settings);
    generateTeamDatabase(path, 0, files);
    std::vector<double> times;
    for (int r = 0; r < kCliStartRuns; ++r) {
        times.push_back(timeProcess(cli, {"status", path, "--settings", settings}));
    }
    printFigure("cli_start", 0, median(times), 0);
    fs::remove(path);
    // The tool started without a command: the process, its loading and linking, so what a command adds on
    // top can be told from what the machine charges for any start.
    times.clear();
    for (int r = 0; r < kCliStartRuns; ++r) {
        times.push_back(timeProcess(cli, {"--version"}));
    }
    printFigure("cli_version", 0, median(times), 0);
}

std::string makeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "horvik-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    return pattern;
}

int runAll(const std::vector<std::size_t>& sizes) {
    const std::string folder = makeTempFolder();
    try {
        platform::PosixFileAccess files;
        cliStart(folder, files);
        for (std::size_t n : sizes) {
            const std::string path = folder + "/team-" + std::to_string(n) + ".ppe";
            GeneratedDatabase db;
            const double ms = timeMs([&] { db = generateTeamDatabase(path, n, files); });
            std::fprintf(stderr,
                         "# n=%zu: %.1f MB file, %zu categories, %zu to-do items, %zu change records, %zu appends; "
                         "generated in %.1f s\n",
                         n, static_cast<double>(db.bytes) / (1024.0 * 1024.0), db.categories, db.todos, db.changes,
                         db.saves, ms / 1000);
            SizeBench(path, n, db.bytes).run();
            fs::remove(path);
        }
    } catch (...) {
        fs::remove_all(folder);
        throw;
    }
    fs::remove_all(folder);
    Figures figures;
    figures.read(printedFigures());
    printTargets(figures, stderr, Unmeasured::Skip);
    return 0;
}

} // namespace

} // namespace horvik::bench

int main(int argc, char** argv) {
    using namespace horvik::bench;
    // As the programs do, so a load is timed with the memory it gets there.
    horvik::platform::keepFreedMemoryForReuse();
    try {
        if (argc == 4 && std::strcmp(argv[1], "--load-child") == 0) {
            return loadChild(argv[2], std::atoi(argv[3]));
        }
        // The summary of a full run: the targets over what both bench programs printed on standard output.
        if (argc >= 2 && std::strcmp(argv[1], "--targets") == 0) {
            Figures figures;
            for (int i = 2; i < argc; ++i) {
                std::ifstream file(argv[i]);
                if (!file) {
                    throw std::runtime_error(std::string("cannot read ") + argv[i]);
                }
                std::ostringstream text;
                text << file.rdbuf();
                figures.read(text.str());
            }
            printTargets(figures, stdout, Unmeasured::Show);
            return 0;
        }
        // Keeps a generated database, so that --load-child can time or profile two builds on the same file.
        if (argc == 4 && std::strcmp(argv[1], "--make-file") == 0) {
            horvik::platform::PosixFileAccess files;
            generateTeamDatabase(argv[3], static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10)), files);
            return 0;
        }
        std::vector<std::size_t> sizes;
        int first = 1;
        if (argc >= 3 && std::strcmp(argv[1], "--only") == 0 && std::strcmp(argv[2], "merge_save") == 0) {
            g_onlyMergeSave = true;
            first = 3;
        }
        for (int i = first; i < argc; ++i) {
            sizes.push_back(static_cast<std::size_t>(std::strtoull(argv[i], nullptr, 10)));
        }
        if (sizes.empty()) {
            sizes = {10000, 100000, 1000000};
        }
        return runAll(sizes);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "horvik-bench: %s\n", e.what());
        return 1;
    }
}
