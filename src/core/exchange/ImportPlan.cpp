/*
 * Plans an import of records read from another program's file, and later applies that plan.
 * planImport first collects keys for every stopped session and every item already in the document.
 * It then runs the source's records through the same key set, so copies of document records and of
 * earlier source records both count as known. The remaining records are grouped into targets by
 * their destination text, and the categories they would need are counted. applyImport adds the
 * planned records inside one undo group, resolving each distinct destination once and creating
 * missing categories as it goes.
 */
#include "core/exchange/ImportPlan.h"

#include "core/model/AdvTimerFile.h"
#include "core/time/DateTime.h"
#include "core/time/LengthText.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace horvik::core {

namespace {

// Separators that no category name or to-do text can hold (control characters are not storable).
constexpr char kNameSep = '\x1f';
constexpr char kTreeSep = '\x1e';

/// The names below the root of an existing category.
std::vector<std::string> namesOf(const Category* category) {
    std::vector<std::string> names;
    for (const Category* c = category; c != nullptr && !c->isRoot(); c = c->parent()) {
        names.push_back(c->name());
    }
    std::reverse(names.begin(), names.end());
    return names;
}

/// Per tree the path of a record's destination (the root when it names none for that tree).
std::vector<std::vector<std::string>> pathsOf(std::size_t systems, const std::vector<Destination>& destinations) {
    // One path per tree; a tree that no destination names keeps an empty path, meaning its root. A
    // later destination for the same tree replaces an earlier one, and one naming a tree at or
    // past `systems` is dropped.
    std::vector<std::vector<std::string>> paths(systems);
    for (const Destination& d : destinations) {
        if (d.system < systems) {
            paths[d.system] = d.path;
            // A category name holds no line break or other control character (a CSV field may).
            for (std::string& name : paths[d.system]) {
                // Replacing control characters with blanks also keeps kNameSep and kTreeSep out of
                // the names, so the keys built from these paths cannot run together.
                std::replace_if(name.begin(), name.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }, ' ');
            }
        }
    }
    return paths;
}

// Each name is followed by kNameSep and each tree by kTreeSep. For two trees, {"A","B"} and {}
// give A, name separator, B, name separator, tree separator, tree separator, so {"A B"} and
// {"A","B"} stay distinct.
std::string pathsKey(const std::vector<std::vector<std::string>>& paths) {
    std::string key;
    for (const auto& path : paths) {
        for (const std::string& name : path) {
            key += name;
            key += kNameSep;
        }
        key += kTreeSep;
    }
    return key;
}

// Start and stop go in as the integers toMilliseconds gives, so records compare on those values
// rather than on raw doubles.
std::string sessionKey(double start, double stop, const std::string& where) {
    return std::to_string(toMilliseconds(start)) + kTreeSep + std::to_string(toMilliseconds(stop)) + kTreeSep + where;
}

// An item's identity: its text, its due date (0 for none) and its destination key.
std::string itemKey(const std::string& text, double due, const std::string& where) {
    return text + kTreeSep + std::to_string(toMilliseconds(due)) + kTreeSep + where;
}

// The same per-tree paths for a record already in the document, so its key can be compared with
// those of source records.
std::vector<std::vector<std::string>> pathsOf(const Booked& booked, std::size_t systems) {
    std::vector<std::vector<std::string>> paths(systems);
    for (std::size_t s = 0; s < systems; ++s) {
        paths[s] = namesOf(booked.categoryOf(s));
    }
    return paths;
}

std::string whereText(const AdvTimerFile& document, const std::vector<std::vector<std::string>>& paths) {
    std::string text;
    for (std::size_t s = 0; s < paths.size(); ++s) {
        if (s > 0) {
            text += "; ";
        }
        text += document.systems()[s]->name();
        for (const std::string& name : paths[s]) {
            text += " \\ " + name;
        }
    }
    return text;
}

/// The child of `parent` named `name`, when there is one.
Category* childNamed(Category* parent, const std::string& name) {
    if (parent == nullptr) {
        return nullptr;
    }
    for (Category* c : parent->children()) {
        if (c->name() == name) {
            return c;
        }
    }
    return nullptr;
}

/// Walks a path from a tree's root; with `create`, makes what is missing.
Category* resolve(AdvTimerFile* document, CatSys* system, const std::vector<std::string>& path) {
    Category* at = system->root();
    for (const std::string& name : path) {
        Category* next = childNamed(at, name);
        if (next == nullptr) {
            // Without a document this is a lookup only: a missing name ends the walk with null.
            if (document == nullptr) {
                return nullptr;
            }
            // The walk continues from the new category, so any deeper names are made below it.
            next = document->addChild(at, name);
        }
        at = next;
    }
    return at;
}

void applyRecords(AdvTimerFile& document, const ImportPlan& plan) {
    std::unordered_map<std::string, std::vector<Category*>> resolved;
    // Caches resolved categories by pathsKey, so records sharing a destination resolve and create
    // categories once. The returned reference stays valid across later insertions because
    // unordered_map does not move its elements.
    auto categoriesFor = [&](const std::vector<Destination>& destinations) -> const std::vector<Category*>& {
        const auto paths = pathsOf(document.systemCount(), destinations);
        auto [it, fresh] = resolved.try_emplace(pathsKey(paths));
        if (fresh) {
            for (std::size_t s = 0; s < paths.size(); ++s) {
                // One category per tree, in tree order, which is the form newSession and newItem
                // receive.
                it->second.push_back(resolve(&document, document.systems()[s], paths[s]));
            }
        }
        return it->second;
    };
    for (const SourceSession& s : plan.sessions) {
        Period* session = document.newSession(s.start, categoriesFor(s.destinations));
        // The stop is set after newSession gets the start and before the session is added to the
        // document.
        session->setStopRaw(s.stop);
        document.addSession(session);
    }
    for (const SourceItem& source : plan.items) {
        Plan* item = document.newItem(categoriesFor(source.destinations));
        item->text = source.text;
        item->dueDate = source.dueDate;
        item->priority = source.priority;
        if (source.completed) {
            item->completed = 1;
            // A completed item with no finish date is stamped with the document's current time.
            item->finishDate = source.finishDate != 0 ? source.finishDate : document.now();
        }
        document.addItem(item);
    }
}

} // namespace

bool fileUnmapped(std::vector<Destination>& destinations, const std::vector<std::string>& labels) {
    if (labels.empty()) {
        return true;
    }
    if (std::any_of(destinations.begin(), destinations.end(), [](const Destination& d) { return d.system == 0; })) {
        return false;
    }
    std::string name;
    for (const std::string& label : labels) {
        name += (name.empty() ? "" : ", ") + label;
    }
    destinations.push_back({0, {kImportedCategory, name}});
    return true;
}

ImportPlan planImport(const AdvTimerFile& document, ImportSource source) {
    const std::size_t systems = document.systemCount();
    ImportPlan plan;
    // The source's problems pass through unchanged, so the plan's caller can show them.
    plan.problems = std::move(source.problems);
    std::unordered_set<std::string> known;
    for (const Period* p : document.sessions()) {
        // A running session has no stop yet, so it gets no key and nothing matches it.
        if (p->stopped()) {
            known.insert(sessionKey(p->start(), p->stop(), pathsKey(pathsOf(*p, systems))));
        }
    }
    for (const Plan* item : document.items()) {
        known.insert(itemKey(item->text, item->dueDate, pathsKey(pathsOf(*item, systems))));
    }

    std::map<std::string, ImportPlan::Target> targets;
    // Categories this import makes, each path once, so two records on one new category count it once.
    std::unordered_set<std::string> newPaths;
    auto countNewCategories = [&](const std::vector<std::vector<std::string>>& paths) {
        for (std::size_t s = 0; s < systems; ++s) {
            Category* at = document.systems()[s]->root();
            std::string prefix = std::to_string(s) + kTreeSep;
            for (const std::string& name : paths[s]) {
                prefix += name + kNameSep;
                at = childNamed(at, name);
                if (at == nullptr && newPaths.insert(prefix).second) {
                    ++plan.newCategories;
                }
            }
        }
    };

    // Most records share a few destinations: each one's target is worked out once.
    std::unordered_map<std::string, ImportPlan::Target*> targetOf;
    // Keyed by pathsKey. The Target pointer points into `targets`, a std::map whose elements stay
    // in place as others are added; destinations with equal where text share one Target.
    auto targetFor = [&](const std::string& key, const std::vector<std::vector<std::string>>& paths) {
        auto [it, fresh] = targetOf.try_emplace(key, nullptr);
        if (fresh) {
            countNewCategories(paths);
            it->second = &targets[whereText(document, paths)];
        }
        return it->second;
    };
    for (SourceSession& s : source.sessions) {
        const auto paths = pathsOf(systems, s.destinations);
        const std::string where = pathsKey(paths);
        // Inserting the key both checks the record against what is known and marks it, so a second
        // equal record in the same source is also counted as known.
        if (!known.insert(sessionKey(s.start, s.stop, where)).second) {
            ++plan.knownSessions;
            continue;
        }
        ImportPlan::Target* t = targetFor(where, paths);
        ++t->sessions;
        // A target's length sums stop minus start over its new sessions, for the summary line.
        t->length += s.stop - s.start;
        plan.sessions.push_back(std::move(s));
    }
    for (SourceItem& item : source.items) {
        const auto paths = pathsOf(systems, item.destinations);
        const std::string where = pathsKey(paths);
        if (!known.insert(itemKey(item.text, item.dueDate, where)).second) {
            ++plan.knownItems;
            continue;
        }
        ++targetFor(where, paths)->items;
        plan.items.push_back(std::move(item));
    }
    // Moved out of the map in key order, which is what orders `targets` by `where`.
    for (auto& [where, target] : targets) {
        target.where = where;
        plan.targets.push_back(std::move(target));
    }
    return plan;
}

void applyImport(AdvTimerFile& document, const ImportPlan& plan) {
    // One signal at the end: a window persists its journal and refreshes on every signal.
    const doc::Hold hold(document.notifier());
    document.beginUndoGroup("actions.Import");
    try {
        applyRecords(document, plan);
    } catch (...) {
        document.abandonUndoGroup(); // nothing of a failed import stays in the document
        throw;
    }
    document.endUndoGroup();
}

std::string planSummary(const ImportPlan& plan) {
    std::string text = "sessions: " + std::to_string(plan.sessions.size()) + " new, " +
                       std::to_string(plan.knownSessions) + " already there\n";
    text += "to-do items: " + std::to_string(plan.items.size()) + " new, " + std::to_string(plan.knownItems) +
            " already there\n";
    text += "categories: " + std::to_string(plan.newCategories) + " new\n";
    for (const ImportPlan::Target& t : plan.targets) {
        text += t.where + ": " + std::to_string(t.sessions) + " sessions " + lengthText(t.length) + ", " +
                std::to_string(t.items) + " to-do items\n";
    }
    return text;
}

} // namespace horvik::core
