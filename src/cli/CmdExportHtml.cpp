// export-html FILE OUT --cat C [FILTER]: the category's subtree as the HTML page the trees export.
#include "cli/Commands.h"
#include "cli/Invocation.h"

#include "core/reports/CategoryHtml.h"
#include "core/util/Error.h"

namespace horvik::cli {

namespace {

// Only --cat is checked before opening; the OUT path is the second declared operand.
bool checkBeforeOpen(Invocation& in) {
    if (!in.options().one("cat")) {
        throw UsageError{"export-html needs --cat"};
    }
    return true;
}

int run(Invocation& in) {
    core::AdvTimerFile& doc = in.doc();
    // The filter is applied to the loaded document before the page is written, so the page shows
    // only what the filter lets through.
    applyFilter(doc, in.options());
    const core::Category* category = resolveCategory(doc, *in.options().one("cat"), nullptr);
    // Only core::Error is turned into a printed message and exit code 1; any other exception
    // leaves this function.
    try {
        // positional()[1] is OUT, the second of the operands declared below.
        core::writeCategoryHtml(doc, core::expandedSubtree(*category), in.options().positional()[1], in.files());
    } catch (const core::Error& e) {
        in.printError(e);
        return 1;
    }
    return 0;
}

} // namespace

Command exportHtmlCommand() {
    std::vector<OptionSpec> options = filterOptions();
    options.push_back({"cat"});
    return {.name = "export-html",
            .synopsis = "FILE OUT --cat C [FILTER]",
            .summary = "the HTML page of a category's subtree with every branch open",
            .operands = {"FILE", "OUT"},
            .options = options,
            .checkBeforeOpen = checkBeforeOpen,
            .run = run};
}

} // namespace horvik::cli
