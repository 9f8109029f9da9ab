// set-link FILE --cat C (--link PATH_OR_URL | --clear): a category's related file or web address.
#include "cli/Commands.h"
#include "cli/Invocation.h"

#include "core/util/Text.h"

namespace horvik::cli {

namespace {

// All checks happen before the database opens; the link text is checked for UTF-8 and control
// characters, but not for being a path or an address.
bool checkBeforeOpen(Invocation& in) {
    const CliOptions& o = in.options();
    if (!o.one("cat")) {
        throw UsageError{"set-link needs --cat"};
    }
    const auto link = o.one("link");
    // has_value() equal to the flag means both options or neither were given, each of which is
    // refused.
    if (link.has_value() == o.flag("clear")) {
        throw UsageError{"set-link needs exactly one of --link and --clear"};
    }
    // An empty --link is refused, so the only way to remove a link is --clear.
    if (link && link->empty()) {
        throw UsageError{"--link is empty; use --clear to remove a link"};
    }
    if (link && (!core::text::isValidUtf8(*link) || !core::text::isStorable(*link))) {
        throw UsageError{"--link holds a control character or bytes that are not UTF-8"};
    }
    return true;
}

int run(Invocation& in) {
    core::AdvTimerFile& doc = in.doc();
    core::Category* category = resolveCategory(doc, *in.options().one("cat"), nullptr);
    // With --clear there is no --link, so the empty string becomes the new value and clears the
    // link; a value equal to the stored one saves nothing.
    const std::string link = in.options().one("link").value_or(std::string());
    if (category->relatedFile() == link) {
        return 0;
    }
    doc.setRelatedFile(category, link);
    return in.save() ? 0 : 1;
}

} // namespace

Command setLinkCommand() {
    return {.name = "set-link",
            .synopsis = "FILE --cat C (--link PATH_OR_URL | --clear)",
            .summary = "set or clear a category's related file or web address",
            .operands = {"FILE"},
            .options = {{"cat"}, {"link"}, {"clear", false}},
            .checkBeforeOpen = checkBeforeOpen,
            .run = run};
}

} // namespace horvik::cli
