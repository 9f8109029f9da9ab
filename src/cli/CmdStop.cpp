// stop FILE [--session GID]: stops one running session, or all of them.
#include "cli/Commands.h"
#include "cli/Invocation.h"

namespace horvik::cli {

namespace {

int run(Invocation& in) {
    core::AdvTimerFile& doc = in.doc();
    std::vector<core::Period*> toStop;
    if (auto g = in.options().one("session")) {
        auto gid = parseGid(*g);
        auto* p = gid ? dynamic_cast<core::Period*>(doc.findObject(*gid)) : nullptr;
        if (p == nullptr || p->deleted() || p->stopped()) {
            throw UsageError{"no running session with gid " + *g};
        }
        toStop.push_back(p);
    } else {
        toStop = doc.runningSessions();
    }
    // A stop before the start would make a session of negative length: refused, as add-session refuses it.
    for (const core::Period* p : toStop) {
        if (doc.now() < p->start()) {
            in.err() << in.translate("session.StopBeforeStart") << "\n";
            return 1;
        }
    }
    for (core::Period* p : toStop) {
        doc.stopSession(p);
    }
    // Nothing was running: nothing to save.
    return toStop.empty() || in.save() ? 0 : 1;
}

} // namespace

Command stopCommand() {
    return {.name = "stop",
            .synopsis = "FILE [--session GID]",
            .summary = "stop that running session, or every running one",
            .operands = {"FILE"},
            .options = {{"session"}},
            .run = run};
}

} // namespace horvik::cli
