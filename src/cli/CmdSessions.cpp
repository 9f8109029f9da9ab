// sessions FILE [--cat C] [--date D] [--out PATH] [FILTER]: the session list window's CSV export.
#include "cli/Commands.h"
#include "cli/Invocation.h"

#include "core/reports/SessionList.h"
#include "core/time/DateTime.h"
#include "core/util/Error.h"

#include <ostream>

namespace horvik::cli {

namespace {

int run(Invocation& in) {
    core::AdvTimerFile& doc = in.doc();
    // Both this step and the filter change only the loaded document; nothing in this command saves
    // it.
    useCliDates(doc);
    applyFilter(doc, in.options());
    core::SessionListQuery query;
    // Without --cat or --date the query keeps its defaults for those fields.
    if (auto cat = in.options().one("cat")) {
        query.category = resolveCategory(doc, *cat, nullptr);
    }
    if (auto date = in.options().one("date")) {
        // The date is turned into a day number, the form the session list query compares with.
        query.day = core::dayNumber(parseDate(*date, "--date"));
    }
    return in.writeReport(core::sessionListCsv(doc, query));
}

} // namespace

Command sessionsCommand() {
    std::vector<OptionSpec> options = reportOptions();
    options.push_back({"cat"});
    options.push_back({"date"});
    return {.name = "sessions",
            .synopsis = "FILE [--cat C] [--date D] [--out PATH] [FILTER]",
            .summary = "the session list as CSV, newest first (--cat: filed on C itself; --date: touching D)",
            .operands = {"FILE"},
            .options = options,
            .run = run};
}

} // namespace horvik::cli
