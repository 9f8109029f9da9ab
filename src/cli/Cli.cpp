/*
 * Runs one horvik-cli command. run() handles empty arguments and the help forms. runCommand looks
 * the command up, parses its options against those it accepts and checks the operand count. It
 * then makes an Invocation, runs the optional pre-open check, opens the first operand as the
 * database and runs the command. A UsageError becomes exit code 2 with a --help hint, and a
 * core::Error becomes exit code 1.
 */
#include "cli/Cli.h"

#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/Invocation.h"
#include "core/util/Error.h"

#include <ostream>

namespace horvik::cli {

namespace {

// "one FILE", "FILE and OUT"
std::string operandsText(const std::vector<std::string_view>& operands) {
    // Examples: {"FILE"} gives "one FILE" and {"FILE", "OUT"} gives "FILE and OUT".
    if (operands.size() == 1) {
        return "one " + std::string(operands.front());
    }
    std::string text;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        text += (i == 0 ? "" : " and ") + std::string(operands[i]);
    }
    return text;
}

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const std::string& languageFolder, AtEnd atEnd) {
    // run() has already refused empty arguments, so at(0) has an element.
    const Command* command = findCommand(args.at(0));
    if (command == nullptr) {
        throw UsageError{"unknown command '" + args[0] + "'"};
    }
    const CliOptions options =
        CliOptions::parse(args[0], std::vector<std::string>(args.begin() + 1, args.end()), acceptedOptions(*command));
    // The count must match exactly; both extra and missing operands are usage errors.
    if (options.positional().size() != command->operands.size()) {
        throw UsageError{args[0] + " takes " + operandsText(command->operands)};
    }
    Invocation in(options, out, err, languageFolder);
    if (atEnd == AtEnd::LeaveToExit) {
        in.leaveDocumentToExit();
    }
    // The check runs before the file is loaded, so bad options fail quickly; when it returns
    // false, the exit code is 2.
    if (command->checkBeforeOpen != nullptr && !command->checkBeforeOpen(in)) {
        return 2;
    }
    if (!in.open(options.positional()[0])) {
        return 1;
    }
    return command->run(in);
}

} // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const std::string& languageFolder,
        AtEnd atEnd) {
    if (args.empty()) {
        printHelp(err);
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printHelp(out);
        return 0;
    }
    // Only UsageError and core::Error are turned into exit codes; other exceptions pass to the
    // caller.
    try {
        return runCommand(args, out, err, languageFolder, atEnd);
    } catch (const UsageError& e) {
        err << "horvik-cli: " << e.message << " (see horvik-cli --help)\n";
        return 2;
    } catch (const core::Error& e) {
        err << "horvik-cli: " << e.what() << "\n";
        return 1;
    }
}

} // namespace horvik::cli
