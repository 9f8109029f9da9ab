// The report windows as a user reaches them: the statistics window from the action bar.
#include "AppFixture.h"

#include "app/reports/ScrollPainter.h"
#include "app/reports/TPrintPreviewF.h"
#include "app/reports/TStatForm.h"
#include "app/reports/TimeSheetCtrl.h"
#include "app/views/TimesheetView.h"
#include "core/model/AdvTimerFile.h"
#include "core/time/DateTimeFormatter.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace horvik;
using namespace horvik::test;

// Each slot builds its own AppFixture, opens the example, reaches a report window the way a user
// would and intercepts its dialogs with onNextDialog; the screenshots go to HORVIK_SCREENSHOT_DIR.
class ReportsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void statisticsWindowShowsReadsOutAndExports();
    void timesheetViewExportsAndPrints();
    void statisticsViewFiltersTheTreesAndOpensTheGraph();

private:
    // Creates the screenshot folder first, since grab().save() fails when the folder is missing.
    // QVERIFY here only returns from this helper, but it still marks the running slot as failed.
    static void save(QWidget& widget, const QString& name) {
        QDir().mkpath(QStringLiteral(HORVIK_SCREENSHOT_DIR));
        QVERIFY(widget.grab().save(QStringLiteral(HORVIK_SCREENSHOT_DIR) + QLatin1Char('/') + name));
    }
};

// QVERIFY cannot be used inside the dialog callbacks, because that lambda returns an int and
// QVERIFY expands to a bare return. So the callback gathers booleans, and the outer slot checks
// what the callback recorded.
void ReportsTest::statisticsWindowShowsReadsOutAndExports() {
    AppFixture f;
    app::TATL& w = f.start();
    QTest::mouseClick(child<QPushButton>(&w, "OpenExample"), Qt::LeftButton);
    // The GraphsBtn action button is looked up and clicked in the admin view, so the view must be
    // on screen first.
    w.goToView(core::viewtag::kAdmin);
    QTRY_COMPARE(w.currentView(), core::viewtag::kAdmin);
    auto* graphs = child<QToolButton>(&w, "GraphsBtn");
    QVERIFY(graphs->isVisible());

    const std::string csvPath = f.path("stats.csv");
    // Both the file name and the No answer are queued before the click, because the export inside
    // the dialog consumes them from the prompter in that order: the save name, then the question
    // whether to open the file.
    f.prompter.fileNames.push_back(csvPath);
    f.prompter.answers.push_back(core::Prompter::Answer::No); // do not open the file
    bool shown = false;
    f.onNextDialog([&](QDialog& dialog) {
        auto* form = qobject_cast<app::TStatForm*>(&dialog);
        if (form == nullptr) {
            return int(QDialog::Rejected);
        }
        shown = true;
        form->show();
        // The form is shown and exposed so that the graph's canvas has its real size before the
        // scroll position is compared.
        const bool exposed = QTest::qWaitForWindowExposed(form);
        // Days by default; the example has sessions, so there are bins and the latest is in view.
        const core::StatResult& days = form->result();
        if (days.empty() || days.unit != core::StatUnit::Days) {
            return int(QDialog::Rejected);
        }
        app::ScrollPainter* graph = form->graph();
        const int canvasWidth = graph->canvasSize().width();
        // The offset must equal the overflow, clamped at zero. With virtualWidth 800 and a canvas
        // 600 wide it must be 200; with virtualWidth 400 it must be 0.
        const bool scrolledToEnd = graph->offset() == std::max(0, graph->virtualWidth() - canvasWidth);
        save(*form, QStringLiteral("statistics-days.png"));

        // Stacked by the first tree, as bars: the read-out over the last bin's bar names its amount.
        form->StackCB->setCurrentIndex(1);
        QCoreApplication::processEvents();
        const core::StatResult& stacked = form->result();
        const bool layered = stacked.stacked && stacked.layers.size() >= 1;
        // With first 0, last 30 and offset 200, x is 30*20+10-200+40 = 450. The y passed below is
        // 31 pixels above the canvas bottom, so the move lands over the last bin.
        int lastBinX = (stacked.last - stacked.first) * 20 + 10 - graph->offset() + 40;
        form->PaintBox1MouseMove(QPoint(lastBinX, graph->canvasSize().height() - 31));
        // The labels are read right after the simulated move, before the chart switches to lines
        // and hours, which could change them.
        const QString date = form->DateL->text();
        const QString value = form->ValueL->text();
        save(*form, QStringLiteral("statistics-stacked.png"));
        child<QRadioButton>(form, "Lines")->click();
        child<QRadioButton>(form, "HoursOfDay")->click();
        QCoreApplication::processEvents();
        // The hours-of-day unit is confirmed in two ways: by the result itself, and by the date
        // caption now reading the "Time" text followed by a colon.
        const bool hours = form->result().unit == core::StatUnit::HoursOfDay &&
                           form->DateCL->text() == QString::fromStdString(f.text("Time")) + QStringLiteral(":");
        save(*form, QStringLiteral("statistics-hours-lines.png"));
        QTest::mouseClick(form->SaveB, Qt::LeftButton);
        // The expected text comes from the same result and formatter, with keys resolved through
        // the fixture's texts, so the saved file must match it exactly.
        const std::string expected = core::statisticsCsv(form->result(), w.formatter(),
                                                         [&f](const std::string& key) { return f.text(key.c_str()); });
        QFile file(QString::fromStdString(csvPath));
        const bool written = file.open(QIODevice::ReadOnly) && file.readAll().toStdString() == expected;
        // A single warning prints every flag, so a failing run shows which check went wrong.
        if (!(exposed && scrolledToEnd && layered && !date.isEmpty() && !value.isEmpty() && hours && written)) {
            qWarning("exposed %d scrolled %d layered %d date '%s' value '%s' hours %d written %d", exposed,
                     scrolledToEnd, layered, qPrintable(date), qPrintable(value), hours, written);
            return int(QDialog::Rejected);
        }
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(graphs, Qt::LeftButton);
    QVERIFY(shown);
    // Zero dialogs left means the queued handler was used on this dialog and not left for a later
    // one.
    QCOMPARE(f.dialogsLeft(), 0);
    QVERIFY(f.prompter.wasAsked(f.text("file.csvExport.message")));
    QVERIFY(QFile::exists(QString::fromStdString(csvPath)));
}

void ReportsTest::timesheetViewExportsAndPrints() {
    AppFixture f;
    app::TATL& w = f.start();
    w.resize(900, 640);
    QTest::mouseClick(child<QPushButton>(&w, "OpenExample"), Qt::LeftButton);
    // From the main view's button.
    QTest::mouseClick(child<QPushButton>(&w, "timesheets"), Qt::LeftButton);
    QTRY_COMPARE(w.currentView(), core::viewtag::kTimesheets);
    QCoreApplication::processEvents();
    auto* sheet = child<app::TimeSheetCtrl>(&w, "TimeSheetCtrl");
    // Three weeks from the Sunday before today (Wednesday 2024-03-13): headings, data rows, totals.
    QCOMPARE(sheet->sheet().weeks, 3);
    // Today in the fixture is Wednesday 2024-03-13, so the Sunday before it is 2024-03-10.
    QCOMPARE(sheet->sheet().firstSunday, core::dayNumber(core::encodeDate(2024, 3, 10)));
    // With three weeks, more than 3*3+1 = 10 items are needed.
    QVERIFY(sheet->count() > 3 * 3 + 1);
    QVERIFY(sheet->isVisible());
    save(w, QStringLiteral("view-timesheets.png"));

    // A header click sorts by that tree, and the sort survives the rebuilds of changes and refreshes.
    child<QSpinBox>(&w, "DetailLevel1")->setValue(1);
    QCOMPARE(sheet->sheet().shownTrees.size(), std::size_t(2));
    sheet->sectionClicked(1);
    QCOMPARE(sheet->sortColumn(), 1);
    auto* weeks = child<QSpinBox>(&w, "SheetWeeks");
    // Changing the week count rebuilds the sheet, and the sort column must survive that rebuild.
    weeks->setValue(1);
    QCOMPARE(sheet->sheet().weeks, 1);
    QCOMPARE(sheet->sortColumn(), 1);
    QVERIFY(!child<QLabel>(&w, "PeriodL")->text().isEmpty());

    // The export keeps the weekend even while it is collapsed on screen (printing leaves it out), and offers
    // the sheet's own file name.
    const std::string csvPath = f.path("sheet.csv");
    f.prompter.fileNames.push_back(csvPath);
    f.prompter.answers.push_back(core::Prompter::Answer::No);
    QTest::mouseClick(child<QPushButton>(&w, "SaveSheet"), Qt::LeftButton);
    QFile file(QString::fromStdString(csvPath));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::string written = file.readAll().toStdString();
    QCOMPARE(written, sheet->csv());
    // Columns are laid out as the shown trees first, then Sunday to Saturday. With two trees,
    // index 2 is Sunday and index 8 is Saturday.
    const std::vector<bool> shown = sheet->shownColumns();
    const std::size_t categories = sheet->sheet().shownTrees.size();
    QCOMPARE(shown[categories], false);     // Sunday
    QCOMPARE(shown[categories + 6], false); // Saturday
    QVERIFY(shown[categories + 1]);
    // The header runs up to the first carriage return. With two trees it must hold 9 commas, i.e.
    // 10 fields, so all seven days are written even though the weekend is hidden on screen.
    const std::string header = written.substr(0, written.find('\r'));
    QCOMPARE(std::count(header.begin(), header.end(), ','), long(categories + 7));
    QVERIFY(f.prompter.lastInitialName.find("Timesheet") == 0);
    QVERIFY(f.prompter.lastInitialName.find(".csv") != std::string::npos);

    const QString pdf = QString::fromStdString(f.path("sheet.pdf"));
    const QString saved = QString::fromStdString(f.path("saved.pdf"));
    // Queue order matters. The first PDF click takes the writable path, and the second takes a
    // path in a folder that does not exist, which forces the failure message.
    f.prompter.fileNames.push_back(saved.toStdString());
    f.prompter.fileNames.push_back(std::string("/no/such/folder/x.pdf"));
    bool previewed = false;
    f.onNextDialog([&](QDialog& dialog) {
        auto* preview = qobject_cast<app::TPrintPreviewF*>(&dialog);
        if (preview == nullptr) {
            return int(QDialog::Rejected);
        }
        preview->show();
        const bool exposed = QTest::qWaitForWindowExposed(preview);
        const bool onePage = preview->pageCount() == 1 && preview->PageL->text() == QStringLiteral("1 of 1") &&
                             !preview->PrevBtn->isEnabled() && !preview->NextBtn->isEnabled();
        save(*preview, QStringLiteral("timesheet-print-preview.png"));
        // From the preview's starting scale, one zoom-in must give 82 and two zoom-outs must then
        // give 20.
        preview->ZoomInBtn->click();
        const bool zoomedIn = preview->scale() == 82;
        preview->ZoomOutBtn->click();
        preview->ZoomOutBtn->click();
        const bool zoomedOut = preview->scale() == 20;
        // Without a printer: a PDF file, and one message when it cannot be written.
        preview->PdfBtn->click();
        const bool pdfSaved = QFileInfo(saved).size() > 0;
        const std::size_t messagesBefore = f.prompter.asked.size();
        preview->PdfBtn->click();
        const bool failureTold = f.prompter.asked.size() == messagesBefore + 1;
        // Switching the printer to PDF output lets PrintBtn write a file with no printer
        // installed; the outer slot checks that file.
        preview->printer().setOutputFormat(QPrinter::PdfFormat);
        preview->printer().setOutputFileName(pdf);
        preview->PrintBtn->click();
        previewed = exposed && onePage && zoomedIn && zoomedOut && pdfSaved && failureTold;
        return preview->result();
    });
    QTest::mouseClick(child<QPushButton>(&w, "PrintSheet"), Qt::LeftButton);
    QVERIFY(previewed);
    QVERIFY(QFileInfo(pdf).size() > 0);
}

void ReportsTest::statisticsViewFiltersTheTreesAndOpensTheGraph() {
    AppFixture f;
    app::TATL& w = f.start();
    w.resize(900, 640);
    QTest::mouseClick(child<QPushButton>(&w, "OpenExample"), Qt::LeftButton);
    // Ctrl+9 is the statistics view's shortcut, so this also covers the key binding and not just
    // goToView.
    QTest::keyClick(&w, Qt::Key_9, Qt::ControlModifier);
    QTRY_COMPARE(w.currentView(), core::viewtag::kStatistics);
    QCoreApplication::processEvents();
    QVERIFY(child<QWidget>(&w, "FilterPanel")->isVisible());
    QVERIFY(child<QPushButton>(&w, "GraphsBut3")->isVisible());
    QVERIFY(child<QWidget>(&w, "TCatTree0")->isVisible());
    // "All time" after the example's this-week span: the trees show every total.
    QTest::mouseClick(child<QPushButton>(&w, "TimeAll"), Qt::LeftButton);
    QVERIFY(w.document().timeSpan().is(core::SpanKind::None));
    save(w, QStringLiteral("view-statistics.png"));
    bool graphed = false;
    f.onNextDialog([&](QDialog& dialog) {
        auto* form = qobject_cast<app::TStatForm*>(&dialog);
        graphed = form != nullptr && !form->result().empty();
        // The dialog is accepted regardless of the outcome; only graphed carries the check.
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(child<QPushButton>(&w, "GraphsBut3"), Qt::LeftButton);
    QVERIFY(graphed);
}

HORVIK_TEST_MAIN(new ReportsTest)
#include "ReportsTest.moc"
