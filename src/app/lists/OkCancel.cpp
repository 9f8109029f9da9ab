/*
 * Adds a centred row with OK and Cancel to a dialog's layout. OK is the default button and accepts
 * the dialog, Cancel rejects it, and both buttons are returned.
 */
#include "app/lists/OkCancel.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace horvik::app {

OkCancel addOkCancel(QDialog& dialog, QBoxLayout& layout, const QString& okText, const QString& cancelText) {
    auto* buttons = new QHBoxLayout();
    auto* ok = new QPushButton(okText, &dialog);
    ok->setObjectName(QStringLiteral("OkBut"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(cancelText, &dialog);
    cancel->setObjectName(QStringLiteral("CancelBut"));
    // Equal stretches on both sides keep the pair centred at any dialog width.
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    layout.addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return {ok, cancel};
}

} // namespace horvik::app
