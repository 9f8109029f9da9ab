#include "app/lists/FilesCtrl.h"

#include "app/lists/CatTreeContext.h"
#include "app/lists/ListPanel.h"
#include "app/lists/StorableTextValidator.h"
#include "app/lists/TCatTree.h"
#include "core/lang/Format.h"
#include "core/lists/RelatedLinks.h"
#include "core/model/AdvTimerFile.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace horvik::app {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

core::Category* liveCategory(const core::AdvTimerFile& doc, std::int32_t gid) {
    core::GidObj* o = doc.findObject(gid);
    return o != nullptr && o->kind() == core::GidObj::Kind::Category && !o->deleted() ? static_cast<core::Category*>(o)
                                                                                    : nullptr;
}

// The link marker drawn before the link, as the trees draw it.
constexpr int kLinkImage = 7;

} // namespace

FilesView::FilesView(core::AdvTimerFile& document, FilesCtrl& list) : m_document(&document), m_list(&list) {
    m_document->notifier().registerView(this);
}

FilesView::~FilesView() {
    if (m_attached) {
        m_document->notifier().unregisterView(this);
    }
}

void FilesView::subjectChanged(core::doc*) {
    m_list->rebuild();
}

void FilesView::subjectGoingAway(core::doc*) {
    m_attached = false;
    m_list->documentGone();
}

// --- The list ---------------------------------------------------------------------------------------------------

FilesCtrl::FilesCtrl(CatTreeContext& context, QWidget* parent) : ColListCtrl(parent), m_context(context) {
    setObjectName(QStringLiteral("FilesCtrl"));
    setFocusRow(true);
    m_view = std::make_unique<FilesView>(context.document(), *this);
}

FilesCtrl::~FilesCtrl() {
    m_view.reset();
}

void FilesCtrl::setupColumns() {
    addColumn(qs(m_context.document().translate("category.Category")), 5);
    addColumn(qs(m_context.document().translate("related.FilePath")), 5);
    rebuild();
}

void FilesCtrl::documentGone() {
    m_documentGone = true;
    m_rows.clear();
    state().selectedIndex = -1;
    viewport()->update();
}

void FilesCtrl::rebuild() {
    if (m_documentGone) {
        return;
    }
    m_rows.clear();
    for (const core::Category* c : core::linkedCategories(m_context.document())) {
        m_rows.push_back(c->gid());
    }
    state().selectedIndex = core::clampRow(selectedIndex(), count());
    refresh();
    fitColumns();
    viewport()->update();
}

core::Category* FilesCtrl::category(int row) const {
    if (m_documentGone || row < 0 || row >= count()) {
        return nullptr;
    }
    return liveCategory(m_context.document(), m_rows[static_cast<std::size_t>(row)]);
}

core::Category* FilesCtrl::selectedCategory() const {
    return selectionValid() ? category(selectedIndex()) : nullptr;
}

void FilesCtrl::selectCategory(const core::Category* c) {
    if (c == nullptr) {
        return;
    }
    const auto it = std::find(m_rows.begin(), m_rows.end(), c->gid());
    if (it != m_rows.end()) {
        select(static_cast<int>(it - m_rows.begin()));
    }
}

void FilesCtrl::paintCell(QPainter& painter, int row, int column, int left, int y, int right) {
    const core::Category* c = category(row);
    if (c == nullptr) {
        return;
    }
    const bool selected = row == selectedIndex();
    if (selected) {
        painter.fillRect(QRect(QPoint(left, y), QPoint(right, y + rowHeight() - 1)),
                         palette().color(hasFocus() ? QPalette::Highlight : QPalette::Midlight));
    }
    painter.setPen(palette().color(selected && hasFocus() ? QPalette::HighlightedText : QPalette::Text));
    const QFontMetrics fm = painter.fontMetrics();
    if (column == 0) {
        const QString path = fm.elidedText(qs(c->pathText()), Qt::ElideRight, std::max(right - left - 4, 0));
        painter.drawText(left + 2, y + 1 + fm.ascent(), path);
    } else if (column == 1) {
        m_context.images().draw(painter, left + 2, y + 1, kLinkImage);
        const QString file = fm.elidedText(qs(c->relatedFile()), Qt::ElideRight, std::max(right - left - 22, 0));
        painter.drawText(left + 20, y + 1 + fm.ascent(), file);
    }
}

void FilesCtrl::cellMouseDown(int, int row, Qt::MouseButton button, Qt::KeyboardModifiers, bool doubleClick, int,
                              int) {
    if (row >= 0 && row == selectedIndex() && button == Qt::LeftButton && doubleClick) {
        openSelected();
    }
}

void FilesCtrl::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        openSelected();
    } else if (plain && event->key() == Qt::Key_Delete) {
        deleteSelected();
    } else {
        ColListCtrl::keyPressEvent(event);
        return;
    }
    event->accept();
}

void FilesCtrl::openSelected() {
    const core::Category* c = selectedCategory();
    if (c == nullptr || c->relatedFile().empty()) {
        return;
    }
    const std::string file = c->relatedFile();
    if (m_context.openExternally && m_context.openExternally(file)) {
        return;
    }
    if (core::Prompter* prompter = m_context.prompter()) {
        const core::AdvTimerFile& doc = m_context.document();
        prompter->message(core::formatText(doc.translate("file.openRelated.Failed"), {file}),
                          doc.translate("file.openRelated"), core::Prompter::Icon::Error);
    }
}

void FilesCtrl::deleteSelected() {
    core::Category* c = selectedCategory();
    core::Prompter* prompter = m_context.prompter();
    if (c == nullptr || prompter == nullptr) {
        return;
    }
    core::AdvTimerFile& doc = m_context.document();
    const std::int32_t gid = c->gid();
    const int row = selectedIndex();
    const std::string question = doc.translate("related.DelLinkTo") + " " + c->relatedFile() + "?";
    if (prompter->askYesNo(question, doc.translate("related.Del"), core::Prompter::Icon::Question) !=
        core::Prompter::Answer::Yes) {
        return;
    }
    if ((c = liveCategory(doc, gid)) == nullptr) {
        return;
    }
    state().selectedIndex = std::max(row - 1, 0);
    doc.setRelatedFile(c, {});
}

// --- The link dialog --------------------------------------------------------------------------------------------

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
    const core::Category* edited = liveCategory(m_context.document(), m_edited);
    for (core::CatSys* system : m_context.document().systems()) {
        auto* tree = new TCatTree(core::TreeMode::SelectTree, m_context, system);
        tree->setObjectName(QStringLiteral("LinkTree"));
        auto* page = new ListPanel(tree, false, nullptr);
        const int index = Trees->addTab(page, qs(system->name()));
        if (edited != nullptr && edited->system() == system) {
            Trees->setCurrentIndex(index);
            tree->reveal(const_cast<core::Category*>(edited));
        }
    }
}

void TAddLinkF::setUpForEdit(core::Category& category) {
    m_edited = category.gid();
    setUp();
    PathE->setText(qs(category.relatedFile()));
    setWindowTitle(qs(text("related.EditLink")));
    Label2->setText(qs(text("related.EditLink")) + QStringLiteral(":"));
}

TCatTree* TAddLinkF::activeTree() const {
    QWidget* page = Trees->currentWidget();
    return page != nullptr ? page->findChild<TCatTree*>() : nullptr;
}

core::Category* TAddLinkF::chosenCategory() const {
    return liveCategory(m_context.document(), m_chosen);
}

QString TAddLinkF::path() const {
    return PathE->text();
}

void TAddLinkF::accept() {
    core::Prompter* prompter = m_context.prompter();
    const std::string caption = text("Horvik");
    if (PathE->text().isEmpty()) {
        if (prompter != nullptr) {
            prompter->message(text("related.firstEnterPathOrUrl"), caption, core::Prompter::Icon::None);
        }
        return;
    }
    const TCatTree* tree = activeTree();
    const core::Category* chosen = tree != nullptr ? tree->selectedCategory() : nullptr;
    if (chosen == nullptr) {
        if (prompter != nullptr) {
            prompter->message(text("related.firstChooseCat"), caption, core::Prompter::Icon::None);
        }
        return;
    }
    if (chosen->gid() != m_edited && !chosen->relatedFile().empty()) {
        const std::string question =
            text("related.alreadyLink") + " " + chosen->relatedFile() + ".\n" + text("related.replace");
        if (prompter == nullptr ||
            prompter->askYesNo(question, caption, core::Prompter::Icon::Question) != core::Prompter::Answer::Yes) {
            return;
        }
    }
    m_chosen = chosen->gid();
    QDialog::accept();
}

void TAddLinkF::chooseFile() {
    if (!m_context.openFileName) {
        return;
    }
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

// --- Commands ---------------------------------------------------------------------------------------------------

namespace {

void showLink(FilesCtrl& list, const core::Category* category) {
    list.rebuild();
    list.selectCategory(category);
    list.setFocus(Qt::OtherFocusReason);
}

} // namespace

void addLink(FilesCtrl& list, CatTreeContext& context) {
    TAddLinkF form(context, &list);
    form.setUp();
    if (runDialog(context.runDialog, form) != QDialog::Accepted) {
        return;
    }
    core::Category* chosen = form.chosenCategory();
    if (chosen == nullptr) {
        return;
    }
    context.document().setRelatedFile(chosen, form.path().toStdString());
    showLink(list, chosen);
}

void editLink(FilesCtrl& list, CatTreeContext& context) {
    core::Category* edited = list.selectedCategory();
    if (edited == nullptr) {
        return;
    }
    const std::int32_t gid = edited->gid();
    TAddLinkF form(context, &list);
    form.setUpForEdit(*edited);
    if (runDialog(context.runDialog, form) != QDialog::Accepted) {
        return;
    }
    core::Category* chosen = form.chosenCategory();
    if (chosen == nullptr) {
        return;
    }
    const std::string path = form.path().toStdString();
    core::AdvTimerFile& doc = context.document();
    if (chosen->gid() != gid) {
        if (core::Category* old = liveCategory(doc, gid)) {
            doc.setRelatedFile(old, {});
        }
    }
    if (chosen->relatedFile() != path) {
        doc.setRelatedFile(chosen, path);
    }
    showLink(list, chosen);
}

} // namespace horvik::app
