#include "app/lists/StorableTextValidator.h"

#include "core/util/Text.h"

namespace horvik::app {

QValidator::State StorableTextValidator::validate(QString& input, int& /*position*/) const {
    return core::text::isStorable(input.toStdString()) ? Acceptable : Invalid;
}

} // namespace horvik::app
