#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace horvik::core {
class Languages;
}

namespace horvik::app {

/// The program's one way to its language texts: every form holds a reference to it.
class AppTexts {
public:
    explicit AppTexts(core::Languages& languages) : m_languages(&languages) {}

    core::Languages& languages() const { return *m_languages; }

    /// The text of a key in the current pack ("" when the pack lacks it).
    std::string translate(std::string_view key) const;
    QString keyText(std::string_view key) const { return QString::fromStdString(translate(key)); }
    /// The text with ":" appended, as captions of input fields show it.
    QString keyTextColon(std::string_view key) const { return keyText(key) + QStringLiteral(":"); }

private:
    core::Languages* m_languages;
};

QString toQt(const std::string& s);
std::string fromQt(const QString& s);

} // namespace horvik::app
