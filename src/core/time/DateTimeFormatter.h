#pragma once

#include <string>

namespace horvik::core {

/// The platform's texts for dates and times. The program fills one from the user's locale; tests and the
/// command-line tool use the fixed ISO form below.
class DateTimeFormatter {
public:
    virtual ~DateTimeFormatter() = default;
    /// The short date of a date-time ("07.03.2024", "3/7/24", ...).
    virtual std::string shortDate(double dateTime) const = 0;
    /// The time of day with seconds ("09:05:00").
    virtual std::string time(double dateTime) const = 0;
    /// The time of day without seconds ("09:05").
    virtual std::string shortTime(double dateTime) const = 0;
};

/// Locale-free texts: "2024-03-07", "09:05:00" and "09:05".
class IsoDateTimeFormatter final : public DateTimeFormatter {
public:
    std::string shortDate(double dateTime) const override;
    std::string time(double dateTime) const override;
    std::string shortTime(double dateTime) const override;
};

} // namespace horvik::core
