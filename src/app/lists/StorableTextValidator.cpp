/*
 * Checks the whole text with core::text::isStorable on every edit; a refused text is reported
 * Invalid, so the line edit rejects the change, and the refusal tip appears just below the field.
 */
#include "app/lists/StorableTextValidator.h"

#include "core/util/Text.h"

#include <QLineEdit>
#include <QToolTip>

namespace horvik::app {

StorableTextValidator::StorableTextValidator(QLineEdit* edit, QString refusal)
    : QValidator(edit), m_edit(edit), m_refusal(std::move(refusal)) {}

QValidator::State StorableTextValidator::validate(QString& input, int& /*position*/) const {
    if (core::text::isStorable(input.toStdString())) {
        return Acceptable;
    }
    if (!m_refusal.isEmpty()) {
        QToolTip::showText(m_edit->mapToGlobal(QPoint(0, m_edit->height())), m_refusal, m_edit);
    }
    return Invalid;
}

} // namespace horvik::app
