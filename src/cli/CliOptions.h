#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace horvik::cli {

/// A mistake on the command line: printed with a pointer to --help, exit code 2.
struct UsageError {
    std::string message;
};

/// One option a command accepts: `--name VALUE`, or the flag `--name` when it takes no value.
struct OptionSpec {
    std::string_view name; // without the leading "--"
    bool takesValue = true;
};

/// The arguments of one command, checked against the options it declares.
class CliOptions {
public:
    /// Parses the arguments after the command name. Anything that does not start with "--" (and "--" itself)
    /// is positional; an option may be repeated, and `one()` refuses a repeat where only one makes sense.
    /// Throws UsageError for an undeclared option or a value missing at the end.
    static CliOptions parse(const std::string& command, const std::vector<std::string>& args,
                            const std::vector<OptionSpec>& accepted);

    const std::string& command() const { return m_command; }
    const std::vector<std::string>& positional() const { return m_positional; }

    /// The value of an option given at most once; UsageError when it is given twice.
    std::optional<std::string> one(const std::string& name) const;
    /// Every value of a repeatable option, in the order given.
    std::vector<std::string> all(const std::string& name) const;
    bool flag(const std::string& name) const { return m_flags.count(name) != 0; }

private:
    std::string m_command;
    std::vector<std::string> m_positional;
    std::multimap<std::string, std::string> m_values;
    std::set<std::string> m_flags;
};

} // namespace horvik::cli
