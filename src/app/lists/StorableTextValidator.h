#pragma once

#include <QValidator>

namespace horvik::app {

/// Refuses, as it is typed or pasted, a character that a stored text cannot hold (control characters other
/// than tab and line breaks, U+FFFE, U+FFFF): exports of the database must stay well-formed.
class StorableTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

} // namespace horvik::app
