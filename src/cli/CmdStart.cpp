// start FILE --cat C ...: starts a session now, filed on one category per tree.
#include "cli/Commands.h"
#include "cli/Invocation.h"

#include "core/shell/TimeRecording.h"

namespace horvik::cli {

namespace {

int run(Invocation& in) {
    core::AdvTimerFile& doc = in.doc();
    core::startSession(doc, doc.now(), categoriesFor(doc, in.options()));
    return in.saveAndPrintNewest([&doc] { return doc.sessions().back()->gid(); });
}

} // namespace

Command startCommand() {
    return {.name = "start",
            .synopsis = "FILE --cat C ...",
            .summary = "start a session now (one --cat per category system, in order)",
            .operands = {"FILE"},
            .options = {{"cat"}},
            .run = run};
}

} // namespace horvik::cli
