// add-session FILE --start T --stop T --cat C ...: adds a finished session.
#include "cli/Commands.h"
#include "cli/Invocation.h"

#include "core/shell/TimeRecording.h"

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
    // An overlap is worth a warning, not a refusal: a script adding sessions has no one to ask.
    core::addFinishedSession(doc, parseTime(*in.options().one("start"), "--start"),
                             parseTime(*in.options().one("stop"), "--stop"), categoriesFor(doc, in.options()),
                             [&in](const core::Period&, const core::Period* overlap) {
                                 if (overlap != nullptr) {
                                     in.err() << "warning: " << in.translate("session.warningOverlap") << "\n";
                                 }
                                 return true;
                             });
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
