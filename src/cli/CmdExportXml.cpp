// export-xml FILE OUT [--summary] [FILTER]: the program's XML export, written to OUT.
#include "cli/Commands.h"
#include "cli/Invocation.h"

#include "core/database/XmlExport.h"
#include "core/util/Error.h"

namespace horvik::cli {

namespace {

int run(Invocation& in) {
    // The filter is applied to the document in memory before exporting; the database file itself
    // is not saved.
    applyFilter(in.doc(), in.options());
    try {
        // --summary is passed on as a flag; OUT is the second operand, positional()[1].
        core::exportXml(in.doc(), in.options().positional()[1], in.options().flag("summary"), in.files());
    } catch (const core::Error& e) {
        in.printError(e);
        return 1;
    }
    return 0;
}

} // namespace

Command exportXmlCommand() {
    std::vector<OptionSpec> options = filterOptions();
    // Listed with false like the other flags in these commands, such as --undo and --dry-run.
    options.push_back({"summary", false});
    return {.name = "export-xml",
            .synopsis = "FILE OUT [--summary] [FILTER]",
            .summary = "export to XML (the category trees only with --summary)",
            .operands = {"FILE", "OUT"},
            .options = options,
            .run = run};
}

} // namespace horvik::cli
