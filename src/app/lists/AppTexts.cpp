/*
 * Passes text lookups to the Languages object the AppTexts was built with, and converts between
 * std::string and QString.
 */
#include "app/lists/AppTexts.h"

#include "core/lang/Languages.h"

namespace horvik::app {

std::string AppTexts::translate(std::string_view key) const {
    return m_languages->translate(key);
}

QString toQt(const std::string& s) {
    return QString::fromStdString(s);
}

std::string fromQt(const QString& s) {
    return s.toStdString();
}

} // namespace horvik::app
