// status FILE: one line per running session.
#include "cli/Commands.h"
#include "cli/Invocation.h"

#include "core/time/DateTime.h"
#include "core/time/LengthText.h"

#include <ostream>

namespace horvik::cli {

namespace {

int run(Invocation& in) {
    const core::AdvTimerFile& doc = in.doc();
    const double now = doc.now();
    for (const core::Period* p : doc.sessions()) {
        if (!p->stopped()) {
            in.out() << p->gid() << "\t" << core::formatXmlDateTime(p->start()) << "\t"
                     << core::elapsedText(now - p->start()) << "\t" << p->itemText() << "\n";
        }
    }
    return 0;
}

} // namespace

Command statusCommand() {
    return {.name = "status",
            .synopsis = "FILE",
            .summary = "the running sessions: gid, start, elapsed time, categories",
            .operands = {"FILE"},
            .options = {},
            .run = run};
}

} // namespace horvik::cli
