// add-session FILE --start T --stop T --cat C ...: adds a finished session.
#include "cli/Commands.h"
#include "cli/Invocation.h"

#include <ostream>

namespace horvik::cli {

namespace {

bool checkBeforeOpen(Invocation& in) {
    auto start = in.options().one("start");
    auto stop = in.options().one("stop");
    if (!start || !stop) {
        throw UsageError{"add-session needs --start and --stop"};
    }
    const double stopAt = parseTime(*stop, "--stop");
    if (stopAt < parseTime(*start, "--start")) {
        in.err() << in.translate("session.StopBeforeStart") << "\n";
        return false;
    }
    return true;
}

int run(Invocation& in) {
    core::AdvTimerFile& doc = in.doc();
    const auto cats = categoriesFor(doc, in.options());
    core::Period* session = doc.newSession(parseTime(*in.options().one("start"), "--start"), cats);
    session->setStopRaw(parseTime(*in.options().one("stop"), "--stop"));
    if (doc.findOverlap(session) != nullptr) {
        in.err() << "warning: " << in.translate("session.warningOverlap") << "\n";
    }
    doc.addSession(session);
    return in.saveAndPrintNewest([&doc] { return doc.sessions().back()->gid(); });
}

} // namespace

Command addSessionCommand() {
    return {.name = "add-session",
            .synopsis = "FILE --start T --stop T --cat C ...",
            .summary = "add a finished session",
            .operands = {"FILE"},
            .options = {{"start"}, {"stop"}, {"cat"}},
            .checkBeforeOpen = checkBeforeOpen,
            .run = run};
}

} // namespace horvik::cli
