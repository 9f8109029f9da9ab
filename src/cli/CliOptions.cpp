/*
 * Splits a command's arguments into positionals, flags and valued options, which are kept in a
 * multimap so repeats are allowed. It also reads them back, either as one value or as all values.
 */
#include "cli/CliOptions.h"

#include <algorithm>

namespace horvik::cli {

CliOptions CliOptions::parse(const std::string& command, const std::vector<std::string>& args,
                             const std::vector<OptionSpec>& accepted) {
    CliOptions o;
    o.m_command = command;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // "--" alone, "-x" and "FILE" are positional; "--out" is looked up as an option.
        if (a.rfind("--", 0) != 0 || a.size() == 2) {
            o.m_positional.push_back(a);
            continue;
        }
        const std::string name = a.substr(2);
        const auto spec =
            std::find_if(accepted.begin(), accepted.end(), [&name](const OptionSpec& s) { return s.name == name; });
        if (spec == accepted.end()) {
            throw UsageError{"unknown option " + a + " for " + command};
        }
        if (!spec->takesValue) {
            o.m_flags.insert(name);
            continue;
        }
        if (i + 1 >= args.size()) {
            throw UsageError{"--" + name + " needs a value"};
        }
        // The ++i consumes the value even if it starts with "--": "--out --x" gives out = "--x".
        o.m_values.emplace(name, args[++i]);
    }
    return o;
}

std::optional<std::string> CliOptions::one(const std::string& name) const {
    const auto it = m_values.find(name);
    if (it == m_values.end()) {
        return std::nullopt;
    }
    // A repeat is refused only when the option is read with one(), so all() can still take
    // repeatable options.
    if (m_values.count(name) > 1) {
        throw UsageError{"--" + name + " is given more than once"};
    }
    return it->second;
}

std::vector<std::string> CliOptions::all(const std::string& name) const {
    std::vector<std::string> out;
    // A multimap keeps equal keys in insertion order, so the values come back in the order given.
    const auto [first, last] = m_values.equal_range(name);
    for (auto it = first; it != last; ++it) {
        out.push_back(it->second);
    }
    return out;
}

} // namespace horvik::cli
