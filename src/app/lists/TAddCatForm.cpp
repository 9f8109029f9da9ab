/*
 * Builds the add-subcategory dialog by hand in a fixed 340 by 100 window: the name label and edit
 * on one line, with Ok and Cancel centred below. The hidden task controls are still created, each
 * with its own validator and priorities. Ok and Cancel only close the dialog; name() reads the
 * edit as it stands then.
 */
#include "app/lists/TAddCatForm.h"

#include "app/lists/StorableTextValidator.h"

#include "core/model/AdvTimerFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace horvik::app {

namespace {
constexpr int kWidth = 340;
constexpr int kButtonWidth = 80;
} // namespace

TAddCatForm::TAddCatForm(const QString& defaultName, const core::Category& parent, const core::AdvTimerFile& document,
                         QWidget* parentWidget)
    : QDialog(parentWidget) {
    setObjectName(QStringLiteral("TAddCatForm"));
    setWindowTitle(QString::fromStdString(document.translate("category.AddSubOf") + " " + parent.name()));

    Label2 = new QLabel(QString::fromStdString(document.translate("Name")) + QStringLiteral(":"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    NameEdit = new QLineEdit(defaultName, this);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    NameEdit->setValidator(
        new StorableTextValidator(NameEdit, QString::fromStdString(document.translate("CharacterRefused"))));
    // The default name is selected so that typing replaces it.
    NameEdit->selectAll();
    OkBut = new QPushButton(QString::fromStdString(document.translate("Ok")), this);
    OkBut->setObjectName(QStringLiteral("OkBut"));
    OkBut->setDefault(true);
    CancelBut = new QPushButton(QString::fromStdString(document.translate("Cancel")), this);
    CancelBut->setObjectName(QStringLiteral("CancelBut"));

    // The task options are kept on the form but never offered.
    AddTask = new QCheckBox(QString::fromStdString(document.translate("category.AddAsTask")), this);
    AddTask->setObjectName(QStringLiteral("AddTask"));
    AddTask->hide();
    TaskGroup = new QGroupBox(this);
    TaskGroup->setObjectName(QStringLiteral("TaskGroup"));
    ExtraEdit = new QLineEdit(TaskGroup);
    ExtraEdit->setObjectName(QStringLiteral("ExtraEdit"));
    ExtraEdit->setValidator(
        new StorableTextValidator(ExtraEdit, QString::fromStdString(document.translate("CharacterRefused"))));
    Prior = new QComboBox(TaskGroup);
    Prior->setObjectName(QStringLiteral("Prior"));
    // Priorities are listed from 9 down to 1, so index 0 holds 9.
    for (int p = 9; p >= 1; --p) {
        Prior->addItem(QString::number(p));
    }
    TaskGroup->hide();

    const int editTop = 8;
    const int editHeight = NameEdit->sizeHint().height();
    Label2->adjustSize();
    // The label is centred on the edit's height: with a 24-pixel edit and a 16-pixel label it sits
    // at y = 8 + 4 = 12.
    Label2->move(8, editTop + (editHeight - Label2->height()) / 2);
    const int editLeft = Label2->x() + Label2->width() + 8;
    // The edit starts 8 pixels right of the label and stops 10 pixels short of the window's right
    // edge.
    NameEdit->setGeometry(editLeft, editTop, kWidth - 10 - editLeft, editHeight);
    const int buttonHeight = OkBut->sizeHint().height();
    // The buttons sit 8 pixels either side of the middle at 170: Ok spans 82 to 162 and Cancel 178
    // to 258.
    OkBut->setGeometry(kWidth / 2 - 8 - kButtonWidth, kButtonTop, kButtonWidth, buttonHeight);
    CancelBut->setGeometry(kWidth / 2 + 8, kButtonTop, kButtonWidth, buttonHeight);
    setFixedSize(kWidth, kHeight);
    NameEdit->setFocus();

    connect(OkBut, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
}

QString TAddCatForm::name() const {
    return NameEdit->text();
}

} // namespace horvik::app
