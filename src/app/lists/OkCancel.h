#pragma once

class QBoxLayout;
class QDialog;
class QPushButton;
class QString;

namespace horvik::app {

struct OkCancel {
    QPushButton* ok;
    QPushButton* cancel;
};

/// Centred OK and Cancel buttons ("OkBut", "CancelBut") at the foot of a dialog's layout: OK is the default,
/// the two accept and reject the dialog.
OkCancel addOkCancel(QDialog& dialog, QBoxLayout& layout, const QString& okText, const QString& cancelText);

} // namespace horvik::app
