// check FILE: loads the database and says what it holds.
#include "cli/Commands.h"
#include "cli/Invocation.h"

#include <ostream>

namespace horvik::cli {

namespace {

int run(Invocation& in) {
    core::AdvTimerFile& doc = in.doc();
    // Summed over every category system by visiting each tree from its root.
    std::size_t categories = 0;
    for (core::CatSys* s : doc.systems()) {
        s->root()->forSubtree([&categories](core::Category*) { ++categories; });
    }
    // The command only reads; nothing is saved, and it returns 0 whenever the document loaded.
    in.out() << "ok: " << doc.systemCount() << " category systems, " << categories << " categories, "
             << doc.sessions().size() << " sessions (" << doc.runningSessions().size() << " running), "
             << doc.items().size() << " to-do items\n";
    return 0;
}

} // namespace

Command checkCommand() {
    return {.name = "check",
            .synopsis = "FILE",
            .summary = "load the database and print what it holds",
            .operands = {"FILE"},
            .options = {},
            .run = run};
}

} // namespace horvik::cli
