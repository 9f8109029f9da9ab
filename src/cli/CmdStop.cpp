// stop FILE [--session GID]: stops one running session, or all of them.
#include "cli/Commands.h"
#include "cli/Invocation.h"

namespace horvik::cli {

namespace {

int run(Invocation& in) {
    core::AdvTimerFile& doc = in.doc();
    std::vector<core::Period*> toStop;
    if (auto g = in.options().one("session")) {
        auto gid = parseInteger(*g);
        auto* p = gid ? dynamic_cast<core::Period*>(doc.findObject(static_cast<std::int32_t>(*gid))) : nullptr;
        if (p == nullptr || p->deleted() || p->stopped()) {
            throw UsageError{"no running session with gid " + *g};
        }
        toStop.push_back(p);
    } else {
        toStop = doc.runningSessions();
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
