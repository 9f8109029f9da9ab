// move-category FILE --cat C --parent P: moves a category with its subtree below P in the same tree.
#include "cli/Commands.h"
#include "cli/Invocation.h"

#include "core/lang/Format.h"

namespace horvik::cli {

namespace {

bool checkBeforeOpen(Invocation& in) {
    if (!in.options().one("cat") || !in.options().one("parent")) {
        throw UsageError{"move-category needs --cat and --parent"};
    }
    return true;
}

int run(Invocation& in) {
    core::AdvTimerFile& doc = in.doc();
    core::Category* category = resolveCategory(doc, *in.options().one("cat"), nullptr);
    core::Category* parent = resolveCategory(doc, *in.options().one("parent"), nullptr);
    switch (core::AdvTimerFile::canMove(category, parent)) {
    case 0:
        break;
    case 2: // already there: nothing to do
        return 0;
    default: // a root, into itself or its own subtree, or into another tree
        in.err() << core::formatText(in.translate("category.move.error.msg"), {category->name(), parent->name()})
                 << "\n";
        return 1;
    }
    doc.move(category, parent);
    return in.save() ? 0 : 1;
}

} // namespace

Command moveCategoryCommand() {
    return {.name = "move-category",
            .synopsis = "FILE --cat C --parent P",
            .summary = "move a category with its subcategories below P",
            .operands = {"FILE"},
            .options = {{"cat"}, {"parent"}},
            .checkBeforeOpen = checkBeforeOpen,
            .run = run};
}

} // namespace horvik::cli
