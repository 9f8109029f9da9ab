// rename-category FILE --cat C --name N: renames a category (a root renames its tree).
#include "cli/Commands.h"
#include "cli/Invocation.h"

#include "core/util/Text.h"

namespace horvik::cli {

namespace {

// Both options are required, and the new name must be valid UTF-8 without control characters; all
// of this is decided before the file opens.
bool checkBeforeOpen(Invocation& in) {
    const auto name = in.options().one("name");
    if (!name || !in.options().one("cat")) {
        throw UsageError{"rename-category needs --cat and --name"};
    }
    if (!core::text::isValidUtf8(*name) || !core::text::isStorable(*name)) {
        throw UsageError{"--name holds a control character or bytes that are not UTF-8; a name cannot hold them"};
    }
    return true;
}

int run(Invocation& in) {
    core::AdvTimerFile& doc = in.doc();
    core::Category* category = resolveCategory(doc, *in.options().one("cat"), nullptr);
    const std::string name = *in.options().one("name");
    // Renaming to the current name saves nothing and succeeds.
    if (category->name() == name) {
        return 0;
    }
    // The name was checked in checkBeforeOpen, so it goes straight to the document.
    doc.rename(category, name);
    return in.save() ? 0 : 1;
}

} // namespace

Command renameCategoryCommand() {
    return {.name = "rename-category",
            .synopsis = "FILE --cat C --name N",
            .summary = "rename a category (a root renames its tree)",
            .operands = {"FILE"},
            .options = {{"cat"}, {"name"}},
            .checkBeforeOpen = checkBeforeOpen,
            .run = run};
}

} // namespace horvik::cli
