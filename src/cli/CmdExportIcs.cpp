// export-ics FILE OUT [FILTER]: sessions and to-do items as an iCalendar file for calendar programs.
#include "cli/Commands.h"
#include "cli/Invocation.h"

#include "core/database/FileAccess.h"
#include "core/exchange/IcsWriter.h"
#include "core/util/Error.h"
#include "platform/PosixTimeZones.h"

namespace horvik::cli {

namespace {

int run(Invocation& in) {
    core::AdvTimerFile& doc = in.doc();
    // The filter narrows the loaded document first, so the calendar holds only what the filter
    // lets through.
    applyFilter(doc, in.options());
    const platform::PosixTimeZones zones;
    try {
        // writeIcs builds the whole calendar text from the document and the zones, and writeExport
        // then writes that text to OUT through the file access.
        core::writeExport(in.files(), in.options().positional()[1], core::writeIcs(doc, zones), doc.path());
    } catch (const core::Error& e) {
        in.printError(e);
        return 1;
    }
    return 0;
}

} // namespace

Command exportIcsCommand() {
    return {.name = "export-ics",
            .synopsis = "FILE OUT [FILTER]",
            .summary = "finished sessions as events and to-do items as to-dos in an iCalendar file",
            .operands = {"FILE", "OUT"},
            .options = filterOptions(),
            .run = run};
}

} // namespace horvik::cli
