// delete-session FILE --session GID: deletes a session; a running one is stopped first.
#include "cli/Commands.h"
#include "cli/Invocation.h"

namespace horvik::cli {

// Outside the anonymous namespace so other commands, such as edit-session, can share it; it throws
// a usage error when --session is missing or names no live session.
core::Period* findSession(core::AdvTimerFile& doc, const CliOptions& options) {
    const auto text = options.one("session");
    if (!text) {
        throw UsageError{options.command() + " needs --session GID"};
    }
    const auto gid = parseGid(*text);
    // Text that does not parse as a gid becomes a null object and so reaches the same "no session"
    // error as an unknown gid.
    core::GidObj* object = gid ? doc.findObject(*gid) : nullptr;
    // A deleted object, or a gid that belongs to something other than a session, is refused in the
    // same way as an unknown gid.
    if (object == nullptr || object->deleted() || object->kind() != core::GidObj::Kind::Period) {
        throw UsageError{"no session with gid " + *text};
    }
    // The kind check above is what makes this downcast sound.
    return static_cast<core::Period*>(object);
}

namespace {

int run(Invocation& in) {
    core::AdvTimerFile& doc = in.doc();
    core::Period* session = findSession(doc, in.options());
    // A running session is stopped before it is deleted, so the deletion always acts on a stopped
    // session.
    if (!session->stopped()) {
        doc.stopSession(session);
    }
    doc.deleteSession(session);
    return in.save() ? 0 : 1;
}

} // namespace

Command deleteSessionCommand() {
    return {.name = "delete-session",
            .synopsis = "FILE --session GID",
            .summary = "delete a session (a running one is stopped first)",
            .operands = {"FILE"},
            .options = {{"session"}},
            .run = run};
}

} // namespace horvik::cli
