// The main window on a generated database: what the user waits for when opening it, when changing views, and
// what every 16th tick of the clock costs while a session runs.

#include "MainWindowBench.h"

#include "DatabaseGenerator.h"
#include "Measure.h"
#include "SilentPrompter.h"

#include "app/shell/AppContext.h"
#include "app/shell/FileCommands.h"
#include "app/shell/TATL.h"
#include "app/views/ViewRegistry.h"
#include "core/lang/Languages.h"
#include "core/model/AdvTimerFile.h"
#include "core/shell/TimeRecording.h"
#include "core/shell/ViewTable.h"
#include "core/time/Clock.h"
#include "core/time/DateTime.h"
#include "platform/PosixFileAccess.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace horvik::bench {

namespace {

namespace fs = std::filesystem;

// The million-session file takes most of the time make bench may use.
int runsFor(std::size_t n) {
    return n >= 1000000 ? 3 : 7;
}

// Counts the paint events the widgets receive, so a figure that claims a painted view is known to include one.
class PaintCounter final : public QObject {
public:
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    long take() { return std::exchange(m_paints, 0); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++m_paints;
        }
        return false;
    }

private:
    long m_paints = 0;
};

// What the window does after a command (layout, paint) happens in the event loop; this runs it to the end.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

struct ViewFigure {
    const char* captionKey;
    int tag;
    std::vector<double> times;
};

// The name of the view a figure belongs to, for the notes on stderr.
std::string viewName(const ViewFigure& view) {
    return std::string(view.captionKey) + " (" + std::to_string(view.tag) + ")";
}

// Prints each view's median on stderr and the slowest of them as the figure.
void reportPerView(const char* name, std::size_t n, const std::vector<ViewFigure>& views) {
    double slowest = 0;
    std::string slowestName;
    for (const ViewFigure& view : views) {
        const double m = median(view.times);
        std::fprintf(stderr, "#   %s n=%zu: %-22s median %s ms\n", name, n, viewName(view).c_str(),
                     formatMs(m).c_str());
        if (m >= slowest) {
            slowest = m;
            slowestName = viewName(view);
        }
    }
    std::fprintf(stderr, "#   %s n=%zu: slowest %s\n", name, n, slowestName.c_str());
    printFigure(name, n, slowest, peakRssMb());
}

// A program with its own settings folder, started in the start screen on an untitled database, as on a first
// start with no file given.
class Program {
public:
    Program(const std::string& folder, std::size_t n) : m_clock(benchNow()) {
        const std::string settings = folder + "/settings-" + std::to_string(n) + "/";
        fs::create_directories(settings);
        // The language is chosen, so no choice of language is asked for.
        std::ofstream(settings + "options.ini") << "[Settings]\nLanguage=EN\n";
        m_context.programFolder = QCoreApplication::applicationDirPath().toStdString() + "/";
        m_context.settingsFolder = settings;
        m_context.languages = &m_languages;
        m_context.prompter = &m_prompter;
        m_context.clock = &m_clock;
        m_context.runDialog = [](QDialog& dialog) {
            std::fprintf(stderr, "#   (the program opened the dialog %s)\n", qPrintable(dialog.objectName()));
            return static_cast<int>(QDialog::Rejected);
        };
        m_context.openExternally = [](const std::string&) { return false; };
        m_context.autostartFile = folder + "/autostart/horvik.desktop";
        m_context.programFile = m_context.programFolder + "horvik";
        m_context.startProgram = [](const std::string&, const std::vector<std::string>&) { return false; };
        m_context.tipsAtStart = false;
        m_window = std::make_unique<app::TATL>(m_context);
        m_window->resize(1024, 768);
        m_window->show();
        settle();
    }

    app::TATL& window() { return *m_window; }
    const core::Clock& clock() const { return m_clock; }

private:
    core::FixedClock m_clock;
    core::Languages m_languages;
    SilentPrompter m_prompter;
    app::AppContext m_context;
    std::unique_ptr<app::TATL> m_window;
};

void switchTo(app::TATL& window, int tag) {
    window.goToView(tag);
    settle();
    if (window.currentView() != tag) {
        throw std::runtime_error("the window did not switch to view " + std::to_string(tag));
    }
}

std::vector<ViewFigure> everyView(app::TATL& window) {
    std::vector<ViewFigure> views;
    for (const app::ViewRegistration& registration : app::registeredViews()) {
        if (window.viewAvailable(registration.traits->tag)) {
            views.push_back({registration.traits->captionKey.data(), registration.traits->tag, {}});
        }
    }
    return views;
}

} // namespace

void benchMainWindow(const std::string& path, std::size_t n, const std::string& folder) {
    // The window's saves and journal go to its own copy, not to the file the other benchmarks read.
    const std::string file = folder + "/window-" + std::to_string(n) + ".ppe";
    fs::copy_file(path, file, fs::copy_options::overwrite_existing);
    Program program(folder, n);
    app::TATL& window = program.window();
    PaintCounter paints;
    const int runs = runsFor(n);

    // Opened from the administration view, which shows the trees with their totals over every session. Each
    // run starts from a database without sessions, so what is timed is the opening, not freeing the one before.
    const std::string small = folder + "/window-small.ppe";
    platform::PosixFileAccess files;
    generateTeamDatabase(small, 0, files);
    switchTo(window, core::viewtag::kAdmin);
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        window.fileCommands().open(small, core::viewtag::kMain);
        settle();
        paints.take();
        times.push_back(timeMs([&] {
            window.fileCommands().open(file, core::viewtag::kMain);
            settle();
        }));
        if (window.document().sessions().size() != n || window.currentView() != core::viewtag::kAdmin ||
            paints.take() == 0) {
            throw std::runtime_error("the window did not open the file into a painted view");
        }
    }
    printFigure("gui_open", n, median(times), peakRssMb());

    // Each view is reached from the one before it in the View menu's order, as a user steps through them.
    std::vector<ViewFigure> views = everyView(window);
    for (int r = 0; r < runs; ++r) {
        for (ViewFigure& view : views) {
            paints.take();
            view.times.push_back(timeMs([&] { switchTo(window, view.tag); }));
            if (paints.take() == 0) {
                throw std::runtime_error("view " + viewName(view) + " was not painted");
            }
        }
    }
    reportPerView("gui_view_switch", n, views);

    // A session runs since an hour ago; the refresh is timed in every view, with what it paints.
    core::AdvTimerFile& doc = window.document();
    std::vector<core::Category*> categories;
    for (const core::CatSys* system : doc.systems()) {
        core::Category* root = system->root();
        categories.push_back(root->children().empty() ? root : root->children().front());
    }
    core::startSession(doc, program.clock().now() - core::kOneHour, categories);
    settle();
    if (!window.running()) {
        throw std::runtime_error("the window does not show the running session");
    }
    views = everyView(window);
    for (ViewFigure& view : views) {
        switchTo(window, view.tag);
        for (int r = 0; r < 2 * runs + 1; ++r) {
            view.times.push_back(timeMs([&] {
                window.liveRefresh();
                settle();
            }));
        }
    }
    reportPerView("gui_refresh_tick", n, views);
}

} // namespace horvik::bench
