/*
 * Lets the user choose, for a new database, between the default category systems and an edited
 * list of systems, and which entry is the users tree. All list state lives in m_list; each button
 * calls one of its operations and then rebuild, which refills the list box and the users combo
 * from m_list and selects the line to show. The m_rebuilding flag keeps the combo's change signal
 * from writing back into m_list while rebuild refills it. Accept asks m_list to validate and keeps
 * the dialog open with an error message when it refuses.
 */
#include "app/lists/TNewHvkF.h"

#include "app/lists/TRenameForm.h"
#include "app/lists/AppPrompter.h"
#include "app/lists/AppTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace horvik::app {

namespace {
// rebuild stores the note under this role; NewHvkLineDelegate reads it back to paint it.
constexpr int kCopyRole = Qt::UserRole + 1; // "[original: name]" of a copied system
} // namespace

TNewHvkF::TNewHvkF(const AppTexts& texts, AppPrompter& prompter, DialogRunner runner, QWidget* parent)
    : QDialog(parent), m_texts(texts), m_prompter(prompter), m_runner(std::move(runner)) {
    setObjectName(QStringLiteral("TNewHvkF"));
    setWindowTitle(texts.keyText("catsystems.NewFile"));
    auto* layout = new QVBoxLayout(this);

    m_defCatTree = new QCheckBox(texts.keyText("catsystems.UseDefault"), this);
    m_defCatTree->setObjectName(QStringLiteral("DefCatTree"));
    m_defCatTree->setChecked(true);
    m_defCatTree->setToolTip(texts.keyText("catsystems.TheseAreDefault") + QStringLiteral("  ") +
                             texts.keyText("catsystems.default1") + QStringLiteral(", ") +
                             texts.keyText("catsystems.default2") + QStringLiteral(", ") +
                             texts.keyText("catsystems.default3"));
    layout->addWidget(m_defCatTree);

    m_editArea = new QWidget(this);
    m_editArea->setObjectName(QStringLiteral("EditArea"));
    auto* grid = new QGridLayout(m_editArea);
    grid->setContentsMargins(0, 0, 0, 0);
    m_catSysL = new QLabel(texts.keyText("catsystems.list"), m_editArea);
    m_catSysL->setObjectName(QStringLiteral("CatSysL"));
    m_listBox = new QListWidget(m_editArea);
    m_listBox->setObjectName(QStringLiteral("list"));
    // Parented to the list box, which deletes it with itself.
    m_listBox->setItemDelegate(new NewHvkLineDelegate(m_listBox));
    m_listBox->setMinimumSize(300, 180);
    auto* buttons = new QVBoxLayout();
    auto button = [&](const char* name, const char* key) {
        auto* b = new QPushButton(texts.keyText(key), m_editArea);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    m_addB = button("AddB", "Add");
    m_editB = button("EditB", "Rename");
    m_delB = button("DelB", "Delete");
    m_upB = button("UpB", "Up");
    m_downB = button("DownB", "Down");
    buttons->addStretch(1);
    m_label1 = new QLabel(texts.keyText("main.UserCatTree"), m_editArea);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_userCatChoice = new QComboBox(m_editArea);
    m_userCatChoice->setObjectName(QStringLiteral("UserCatChoice"));
    m_infoL = new QLabel(m_editArea);
    m_infoL->setObjectName(QStringLiteral("InfoL"));
    m_infoL->setWordWrap(true);
    grid->addWidget(m_catSysL, 0, 0, 1, 2);
    grid->addWidget(m_listBox, 1, 0);
    grid->addLayout(buttons, 1, 1);
    auto* users = new QHBoxLayout();
    users->addWidget(m_label1);
    users->addWidget(m_userCatChoice, 1);
    grid->addLayout(users, 2, 0, 1, 2);
    grid->addWidget(m_infoL, 3, 0, 1, 2);
    layout->addWidget(m_editArea, 1);

    auto* okRow = new QHBoxLayout();
    m_okB = new QPushButton(texts.keyText("Ok"), this);
    m_okB->setObjectName(QStringLiteral("OkB"));
    m_okB->setDefault(true);
    m_cancelB = new QPushButton(texts.keyText("Cancel"), this);
    m_cancelB->setObjectName(QStringLiteral("CancelB"));
    okRow->addStretch(1);
    okRow->addWidget(m_okB);
    okRow->addWidget(m_cancelB);
    layout->addLayout(okRow);

    connect(m_defCatTree, &QCheckBox::toggled, this, &TNewHvkF::defaultToggled);
    connect(m_addB, &QPushButton::clicked, this, &TNewHvkF::addClicked);
    connect(m_editB, &QPushButton::clicked, this, &TNewHvkF::renameClicked);
    connect(m_delB, &QPushButton::clicked, this, &TNewHvkF::deleteClicked);
    connect(m_upB, &QPushButton::clicked, this, &TNewHvkF::upClicked);
    connect(m_downB, &QPushButton::clicked, this, &TNewHvkF::downClicked);
    connect(m_userCatChoice, &QComboBox::currentIndexChanged, this, [this](int line) {
        // rebuild clears and refills the combo, which fires this signal; without the guard each
        // intermediate index would reach chooseUsers and rebuild would call itself.
        if (!m_rebuilding) {
            m_list.chooseUsers(line);
            rebuild(selectedLine());
        }
    });
    connect(m_okB, &QPushButton::clicked, this, &TNewHvkF::accept);
    connect(m_cancelB, &QPushButton::clicked, this, &QDialog::reject);
    // The box starts checked, so this first call hides the edit area.
    defaultToggled();
}

void TNewHvkF::setDefaults(std::vector<core::NewHvkEntry> entries, int usersIndex) {
    m_list.setDefaults(std::move(entries), usersIndex);
    rebuild(0);
}

// If the box was checked, unchecking it fires toggled, whose handler shows the edit area; the box
// is then hidden so the defaults cannot be picked again.
void TNewHvkF::editMode() {
    setWindowTitle(m_texts.keyText("catsystems.Edit"));
    m_infoL->setText(m_texts.keyText("catsystems.ToNewFile"));
    m_defCatTree->setChecked(false);
    m_defCatTree->hide();
}

void TNewHvkF::defaultToggled() {
    // With the default trees chosen there is nothing to edit: the dialog shrinks to the box and its buttons.
    m_editArea->setVisible(!m_defCatTree->isChecked());
    adjustSize();
}

int TNewHvkF::selectedLine() const {
    return m_listBox->currentRow();
}

void TNewHvkF::rebuild(int select) {
    m_rebuilding = true;
    const auto& entries = m_list.entries();
    m_listBox->clear();
    m_userCatChoice->clear();
    m_userCatChoice->addItem(m_texts.keyText("newhvk.none"));
    for (const core::NewHvkEntry& e : entries) {
        auto* item = new QListWidgetItem(toQt(e.name), m_listBox);
        // Only copied entries, those with a sourceIndex of 0 or more, carry the note naming their
        // source.
        if (e.sourceIndex >= 0) {
            item->setData(kCopyRole, QStringLiteral("[") + m_texts.keyText("newhvk.original") + QStringLiteral(": ") +
                                         toQt(e.sourceName) + QStringLiteral("]"));
        }
        m_userCatChoice->addItem(toQt(e.name));
    }
    m_userCatChoice->setCurrentIndex(m_list.usersComboLine());
    if (!entries.empty()) {
        m_listBox->setCurrentRow(std::clamp(select, 0, static_cast<int>(entries.size()) - 1));
    }
    m_rebuilding = false;
}

// The name dialog refuses unstorable characters; on OK the name goes to m_list and the last line
// is selected.
void TNewHvkF::addClicked() {
    TRenameForm form(QString(), m_texts.keyText("newhvk.EnterName"), m_texts.keyText("newhvk.Add"),
                     m_texts.keyText("Ok"), m_texts.keyText("Cancel"), this);
    form.refuseUnstorable(m_texts.keyText("CharacterRefused"));
    if (runDialog(m_runner, form) == QDialog::Accepted) {
        m_list.add(fromQt(form.text()));
        rebuild(static_cast<int>(m_list.entries().size()) - 1);
    }
}

void TNewHvkF::renameClicked() {
    const int line = selectedLine();
    // -1 means no line is selected, so there is nothing to rename.
    if (line < 0) {
        return;
    }
    TRenameForm form(toQt(m_list.entries()[static_cast<std::size_t>(line)].name),
                     m_texts.keyText("newhvk.EnterNewName"), m_texts.keyText("newhvk.Edit"), m_texts.keyText("Ok"),
                     m_texts.keyText("Cancel"), this);
    form.refuseUnstorable(m_texts.keyText("CharacterRefused"));
    if (runDialog(m_runner, form) == QDialog::Accepted) {
        m_list.rename(static_cast<std::size_t>(line), fromQt(form.text()));
        rebuild(line);
    }
}

// remove, moveUp and moveDown each return the line to select afterwards; a -1 from selectedLine
// skips them.
void TNewHvkF::deleteClicked() {
    const int line = selectedLine();
    if (line >= 0) {
        rebuild(static_cast<int>(m_list.remove(static_cast<std::size_t>(line))));
    }
}

void TNewHvkF::upClicked() {
    const int line = selectedLine();
    if (line >= 0) {
        rebuild(static_cast<int>(m_list.moveUp(static_cast<std::size_t>(line))));
    }
}

void TNewHvkF::downClicked() {
    const int line = selectedLine();
    if (line >= 0) {
        rebuild(static_cast<int>(m_list.moveDown(static_cast<std::size_t>(line))));
    }
}

void TNewHvkF::accept() {
    if (!m_list.accept(m_defCatTree->isChecked())) {
        m_prompter.message(m_texts.translate("catsystems.ZeroError.message"),
                           m_texts.translate("catsystems.ZeroError.caption"), core::Prompter::Icon::Error);
        rebuild(0);
        return;
    }
    QDialog::accept();
}

// The base class paints the name and selection first; the note is then drawn right-aligned 2
// pixels from the cell's right edge, but never starting closer than 4 pixels to the name's end.
// Example: a cell from 0 to 299, a 100-pixel name and a 150-pixel note: the name ends at 102, and
// the note starts at max(106, 147) = 147.
void NewHvkLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const QString copy = index.data(kCopyRole).toString();
    if (copy.isEmpty()) {
        return;
    }
    const QFontMetrics metrics(option.font);
    const int nameEnd = option.rect.left() + 2 + metrics.horizontalAdvance(index.data().toString());
    const int width = metrics.horizontalAdvance(copy);
    const int left = std::max(nameEnd + 4, option.rect.right() - 2 - width);
    painter->save();
    // The pen follows the selection state so the note stays readable on the highlight.
    painter->setPen(
        option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRect(left, option.rect.top(), width + 2, option.rect.height()), Qt::AlignVCenter, copy);
    painter->restore();
}

} // namespace horvik::app
