// day FILE --date D [--out PATH] [FILTER]: the manual entry's day list as CSV, as the window exports it.
#include "cli/Commands.h"
#include "cli/Invocation.h"

#include "core/reports/DayList.h"
#include "core/time/DateTime.h"

namespace horvik::cli {

namespace {

int run(Invocation& in) {
    const auto date = in.options().one("date");
    if (!date) {
        throw UsageError{"day needs --date YYYY-MM-DD"};
    }
    const int day = core::dayNumber(parseDate(*date, "--date"));
    core::AdvTimerFile& doc = in.doc();
    useCliDates(doc);
    applyFilter(doc, in.options());
    return in.writeReport(core::dayListCsv(doc, day));
}

} // namespace

Command dayCommand() {
    std::vector<OptionSpec> options = reportOptions();
    options.push_back({"date"});
    return {.name = "day",
            .synopsis = "FILE --date D [--out PATH] [FILTER]",
            .summary = "the sessions touching day D as CSV, latest start first, as the manual entry's day list",
            .operands = {"FILE"},
            .options = options,
            .run = run};
}

} // namespace horvik::cli
