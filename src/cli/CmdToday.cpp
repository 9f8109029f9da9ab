// today FILE [FILTER] [--out PATH]: the real-time panel's nine lines.
#include "cli/Commands.h"
#include "cli/Invocation.h"

#include "core/reports/RealTime.h"
#include "core/time/DateTimeFormatter.h"

namespace horvik::cli {

namespace {

// The filter is applied before the statistics are gathered, so they count only what passes it. The
// same now is passed to collect and to refresh, so the gathering and the lines built from it refer
// to one moment.
int run(Invocation& in) {
    core::AdvTimerFile& doc = in.doc();
    applyFilter(doc, in.options());
    const double now = doc.now();
    core::RealTimeStat stat;
    stat.collect(doc, now);
    const auto translate = [&in](const std::string& key) { return in.translate(key); };
    return in.writeReport(
        core::realTimeText(core::realTimeLines(stat.refresh(doc, now), now, core::IsoDateTimeFormatter(), translate)));
}

} // namespace

Command todayCommand() {
    return {.name = "today",
            .synopsis = "FILE [FILTER] [--out PATH]",
            .summary = "time spent today and this week, and when 4, 8, 36 and 40 hours are reached",
            .operands = {"FILE"},
            .options = reportOptions(),
            .checkBeforeOpen = nullptr,
            .run = run};
}

} // namespace horvik::cli
