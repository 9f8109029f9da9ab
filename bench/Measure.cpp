/*
 * Turns timings into the one-line figures the benchmarks print: the median of a run's times, the
 * process's peak resident memory read from /proc, and a millisecond format whose decimals shrink
 * as the value grows. printFigure writes each line to stdout and also keeps it in a process-wide
 * string, which printedFigures hands back so the targets can be checked from the same text.
 */
#include "Measure.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace horvik::bench {

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    // values arrives by copy, so sorting leaves the caller's vector as it was.
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    // Sorted {1,2,3} has mid 1 and gives 2; sorted {1,2,3,4} has mid 2 and gives (2+3)/2 = 2.5.
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double peakRssMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind from position 0 matches only at the start of the line; the number after the
        // six-character key is in kB, so 204800 kB gives 200 MB.
        if (line.rfind("VmHWM:", 0) == 0) {
            std::istringstream fields(line.substr(6));
            double kb = 0;
            fields >> kb;
            return kb / 1024.0;
        }
    }
    return 0;
}

std::string formatMs(double ms) {
    // 1234.5 gets one decimal, 12.3456 gets three, and 0.00123 gets seven.
    const int decimals = ms >= 1000 ? 1 : ms >= 100 ? 2 : ms >= 1 ? 3 : ms >= 0.01 ? 5 : 7;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, ms);
    return buffer;
}

namespace {
std::string g_printed;
}

void printFigure(std::string_view name, std::size_t n, double medianMs, double peakMb, std::string_view extra) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "bench %.*s n=%zu median_ms=%s peak_rss_mb=%.1f",
                  static_cast<int>(name.size()), name.data(), n, formatMs(medianMs).c_str(), peakMb);
    std::string line = buffer;
    if (!extra.empty()) {
        line.append(" ").append(extra);
    }
    line += '\n';
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
    // g_printed grows with every figure and is never cleared.
    g_printed += line;
}

const std::string& printedFigures() {
    return g_printed;
}

} // namespace horvik::bench
