// delete-category FILE --cat C: deletes a category with its subtree; what was filed there goes to its parent.
#include "cli/Commands.h"
#include "cli/Invocation.h"

namespace horvik::cli {

namespace {

bool checkBeforeOpen(Invocation& in) {
    if (!in.options().one("cat")) {
        throw UsageError{"delete-category needs --cat"};
    }
    return true;
}

int run(Invocation& in) {
    core::AdvTimerFile& doc = in.doc();
    core::Category* category = resolveCategory(doc, *in.options().one("cat"), nullptr);
    if (category->isRoot()) {
        in.err() << "\"" << category->name() << "\" is the root of its tree; a tree keeps its root\n";
        return 1;
    }
    doc.deleteCategory(category);
    return in.save() ? 0 : 1;
}

} // namespace

Command deleteCategoryCommand() {
    return {.name = "delete-category",
            .synopsis = "FILE --cat C",
            .summary = "delete a category; its sessions and to-do items go to its parent",
            .operands = {"FILE"},
            .options = {{"cat"}},
            .checkBeforeOpen = checkBeforeOpen,
            .run = run};
}

} // namespace horvik::cli
