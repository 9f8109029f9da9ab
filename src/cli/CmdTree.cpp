// tree FILE [FILTER]: every category tree, indented, with each category's total under the filter.
#include "cli/Commands.h"
#include "cli/Invocation.h"

#include <ostream>

namespace horvik::cli {

namespace {

// Children are kept in descending name order; the tree lists them ascending.
void print(std::ostream& out, const core::AdvTimerFile& doc, core::Category* c, int level) {
    out << std::string(static_cast<std::size_t>(level) * 2, ' ') << c->name() << "\t" << doc.lengthText(c) << "\n";
    for (auto it = c->children().rbegin(); it != c->children().rend(); ++it) {
        print(out, doc, *it, level + 1);
    }
}

int run(Invocation& in) {
    core::AdvTimerFile& doc = in.doc();
    applyFilter(doc, in.options());
    bool first = true;
    for (core::CatSys* system : doc.systems()) {
        if (!first) {
            in.out() << "\n";
        }
        first = false;
        print(in.out(), doc, system->root(), 0);
    }
    return 0;
}

} // namespace

Command treeCommand() {
    return {.name = "tree",
            .synopsis = "FILE [FILTER]",
            .summary = "the category trees with their totals",
            .operands = {"FILE"},
            .options = filterOptions(),
            .run = run};
}

} // namespace horvik::cli
