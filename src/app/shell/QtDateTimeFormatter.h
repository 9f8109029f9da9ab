#pragma once

#include "core/time/DateTimeFormatter.h"

#include <QLocale>

namespace horvik::app {

/// Dates and times as the user's locale writes them.
class QtDateTimeFormatter final : public core::DateTimeFormatter {
public:
    explicit QtDateTimeFormatter(QLocale locale = QLocale()) : m_locale(std::move(locale)) {}

    std::string shortDate(double dateTime) const override;
    std::string time(double dateTime) const override;
    std::string shortTime(double dateTime) const override;

private:
    QLocale m_locale;
};

} // namespace horvik::app
