/*
 * Gathers every horvik-cli command into one table and serves it: lookup by name, the options each
 * command accepts, and the --help text. The table is built once on first use, and its order is the
 * order --help lists. acceptedOptions appends --now to a command's own options. printHelp writes
 * the fixed intro, then one line per command with its summary aligned to a column, then the shared
 * FILTER and option notes.
 */
#include "cli/Commands.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace horvik::cli {

namespace {

// The opening of --help; the command list is printed directly after it.
const char* const kHelpIntro = R"(Usage: horvik-cli COMMAND FILE [OPTIONS]
       horvik-cli --version

Horvik's command-line companion. It works on the same database files as the program and saves the way the
program does (appending under a lock after taking in what other copies saved), so it is safe to use while
copies of Horvik have the file open.

Commands:
)";

// The closing of --help, printed after the command list.
const char* const kHelpOptions = R"(
FILTER:
  --span KIND     all, today, yesterday, this_week, last_week, this_month, last_month, this_year,
                  last_year, or range (with --from YYYY-MM-DD --to YYYY-MM-DD)
  --filter C      C becomes its category system's filter category (repeatable)
  --hide-completed  completed to-do items do not pass the filter

Every command accepts --now "YYYY-MM-DD hh:mm:ss", the moment taken as now (default: the clock).
Times T are "YYYY-MM-DD hh:mm:ss" in local time (the TZ environment variable applies).
A category C is its gid, or its path in its tree: the names below the root joined by " \ " (the root's
own name for the root).

Exit codes: 0 success, 1 the file could not be loaded or saved, 2 usage error.
)";

// Summaries start in this column; a longer synopsis puts its summary on the next line.
constexpr std::size_t kSummaryColumn = 34;

} // namespace

// A function-local static, so the table is built on the first call and kept for the whole process.
const std::vector<Command>& commands() {
    // One command per line, so adding one touches one line.
    // clang-format off
    static const std::vector<Command> kCommands = {
        checkCommand(),
        treeCommand(),
        exportXmlCommand(),
        statusCommand(),
        startCommand(),
        stopCommand(),
        addSessionCommand(),
        addTodoCommand(),
        statsCommand(),
        timesheetCommand(),
        sessionsCommand(),
        dayCommand(),
        editSessionCommand(),
        deleteSessionCommand(),
        addCategoryCommand(),
        renameCategoryCommand(),
        moveCategoryCommand(),
        deleteCategoryCommand(),
        setLinkCommand(),
        exportHtmlCommand(),
        todoCommand(),
        completeCommand(),
        editTodoCommand(),
        deleteTodoCommand(),
        todayCommand(),
        activityCommand(),
        importCommand(),
        exportIcsCommand(),
    };
    // clang-format on
    return kCommands;
}

const Command* findCommand(std::string_view name) {
    const auto& all = commands();
    // A linear search by exact name. The returned pointer points into the static table and stays
    // valid for the rest of the run.
    const auto it = std::find_if(all.begin(), all.end(), [name](const Command& c) { return c.name == name; });
    return it == all.end() ? nullptr : &*it;
}

// Every command accepts --now on top of its own options, which is why Command::options leaves it
// out.
std::vector<OptionSpec> acceptedOptions(const Command& command) {
    std::vector<OptionSpec> out = command.options;
    out.push_back({"now"});
    return out;
}

void printHelp(std::ostream& out) {
    out << kHelpIntro;
    for (const Command& c : commands()) {
        std::string line = "  " + std::string(c.name) + " " + std::string(c.synopsis);
        // "  stop FILE [--session GID]" is 27 characters, so it is padded to column 34. A synopsis
        // reaching column 34, such as timesheet's, is followed by a newline and 34 spaces, so its
        // summary still starts in that column.
        if (line.size() < kSummaryColumn) {
            line.resize(kSummaryColumn, ' ');
        } else {
            line += "\n" + std::string(kSummaryColumn, ' ');
        }
        out << line << c.summary << "\n";
    }
    out << kHelpOptions;
}

} // namespace horvik::cli
