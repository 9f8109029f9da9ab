// activity FILE --system S [--bucket days|weeks] [FILTER] [--out PATH]: the activity view's CSV with every
// branch of the tree expanded.
#include "cli/Commands.h"
#include "cli/Invocation.h"

#include "core/reports/Activity.h"
#include "core/time/DateTimeFormatter.h"

namespace horvik::cli {

namespace {

// A missing --bucket means days; one() throws if --bucket is given twice.
core::ActivityBucket bucketOf(const CliOptions& o) {
    const auto bucket = o.one("bucket");
    if (!bucket || *bucket == "days") {
        return core::ActivityBucket::Days;
    }
    if (*bucket == "weeks") {
        return core::ActivityBucket::Weeks;
    }
    throw UsageError{"unknown --bucket " + *bucket + " (days or weeks)"};
}

// --system is required, and bucketOf is called only to validate, so a bad --bucket fails before
// the file loads.
bool checkBeforeOpen(Invocation& in) {
    if (!in.options().one("system")) {
        throw UsageError{"activity needs --system S"};
    }
    bucketOf(in.options());
    return true;
}

// The filter narrows the document before the activity is computed, and doc.now() is passed as the
// current time.
int run(Invocation& in) {
    core::AdvTimerFile& doc = in.doc();
    applyFilter(doc, in.options());
    const core::CatSys* system = resolveSystem(doc, *in.options().one("system"));
    const core::Activity activity = core::computeActivity(doc, *system, bucketOf(in.options()), doc.now());
    // Every branch is expanded and dates are written in ISO form.
    return in.writeReport(core::activityCsv(activity, core::expandedRows(*system), core::IsoDateTimeFormatter()));
}

} // namespace

// The shared report options plus --system and --bucket, which both take a value.
Command activityCommand() {
    std::vector<OptionSpec> options = reportOptions();
    options.push_back({"system"});
    options.push_back({"bucket"});
    return {.name = "activity",
            .synopsis = "FILE --system S [--bucket days|weeks] [FILTER] [--out PATH]",
            .summary = "hours per day or week on every category of a tree, every branch expanded",
            .operands = {"FILE"},
            .options = options,
            .checkBeforeOpen = checkBeforeOpen,
            .run = run};
}

} // namespace horvik::cli
