// The statistics window on a loaded document: opening it (first graph painted) and switching its unit.

#include "StatisticsWindowBench.h"

#include "Measure.h"
#include "SilentPrompter.h"

#include "app/lists/AppTexts.h"
#include "app/lists/CsvExport.h"
#include "app/reports/TStatForm.h"
#include "core/lang/Languages.h"
#include "core/model/AdvTimerFile.h"
#include "core/time/DateTimeFormatter.h"
#include "platform/PosixFileAccess.h"

#include <QApplication>
#include <QRadioButton>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace horvik::bench {

namespace {

constexpr int kRuns = 7;

volatile long g_painted = 0; // keeps the compiler from dropping a paint whose picture is unused

} // namespace

void benchStatisticsWindow(core::AdvTimerFile& doc, std::size_t n) {
    core::Languages languages;
    // The language files are read from the source tree's data/languages folder, and index 0 is
    // selected, so the window's texts do not depend on any settings folder.
    languages.loadFolder(std::filesystem::path(HORVIK_SOURCE_DIR) / "data" / "languages");
    languages.selectIndex(0);
    app::AppTexts texts(languages);
    core::IsoDateTimeFormatter dates;
    SilentPrompter prompter;
    platform::PosixFileAccess files;
    // The services hold the prompter, a translator that returns each key unchanged, the file
    // access, the document's path and a callback that always answers false; nothing timed here
    // starts an export.
    const app::ExportServices services{prompter, [](const std::string& key) { return key; }, files, doc.path(),
                                       [](const std::string&) { return false; }};

    std::vector<double> open;
    std::vector<double> unit;
    for (int r = 0; r < kRuns; ++r) {
        // The open figure covers construction, show and one grab that paints the window into a
        // pixmap; the form is destroyed at the end of the timed lambda, so its teardown is timed
        // as well.
        open.push_back(timeMs([&] {
            app::TStatForm form(doc, dates, texts, services);
            form.show();
            g_painted = g_painted + form.grab().width();
        }));
        // A second form, built outside the timing and settled with processEvents, is the one whose
        // unit click is measured.
        app::TStatForm form(doc, dates, texts, services);
        form.show();
        QCoreApplication::processEvents();
        // Runs alternate between the buttons named HoursOfDay and Weeks; they are found by object
        // name, and a missing one ends the benchmark with an exception.
        const char* other = r % 2 == 0 ? "HoursOfDay" : "Weeks";
        auto* button = form.findChild<QRadioButton*>(QString::fromLatin1(other));
        if (button == nullptr) {
            throw std::runtime_error(std::string("statistics window has no button ") + other);
        }
        unit.push_back(timeMs([&] {
            button->click();
            g_painted = g_painted + form.grab().width();
        }));
    }
    // Both figures are printed once, after all runs, as medians.
    printFigure("stats_window_open", n, median(std::move(open)), peakRssMb());
    printFigure("stats_window_unit", n, median(std::move(unit)), peakRssMb());
}

} // namespace horvik::bench
