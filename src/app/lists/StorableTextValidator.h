#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

namespace horvik::app {

/// Refuses, as it is typed or pasted, a character that a stored text cannot hold (control characters other
/// than tab and line breaks, U+FFFE, U+FFFF): exports of the database must stay well-formed. The field says why
/// in a tip below it.
class StorableTextValidator : public QValidator {
public:
    /// Validates `edit` (which owns the validator); `refusal` is the tip shown when a character is refused.
    StorableTextValidator(QLineEdit* edit, QString refusal);
    State validate(QString& input, int& position) const override;

private:
    QLineEdit* m_edit;
    QString m_refusal;
};

} // namespace horvik::app
