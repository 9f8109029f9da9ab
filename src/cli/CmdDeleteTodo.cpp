// delete-todo FILE --todo GID: deletes a to-do item.
#include "cli/Commands.h"
#include "cli/Invocation.h"

namespace horvik::cli {

namespace {

int run(Invocation& in) {
    in.doc().deleteItem(findTodo(in.doc(), in.options()));
    return in.save() ? 0 : 1;
}

} // namespace

Command deleteTodoCommand() {
    return {.name = "delete-todo",
            .synopsis = "FILE --todo GID",
            .summary = "delete a to-do item",
            .operands = {"FILE"},
            .options = {{"todo"}},
            .run = run};
}

} // namespace horvik::cli
