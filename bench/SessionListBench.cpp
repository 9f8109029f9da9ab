// horvik-bench-qt: the windows on generated databases of 10,000 to 1,000,000 sessions, offscreen. It times
// what the user waits for in the session list view: switching to it (the list built and painted), scrolling a
// page, changing the filter, and moving and deleting 1,000 selected sessions; the statistics window; and the
// main window: opening the file, switching views and the periodic refresh. One line per figure on stdout.
//
//   horvik-bench-qt                all three sizes
//   horvik-bench-qt N...           only these sizes
//   horvik-bench-qt --window N...  only the main window's figures (quicker while profiling it)
#include "DatabaseGenerator.h"
#include "MainWindowBench.h"
#include "Measure.h"
#include "StatisticsWindowBench.h"

#include "app/lists/TreeImages.h"
#include "app/views/TSessionLst.h"
#include "core/database/Persistence.h"
#include "core/model/AdvTimerFile.h"
#include "core/reports/SessionList.h"
#include "core/time/Clock.h"
#include "core/time/TimeSpan.h"
#include "platform/PosixFileAccess.h"
#include "platform/ProcessMemory.h"

#include <QApplication>
#include <QScrollBar>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

namespace horvik::bench {

namespace {

constexpr int kRuns = 7;
constexpr int kScrollFrames = 60;
constexpr std::size_t kSelected = 1000;

volatile long g_pixels = 0; // keeps the compiler from dropping a paint whose picture is unused

void report(const char* name, std::size_t n, std::vector<double> times) {
    printFigure(name, n, median(std::move(times)), peakRssMb());
}

void benchSize(std::size_t n, const std::string& path) {
    platform::PosixFileAccess files;
    core::FixedClock clock(benchNow());
    core::AdvTimerFile doc(clock);
    core::Persistence(doc, files).load(path);
    doc.fullCalc();
    std::fprintf(stderr, "# n=%zu: %zu sessions in the list\n", n, core::sessionRowCount(doc));
    app::TreeImages images;
    benchStatisticsWindow(doc, n);

    std::vector<double> times;
    for (int r = 0; r < kRuns; ++r) {
        times.push_back(timeMs([&] {
            app::TSessionLst list(doc, images, nullptr);
            list.resize(900, 600);
            list.show();
            g_pixels = g_pixels + list.grab().width();
        }));
    }
    report("session_list_switch", n, times);

    app::TSessionLst list(doc, images, nullptr);
    list.resize(900, 600);
    list.show();
    QCoreApplication::processEvents();
    times.clear();
    QScrollBar* bar = list.verticalScrollBar();
    for (int f = 0; f < kScrollFrames; ++f) {
        times.push_back(timeMs([&] {
            bar->setValue(bar->value() + bar->pageStep());
            g_pixels = g_pixels + list.viewport()->grab().width();
        }));
    }
    report("session_list_scroll", n, times);

    times.clear();
    // This year and back to all time, ending on all time, so the selection below finds its rows.
    for (int r = 0; r < kRuns + 1; ++r) {
        const int kind = static_cast<int>(r % 2 == 0 ? core::SpanKind::ThisYear : core::SpanKind::None);
        times.push_back(timeMs([&] {
            doc.setTimeSpan(kind, doc.timeSpan().from, doc.timeSpan().to);
            g_pixels = g_pixels + list.viewport()->grab().width();
        }));
    }
    report("session_list_filter", n, times);

    // 1,000 sessions from the middle of the list, as a user selects them with Shift.
    std::vector<core::Period*> selected;
    for (std::size_t row = n / 2; row < n / 2 + kSelected && row < core::sessionRowCount(doc); ++row) {
        selected.push_back(core::sessionAtRow(doc, row));
    }
    std::fprintf(stderr, "# n=%zu: %zu sessions selected\n", n, selected.size());
    core::CatSys* system = doc.systems().front();
    core::Category* target = system->root()->children().front();
    report("session_list_move_1000", n, {timeMs([&] {
               core::moveSessions(doc, selected, system, target);
               g_pixels = g_pixels + list.viewport()->grab().width();
           })});
    report("session_list_delete_1000", n, {timeMs([&] {
               doc.deleteSessions(selected);
               g_pixels = g_pixels + list.viewport()->grab().width();
           })});
}

} // namespace

} // namespace horvik::bench

namespace {

// The offscreen platform says for every window it shows that it cannot pass size hints on; that says nothing
// about the figures, and would bury them.
QtMessageHandler g_qtMessages = nullptr;

void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QStringLiteral("propagateSizeHints"))) {
        return;
    }
    if (g_qtMessages != nullptr) {
        g_qtMessages(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
}

} // namespace

int main(int argc, char** argv) {
    using namespace horvik::bench;
    horvik::platform::keepFreedMemoryForReuse();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    g_qtMessages = qInstallMessageHandler(quietMessages);
    QApplication application(argc, argv);
    std::vector<std::size_t> sizes;
    bool windowOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0) {
            windowOnly = true;
            continue;
        }
        sizes.push_back(static_cast<std::size_t>(std::strtoull(argv[i], nullptr, 10)));
    }
    if (sizes.empty()) {
        sizes = {10000, 100000, 1000000};
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("horvik-bench-qt-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    try {
        horvik::platform::PosixFileAccess files;
        for (std::size_t n : sizes) {
            const std::string path = folder.string() + "/team-" + std::to_string(n) + ".ppe";
            generateTeamDatabase(path, n, files);
            if (!windowOnly) {
                benchSize(n, path);
            }
            benchMainWindow(path, n, folder.string());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "horvik-bench-qt: %s\n", e.what());
        std::filesystem::remove_all(folder);
        return 1;
    }
    std::filesystem::remove_all(folder);
    return 0;
}
