// sessions FILE [--cat C] [--date D] [--out PATH] [FILTER]: the session list window's CSV export.
#include "cli/Commands.h"
#include "cli/Invocation.h"

#include "core/reports/SessionList.h"
#include "core/time/DateTime.h"
#include "core/time/DateTimeFormatter.h"
#include "core/util/Error.h"

#include <ostream>

namespace horvik::cli {

namespace {

// The tool's dates and times: ISO dates and 24-hour times without seconds, whatever the locale.
class CliFormatter final : public core::DateTimeFormatter {
public:
    std::string shortDate(double dateTime) const override { return core::formatIsoDate(dateTime); }
    std::string time(double dateTime) const override { return shortTime(dateTime); }
    std::string shortTime(double dateTime) const override { return core::formatIsoTime(dateTime).substr(0, 5); }
};

int run(Invocation& in) {
    core::AdvTimerFile& doc = in.doc();
    static const CliFormatter kFormatter;
    doc.setFormatter(&kFormatter);
    applyFilter(doc, in.options());
    core::SessionListQuery query;
    if (auto cat = in.options().one("cat")) {
        query.category = resolveCategory(doc, *cat, nullptr);
    }
    if (auto date = in.options().one("date")) {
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
