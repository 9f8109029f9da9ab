/*
 * Runs a two-page import dialog on a QStackedWidget: page 0 takes a file, its format and
 * label-to-tree mappings, and page 1 shows the plan built from them. loadFile reads the whole file
 * into m_text and preselects the format core::detectImportFormat reports, while formatChanged
 * adapts the mapping table to the format. showPreview reads m_text with that format and those
 * mappings, turns the result into m_plan with core::planImport, and fills the summary, target and
 * problem lists. updateButtons runs after each page switch and strict toggle and decides which
 * buttons show and whether Import is enabled. accept closes only on the preview page with an
 * unrefused plan, leaving the plan for the caller.
 */
#include "app/lists/TImportF.h"

#include "app/lists/AppPrompter.h"
#include "app/lists/AppTexts.h"
#include "core/lang/Format.h"
#include "core/model/AdvTimerFile.h"
#include "core/shell/DialogTitle.h"
#include "core/time/LengthText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <fstream>
#include <iterator>

namespace horvik::app {

namespace {

template <typename T> T* named(QWidget* parent, const char* name) {
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The format choice's entries, in the order of ImportFormat.
constexpr const char* kFormatKeys[] = {"import.Timewarrior", "import.Csv", "import.Ics"};

// Counts go through qulonglong, which QString::number takes directly, to become column text.
QString number(std::size_t n) {
    return QString::number(static_cast<qulonglong>(n));
}

} // namespace

TImportF::TImportF(const core::AdvTimerFile& document, const AppTexts& texts, AppPrompter& prompter,
                   const core::TimeZones& zones, QWidget* parent)
    : QDialog(parent), m_doc(document), m_texts(texts), m_prompter(prompter), m_zones(zones) {
    setObjectName(QStringLiteral("TImportF"));
    setWindowTitle(texts.keyText("import.caption"));
    auto* layout = new QVBoxLayout(this);
    m_pages = named<QStackedWidget>(this, "Pages");
    layout->addWidget(m_pages, 1);

    // First page: the file, its format and the mapping.
    auto* options = named<QWidget>(m_pages, "OptionsPage");
    auto* form = new QFormLayout(options);
    form->setContentsMargins(0, 0, 0, 0);
    auto* fileRow = new QHBoxLayout();
    m_fileEdit = named<QLineEdit>(options, "FileEdit");
    // Read-only: the path changes only through loadFile, which also reads the file it names.
    m_fileEdit->setReadOnly(true);
    m_chooseB = named<QPushButton>(options, "ChooseB");
    m_chooseB->setText(texts.keyText("import.Choose"));
    m_chooseB->setAutoDefault(false);
    fileRow->addWidget(m_fileEdit, 1);
    fileRow->addWidget(m_chooseB);
    form->addRow(texts.keyTextColon("import.File"), fileRow);
    m_formatChoice = named<QComboBox>(options, "FormatChoice");
    for (const char* key : kFormatKeys) {
        m_formatChoice->addItem(texts.keyText(key));
    }
    auto* formatL = new QLabel(texts.keyTextColon("import.Format"), options);
    formatL->setBuddy(m_formatChoice);
    form->addRow(formatL, m_formatChoice);
    m_mapL = named<QLabel>(options, "MapL");
    m_mapL->setWordWrap(true);
    form->addRow(m_mapL);
    m_mapTable = named<QTableWidget>(options, "MapTable");
    m_mapTable->setColumnCount(2);
    m_mapTable->verticalHeader()->hide();
    m_mapTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_mapTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    form->addRow(m_mapTable);
    auto* mapButtons = new QHBoxLayout();
    m_addMapB = named<QPushButton>(options, "AddMapB");
    m_addMapB->setText(texts.keyText("import.AddMap"));
    m_delMapB = named<QPushButton>(options, "DelMapB");
    m_delMapB->setText(texts.keyText("import.DelMap"));
    for (QPushButton* b : {m_addMapB, m_delMapB}) {
        b->setAutoDefault(false);
        mapButtons->addWidget(b);
    }
    mapButtons->addStretch(1);
    form->addRow(mapButtons);
    m_pages->addWidget(options);

    // Second page: what the import would do.
    auto* preview = named<QWidget>(m_pages, "PreviewPage");
    auto* previewLayout = new QVBoxLayout(preview);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    m_summaryL = named<QLabel>(preview, "SummaryL");
    m_summaryL->setWordWrap(true);
    m_summaryL->setTextFormat(Qt::PlainText);
    previewLayout->addWidget(m_summaryL);
    m_targetList = named<QTreeWidget>(preview, "TargetList");
    m_targetList->setRootIsDecorated(false);
    // The counts come first so they stay in sight; a destination names a path in every tree and may run past
    // the right edge, where the list scrolls rather than cutting it.
    m_targetList->setTextElideMode(Qt::ElideNone);
    m_targetList->setHeaderLabels({texts.keyText("import.Sessions"), texts.keyText("import.Length"),
                                   texts.keyText("import.Items"), texts.keyText("import.Where")});
    m_targetList->header()->setStretchLastSection(false);
    m_targetList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    previewLayout->addWidget(m_targetList, 2);
    m_problemsL = named<QLabel>(preview, "ProblemsL");
    previewLayout->addWidget(m_problemsL);
    m_problemList = named<QTreeWidget>(preview, "ProblemList");
    m_problemList->setRootIsDecorated(false);
    m_problemList->setWordWrap(true);
    m_problemList->setTextElideMode(Qt::ElideNone);
    m_problemList->setHeaderLabels({texts.keyText("import.Line"), texts.keyText("import.Problem")});
    m_problemList->header()->setStretchLastSection(false);
    // Line numbers take their content width; the problem column takes the rest and wraps.
    m_problemList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_problemList->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    previewLayout->addWidget(m_problemList, 1);
    m_strictC = named<QCheckBox>(preview, "StrictC");
    m_strictC->setText(texts.keyText("import.Strict"));
    previewLayout->addWidget(m_strictC);
    m_refusedL = named<QLabel>(preview, "RefusedL");
    m_refusedL->setWordWrap(true);
    previewLayout->addWidget(m_refusedL);
    m_pages->addWidget(preview);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_backB = named<QPushButton>(this, "BackB");
    m_backB->setText(texts.keyText("import.Back"));
    m_nextB = named<QPushButton>(this, "NextB");
    m_nextB->setText(texts.keyText("import.Next"));
    m_importB = named<QPushButton>(this, "ImportB");
    m_importB->setText(texts.keyText("import.Import"));
    m_cancelB = named<QPushButton>(this, "CancelB");
    m_cancelB->setText(texts.keyText("Cancel"));
    // None of these is auto-default; updateButtons makes Next or Import the default according to
    // the page.
    for (QPushButton* b : {m_backB, m_nextB, m_importB, m_cancelB}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(m_chooseB, &QPushButton::clicked, this, &TImportF::chooseFile);
    // Also fires when loadFile selects a detected format, so the labels and table follow the
    // detection.
    connect(m_formatChoice, &QComboBox::currentIndexChanged, this, &TImportF::formatChanged);
    // A new row starts with an empty key and the first tree.
    connect(m_addMapB, &QPushButton::clicked, this, [this] { addMapping({}, 0); });
    connect(m_delMapB, &QPushButton::clicked, this, [this] {
        // currentRow is -1 when no cell is current; then nothing is removed.
        if (m_mapTable->currentRow() >= 0) {
            m_mapTable->removeRow(m_mapTable->currentRow());
        }
    });
    connect(m_backB, &QPushButton::clicked, this, &TImportF::showOptions);
    connect(m_nextB, &QPushButton::clicked, this, &TImportF::showPreview);
    connect(m_importB, &QPushButton::clicked, this, &TImportF::accept);
    connect(m_cancelB, &QPushButton::clicked, this, &TImportF::reject);
    connect(m_strictC, &QCheckBox::toggled, this, &TImportF::updateButtons);

    resize(720, 480);
    // The combo's first addItem changed its index before the connection above existed, so
    // formatChanged runs once by hand; showOptions then sets page 0 and the button states.
    formatChanged();
    showOptions();
}

bool TImportF::loadFile(const std::string& path) {
    // Binary mode hands the bytes to the reader unchanged, line endings included.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        m_prompter.message(core::formatText(m_texts.translate("import.ReadError"), {path}),
                           m_texts.translate("import.caption"), core::Prompter::Icon::Warning);
        return false;
    }
    // The new text replaces any earlier one; m_plan keeps the last preview until showPreview runs
    // again, and showOptions below returns to page 0.
    m_text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    m_fileEdit->setText(QString::fromStdString(path));
    // Only a detected format overrides the choice; otherwise the format chosen before stays.
    if (const auto detected = core::detectImportFormat(m_text)) {
        m_formatChoice->setCurrentIndex(static_cast<int>(*detected));
    }
    showOptions();
    return true;
}

void TImportF::chooseFile() {
    const std::string title = core::dialogTitle(m_texts.translate("menu.Import"));
    // A cancelled choice gives no path and leaves the text, path and format as they were.
    if (const auto path = m_prompter.openFileName(title, m_texts.translate("import.filter"))) {
        loadFile(*path);
    }
}

core::ImportFormat TImportF::format() const {
    // The index is cast directly, so the combo's entries must keep ImportFormat's order; loadFile
    // sets detected formats by the same cast.
    return static_cast<core::ImportFormat>(m_formatChoice->currentIndex());
}

void TImportF::formatChanged() {
    const core::ImportFormat f = format();
    // ICalendar takes no mappings: the table and its buttons are disabled, the label shows a
    // different text, and mappings() returns none.
    const bool maps = f != core::ImportFormat::ICalendar;
    m_mapL->setText(m_texts.keyText(maps ? "import.Mapping" : "import.IcsTrees"));
    // Timewarrior maps tags, the other mapped format maps columns, so only the first header's text
    // changes.
    m_mapTable->setHorizontalHeaderLabels(
        {m_texts.keyText(f == core::ImportFormat::Timewarrior ? "import.MapTag" : "import.MapColumn"),
         m_texts.keyText("import.MapTree")});
    for (QWidget* w : std::initializer_list<QWidget*>{m_mapTable, m_addMapB, m_delMapB}) {
        w->setEnabled(maps);
    }
}

void TImportF::addMapping(const QString& key, int tree) {
    const int row = m_mapTable->rowCount();
    m_mapTable->insertRow(row);
    m_mapTable->setItem(row, 0, new QTableWidgetItem(key));
    // Each row's tree is a combo listing the document's category systems in order; its index is
    // what mappings() reports as the tree.
    auto* trees = new QComboBox(m_mapTable);
    for (const core::CatSys* system : m_doc.systems()) {
        trees->addItem(QString::fromStdString(system->name()));
    }
    trees->setCurrentIndex(tree);
    m_mapTable->setCellWidget(row, 1, trees);
    m_mapTable->setCurrentCell(row, 0);
    // Puts the new key cell straight into edit mode.
    m_mapTable->editItem(m_mapTable->item(row, 0));
}

std::vector<core::ImportMapping> TImportF::mappings() const {
    std::vector<core::ImportMapping> out;
    if (format() == core::ImportFormat::ICalendar) {
        return out;
    }
    for (int row = 0; row < m_mapTable->rowCount(); ++row) {
        const QTableWidgetItem* key = m_mapTable->item(row, 0);
        const auto* tree = qobject_cast<const QComboBox*>(m_mapTable->cellWidget(row, 1));
        // Rows with a blank key or no chosen tree are skipped; keys are trimmed, so " work "
        // becomes "work".
        if (key != nullptr && tree != nullptr && !key->text().trimmed().isEmpty() && tree->currentIndex() >= 0) {
            out.push_back({key->text().trimmed().toStdString(), static_cast<std::size_t>(tree->currentIndex())});
        }
    }
    return out;
}

void TImportF::showOptions() {
    m_pages->setCurrentIndex(0);
    updateButtons();
}

void TImportF::showPreview() {
    if (format() == core::ImportFormat::Timewarrior) {
        // A Timewarrior mapping that core::unusableTagPosition rejects is named in a warning, and
        // the dialog stays on page 0 with the old plan.
        if (const auto key = core::unusableTagPosition(mappings())) {
            m_prompter.message(core::formatText(m_texts.translate("import.NoPosition"), {*key}),
                               m_texts.translate("import.caption"), core::Prompter::Icon::Warning);
            return;
        }
    }
    // The file text is read again from scratch on each Next, so changed mappings or format always
    // give a fresh plan.
    m_plan = core::planImport(m_doc, core::readImport(m_doc, m_text, format(), mappings(), m_zones));
    // The summary's five numbers: all sessions, known sessions, all items, known items and new
    // categories, in that order for the translated text.
    m_summaryL->setText(QString::fromStdString(
        core::formatText(m_texts.translate("import.Summary"),
                         {std::to_string(m_plan.sessions.size()), std::to_string(m_plan.knownSessions),
                          std::to_string(m_plan.items.size()), std::to_string(m_plan.knownItems),
                          std::to_string(m_plan.newCategories)})));
    m_targetList->clear();
    for (const core::ImportPlan::Target& t : m_plan.targets) {
        auto* row =
            new QTreeWidgetItem(m_targetList, {number(t.sessions), QString::fromStdString(core::lengthText(t.length)),
                                               number(t.items), QString::fromStdString(t.where)});
        // The first three columns hold numbers and are right-aligned; the destination column stays
        // left-aligned.
        for (int c = 0; c < 3; ++c) {
            row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    m_problemsL->setText(QString::fromStdString(
        core::formatText(m_texts.translate("import.Problems"), {std::to_string(m_plan.problems.size())})));
    m_problemList->clear();
    for (const core::ImportProblem& p : m_plan.problems) {
        auto* row = new QTreeWidgetItem(m_problemList, {QString::number(p.line), QString::fromStdString(p.message)});
        row->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    }
    m_pages->setCurrentIndex(1);
    updateButtons();
}

bool TImportF::refused() const {
    // Refused only when the strict box is checked and the plan has at least one problem; an
    // unchecked box never refuses.
    return m_strictC->isChecked() && !m_plan.problems.empty();
}

void TImportF::updateButtons() {
    const bool preview = m_pages->currentIndex() == 1;
    m_backB->setVisible(preview);
    m_nextB->setVisible(!preview);
    // Next needs loaded text, so it stays disabled until a non-empty file has been read.
    m_nextB->setEnabled(!m_text.empty());
    m_importB->setVisible(preview);
    // An empty plan has neither sessions nor items; Import stays disabled for it even when nothing
    // is refused.
    const bool nothing = m_plan.sessions.empty() && m_plan.items.empty();
    m_importB->setEnabled(preview && !refused() && !nothing);
    // The refusal message wins over the nothing-to-import message; with neither, the label is
    // cleared.
    m_refusedL->setText(refused() ? QString::fromStdString(core::formatText(m_texts.translate("import.Refused"),
                                                                            {std::to_string(m_plan.problems.size())}))
                        : nothing ? m_texts.keyText("import.Nothing")
                                  : QString());
    // Only the current page's forward button is default, so Enter goes to Next on page 0 and to
    // Import on page 1.
    m_importB->setDefault(preview);
    m_nextB->setDefault(!preview);
}

void TImportF::accept() {
    // Any route to accept, the Import button or another, closes the dialog only on the preview
    // page with a plan that strict mode does not refuse.
    if (m_pages->currentIndex() != 1 || refused()) {
        return;
    }
    QDialog::accept();
}

} // namespace horvik::app
