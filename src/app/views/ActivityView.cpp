/*
 * Shows an activity statistic for one category system: build adds an options row and a ListPanel
 * around a TCatStat to the frame's upper area. Choosing another system in the combo box replaces
 * the panel and its statistic through chooseSystem, while the bucket and display boxes reconfigure
 * the current statistic in place. teardown deletes the widgets and clears every pointer, so later
 * calls find no statistic; refresh only advances a running session's cell.
 */
#include "app/views/ActivityView.h"

#include "app/lists/AppTexts.h"
#include "app/lists/CsvExport.h"
#include "app/lists/ListPanel.h"
#include "app/reports/TCatStat.h"
#include "app/shell/ViewFrame.h"
#include "app/views/ViewHost.h"
#include "core/model/AdvTimerFile.h"
#include "core/model/CatSys.h"
#include "core/shell/DialogTitle.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace horvik::app {

ActivityView::ActivityView(ViewHost& host) : m_host(host) {
    setObjectName(QStringLiteral("ActivityView"));
}

ActivityView::~ActivityView() {
    // Both pointers are null after teardown, and deleting null does nothing.
    delete m_options;
    delete m_panel;
}

void ActivityView::build(ViewFrame& frame) {
    m_upper = frame.upperArea();
    // Called only so that the upper area has the layout the options row and panel are added to.
    frame.upperLayout();
    m_options = new QWidget(m_upper);
    m_options->setObjectName(QStringLiteral("ActivityOptions"));
    m_options->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    buildOptions(m_options);
    m_upper->layout()->addWidget(m_options);
    // The first system shows at once; with no system at all no panel is made.
    chooseSystem(0);
}

void ActivityView::buildOptions(QWidget* panel) {
    const AppTexts& texts = m_host.texts();
    auto* row = new QHBoxLayout(panel);
    row->addWidget(new QLabel(texts.keyTextColon("category.CategoryTree"), panel));
    m_systems = new QComboBox(panel);
    m_systems->setObjectName(QStringLiteral("ActivitySystem"));
    m_systems->setMinimumWidth(150);
    for (const core::CatSys* system : m_host.document().systems()) {
        m_systems->addItem(toQt(system->name()));
    }
    row->addWidget(m_systems);
    row->addSpacing(20);
    m_bucket = new QComboBox(panel);
    m_bucket->setObjectName(QStringLiteral("ActivityBucket"));
    m_bucket->addItems({texts.keyText("Days"), texts.keyText("Weeks")});
    m_bucket->setMinimumWidth(100);
    row->addWidget(m_bucket);
    m_display = new QComboBox(panel);
    m_display->setObjectName(QStringLiteral("ActivityDisplay"));
    m_display->addItems({texts.keyText("stats.Hours"), texts.keyText("stats.Blocks")});
    m_display->setMinimumWidth(100);
    row->addWidget(m_display);
    row->addSpacing(20);
    // The button carries no accelerator: its letters belong to the menu bar.
    auto* exportButton = new QPushButton(toQt(core::withoutAccelerators(texts.translate("file.Export"))), panel);
    exportButton->setObjectName(QStringLiteral("ActivityExport"));
    row->addWidget(exportButton);
    row->addStretch(1);
    // Each change of system rebuilds the statistic and its panel.
    QObject::connect(m_systems, &QComboBox::currentIndexChanged, this, [this](int index) { chooseSystem(index); });
    QObject::connect(m_bucket, &QComboBox::currentIndexChanged, this, [this](int index) {
        // m_stat is null while no valid system is chosen, and then these boxes change nothing.
        if (m_stat != nullptr) {
            // Index 1 is weeks and any other index days, matching the order of the items above.
            m_stat->setBucketLength(index == 1 ? core::ActivityBucket::Weeks : core::ActivityBucket::Days);
        }
    });
    QObject::connect(m_display, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_stat != nullptr) {
            m_stat->setBlocks(index == 1);
        }
    });
    QObject::connect(exportButton, &QPushButton::clicked, this, [this] { exportCsv(); });
}

void ActivityView::chooseSystem(int index) {
    core::AdvTimerFile& doc = m_host.document();
    // m_stat belongs to the panel, so it is cleared together with it.
    delete m_panel; // owns the old control
    m_panel = nullptr;
    m_stat = nullptr;
    // An index of -1, as from an empty combo box, or one past the last system leaves the area
    // without a panel.
    if (index < 0 || static_cast<std::size_t>(index) >= doc.systemCount()) {
        return;
    }
    m_stat = new TCatStat(m_host.treeContext(), doc.systems()[static_cast<std::size_t>(index)], m_host.dates());
    // The new statistic takes the bucket and display already chosen in the boxes.
    m_stat->setBucketLength(m_bucket->currentIndex() == 1 ? core::ActivityBucket::Weeks : core::ActivityBucket::Days);
    m_stat->setBlocks(m_display->currentIndex() == 1);
    m_panel = new ListPanel(m_stat, true, nullptr, m_upper);
    m_panel->setObjectName(QStringLiteral("ActivityPanel"));
    // Stretch 1 lets the panel take the height below the options row.
    static_cast<QVBoxLayout*>(m_upper->layout())->addWidget(m_panel, 1);
    // Keeps the combo box in step when the call comes from build rather than from the box itself.
    if (m_systems->currentIndex() != index) {
        m_systems->setCurrentIndex(index);
    }
}

void ActivityView::exportCsv() {
    // Nothing is exported while no system is shown.
    if (m_stat == nullptr) {
        return;
    }
    const AppTexts& texts = m_host.texts();
    // The filter offers CSV files under the translated caption; the exported text is the
    // statistic's own CSV.
    app::exportCsv(m_host.exportServices(), core::withoutAccelerators(texts.translate("file.Export")),
                   texts.translate("file.csv") + " (*.csv)|*.csv|", {}, m_stat->csv());
}

void ActivityView::teardown(ViewFrame&) {
    delete m_options;
    m_options = nullptr;
    delete m_panel;
    m_panel = nullptr;
    m_stat = nullptr;
    // The combo boxes were children of the options row and were deleted with it; their pointers
    // are cleared so nothing reads them.
    m_systems = m_bucket = m_display = nullptr;
}

void ActivityView::refresh() {
    // A change rebuilds the tree (and its buckets) by itself; only a running session's cell grows with the clock.
    if (m_stat != nullptr && !m_host.document().runningSessions().empty()) {
        m_stat->followClock();
    }
}

} // namespace horvik::app
