/*
 * Builds a labelled one-line edit above OK and Cancel buttons from addOkCancel; the caller reads
 * the entered name through text() once the dialog is accepted.
 */
#include "app/lists/TRenameForm.h"

#include "app/lists/OkCancel.h"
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
    // With all the initial text selected, the first keystroke replaces it.
    m_nameEdit->selectAll();
    row->addWidget(m_label);
    row->addWidget(m_nameEdit, 1);
    layout->addLayout(row);
    const OkCancel buttons = addOkCancel(*this, *layout, okText, cancelText);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
}

QString TRenameForm::text() const {
    return m_nameEdit->text();
}

void TRenameForm::refuseUnstorable(const QString& refusal) {
    // Parented to the edit, which deletes the validator with itself.
    m_nameEdit->setValidator(new StorableTextValidator(m_nameEdit, refusal));
}

} // namespace horvik::app
