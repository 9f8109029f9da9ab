#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace horvik::bench {

/// Milliseconds that f takes, on the steady clock.
template <typename F> double timeMs(F&& f) {
    const auto started = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

/// The middle value (the mean of the two middle values for an even count); 0 for none.
double median(std::vector<double> values);

/// The peak resident set size of this process so far, in MB: VmHWM from /proc/self/status, the kernel's
/// high-water mark of resident pages. 0 when it cannot be read.
double peakRssMb();

/// A duration with about four significant digits and no exponent, so small and large figures read alike.
std::string formatMs(double ms);

/// Prints one result line: "bench NAME n=N median_ms=X peak_rss_mb=Y", then `extra` (more "key=value" fields)
/// when given.
void printFigure(std::string_view name, std::size_t n, double medianMs, double peakMb, std::string_view extra = {});

/// Every line printFigure printed so far, for the check of the targets at the end of a run.
const std::string& printedFigures();

} // namespace horvik::bench
