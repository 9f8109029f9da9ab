/*
 * Builds the timesheet view: an options strip (a detail level per category tree, a date, a number
 * of weeks, and Save and Print buttons) above a list panel that shows a TimeSheetCtrl grid.
 * build() creates the options and then the grid. After that, every option change calls rebuild(),
 * which reads the options into the grid and writes the computed period into a label. saveCsv() and
 * print() pass the grid's CSV and pages to the export services and to a print preview. teardown()
 * frees the widgets and nulls m_sheet, so rebuild(), saveCsv() and print() return at once until
 * the next build().
 */
#include "app/views/TimesheetView.h"

#include "app/lists/AppTexts.h"
#include "app/lists/CsvExport.h"
#include "app/lists/ListPanel.h"
#include "app/lists/QtDates.h"
#include "app/reports/TPrintPreviewF.h"
#include "app/reports/TimeSheetCtrl.h"
#include "app/shell/ViewFrame.h"
#include "app/views/ViewHost.h"
#include "core/model/AdvTimerFile.h"
#include "core/model/CatSys.h"
#include "core/model/Category.h"
#include "core/shell/DialogTitle.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace horvik::app {

TimesheetView::TimesheetView(ViewHost& host) : m_host(host) {
    setObjectName(QStringLiteral("TimesheetView"));
}

// After teardown() both pointers are null and deleting null does nothing, so a view destroyed
// after teardown frees nothing twice.
TimesheetView::~TimesheetView() {
    delete m_options;
    delete m_panel;
}

void TimesheetView::build(ViewFrame& frame) {
    core::AdvTimerFile& doc = m_host.document();
    // The caption names the user whose sheet it is.
    if (const core::Category* user = doc.currentUser(); user != nullptr && !user->isRoot()) {
        // The caption is set only when the current user exists and is not the root; it then reads
        // like "<caption text> (<user name>)".
        frame.setCaption(m_host.texts().keyText("views.Timesheet") + QStringLiteral(" (") + toQt(user->name()) +
                         QStringLiteral(")"));
    }
    QWidget* upper = frame.upperArea();
    // The result is not kept; the lines below rely on upper->layout() being non-null, and they
    // cast it to a QVBoxLayout.
    frame.upperLayout();
    m_options = new QWidget(upper);
    m_options->setObjectName(QStringLiteral("TimesheetOptions"));
    // A Maximum vertical policy keeps the options strip at its size hint, so the panel added with
    // stretch 1 gets the spare height.
    m_options->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    buildOptions(m_options);
    upper->layout()->addWidget(m_options);
    // The grid is made without a parent and handed to the ListPanel; teardown relies on the panel
    // owning it, and the view keeps only a raw pointer.
    m_sheet = new TimeSheetCtrl(doc, m_host.texts(), m_host.dates());
    m_panel = new ListPanel(m_sheet, true, nullptr, upper);
    m_panel->setObjectName(QStringLiteral("TimesheetPanel"));
    static_cast<QVBoxLayout*>(upper->layout())->addWidget(m_panel, 1);
    // Fills the grid once for the starting options; the connections made in buildOptions only
    // react to later changes.
    rebuild();
}

void TimesheetView::buildOptions(QWidget* panel) {
    const AppTexts& texts = m_host.texts();
    core::AdvTimerFile& doc = m_host.document();
    auto* row = new QHBoxLayout(panel);
    auto* levels = new QGridLayout;
    auto* heading = new QLabel(texts.keyText("timesheet.DetailLevel"), panel);
    heading->setObjectName(QStringLiteral("DetailLevelL"));
    levels->addWidget(heading, 0, 0, 1, 2);
    const core::Category* user = doc.currentUser();
    // With a non-root user current, the users tree gets no row; its slot in m_levels stays
    // nullptr.
    const bool skipUsers = user != nullptr && !user->isRoot();
    // One slot per category system, indexed like doc.systems(), so the detail vector built in
    // rebuild() lines up with the trees even when one is skipped.
    m_levels.assign(doc.systemCount(), nullptr);
    bool first = true;
    int line = 1;
    for (std::size_t i = 0; i < doc.systemCount(); ++i) {
        if (skipUsers && static_cast<int>(i) == doc.usersTreeIndex()) {
            continue;
        }
        auto* name = new QLabel(toQt(doc.systems()[i]->name()), panel);
        auto* spin = new QSpinBox(panel);
        spin->setObjectName(QStringLiteral("DetailLevel%1").arg(i));
        spin->setRange(0, 9);
        // Only the first tree shown starts at level 2 and the rest start at 0. Example: with trees
        // A, Users and B and a non-root user, A gets 2, Users has no spin box and B gets 0.
        spin->setValue(first ? 2 : 0);
        first = false;
        m_levels[i] = spin;
        levels->addWidget(name, line, 0);
        levels->addWidget(spin, line, 1);
        ++line;
        QObject::connect(spin, &QSpinBox::valueChanged, this, [this] { rebuild(); });
    }
    // The stretch on the row after the last tree pushes the rows to the top.
    levels->setRowStretch(line, 1);
    row->addLayout(levels);

    auto* group = new QGroupBox(panel);
    auto* when = new QGridLayout(group);
    auto* dateL = new QLabel(texts.keyTextColon("Date"), group);
    m_date = new QDateEdit(group);
    m_date->setObjectName(QStringLiteral("SheetDate"));
    m_date->setCalendarPopup(true);
    m_date->setDate(qtDate(m_host.today()));
    auto* weeksL = new QLabel(texts.keyTextColon("Weeks"), group);
    m_weeks = new QSpinBox(group);
    m_weeks->setObjectName(QStringLiteral("SheetWeeks"));
    // Weeks run from 1 to 999 and start at 3.
    m_weeks->setRange(1, 999);
    m_weeks->setValue(3);
    m_period = new QLabel(group);
    m_period->setObjectName(QStringLiteral("PeriodL"));
    when->addWidget(dateL, 0, 0);
    when->addWidget(m_date, 0, 1);
    when->addWidget(weeksL, 1, 0);
    when->addWidget(m_weeks, 1, 1);
    when->addWidget(m_period, 2, 0, 1, 2);
    when->setRowStretch(3, 1);
    row->addWidget(group);
    // Any change of the date or the weeks recomputes the whole sheet.
    QObject::connect(m_date, &QDateEdit::dateChanged, this, [this] { rebuild(); });
    QObject::connect(m_weeks, &QSpinBox::valueChanged, this, [this] { rebuild(); });

    auto* buttons = new QVBoxLayout;
    // The buttons carry no accelerator: their letters belong to the menu bar.
    auto* save =
        new QPushButton(toQt(core::withoutAccelerators(texts.translate("menu.Save"))) + QStringLiteral("..."), panel);
    save->setObjectName(QStringLiteral("SaveSheet"));
    auto* print =
        new QPushButton(toQt(core::withoutAccelerators(texts.translate("menu.Print"))) + QStringLiteral("..."), panel);
    print->setObjectName(QStringLiteral("PrintSheet"));
    buttons->addWidget(save);
    buttons->addWidget(print);
    buttons->addStretch(1);
    row->addSpacing(24);
    row->addLayout(buttons);
    row->addStretch(1);
    QObject::connect(save, &QPushButton::clicked, this, [this] { saveCsv(); });
    // this-> is needed because the local button pointer named print hides the member function
    // inside the lambda.
    QObject::connect(print, &QPushButton::clicked, this, [this] { this->print(); });
}

void TimesheetView::rebuild() {
    if (m_sheet == nullptr) {
        return;
    }
    // Builds one entry per m_levels slot and sends 0 for a skipped tree. Example: slots {spin at
    // 2, nullptr, spin at 0} give {2, 0, 0}.
    std::vector<int> detail;
    for (QSpinBox* spin : m_levels) {
        detail.push_back(spin != nullptr ? spin->value() : 0);
    }
    m_sheet->rebuild(detail, fromQtDate(m_date->date()), m_weeks->value());
    const core::Timesheet& sheet = m_sheet->sheet();
    // The label is read back from the computed sheet (firstSunday through lastDay()), not from the
    // date edit, so it shows the range the grid actually covers.
    m_period->setText(toQt(core::periodText(sheet.firstSunday, sheet.lastDay(), m_host.dates(),
                                            [this](const std::string& key) { return m_host.texts().translate(key); })));
}

void TimesheetView::saveCsv() {
    if (m_sheet == nullptr) {
        return;
    }
    const AppTexts& texts = m_host.texts();
    // The dialog title is the Save menu text without accelerators, the filter comes from the
    // texts, the default file name from the sheet's texts, and the content is the grid's CSV.
    exportCsv(m_host.exportServices(), core::withoutAccelerators(texts.translate("menu.Save")),
              texts.translate("timesheet.csvfilter"), m_sheet->texts().fileName(), m_sheet->csv());
}

void TimesheetView::print() {
    if (m_sheet == nullptr) {
        return;
    }
    // The preview calls back into the grid to draw the pages; the captured this stays valid
    // because the dialog runs modally and the preview is a local.
    TPrintPreviewF preview(m_host.texts(), m_host.exportServices().prompter,
                           [this](QPrinter& printer, QPainter& painter) { m_sheet->printPages(printer, painter); });
    preview.setTitle(m_host.texts().keyText("views.Timesheet"));
    m_host.runDialog(preview);
}

void TimesheetView::teardown(ViewFrame&) {
    delete m_options;
    m_options = nullptr;
    delete m_panel; // owns the sheet
    m_panel = nullptr;
    // The sheet went with the panel, so only the pointer is cleared; this null is what rebuild(),
    // saveCsv() and print() check.
    m_sheet = nullptr;
    // The spin boxes were children of m_options and are gone, so their slots must not be read
    // again.
    m_levels.clear();
}

// Each refresh recomputes the sheet from the document with the current options.
void TimesheetView::refresh() {
    rebuild();
}

} // namespace horvik::app
