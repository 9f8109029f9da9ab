#pragma once

#include <cstddef>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace horvik::bench {

/// The figures of one or more bench runs, read back from their "bench NAME n=N key=value ..." lines, so the
/// targets can be checked over what both bench programs printed.
class Figures {
public:
    /// Takes every "bench ..." line of `text`; other lines are skipped. A later line for the same name and n
    /// replaces an earlier one.
    void read(std::string_view text);
    /// A field of a figure; none when that line or that field was not printed.
    std::optional<double> get(const std::string& name, std::size_t n, const std::string& field = "median_ms") const;
    bool empty() const { return m_fields.empty(); }

private:
    std::map<std::pair<std::string, std::size_t>, std::map<std::string, double>> m_fields;
};

/// How a target without its figures is shown.
enum class Unmeasured {
    Skip, // a run of some sizes only: its summary names only what it measured
    Show, // the summary of a full run: a target without figures is a gap the reader should see
};

/// What printTargets counted.
struct TargetCount {
    int ok = 0;
    int missed = 0;
    int unmeasured = 0;
};

/// Prints one line per target: `ok` or `MISSED`, what it compares, the ratio (or the time) and its limit.
TargetCount printTargets(const Figures& figures, std::FILE* out, Unmeasured unmeasured);

} // namespace horvik::bench
