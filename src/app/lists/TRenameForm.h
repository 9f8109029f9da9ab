#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace horvik::app {

/// The one-line text dialog: renaming categories and category systems, naming new ones.
class TRenameForm : public QDialog {
    Q_OBJECT
public:
    /// Label shows `label` + ":"; the edit holds `initial`, all selected.
    TRenameForm(const QString& initial, const QString& label, const QString& caption, const QString& okText,
                const QString& cancelText, QWidget* parent = nullptr);

    QString text() const;
    QLineEdit* nameEdit() const { return m_nameEdit; }
    /// Refuses characters no stored text can hold, saying why with `refusal`.
    void refuseUnstorable(const QString& refusal);

private:
    QLabel* m_label;
    QLineEdit* m_nameEdit;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace horvik::app
