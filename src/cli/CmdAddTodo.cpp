// add-todo FILE --text TEXT [--priority N] [--due YYYY-MM-DD] --cat C ...: adds a to-do item.
#include "cli/Commands.h"
#include "cli/Invocation.h"

#include "core/util/Text.h"

namespace horvik::cli {

namespace {

// Runs before the database is opened, so a bad --priority, --due or --text ends the command with a
// usage error before the file is touched; run relies on these checks and dereferences the options
// without testing them again.
bool checkBeforeOpen(Invocation& in) {
    const CliOptions& o = in.options();
    if (auto p = o.one("priority")) {
        auto v = parseInteger(*p);
        // Non-numeric text and values outside 1..9 both throw; for example "0", "10" and "high"
        // are all refused.
        if (!v || *v < 1 || *v > 9) {
            throw UsageError{"--priority must be 1 to 9"};
        }
    }
    if (auto due = o.one("due")) {
        // Called only for the error it throws on a malformed date; the parsed value is dropped
        // here and parsed again in run.
        parseDate(*due, "--due");
    }
    if (!o.one("text")) {
        throw UsageError{"add-todo needs --text"};
    }
    if (!core::text::isStorable(*o.one("text"))) {
        throw UsageError{"--text holds a control character; a to-do text cannot hold one"};
    }
    return true;
}

int run(Invocation& in) {
    const CliOptions& o = in.options();
    core::AdvTimerFile& doc = in.doc();
    const auto cats = categoriesFor(doc, o);
    // The new item gets its categories now but joins the document only at addItem, after its text,
    // priority and due date are filled in.
    core::Plan* item = doc.newItem(cats);
    item->text = *o.one("text");
    if (auto p = o.one("priority")) {
        // checkBeforeOpen already held the value to 1..9, so the optional holds a value and the
        // narrowing to int32 keeps it unchanged.
        item->priority = static_cast<std::int32_t>(*parseInteger(*p));
    }
    if (auto due = o.one("due")) {
        item->dueDate = parseDate(*due, "--due");
    }
    doc.addItem(item);
    // The item just added is the last one in items(), so its gid is the one printed.
    return in.saveAndPrintNewest([&doc] { return doc.items().back()->gid(); });
}

} // namespace

Command addTodoCommand() {
    return {.name = "add-todo",
            .synopsis = "FILE --text TEXT [--priority N] [--due YYYY-MM-DD] --cat C ...",
            .summary = "add a to-do item (priority 1 highest to 9 lowest, default 4)",
            .operands = {"FILE"},
            .options = {{"text"}, {"priority"}, {"due"}, {"cat"}},
            .checkBeforeOpen = checkBeforeOpen,
            .run = run};
}

} // namespace horvik::cli
