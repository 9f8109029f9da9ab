/*
 * Reads the benchmark's printed result lines back into numbers and checks them against fixed
 * targets, printing one ok, MISSED or not-measured line per target and a tally at the end.
 * Figures::read keys each line by its name and n and keeps its numeric key=value fields; Printer
 * looks them up through Figures::get and counts outcomes in a TargetCount. Most targets are ratios
 * of two medians, so the machine's speed cancels out; a few are absolute limits in milliseconds.
 * printTargets fixes which targets exist and their order.
 */
#include "Targets.h"

#include <cstdlib>
#include <sstream>
#include <vector>

namespace horvik::bench {

void Figures::read(std::string_view text) {
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        std::string name;
        // Lines that do not begin with the word bench, or have no name after it, are skipped, so
        // other output can be mixed into the text.
        if (!(words >> word) || word != "bench" || !(words >> name)) {
            continue;
        }
        std::map<std::string, double> fields;
        std::optional<std::size_t> n;
        while (words >> word) {
            const std::size_t eq = word.find('=');
            if (eq == std::string::npos) {
                continue;
            }
            const std::string key = word.substr(0, eq);
            const std::string value = word.substr(eq + 1);
            char* end = nullptr;
            const double number = std::strtod(value.c_str(), &end);
            // Only values that parse whole as numbers are kept: median_ms=1.5 gives 1.5, while
            // x=1.5ms is dropped because end stops at the m.
            if (end == value.c_str() || *end != '\0') {
                continue;
            }
            if (key == "n") {
                // n is truncated to an integer.
                n = static_cast<std::size_t>(number);
            } else {
                fields[key] = number;
            }
        }
        // A line without n is dropped; a later line with the same name and n replaces all fields
        // of the earlier one.
        if (n) {
            m_fields[{name, *n}] = std::move(fields);
        }
    }
}

// Returns nullopt when the line or the field is absent, which Printer reports as a gap.
std::optional<double> Figures::get(const std::string& name, std::size_t n, const std::string& field) const {
    const auto line = m_fields.find({name, n});
    if (line == m_fields.end()) {
        return std::nullopt;
    }
    const auto value = line->second.find(field);
    return value != line->second.end() ? std::optional<double>(value->second) : std::nullopt;
}

namespace {

constexpr std::size_t k10k = 10000;
constexpr std::size_t k100k = 100000;
constexpr std::size_t k1m = 1000000;

std::string figureName(const std::string& name, std::size_t n) {
    return name + " n=" + std::to_string(n);
}

class Printer {
public:
    Printer(const Figures& figures, std::FILE* out, Unmeasured unmeasured)
        : m_figures(figures), m_out(out), m_unmeasured(unmeasured) {}

    // a at na over b at nb, at most `limit`.
    void ratio(const std::string& what, const std::string& a, std::size_t na, const std::string& b, std::size_t nb,
               double limit) {
        const auto x = m_figures.get(a, na);
        const auto y = m_figures.get(b, nb);
        const std::string compared = figureName(a, na) + " / " + figureName(b, nb);
        // A missing figure, or a zero or negative denominator, is treated as unmeasured instead of
        // being divided by.
        if (!x || !y || *y <= 0) {
            gap(what, compared);
            return;
        }
        char figure[64];
        std::snprintf(figure, sizeof figure, "%7.2f   (at most %g)", *x / *y, limit);
        // A figure of 1.8 ms at 1M over 1.0 ms at 10k gives 1.80, which is ok against a limit of
        // 2.
        line(*x / *y <= limit, what, compared, figure);
    }

    // a at na, at most `limitMs` milliseconds.
    void time(const std::string& what, const std::string& a, std::size_t na, double limitMs) {
        const auto x = m_figures.get(a, na);
        if (!x) {
            gap(what, figureName(a, na));
            return;
        }
        char figure[64];
        std::snprintf(figure, sizeof figure, "%7.2f ms (at most %g ms)", *x, limitMs);
        line(*x <= limitMs, what, figureName(a, na), figure);
    }

    // The peak memory of a load in a fresh process against the size of its file.
    void loadMemory(std::size_t n) {
        const std::string what = "load memory at most 3x the file + 50 MB";
        const auto peak = m_figures.get("load", n, "peak_rss_mb");
        const auto file = m_figures.get("load", n, "file_mb");
        if (!peak || !file) {
            gap(what, figureName("load", n) + " peak_rss_mb");
            return;
        }
        // A 100 MB file allows 3 * 100 + 50 = 350 MB of peak resident memory.
        const double limit = 3 * *file + 50;
        char figure[64];
        std::snprintf(figure, sizeof figure, "%7.1f MB (at most %.1f MB)", *peak, limit);
        line(*peak <= limit, what, figureName("load", n) + " peak_rss_mb", figure);
    }

    TargetCount count() const { return m_count; }

private:
    void line(bool ok, const std::string& what, const std::string& compared, const char* figure) {
        // The conditional picks which of the two counters is incremented.
        ++(ok ? m_count.ok : m_count.missed);
        std::fprintf(m_out, "%-7s %-46s %-52s %s\n", ok ? "ok" : "MISSED", what.c_str(), compared.c_str(), figure);
    }

    void gap(const std::string& what, const std::string& compared) {
        // With unmeasured figures hidden, a gap prints nothing and counts toward nothing, so the
        // tally covers only measured targets.
        if (m_unmeasured == Unmeasured::Show) {
            ++m_count.unmeasured;
            std::fprintf(m_out, "%-7s %-46s %-52s not measured\n", "--", what.c_str(), compared.c_str());
        }
    }

    const Figures& m_figures;
    std::FILE* m_out;
    Unmeasured m_unmeasured;
    TargetCount m_count;
};

} // namespace

TargetCount printTargets(const Figures& figures, std::FILE* out, Unmeasured unmeasured) {
    std::fprintf(out, "# targets (ratios of medians, so the machine's speed cancels out)\n");
    Printer p(figures, out, unmeasured);
    // What one action costs does not grow with the database.
    for (const char* flat : {"save_one", "start_stop", "rtstat_refresh", "merge_save", "gui_refresh_tick"}) {
        // Each flat figure at one million sessions is divided by the same figure at ten thousand.
        p.ratio(std::string(flat) + " flat (1M at most 2x 10k)", flat, k1m, flat, k10k, 2);
    }
    for (const char* todo : {"todo_open", "todo_sort", "todo_complete"}) {
        p.time(std::string(todo) + " at most 100 ms", todo, k100k, 100);
    }
    p.time("import of 10,000 Timewarrior intervals at most 1 s", "import_timewarrior_10k", k10k, 1000);
    // Loading.
    p.ratio("load linear (1M at most 10x 100k)", "load", k1m, "load", k100k, 10);
    for (std::size_t n : {k10k, k100k, k1m}) {
        p.ratio("load within 5x of read_floor", "load", n, "read_floor", n, 5);
    }
    p.loadMemory(k1m);
    // Reports and the filter, against the least any reader of the file must do.
    p.ratio("filter_change within 1x of read_floor", "filter_change", k100k, "read_floor", k100k, 1);
    for (std::size_t n : {k100k, k1m}) {
        for (const char* report :
             {"stats_days", "stats_hours", "timesheet_52w", "activity_days", "calendar_month", "day_list"}) {
            p.ratio(std::string(report) + " within 2x of read_floor", report, n, "read_floor", n, 2);
        }
    }
    // The main window.
    for (std::size_t n : {k10k, k100k, k1m}) {
        // The window's open is compared with the load figure at the same size, so both benchmarks
        // must have run for these lines to be measured.
        p.ratio("gui_open within 1.5x of load", "gui_open", n, "load", n, 1.5);
    }
    for (std::size_t n : {k10k, k100k, k1m}) {
        p.time("gui_view_switch, slowest view, at most 100 ms", "gui_view_switch", n, 100);
    }
    for (std::size_t n : {k10k, k100k, k1m}) {
        p.time("gui_refresh_tick, slowest view, at most 5 ms", "gui_refresh_tick", n, 5);
    }
    // The command-line tool: little beyond its load, and a command's own start-up less than half the process's.
    p.ratio("cli_tree within 1.5x of load", "cli_tree", k100k, "load", k100k, 1.5);
    // Half of the 39-48 ms the whole process took on this machine when the target was set, from the lower end.
    p.time("cli_tree at most 19.5 ms", "cli_tree", k100k, 19.5);
    // cli_start and cli_version are looked up at n=0, so only result lines carrying n=0 match
    // them.
    p.ratio("cli_start within 1.5x of cli_version", "cli_start", 0, "cli_version", 0, 1.5);
    const TargetCount count = p.count();
    std::fprintf(out, "# %d ok, %d MISSED", count.ok, count.missed);
    // The not-measured count is printed only when gaps were shown, since otherwise it stays zero.
    if (unmeasured == Unmeasured::Show) {
        std::fprintf(out, ", %d not measured", count.unmeasured);
    }
    std::fprintf(out, "\n");
    return count;
}

} // namespace horvik::bench
