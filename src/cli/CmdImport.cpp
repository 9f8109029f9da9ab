// import FILE SOURCE --format ics|timewarrior|csv [--map K=S ...] [--dry-run] [--strict]: takes in another
// program's records.
#include "cli/Commands.h"
#include "cli/Invocation.h"

#include "core/exchange/ImportPlan.h"
#include "core/exchange/ImportReader.h"
#include "core/util/Error.h"
#include "platform/PosixTimeZones.h"

#include <fstream>
#include <iterator>
#include <ostream>

namespace horvik::cli {

namespace {

// Validates --format and every --map before the database is opened, so run can take
// *o.one("format") as one of the three known values.
bool checkBeforeOpen(Invocation& in) {
    const CliOptions& o = in.options();
    const auto format = o.one("format");
    if (!format || (*format != "ics" && *format != "timewarrior" && *format != "csv")) {
        throw UsageError{"import needs --format ics, timewarrior or csv"};
    }
    for (const std::string& map : o.all("map")) {
        // iCalendar data gets no mappings, so any --map with ics is an error.
        if (*format == "ics") {
            throw UsageError{"--map applies to --format timewarrior and csv"};
        }
        // rfind splits at the last '=', so the key may contain '=' but the tree name cannot;
        // "a=b=Work" gives key "a=b" and tree "Work".
        const std::size_t eq = map.rfind('=');
        // An empty key ("=Work"), an empty tree ("tags=") or no '=' at all is refused.
        if (eq == std::string::npos || eq == 0 || eq + 1 == map.size()) {
            throw UsageError{*format == "csv" ? "--map must be COLUMN=TREE, not \"" + map + "\""
                                              : "--map must be POSITION=TREE or PREFIX=TREE, not \"" + map + "\""};
        }
        // A CSV key is always a column name; for Timewarrior a numeric key must be a position from
        // 1 to 99, while any other text is taken as a tag prefix.
        const auto position = *format == "csv" ? std::nullopt : parseInteger(map.substr(0, eq));
        if (position && (*position < 1 || *position > 99)) {
            throw UsageError{"--map position must be 1 to 99, not \"" + map.substr(0, eq) + "\""};
        }
    }
    return true;
}

/// The repeated --map as mappings: for Timewarrior a number is a tag position, any other text a tag prefix.
std::vector<core::ImportMapping> mappings(core::AdvTimerFile& doc, const CliOptions& options, bool positions) {
    std::vector<core::ImportMapping> out;
    for (const std::string& map : options.all("map")) {
        const std::size_t eq = map.rfind('=');
        core::ImportMapping m;
        // The tree name is resolved against the open document, so an unknown tree fails here,
        // after the file is open.
        m.system = static_cast<std::size_t>(doc.systemIndex(resolveSystem(doc, map.substr(eq + 1))));
        m.key = map.substr(0, eq);
        // Numeric keys are rewritten in their canonical form, so a position written "03" is stored
        // as key "3".
        if (const auto position = positions ? parseInteger(m.key) : std::nullopt) {
            m.key = std::to_string(*position);
        }
        out.push_back(std::move(m));
    }
    return out;
}

int run(Invocation& in) {
    const CliOptions& o = in.options();
    core::AdvTimerFile& doc = in.doc();
    const std::string& sourcePath = o.positional()[1];
    // Read in binary mode so the bytes reach readImport exactly as stored in the source file.
    std::ifstream file(sourcePath, std::ios::binary);
    if (!file) {
        in.err() << "cannot read " << sourcePath << "\n";
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};

    const platform::PosixTimeZones zones;
    const std::string format = *o.one("format");
    // checkBeforeOpen already allowed only these three values, so anything that is neither ics nor
    // timewarrior is csv.
    const core::ImportFormat kind = format == "ics"           ? core::ImportFormat::ICalendar
                                    : format == "timewarrior" ? core::ImportFormat::Timewarrior
                                                              : core::ImportFormat::TrackerCsv;
    core::ImportSource source =
        core::readImport(doc, text, kind, mappings(doc, o, kind == core::ImportFormat::Timewarrior), zones);
    // The plan is built without changing the document; its problems are reported next, each as
    // path:line: message.
    const core::ImportPlan plan = core::planImport(doc, std::move(source));
    for (const core::ImportProblem& p : plan.problems) {
        in.err() << sourcePath << ":" << p.line << ": " << p.message << "\n";
    }
    // With --strict a single problem refuses the whole import before anything is applied.
    if (o.flag("strict") && !plan.problems.empty()) {
        in.err() << "import refused: " << plan.problems.size() << " records could not be read; nothing changed\n";
        return 1;
    }
    // The summary is printed in every case that gets this far, dry runs included.
    in.out() << core::planSummary(plan);
    // A dry run, or a plan with no sessions and no items, leaves the file unwritten and succeeds.
    if (o.flag("dry-run") || (plan.sessions.empty() && plan.items.empty())) {
        return 0;
    }
    try {
        core::applyImport(doc, plan);
    } catch (const core::Error& e) {
        in.printError(e); // the process ends without saving: nothing of the import reaches the file
        return 1;
    }
    // The import reaches the file only through this save.
    return in.save() ? 0 : 1;
}

} // namespace

Command importCommand() {
    return {.name = "import",
            .synopsis = "FILE SOURCE --format ics|timewarrior|csv [--map K=S ...] [--dry-run] [--strict]",
            .summary = "take in an iCalendar file, a Timewarrior export or a Toggl/Clockify CSV (see the manual)",
            .operands = {"FILE", "SOURCE"},
            .options = {{"format"}, {"map"}, {"dry-run", false}, {"strict", false}},
            .checkBeforeOpen = checkBeforeOpen,
            .run = run};
}

} // namespace horvik::cli
