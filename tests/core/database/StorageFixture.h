/*
 * Test helpers for the storage tests. dump and totals turn a document into text, so two documents
 * can be compared with one string equality. Copy joins a Workspace to its own MemoryStore and
 * ScriptedPrompter, over a MemoryFiles that other copies may share. StorageTest extends the model
 * fixture with two sessions, a to-do item and a related file, then saves the result to kDb in its
 * constructor, so each test starts with a database already on the in-memory files.
 */
#pragma once

#include "../model/ModelFixture.h"
#include "MemoryFiles.h"

#include "core/database/Persistence.h"
#include "core/util/Prompter.h"
#include "core/workspace/Workspace.h"

#include <cmath>
#include <sstream>

namespace horvik::core::testing {

/// Everything a document holds, as text, so two documents can be compared.
inline std::string dump(const AdvTimerFile& d) {
    std::ostringstream out;
    // Recursive, so it needs std::function to call itself; indents two spaces per level (depth 2
    // gives four spaces) and visits children from last to first.
    std::function<void(const Category*, int)> tree = [&](const Category* c, int depth) {
        out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << c->gid() << " " << c->name();
        if (!c->relatedFile().empty()) {
            out << " -> " << c->relatedFile();
        }
        out << "\n";
        for (auto it = c->children().rbegin(); it != c->children().rend(); ++it) {
            tree(*it, depth + 1);
        }
    };
    for (const CatSys* s : d.systems()) {
        out << "system " << s->gid() << " users " << s->usersFlag() << "\n";
        tree(s->root(), 1);
    }
    // A null category slot prints -1, so an empty slot still shows up in the text.
    auto cats = [&](const Booked* b) {
        for (const Category* c : b->categories()) {
            out << " " << (c != nullptr ? c->gid() : -1);
        }
    };
    for (const Period* p : d.sessions()) {
        out << "session " << p->gid() << " " << formatXmlDateTime(p->start()) << " "
            << (p->stopped() ? formatXmlDateTime(p->stop()) : std::string("running"));
        cats(p);
        out << "\n";
    }
    for (const Plan* p : d.items()) {
        out << "todo " << p->gid() << " '" << p->text << "' c" << p->completed << " p" << p->priority << " due "
            << p->dueDate << " fin " << p->finishDate;
        cats(p);
        out << "\n";
    }
    return out.str();
}

/// Every category's totals and the filtered list, as text, so the totals of two documents can be compared.
inline std::string totals(const AdvTimerFile& doc) {
    std::ostringstream out;
    for (CatSys* system : doc.systems()) {
        system->root()->forSubtree([&](Category* c) {
            // Scales finishedLength by 86 400 000 and rounds, treating it as days: 0.125 prints
            // 10800000 ms, and tiny floating-point noise does not change the text.
            out << c->name() << " " << std::llround(c->finishedLength * 86400000.0) << " ms in " << c->finishedCount
                << ", running " << c->runningCount << "\n";
        });
    }
    out << "filtered:";
    for (const Period* s : doc.filteredSessions()) {
        // A session that is in the filtered list but has inFiltered off is flagged, so a mismatch
        // between the list and the flag shows in the comparison.
        out << " " << s->gid() << (s->inFiltered ? "" : " (not marked)");
    }
    return out.str();
}

/// One copy of the program: a workspace with its own store, on shared files.
struct Copy {
    // Members are built in declaration order, so store and prompter exist before workspace uses
    // them, and doc and persistence refer into a workspace that is already built.
    Copy(MemoryFiles& files, const Clock& clock)
        : store(files), workspace(clock, files, &store), doc(workspace.document()),
          persistence(workspace.persistence()) {
        workspace.setPrompter(&prompter);
    }
    MemoryStore store;
    ScriptedPrompter prompter;
    Workspace workspace;
    AdvTimerFile& doc;
    Persistence& persistence;
};

inline const std::string kDb = "/data/team.ppe";

/// A saved database with the model fixture's trees and a few sessions and to-do items.
class StorageTest : public ModelTest {
protected:
    StorageTest() {
        session(at(2024, 3, 12, 9), at(2024, 3, 12, 12), design, coding, ann);
        session(at(2024, 3, 12, 13), at(2024, 3, 12, 17, 30), customerB, meetings, bob);
        Plan* p = d.newItem({website, coding, ann});
        p->text = "Send the offer";
        p->dueDate = at(2024, 3, 20);
        d.addItem(p);
        d.setRelatedFile(customerA, "https://example.org/a");
        // The constructor body runs after files is built, so the save lands in this fixture's
        // in-memory files.
        Persistence(d, files).saveAs(kDb);
    }

    // Returns a copy of the bytes saved under kDb.
    std::string fileBytes() { return files.files.at(kDb); }

    MemoryFiles files;
};

} // namespace horvik::core::testing
