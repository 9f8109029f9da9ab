#pragma once

#include "cli/CliOptions.h"
#include "core/lang/Languages.h"
#include "core/model/AdvTimerFile.h"
#include "core/workspace/Workspace.h"
#include "core/time/Clock.h"
#include "platform/PosixFileAccess.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace horvik::core {
class Error;
}

namespace horvik::cli {

/// One run of a command: its options, its output streams, the English texts, the moment taken as now and
/// the database it works on.
class Invocation {
public:
    /// Reads `--now` (UsageError when it is not a date and time). The language packs of `languageFolder` are
    /// read when the first text is looked up: most commands print none.
    Invocation(const CliOptions& options, std::ostream& out, std::ostream& err, const std::string& languageFolder);
    Invocation(const Invocation&) = delete;
    Invocation& operator=(const Invocation&) = delete;
    ~Invocation();

    /// The opened database outlives this object and is never freed: for the last command of a process.
    void leaveDocumentToExit() { m_leaveToExit = true; }

    const CliOptions& options() const { return m_options; }
    std::ostream& out() { return m_out; }
    std::ostream& err() { return m_err; }

    /// The English text of a key; the key itself when the pack is missing.
    std::string translate(const std::string& key);
    /// Prints an error on standard error as the program words it.
    void printError(const core::Error& error);

    /// Opens the database as the program does; on failure prints the program's message and returns false.
    bool open(const std::string& path);
    /// Saves like the program; another copy holding the lock is waited for up to ten seconds. On failure prints
    /// the program's message and returns false.
    bool save();
    /// Prints a report, or with `--out PATH` writes it there in one piece (never over the database). Returns
    /// the exit code.
    int writeReport(const std::string& bytes);
    /// Saves and prints the gid of what the command added. A merge with another copy's records rebuilds the
    /// objects of this copy's journal (possibly under new gids), so the gid is read after the save: this copy's
    /// records are always applied last.
    int saveAndPrintNewest(const std::function<std::int32_t()>& newest);

    /// The open database (after `open`).
    core::AdvTimerFile& doc() { return m_workspace->document(); }
    platform::PosixFileAccess& files() { return m_files; }

private:
    /// The note of the last open or save, when there is one.
    void printWarning();
    /// The packs, read on first use; none selected when there is no English pack.
    core::Languages& languages();

    const CliOptions& m_options;
    std::ostream& m_out;
    std::ostream& m_err;
    std::string m_languageFolder;
    std::optional<core::Languages> m_languages;
    std::unique_ptr<core::Clock> m_clock;
    platform::PosixFileAccess m_files;
    std::unique_ptr<core::Workspace> m_workspace;
    bool m_leaveToExit = false;
};

/// "YYYY-MM-DD hh:mm:ss" in local time; UsageError naming `what` otherwise.
double parseTime(const std::string& text, const std::string& what);
/// "YYYY-MM-DD"; UsageError naming `what` otherwise.
double parseDate(const std::string& text, const std::string& what);
/// A whole decimal number and nothing else.
std::optional<std::int64_t> parseInteger(const std::string& text);
/// A gid: a whole number from 0 to AdvTimerFile::kMaxGid; none when the text is not a number, UsageError when
/// the number is out of that range.
std::optional<std::int32_t> parseGid(const std::string& text);

/// A category by its gid or by its path text ("A \ B"), within one system or (null) in all of them.
/// UsageError when there is none, or when a path names more than one.
core::Category* resolveCategory(core::AdvTimerFile& doc, const std::string& text, core::CatSys* within);
/// A category system by its root's name or its position 1..n; UsageError when there is none.
core::CatSys* resolveSystem(core::AdvTimerFile& doc, const std::string& text);
/// The categories of the repeated `--cat`: exactly one per category system, in the document's order.
std::vector<core::Category*> categoriesFor(core::AdvTimerFile& doc, const CliOptions& options);

/// The session named by `--session GID`; UsageError when it is missing or names no session.
core::Period* findSession(core::AdvTimerFile& doc, const CliOptions& options);
/// The to-do item of `--todo GID`; UsageError when there is none (or it was deleted).
core::Plan* findTodo(core::AdvTimerFile& doc, const CliOptions& options);

/// The FILTER options: --span with --from/--to, the repeatable --filter, and --hide-completed.
std::vector<OptionSpec> filterOptions();
/// The FILTER options and `--out PATH`, for a command that prints a report.
std::vector<OptionSpec> reportOptions();
/// Sets the document's filter from the FILTER options.
void applyFilter(core::AdvTimerFile& doc, const CliOptions& options);
/// Makes the document write the tool's dates and times: ISO dates and 24-hour times without seconds, whatever
/// the locale.
void useCliDates(core::AdvTimerFile& doc);

} // namespace horvik::cli
