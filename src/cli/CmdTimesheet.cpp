// timesheet FILE --date D [--weeks N] [--detail L1,L2,...] [--sort K] [FILTER] [--out PATH]: the timesheet.
#include "cli/Commands.h"
#include "cli/Invocation.h"

#include "core/reports/Timesheet.h"
#include "core/time/DateTimeFormatter.h"

namespace horvik::cli {

namespace {

// Parses with parseInteger and accepts only low through high inclusive; anything else throws a
// UsageError that names the option, so "0" for --weeks (1 to 999) gives "--weeks must be a whole
// number from 1 to 999".
int number(const std::string& text, const std::string& what, int low, int high) {
    const auto v = parseInteger(text);
    if (!v || *v < low || *v > high) {
        throw UsageError{what + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high)};
    }
    return static_cast<int>(*v);
}

// Splits --detail at each comma and parses every piece as a level from 0 to 9, so "2,0,1" gives
// {2, 0, 1}. On the last piece comma is npos and substr takes the rest of the text. An empty
// piece, as in "2,,1" or a trailing comma, fails because parseInteger rejects empty text. Without
// --detail the result is empty, which run treats as a request for the default levels.
std::vector<int> detailOf(const CliOptions& o) {
    std::vector<int> levels;
    const auto text = o.one("detail");
    if (!text) {
        return levels;
    }
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = text->find(',', from);
        levels.push_back(number(text->substr(from, comma - from), "each --detail level", 0, 9));
        if (comma == std::string::npos) {
            break;
        }
        from = comma + 1;
    }
    return levels;
}

// Runs before the file is opened and only validates: every parsed value is discarded and parsed
// again in run. Whether the number of detail levels matches the category systems can only be
// checked after opening.
bool checkBeforeOpen(Invocation& in) {
    const CliOptions& o = in.options();
    if (!o.one("date")) {
        throw UsageError{"timesheet needs --date YYYY-MM-DD"};
    }
    parseDate(*o.one("date"), "--date");
    if (auto w = o.one("weeks")) {
        number(*w, "--weeks", 1, 999);
    }
    if (auto k = o.one("sort")) {
        number(*k, "--sort", 1, 999);
    }
    detailOf(o);
    return true;
}

int run(Invocation& in) {
    const CliOptions& o = in.options();
    core::AdvTimerFile& doc = in.doc();
    applyFilter(doc, o);
    std::vector<int> detail = detailOf(o);
    // Default levels: 2 for the first category system and 0 for every other one, so three systems
    // give {2, 0, 0}.
    if (!o.one("detail")) {
        detail.assign(doc.systemCount(), 0);
        if (!detail.empty()) {
            detail[0] = 2;
        }
    } else if (detail.size() != doc.systemCount()) {
        throw UsageError{"give one --detail level per category system (" + std::to_string(doc.systemCount()) +
                         "), not " + std::to_string(detail.size())};
    }
    // Three weeks when --weeks is absent.
    const int weeks = o.one("weeks") ? number(*o.one("weeks"), "--weeks", 1, 999) : 3;
    core::Timesheet sheet = core::computeTimesheet(doc, detail, parseDate(*o.one("date"), "--date"), weeks, doc.now());
    if (auto k = o.one("sort")) {
        const int column = number(*k, "--sort", 1, 999);
        // --sort is 1-based and is checked against the trees the computed sheet shows, which is
        // known only now. With two shown trees, "--sort 3" is refused and "--sort 2" sorts on
        // column index 1.
        if (static_cast<std::size_t>(column) > sheet.shownTrees.size()) {
            throw UsageError{"--sort " + *k + ": the sheet shows " + std::to_string(sheet.shownTrees.size()) +
                             " tree(s)"};
        }
        core::sortTimesheet(sheet, static_cast<std::size_t>(column - 1));
    }
    const core::IsoDateTimeFormatter dates;
    // The weekday names start on Sunday and run to Saturday.
    const core::TimesheetTexts texts(doc, sheet, dates, [&in](const std::string& key) { return in.translate(key); },
                                     {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"});
    // Every column, weekends included: a script must never lose hours to a collapsed column.
    return in.writeReport(texts.csv());
}

} // namespace

Command timesheetCommand() {
    std::vector<OptionSpec> options = reportOptions();
    for (const char* name : {"date", "weeks", "detail", "sort"}) {
        options.push_back({name});
    }
    return {.name = "timesheet",
            .synopsis = "FILE --date D [--weeks N] [--detail L1,L2,...] [--sort K] [FILTER] [--out PATH]",
            .summary = "the timesheet of the weeks from the Sunday before D (default 3 weeks)",
            .operands = {"FILE"},
            .options = options,
            .checkBeforeOpen = checkBeforeOpen,
            .run = run};
}

} // namespace horvik::cli
