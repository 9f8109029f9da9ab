// stats FILE --unit hours|days|weeks|months [--stack S] [FILTER] [--out PATH]: the statistics table.
#include "cli/Commands.h"
#include "cli/Invocation.h"

#include "core/reports/Statistics.h"
#include "core/time/DateTimeFormatter.h"

#include <map>

namespace horvik::cli {

namespace {

// Used twice: before opening, only to reject a missing or unknown unit, and again in run for the
// value itself.
core::StatUnit unitOf(const CliOptions& o) {
    // Built on first use and kept for later calls; the keys are the exact words accepted by
    // --unit.
    static const std::map<std::string, core::StatUnit> kUnits = {{"hours", core::StatUnit::HoursOfDay},
                                                                 {"days", core::StatUnit::Days},
                                                                 {"weeks", core::StatUnit::Weeks},
                                                                 {"months", core::StatUnit::Months}};
    const auto unit = o.one("unit");
    if (!unit) {
        throw UsageError{"stats needs --unit hours, days, weeks or months"};
    }
    const auto it = kUnits.find(*unit);
    if (it == kUnits.end()) {
        throw UsageError{"unknown --unit " + *unit + " (hours, days, weeks or months)"};
    }
    return it->second;
}

bool checkBeforeOpen(Invocation& in) {
    unitOf(in.options());
    return true;
}

int run(Invocation& in) {
    core::AdvTimerFile& doc = in.doc();
    applyFilter(doc, in.options());
    // Without --stack the pointer stays null and computeStatistics gets no system to stack by.
    const core::CatSys* stack = nullptr;
    if (auto s = in.options().one("stack")) {
        stack = resolveSystem(doc, *s);
    }
    // One translator serves both computing the table and writing its CSV, so both use the same
    // wording.
    const auto translate = [&in](const std::string& key) { return in.translate(key); };
    // doc.now() is the reference time for the statistics.
    const core::StatResult result = core::computeStatistics(doc, unitOf(in.options()), stack, doc.now(), translate);
    // Dates and times in the CSV are written with the ISO formatter.
    return in.writeReport(core::statisticsCsv(result, core::IsoDateTimeFormatter(), translate));
}

} // namespace

Command statsCommand() {
    std::vector<OptionSpec> options = reportOptions();
    options.push_back({"unit"});
    options.push_back({"stack"});
    return {.name = "stats",
            .synopsis = "FILE --unit hours|days|weeks|months [--stack S] [FILTER] [--out PATH]",
            .summary = "the statistics table, stacked by the children of a tree's filter category",
            .operands = {"FILE"},
            .options = options,
            .checkBeforeOpen = checkBeforeOpen,
            .run = run};
}

} // namespace horvik::cli
