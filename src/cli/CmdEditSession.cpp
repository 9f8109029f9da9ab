// edit-session FILE --session GID [--start T] [--stop T] [--cat C ...]: changes a session's times or moves it.
#include "cli/Commands.h"
#include "cli/Invocation.h"

#include "core/util/Error.h"

#include <map>
#include <ostream>

namespace horvik::cli {

namespace {

int run(Invocation& in) {
    core::AdvTimerFile& doc = in.doc();
    core::Period* session = findSession(doc, in.options());
    const auto start = in.options().one("start");
    const auto stop = in.options().one("stop");
    std::map<int, core::Category*> moves; // by system, in the document's order
    for (const std::string& text : in.options().all("cat")) {
        core::Category* c = resolveCategory(doc, text, nullptr);
        if (!moves.emplace(doc.systemIndex(c->system()), c).second) {
            throw UsageError{"give at most one --cat per category system"};
        }
    }
    const double newStart = start ? parseTime(*start, "--start") : session->start();
    const bool stopping = stop.has_value();
    const double newStop = stop ? parseTime(*stop, "--stop") : session->effectiveStop(doc.now());
    if (newStop < newStart) {
        in.err() << in.translate("session.StopBeforeStart") << "\n";
        return 1;
    }
    // A running session ends when it is stopped; an end still to come would leave it neither running nor done.
    if (!session->stopped() && stopping && newStop > doc.now()) {
        in.err() << "horvik-cli: the end of a running session cannot lie in the future\n";
        return 1;
    }
    const std::size_t before = doc.journal().size();
    if (start || stopping) {
        if (session->stopped() || stopping) {
            doc.setStartStop(session, newStart, newStop);
        } else {
            doc.setStart(session, newStart);
        }
    }
    for (const auto& [system, category] : moves) {
        if (session->categoryOf(static_cast<std::size_t>(system)) != category) {
            doc.moveSession(session, category->system(), category);
        }
    }
    // Times equal to the old ones to the second, and moves onto the same category, change nothing.
    return doc.journal().size() == before || in.save() ? 0 : 1;
}

} // namespace

Command editSessionCommand() {
    return {.name = "edit-session",
            .synopsis = "FILE --session GID [--start T] [--stop T] [--cat C ...]",
            .summary = "change a session's start or end (--stop ends a running one), or move it in a tree",
            .operands = {"FILE"},
            .options = {{"session"}, {"start"}, {"stop"}, {"cat"}},
            .run = run};
}

} // namespace horvik::cli
