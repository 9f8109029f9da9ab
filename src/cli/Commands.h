#pragma once

#include "cli/CliOptions.h"

#include <iosfwd>
#include <string_view>
#include <vector>

namespace horvik::cli {

class Invocation;

/// One horvik-cli command: what --help says of it, what it accepts, and what it does.
struct Command {
    std::string_view name;
    std::string_view synopsis;              // the arguments after the name, as --help shows them
    std::string_view summary;               // one line for --help
    std::vector<std::string_view> operands; // the positional arguments, FILE first
    std::vector<OptionSpec> options;        // besides --now, which every command takes
    /// Checks what can be checked before the file is touched; returns false after printing why (exit 2).
    /// Optional.
    bool (*checkBeforeOpen)(Invocation&) = nullptr;
    /// Runs on the opened database; returns the exit code.
    int (*run)(Invocation&) = nullptr;
};

/// Every command, in the order --help lists them.
const std::vector<Command>& commands();
/// The command of that name, or null.
const Command* findCommand(std::string_view name);
/// The options a command accepts: its own and --now.
std::vector<OptionSpec> acceptedOptions(const Command& command);
/// The whole --help text, its command list made from the table.
void printHelp(std::ostream& out);

// Each command lives in its own file (CmdCheck.cpp, CmdTree.cpp, ...).
Command checkCommand();
Command treeCommand();
Command exportXmlCommand();
Command statusCommand();
Command startCommand();
Command stopCommand();
Command addSessionCommand();
Command addTodoCommand();
Command statsCommand();
Command timesheetCommand();
Command sessionsCommand();
Command dayCommand();
Command editSessionCommand();
Command deleteSessionCommand();
Command addCategoryCommand();
Command renameCategoryCommand();
Command moveCategoryCommand();
Command deleteCategoryCommand();
Command setLinkCommand();
Command exportHtmlCommand();
Command todoCommand();
Command completeCommand();
Command editTodoCommand();
Command deleteTodoCommand();
Command todayCommand();
Command activityCommand();
Command importCommand();
Command exportIcsCommand();

} // namespace horvik::cli
