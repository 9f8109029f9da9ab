#include "app/lists/TRenameForm.h"

#include "app/lists/StorableTextValidator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace horvik::app {

TRenameForm::TRenameForm(const QString& initial, const QString& label, const QString& caption, const QString& okText,
                         const QString& cancelText, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TRenameForm"));
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    m_label = new QLabel(label + QStringLiteral(":"), this);
    m_label->setObjectName(QStringLiteral("Label2"));
    m_nameEdit = new QLineEdit(initial, this);
    m_nameEdit->setObjectName(QStringLiteral("NameEdit"));
    m_nameEdit->setMinimumWidth(220);
    m_nameEdit->selectAll();
    row->addWidget(m_label);
    row->addWidget(m_nameEdit, 1);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout();
    m_ok = new QPushButton(okText, this);
    m_ok->setObjectName(QStringLiteral("OkBut"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(cancelText, this);
    m_cancel->setObjectName(QStringLiteral("CancelBut"));
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TRenameForm::text() const {
    return m_nameEdit->text();
}

void TRenameForm::refuseUnstorable(const QString& refusal) {
    m_nameEdit->setValidator(new StorableTextValidator(m_nameEdit, refusal));
}

} // namespace horvik::app
