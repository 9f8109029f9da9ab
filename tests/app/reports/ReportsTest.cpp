// The report windows as a user reaches them: the statistics window from the action bar.
#include "AppFixture.h"

#include "app/reports/ScrollPainter.h"
#include "app/reports/TStatForm.h"
#include "core/model/AdvTimerFile.h"
#include "core/time/DateTimeFormatter.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace horvik;
using namespace horvik::test;

class ReportsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void statisticsWindowShowsReadsOutAndExports();

private:
    static void save(QWidget& widget, const QString& name) {
        QDir().mkpath(QStringLiteral(HORVIK_SCREENSHOT_DIR));
        QVERIFY(widget.grab().save(QStringLiteral(HORVIK_SCREENSHOT_DIR) + QLatin1Char('/') + name));
    }
};

void ReportsTest::statisticsWindowShowsReadsOutAndExports() {
    AppFixture f;
    app::TATL& w = f.start();
    QTest::mouseClick(child<QPushButton>(&w, "OpenExample"), Qt::LeftButton);
    w.goToView(core::viewtag::kAdmin);
    QTRY_COMPARE(w.currentView(), core::viewtag::kAdmin);
    auto* graphs = child<QToolButton>(&w, "GraphsBtn");
    QVERIFY(graphs->isVisible());

    const std::string csvPath = f.path("stats.csv");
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
        const bool exposed = QTest::qWaitForWindowExposed(form);
        // Days by default; the example has sessions, so there are bins and the latest is in view.
        const core::StatResult& days = form->result();
        if (days.empty() || days.unit != core::StatUnit::Days) {
            return int(QDialog::Rejected);
        }
        app::ScrollPainter* graph = form->graph();
        const int canvasWidth = graph->canvasSize().width();
        const bool scrolledToEnd =
            graph->offset() == std::max(0, graph->virtualWidth() - canvasWidth);
        save(*form, QStringLiteral("statistics-days.png"));

        // Stacked by the first tree, as bars: the read-out over the last bin's bar names its amount.
        form->StackCB->setCurrentIndex(1);
        QCoreApplication::processEvents();
        const core::StatResult& stacked = form->result();
        const bool layered = stacked.stacked && stacked.layers.size() >= 1;
        int lastBinX = (stacked.last - stacked.first) * 20 + 10 - graph->offset() + 40;
        form->PaintBox1MouseMove(QPoint(lastBinX, graph->canvasSize().height() - 31));
        const QString date = form->DateL->text();
        const QString value = form->ValueL->text();
        save(*form, QStringLiteral("statistics-stacked.png"));
        child<QRadioButton>(form, "Lines")->click();
        child<QRadioButton>(form, "HoursOfDay")->click();
        QCoreApplication::processEvents();
        const bool hours = form->result().unit == core::StatUnit::HoursOfDay &&
                           form->DateCL->text() == QString::fromStdString(f.text("Time")) + QStringLiteral(":");
        save(*form, QStringLiteral("statistics-hours-lines.png"));
        QTest::mouseClick(form->SaveB, Qt::LeftButton);
        const std::string expected = core::statisticsCsv(
            form->result(), w.formatter(), [&f](const std::string& key) { return f.text(key.c_str()); });
        QFile file(QString::fromStdString(csvPath));
        const bool written = file.open(QIODevice::ReadOnly) && file.readAll().toStdString() == expected;
        if (!(exposed && scrolledToEnd && layered && !date.isEmpty() && !value.isEmpty() && hours && written)) {
            qWarning("exposed %d scrolled %d layered %d date '%s' value '%s' hours %d written %d", exposed, scrolledToEnd, layered,
                     qPrintable(date), qPrintable(value), hours, written);
            return int(QDialog::Rejected);
        }
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(graphs, Qt::LeftButton);
    QVERIFY(shown);
    QCOMPARE(f.dialogsLeft(), 0);
    QVERIFY(f.prompter.wasAsked(f.text("file.csvExport.message")));
    QVERIFY(QFile::exists(QString::fromStdString(csvPath)));
}

HORVIK_TEST_MAIN(new ReportsTest)
#include "ReportsTest.moc"
