/*
 * Builds the link dialog in a vertical layout: a heading, the path field with file and folder
 * buttons, one tab per category system each holding a TCatTree, then Ok and Cancel. The tabs stay
 * empty until setUp or setUpForEdit is called; setUpForEdit stores the edited category's gid
 * first, so setUp can open that category's tab. accept checks the path and the shown tree's
 * selection, asks before replacing a link held by another category, and keeps only the chosen gid,
 * which chosenCategory looks up again on every call.
 */
#include "app/lists/TAddLinkF.h"

#include "app/lists/CatTreeContext.h"
#include "app/lists/ListPanel.h"
#include "app/lists/StorableTextValidator.h"
#include "app/lists/TCatTree.h"
#include "core/model/AdvTimerFile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace horvik::app {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}


} // namespace

TAddLinkF::TAddLinkF(CatTreeContext& context, QWidget* parent) : QDialog(parent), m_context(context) {
    setObjectName(QStringLiteral("TAddLinkF"));
    setWindowTitle(qs(text("main.CreateLink")));
    const auto name = [](QWidget* w, const char* n) { w->setObjectName(QString::fromLatin1(n)); };
    Label2 = new QLabel(qs(text("main.CreateLink")), this);
    name(Label2, "Label2");
    QFont heading = Label2->font();
    heading.setBold(true);
    Label2->setFont(heading);
    Label1 = new QLabel(qs(text("main.EnterFile")), this);
    name(Label1, "Label1");
    PathE = new QLineEdit(this);
    name(PathE, "PathE");
    PathE->setValidator(new StorableTextValidator(PathE, qs(text("CharacterRefused"))));
    BitBtn1 = new QPushButton(qs(text("main.ChooseFile")), this);
    name(BitBtn1, "BitBtn1");
    BitBtn2 = new QPushButton(qs(text("main.ChooseDir")), this);
    name(BitBtn2, "BitBtn2");
    Label6 = new QLabel(qs(text("main.SelectCat")), this);
    name(Label6, "Label6");
    Trees = new QTabWidget(this);
    name(Trees, "Trees");
    Button1 = new QPushButton(qs(text("Ok")), this);
    name(Button1, "Button1");
    Button1->setDefault(true);
    Button2 = new QPushButton(qs(text("Cancel")), this);
    name(Button2, "Button2");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(Label1);
    auto* pathRow = new QHBoxLayout();
    pathRow->addWidget(PathE, 1);
    pathRow->addWidget(BitBtn1);
    pathRow->addWidget(BitBtn2);
    layout->addLayout(pathRow);
    layout->addWidget(Label6);
    layout->addWidget(Trees, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    resize(520, 420);

    connect(BitBtn1, &QPushButton::clicked, this, &TAddLinkF::chooseFile);
    connect(BitBtn2, &QPushButton::clicked, this, &TAddLinkF::chooseFolder);
    connect(Button1, &QPushButton::clicked, this, &TAddLinkF::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

std::string TAddLinkF::text(const char* key) const {
    return m_context.document().translate(key);
}

void TAddLinkF::setUp() {
    // The edited category is found again by gid; when it is found, its system's tab is shown with
    // the category revealed.
    const core::Category* edited = m_context.document().liveCategory(m_edited);
    for (core::CatSys* system : m_context.document().systems()) {
        auto* tree = new TCatTree(core::TreeMode::SelectTree, m_context, system);
        tree->setObjectName(QStringLiteral("LinkTree"));
        // The tree sits inside a ListPanel page, which is why activeTree searches the page's
        // children for it.
        auto* page = new ListPanel(tree, false, nullptr);
        const int index = Trees->addTab(page, qs(system->name()));
        if (edited != nullptr && edited->system() == system) {
            Trees->setCurrentIndex(index);
            tree->reveal(const_cast<core::Category*>(edited));
        }
    }
}

void TAddLinkF::setUpForEdit(core::Category& category) {
    // Set before setUp, which reads it to choose the tab.
    m_edited = category.gid();
    setUp();
    PathE->setText(qs(category.relatedFile()));
    setWindowTitle(qs(text("related.EditLink")));
    Label2->setText(qs(text("related.EditLink")) + QStringLiteral(":"));
}

TCatTree* TAddLinkF::activeTree() const {
    QWidget* page = Trees->currentWidget();
    // With no tab, or no tree on the shown tab, the result is null.
    return page != nullptr ? page->findChild<TCatTree*>() : nullptr;
}

core::Category* TAddLinkF::chosenCategory() const {
    return m_context.document().liveCategory(m_chosen);
}

QString TAddLinkF::path() const {
    return PathE->text();
}

void TAddLinkF::accept() {
    core::Prompter* prompter = m_context.prompter();
    const std::string caption = text("Horvik");
    // An empty path is refused with a message, and the dialog stays open.
    if (PathE->text().isEmpty()) {
        if (prompter != nullptr) {
            prompter->message(text("related.firstEnterPathOrUrl"), caption, core::Prompter::Icon::None);
        }
        return;
    }
    const TCatTree* tree = activeTree();
    // Only the tree on the shown tab counts; a selection on another tab is ignored.
    const core::Category* chosen = tree != nullptr ? tree->selectedCategory() : nullptr;
    if (chosen == nullptr) {
        if (prompter != nullptr) {
            prompter->message(text("related.firstChooseCat"), caption, core::Prompter::Icon::None);
        }
        return;
    }
    // The edited category may keep its own link; any other category that already has one needs a
    // yes before it is replaced, and with no prompter the dialog stays open.
    if (chosen->gid() != m_edited && !chosen->relatedFile().empty()) {
        const std::string question =
            text("related.alreadyLink") + " " + chosen->relatedFile() + ".\n" + text("related.replace");
        if (prompter == nullptr ||
            prompter->askYesNo(question, caption, core::Prompter::Icon::Question) != core::Prompter::Answer::Yes) {
            return;
        }
    }
    // Only the gid is kept, and only on this path, so chosenCategory finds the category afresh
    // when it is read.
    m_chosen = chosen->gid();
    QDialog::accept();
}

void TAddLinkF::chooseFile() {
    if (!m_context.openFileName) {
        return;
    }
    // Nothing happens when the host gives no file dialog or no file is chosen; a chosen path
    // replaces the field's text.
    if (const auto file = m_context.openFileName(text("file.ChooseRelated"), text("file.all") + "|*|")) {
        PathE->setText(qs(*file));
    }
}

void TAddLinkF::chooseFolder() {
    if (!m_context.chooseFolder) {
        return;
    }
    if (const auto folder = m_context.chooseFolder(text("related.Select"))) {
        PathE->setText(qs(*folder));
    }
}

} // namespace horvik::app
