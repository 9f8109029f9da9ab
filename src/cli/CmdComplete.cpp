// complete FILE --todo GID [--undo]: marks a to-do item done (finished now), or open again.
#include "cli/Commands.h"
#include "cli/Invocation.h"

namespace horvik::cli {

namespace {

int run(Invocation& in) {
    core::Plan* item = findTodo(in.doc(), in.options());
    const std::int32_t completed = in.options().flag("undo") ? 0 : 1;
    if (item->completed == completed) {
        return 0; // already so: nothing to save
    }
    in.doc().setCompleted(item, completed);
    return in.save() ? 0 : 1;
}

} // namespace

Command completeCommand() {
    return {.name = "complete",
            .synopsis = "FILE --todo GID [--undo]",
            .summary = "mark a to-do item done (finished now), or with --undo open again",
            .operands = {"FILE"},
            .options = {{"todo"}, {"undo", false}},
            .run = run};
}

} // namespace horvik::cli
