// todo FILE [--sort COLUMN [--descending]] [FILTER] [--out PATH]: the to-do list as CSV.
#include "cli/Commands.h"
#include "cli/Invocation.h"

#include "core/lists/PlanRows.h"
#include "core/reports/CsvWriter.h"
#include "core/time/DateTime.h"
#include "platform/DurableFile.h"

#include <ostream>

namespace horvik::cli {

namespace {

// --descending without --sort is refused. The named columns are tried before numbers. Any other
// value must be a tree position from 1 to systemCount, mapped after kFirstCategory: with two
// systems "--sort 2" gives kFirstCategory + 1, while "3", "0" and non-numbers throw.
core::PlanSort sortOf(const CliOptions& o, std::size_t systemCount) {
    core::PlanSort sort;
    sort.descending = o.flag("descending");
    const auto column = o.one("sort");
    if (!column) {
        if (sort.descending) {
            throw UsageError{"--descending goes with --sort"};
        }
        return sort;
    }
    static const std::map<std::string, int> kColumns = {{"state", core::PlanSort::kState},
                                                        {"priority", core::PlanSort::kPriority},
                                                        {"text", core::PlanSort::kText},
                                                        {"due", core::PlanSort::kDueDate}};
    if (const auto it = kColumns.find(*column); it != kColumns.end()) {
        sort.column = it->second;
        return sort;
    }
    const auto tree = parseInteger(*column);
    if (!tree || *tree < 1 || *tree > static_cast<std::int64_t>(systemCount)) {
        throw UsageError{"--sort must be state, priority, text, due or a tree's position 1.." +
                         std::to_string(systemCount) + ", not \"" + *column + "\""};
    }
    sort.column = core::PlanSort::kFirstCategory + static_cast<int>(*tree) - 1;
    return sort;
}

// The filter is applied first, then each row is written as gid, priority, due date, done and text,
// followed by one field per category of the item.
int run(Invocation& in) {
    core::AdvTimerFile& doc = in.doc();
    const CliOptions& o = in.options();
    applyFilter(doc, o);
    core::CsvWriter csv;
    for (const core::Plan* item : core::planRows(doc, sortOf(o, doc.systemCount()))) {
        csv.field(std::to_string(item->gid()));
        csv.field(std::to_string(item->priority));
        // A due date of 0 is written as an empty field rather than formatted.
        csv.field(item->dueDate != 0 ? core::formatIsoDate(item->dueDate) : "");
        csv.field(item->isCompleted() ? "yes" : "");
        csv.field(item->text);
        for (const core::Category* c : item->categories()) {
            // A null category becomes an empty field, so every row keeps one field per category.
            csv.field(c != nullptr ? c->pathText() : "");
        }
        csv.endLine();
    }
    // With --out the CSV is written straight to that path through writeFileDurably; a failed write
    // prints a message and exits 1.
    if (const auto path = o.one("out")) {
        if (!platform::writeFileDurably(*path, csv.text())) {
            in.err() << "cannot write " << *path << "\n";
            return 1;
        }
        return 0;
    }
    in.out() << csv.text();
    return 0;
}

} // namespace

Command todoCommand() {
    std::vector<OptionSpec> options = filterOptions();
    options.insert(options.end(), {{"sort"}, {"descending", false}, {"out"}});
    return {.name = "todo",
            .synopsis = "FILE [--sort COLUMN [--descending]] [FILTER] [--out PATH]",
            .summary = "the to-do list as CSV: gid, priority, due date, done, text, categories",
            .operands = {"FILE"},
            .options = options,
            .run = run};
}

} // namespace horvik::cli
