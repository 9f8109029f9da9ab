// edit-todo FILE --todo GID [--text T] [--priority N] [--due D | --no-due] [--cat C ...]: changes a to-do item.
#include "cli/Commands.h"
#include "cli/Invocation.h"

#include "core/util/Text.h"

namespace horvik::cli {

namespace {

// Every option is checked before the file is opened; a command with nothing to change is refused
// rather than saving an unchanged file.
bool checkBeforeOpen(Invocation& in) {
    const CliOptions& o = in.options();
    if (!o.one("text") && !o.one("priority") && !o.one("due") && !o.flag("no-due") && o.all("cat").empty()) {
        throw UsageError{"edit-todo needs at least one of --text, --priority, --due, --no-due, --cat"};
    }
    if (auto p = o.one("priority")) {
        auto v = parseInteger(*p);
        if (!v || *v < 1 || *v > 9) {
            throw UsageError{"--priority must be 1 to 9"};
        }
    }
    // --due sets a date and --no-due removes it, so asking for both at once is contradictory.
    if (o.one("due") && o.flag("no-due")) {
        throw UsageError{"give --due or --no-due, not both"};
    }
    if (auto due = o.one("due")) {
        parseDate(*due, "--due");
    }
    if (auto text = o.one("text"); text && !core::text::isStorable(*text)) {
        throw UsageError{"--text holds a control character; a to-do text cannot hold one"};
    }
    return true;
}

int run(Invocation& in) {
    const CliOptions& o = in.options();
    core::AdvTimerFile& doc = in.doc();
    core::Plan* item = findTodo(doc, o);
    // Every category is resolved before anything changes, so a bad one leaves the item as it was.
    std::vector<core::Category*> moves;
    for (const std::string& c : o.all("cat")) {
        moves.push_back(resolveCategory(doc, c, nullptr));
    }
    // Each setter runs only when the value really differs, so options that repeat what is stored
    // record no change.
    if (auto text = o.one("text"); text && *text != item->text) {
        doc.setText(item, *text);
    }
    if (auto p = o.one("priority")) {
        const auto priority = static_cast<std::int32_t>(*parseInteger(*p));
        if (priority != item->priority) {
            doc.setPriority(item, priority);
        }
    }
    // --no-due stores 0 as the due date; with neither option the current date is kept, so the
    // comparison below fails and nothing is recorded. Example: --no-due on an item due on some
    // date calls setDueDate(item, 0).
    const double due = o.flag("no-due") ? 0 : o.one("due") ? parseDate(*o.one("due"), "--due") : item->dueDate;
    if (due != item->dueDate) {
        doc.setDueDate(item, due);
    }
    // Unlike edit-session, two --cat in the same tree are not refused here; they are applied in
    // turn, so the last one decides where the item ends up.
    for (core::Category* c : moves) {
        const int system = doc.systemIndex(c->system());
        // A negative index means the category's system was not found among the document's systems;
        // that move is skipped.
        if (system >= 0 && item->categoryOf(static_cast<std::size_t>(system)) != c) {
            doc.moveItem(item, c->system(), c);
        }
    }
    // canUndo serves as the sign that one of the setters above recorded a change; when it is false
    // the file is not written and the command still succeeds.
    return !doc.canUndo() || in.save() ? 0 : 1;
}

} // namespace

Command editTodoCommand() {
    return {.name = "edit-todo",
            .synopsis = "FILE --todo GID [--text T] [--priority N] [--due YYYY-MM-DD | --no-due] [--cat C ...]",
            .summary = "change a to-do item; each --cat moves it in that category's tree",
            .operands = {"FILE"},
            .options = {{"todo"}, {"text"}, {"priority"}, {"due"}, {"no-due", false}, {"cat"}},
            .checkBeforeOpen = checkBeforeOpen,
            .run = run};
}

} // namespace horvik::cli
