/*
 * Builds a modal dialog with a wrapping information label on top, a sunken frame in the middle
 * that receives a picker list, and a fixed-height strip holding Ok and Cancel. chooseCategory puts
 * a select-mode category tree for one category system into the frame, sets the captions, and runs
 * the dialog through its DialogRunner. It links the tree's double-click notifier to a listener
 * that clicks Ok, then reads the selection after the dialog closes. The label and buttons are
 * placed by hand on every show and resize.
 */
#include "app/lists/TCatSysDialog.h"

#include "app/lists/CatTreeContext.h"
#include "app/lists/ListPanel.h"
#include "app/lists/TCatTree.h"
#include "core/model/AdvTimerFile.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace horvik::app {

namespace {
constexpr int kBorder = 5;
constexpr int kButtonPanelHeight = 41;
} // namespace

// A double click in the tree arrives here; clicking Ok emits clicked, which is connected to
// accept, so the dialog closes as accepted.
void TCatSysDialogListener::subjectChanged(core::doc*) {
    m_dialog->OkBut->click();
}

TCatSysDialog::TCatSysDialog(QWidget* parent) : QDialog(parent), m_listener(*this) {
    setObjectName(QStringLiteral("TCatSysDialog"));
    resize(320, 420);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Label1 = new QLabel(Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Panel1"));
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    // Panel1 is the frame itself, so chooseCategory can add the list to its layout; the 1-pixel
    // margins keep the list inside the sunken border.
    Panel1 = frame;

    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    // This fixed height is the same constant layoutControls uses to centre the buttons vertically.
    Panel3->setFixedHeight(kButtonPanelHeight);
    OkBut = new QPushButton(QStringLiteral("Ok"), Panel3);
    OkBut->setObjectName(QStringLiteral("OkBut"));
    OkBut->setDefault(true);
    CancelBut = new QPushButton(QStringLiteral("Cancel"), Panel3);
    CancelBut->setObjectName(QStringLiteral("CancelBut"));

    layout->addWidget(Panel2);
    // Stretch 1 gives the frame all the height the label and button panels leave over.
    layout->addWidget(Panel1, 1);
    layout->addWidget(Panel3);
    connect(OkBut, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
}

int TCatSysDialog::run() {
    // Runs through the runDialog member, so a test can answer the dialog without a modal loop.
    return app::runDialog(runDialog, *this);
}

void TCatSysDialog::layoutControls() {
    // Setting the text again makes the label wrap for the current width.
    const int labelWidth = std::max(width() - 2 * kBorder, 1);
    Label1->setText(Label1->text());
    // Example: a dialog 320 wide gives a label width of 320 - 2*5 = 310; Panel2 then becomes the
    // wrapped text's height plus 10.
    const int labelHeight = Label1->heightForWidth(labelWidth);
    Label1->setGeometry(kBorder, kBorder, labelWidth, labelHeight);
    Panel2->setFixedHeight(labelHeight + 2 * kBorder);
    const int middle = width() / 2;
    // Centres the buttons vertically in the 41-pixel strip: a 23-pixel hint gives top = (41 - 23)
    // / 2 = 9.
    const int top = (kButtonPanelHeight - OkBut->sizeHint().height()) / 2;
    for (QPushButton* b : {OkBut, CancelBut}) {
        // Buttons are at least 75 pixels wide, wider if their text needs it.
        b->resize(std::max(b->sizeHint().width(), 75), b->sizeHint().height());
    }
    // Centres are 50 pixels either side of the middle: width 320 and 75-pixel buttons put Ok at
    // 160 - 50 - 37 = 73 and Cancel at 173.
    OkBut->move(middle - 50 - OkBut->width() / 2, top);
    CancelBut->move(middle + 50 - CancelBut->width() / 2, top);
}

void TCatSysDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    layoutControls();
    // Focus goes to the first ListCtrl found inside the frame, if there is one, so the keyboard
    // works at once.
    if (auto* list = Panel1->findChild<ListCtrl*>()) {
        list->setFocus();
    }
}

void TCatSysDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layoutControls();
}

core::Category* chooseCategory(TCatSysDialog& dialog, CatTreeContext& context, core::Category* category,
                               const QString& info, const QString& caption) {
    // Without a category or its system the dialog is never shown, and the result is null.
    if (category == nullptr || category->system() == nullptr) {
        return nullptr;
    }
    const core::AdvTimerFile& doc = context.document();
    auto* tree = new TCatTree(core::TreeMode::SelectTree, context, category->system());
    // Without a header only the names show.
    std::unique_ptr<ListPanel> panel = std::make_unique<ListPanel>(tree, false, nullptr, dialog.Panel1);
    dialog.Panel1->layout()->addWidget(panel.get());
    // Called once the panel is in the frame; the starting category is selected and its ancestors
    // expanded.
    tree->reveal(category);
    dialog.setWindowTitle(caption);
    dialog.Label1->setText(info);
    dialog.OkBut->setText(QString::fromStdString(doc.translate("Ok")));
    dialog.CancelBut->setText(QString::fromStdString(doc.translate("Cancel")));
    // Registered before run so a double click can close the dialog, and unregistered below before
    // the panel goes away.
    tree->doubleClickNotifier().registerView(&dialog.listener());
    const int result = dialog.run();
    // A save during the dialog may have rebuilt the objects: the tree looks its selection up now.
    core::Category* chosen = result == QDialog::Accepted ? tree->selectedCategory() : nullptr;
    tree->doubleClickNotifier().unregisterView(&dialog.listener());
    return chosen;
}

} // namespace horvik::app
