// add-category FILE --parent C --name N: a new subcategory of C; prints its gid.
#include "cli/Commands.h"
#include "cli/Invocation.h"

#include "core/util/Text.h"

#include <set>

namespace horvik::cli {

namespace {

bool checkBeforeOpen(Invocation& in) {
    const auto name = in.options().one("name");
    if (!name || !in.options().one("parent")) {
        throw UsageError{"add-category needs --parent and --name"};
    }
    if (!core::text::isValidUtf8(*name) || !core::text::isStorable(*name)) {
        throw UsageError{"--name holds a control character or bytes that are not UTF-8; a name cannot hold them"};
    }
    return true;
}

std::set<std::int32_t> childrenNamed(const core::Category& parent, const std::string& name) {
    std::set<std::int32_t> out;
    for (const core::Category* c : parent.children()) {
        if (c->name() == name) {
            out.insert(c->gid());
        }
    }
    return out;
}

int run(Invocation& in) {
    core::AdvTimerFile& doc = in.doc();
    const std::string parentText = *in.options().one("parent");
    const std::string name = *in.options().one("name");
    core::Category* parent = resolveCategory(doc, parentText, nullptr);
    const std::set<std::int32_t> before = childrenNamed(*parent, name);
    doc.addChild(parent, name);
    // A merge with another copy's records may renumber what this copy made: the new category is found again
    // below its parent as the one of that name that was not there before.
    return in.saveAndPrintNewest([&] {
        const core::Category* p = resolveCategory(doc, parentText, nullptr);
        for (const std::int32_t gid : childrenNamed(*p, name)) {
            if (before.count(gid) == 0) {
                return gid;
            }
        }
        return std::int32_t{-1};
    });
}

} // namespace

Command addCategoryCommand() {
    return {.name = "add-category",
            .synopsis = "FILE --parent C --name N",
            .summary = "add a subcategory of C",
            .operands = {"FILE"},
            .options = {{"parent"}, {"name"}},
            .checkBeforeOpen = checkBeforeOpen,
            .run = run};
}

} // namespace horvik::cli
