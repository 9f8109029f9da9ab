#include "app/shell/HorvikApplication.h"

#include "core/lang/ErrorText.h"
#include "core/util/Error.h"

#include <QMessageBox>

#include <exception>

namespace horvik::app {

HorvikApplication::HorvikApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool HorvikApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const core::Error& e) {
        reportUncaught(QString::fromStdString(errorText(e)));
    } catch (const std::exception& e) {
        reportUncaught(QString::fromStdString(e.what()));
    } catch (...) {
        reportUncaught(QStringLiteral("Unknown error"));
    }
    return false;
}

std::string HorvikApplication::errorText(const core::Error& error) const {
    return core::errorText(error, [this](const std::string& key) {
        // Without a text for the key (no pack yet, or a pack that lacks it) the detail is still worth showing.
        std::string text = m_translate ? m_translate(key) : std::string();
        return text.empty() ? std::string("%s") : text;
    });
}

void HorvikApplication::reportUncaught(const QString& text) {
    if (m_reporting) {
        return; // an error while the box is up: the first one is being shown
    }
    m_reporting = true;
    try {
        if (m_beforeError) {
            m_beforeError();
        }
    } catch (...) {
        // Persisting failed too; the message still has to reach the user.
    }
    if (m_showError) {
        m_showError(text);
    } else {
        QMessageBox::critical(activeWindow(), applicationName(), text);
    }
    m_reporting = false;
}

} // namespace horvik::app
