/*
 * Builds a synthetic team database on disk for the benchmarks. It first writes three fixed
 * category trees with saveAs, then spreads the requested number of sessions evenly over five years
 * of working days, saving after every few days. Ten scripted renames, moves and to-do changes are
 * mixed in between. The clock, document, persistence and random stream live in one Generator that
 * is used once per file. The returned counts and file size are what the bench prints, and benchNow
 * gives the moment every benchmark's clock is set to.
 */
#include "DatabaseGenerator.h"

#include "core/model/AdvTimerFile.h"
#include "core/database/Persistence.h"
#include "core/time/Clock.h"
#include "core/time/DateTime.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <vector>

namespace horvik::bench {

namespace {

// One category of a fixed tree; an empty children list makes it a leaf.
struct Node {
    const char* name;
    std::vector<Node> children;
};

// Names are unique across the trees so the scripted changes below can find them by name.
const Node kProjects{
    "Projects",
    {{"Alder Logistics",
      {{"Warehouse portal", {{"Concept", {}}, {"Build", {}}, {"Rollout", {}}}},
       {"Fleet app", {}},
       {"Support contract", {}}}},
     {"Birch Insurance", {{"Claims redesign", {{"Analysis", {}}, {"Implementation", {}}}}, {"Data migration", {}}}},
     {"Cedar Health", {{"Patient portal", {}}, {"Security audit", {}}}},
     {"Delta Foods", {{"Web shop", {{"Shop design", {}}, {"Shop build", {}}}}, {"Maintenance", {}}}},
     {"Elm Energy", {{"Metering dashboard", {}}, {"Tender", {}}}},
     {"Internal", {{"Training", {}}, {"Holidays", {}}, {"Sick leave", {}}}}}};

const Node kActivities{"Activities",
                       {{"Development", {{"Coding", {}}, {"Code review", {}}, {"Testing", {}}, {"Debugging", {}}}},
                        {"Design", {{"User experience", {}}, {"Architecture", {}}}},
                        {"Communication", {{"Meetings", {}}, {"E-mail", {}}, {"Phone", {}}}},
                        {"Management", {{"Planning", {}}, {"Reporting", {}}, {"Travel", {}}}},
                        {"Support", {{"Hotline", {}}, {"Bug triage", {}}}}}};

const Node kUsers{"Users",
                  {{"Berlin office", {{"Anna", {}}, {"Ben", {}}, {"Clara", {}}, {"David", {}}, {"Eva", {}}}},
                   {"Lisbon office", {{"Filipe", {}}, {"Inês", {}}, {"João", {}}, {"Marta", {}}}},
                   {"Contractors", {{"Kai", {}}, {"Lena", {}}}}}};

constexpr int kFirstYear = 2019;
constexpr int kYears = 5;
// A save after about this many sessions, but at least every few weeks of working days.
constexpr std::size_t kSessionsPerSave = 5000;
constexpr std::size_t kMaxDaysPerSave = 20;

// The categories of one system split by shape, so pick can weight leaves over inner categories.
struct Tree {
    core::CatSys* system = nullptr;
    std::vector<core::Category*> leaves;
    std::vector<core::Category*> inner; // below the root, with children
};

class Generator {
public:
    // The clock starts at the first generated year and is reset to each day before its sessions
    // are added.
    Generator(std::size_t sessions, core::FileAccess& files)
        : m_clock(core::encodeDate(kFirstYear, 1, 1)), m_doc(m_clock), m_persistence(m_doc, files),
          m_sessions(sessions) {
        m_doc.seedGids(20190101);
    }

    GeneratedDatabase write(const std::string& path) {
        buildTree(kProjects, false);
        buildTree(kActivities, false);
        buildTree(kUsers, true);
        m_persistence.saveAs(path);

        // With about 1,300 working days and 1,000,000 sessions, perDay is 766, so 5000/766 gives a
        // save every 6 days; 10,000 sessions give 7 per day and 714 days, which is clamped to 20.
        const std::vector<int> days = workingDays();
        const std::size_t perDay = std::max<std::size_t>(1, m_sessions / days.size());
        const std::size_t daysPerSave = std::clamp<std::size_t>(kSessionsPerSave / perDay, 1, kMaxDaysPerSave);
        const std::vector<std::function<void()>> changes = scriptedChanges();
        std::size_t nextChange = 0;
        std::size_t written = 0;
        for (std::size_t i = 0; i < days.size(); ++i) {
            const double day = days[i];
            m_clock.set(day + 18 * core::kOneHour);
            // Integer division spreads the rounding over the days, and the last day reaches
            // exactly m_sessions. For 10,000 sessions the first day writes 7 and the second writes
            // up to 15.
            const std::size_t upTo = m_sessions * (i + 1) / days.size();
            for (; written < upTo; ++written) {
                addSession(day);
            }
            // The changes are spread evenly over the years, between the sessions of their day.
            while (nextChange < changes.size() && i + 1 >= days.size() * (nextChange + 1) / (changes.size() + 1)) {
                // With ten changes and about 1,300 days, change k runs once i+1 reaches about
                // 118·(k+1), splitting the span into eleven parts.
                changes[nextChange++]();
            }
            // The final day always saves, so the sessions added since the last periodic save are
            // written before the size is read.
            if ((i + 1) % daysPerSave == 0 || i + 1 == days.size()) {
                m_persistence.save(path);
                ++m_result.saves;
            }
        }
        m_result.sessions = written;
        m_result.bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
        return m_result;
    }

private:
    void buildTree(const Node& root, bool isUsers) {
        Tree tree;
        tree.system = m_doc.addCategorySystem(root.name, isUsers);
        // The system's own root counts as one category, alongside every child added below it.
        ++m_result.categories;
        addChildren(tree.system->root(), root.children, tree);
        m_trees.push_back(std::move(tree));
    }

    void addChildren(core::Category* parent, const std::vector<Node>& nodes, Tree& tree) {
        for (const Node& node : nodes) {
            core::Category* category = m_doc.addChild(parent, node.name);
            ++m_result.categories;
            m_byName[node.name] = category;
            (node.children.empty() ? tree.leaves : tree.inner).push_back(category);
            addChildren(category, node.children, tree);
        }
    }

    // Day numbers of every day in the five years except weekdays 1 and 7.
    std::vector<int> workingDays() const {
        std::vector<int> days;
        const int first = static_cast<int>(core::encodeDate(kFirstYear, 1, 1));
        const int last = static_cast<int>(core::encodeDate(kFirstYear + kYears - 1, 12, 31));
        for (int day = first; day <= last; ++day) {
            const int wd = core::weekday(day);
            if (wd != 1 && wd != 7) {
                days.push_back(day);
            }
        }
        return days;
    }

    // Both bounds are inclusive, and the fixed seed makes the sequence repeat from run to run.
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    // Most time is booked on the leaves; now and then on a customer or a group as a whole.
    core::Category* pick(const Tree& tree) {
        // One draw in ten picks an inner category. Every tree here has inner categories, so from
        // is never empty.
        const auto& from = uniform(0, 9) == 0 ? tree.inner : tree.leaves;
        return from[static_cast<std::size_t>(uniform(0, static_cast<int>(from.size()) - 1))];
    }

    std::vector<core::Category*> pickAll() {
        std::vector<core::Category*> categories;
        for (const Tree& tree : m_trees) {
            categories.push_back(pick(tree));
        }
        return categories;
    }

    void addSession(double day) {
        // Starts fall between minute 420 and 1079 of the day, and lengths run from 10 to 180
        // minutes, so a stop can land as late as 20:59.
        const double start = day + uniform(7 * 60, 18 * 60 - 1) * core::kOneMinute;
        const double stop = start + uniform(10, 180) * core::kOneMinute;
        core::Period* session = m_doc.newSession(start, pickAll());
        session->setStopRaw(stop);
        m_doc.addSession(session);
    }

    void addTodo(const char* text, int dueInDays) {
        core::Plan* item = m_doc.newItem(pickAll());
        item->text = text;
        // The due date is counted from the midnight of the clock's current day.
        item->dueDate = std::floor(m_clock.now()) + dueInDays;
        m_doc.addItem(item);
        m_todos.push_back(item);
        ++m_result.todos;
    }

    // The new name is added beside the old one, and both keep pointing at the same category, so
    // later changes can use either name.
    void rename(const char* from, const char* to) {
        m_doc.rename(m_byName.at(from), to);
        m_byName[to] = m_byName.at(from);
        ++m_result.changes;
    }

    void move(const char* what, const char* newParent) {
        m_doc.move(m_byName.at(what), m_byName.at(newParent));
        ++m_result.changes;
    }

    // Order matters. The fourth change completes m_todos.at(1), and the eighth changes at(0) and
    // at(3), all of which the second change adds. Moving these earlier would make at() throw.
    std::vector<std::function<void()>> scriptedChanges() {
        return {
            [this] { rename("Fleet app", "Fleet app (mobile)"); },
            [this] {
                addTodo("Send the offer for the tender", 10);
                addTodo("Prepare the sprint review", 3);
                addTodo("Renew the support contract", 30);
                addTodo("Book the trip to Lisbon", 14);
            },
            [this] { move("Data migration", "Cedar Health"); },
            [this] {
                rename("Ben", "Benjamin");
                m_doc.setCompleted(m_todos.at(1), 1);
                ++m_result.changes;
            },
            [this] {
                // The related file is set on a customer category found by name.
                m_doc.setRelatedFile(m_byName.at("Alder Logistics"), "https://alder.example.org/contract.pdf");
                ++m_result.changes;
            },
            [this] { move("Security audit", "Internal"); },
            [this] {
                rename("E-mail", "Mail and chat");
                addTodo("Review the audit findings", 7);
                addTodo("Plan the next release", 21);
            },
            [this] {
                m_doc.setDueDate(m_todos.at(0), std::floor(m_clock.now()) + 5);
                m_doc.setCompleted(m_todos.at(3), 1);
                m_result.changes += 2;
            },
            [this] { move("Testing", "Support"); },
            [this] { rename("Tender", "Tender 2024"); },
        };
    }

    // Declaration order is initialisation order: m_doc takes m_clock and m_persistence takes
    // m_doc, so they must stay in this sequence.
    core::FixedClock m_clock;
    core::AdvTimerFile m_doc;
    core::Persistence m_persistence;
    std::size_t m_sessions;
    std::mt19937 m_rng{42};
    std::vector<Tree> m_trees;
    std::map<std::string, core::Category*> m_byName;
    std::vector<core::Plan*> m_todos;
    GeneratedDatabase m_result;
};

} // namespace

// A fixed moment after the last generated year, so every generated session lies before the
// benchmarks' now.
double benchNow() {
    return core::encodeDateTime({kFirstYear + kYears, 1, 2, 9, 0, 0, 0});
}

// A fresh Generator on each call starts its random stream from the same seed and its categories
// from an empty document.
GeneratedDatabase generateTeamDatabase(const std::string& path, std::size_t sessions, core::FileAccess& files) {
    return Generator(sessions, files).write(path);
}

} // namespace horvik::bench
