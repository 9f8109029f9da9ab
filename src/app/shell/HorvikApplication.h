#pragma once

#include <QApplication>

#include <functional>
#include <string>

namespace horvik::core {
class Error;
}

namespace horvik::app {

/// The application object. An exception that escapes an event handler ends here: the last-resort handler
/// first persists the journal (so no change is lost) and then shows the error, and the program goes on.
class HorvikApplication : public QApplication {
    Q_OBJECT
public:
    HorvikApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    /// Called before the error is shown: the main window persists its journal here.
    void setBeforeErrorShown(std::function<void()> f) { m_beforeError = std::move(f); }
    /// Shows the error; a message box unless replaced (tests).
    void setShowError(std::function<void(const QString&)> f) { m_showError = std::move(f); }
    /// The language texts a keyed error is shown with, as every other message box shows it.
    void setTranslate(std::function<std::string(const std::string&)> f) { m_translate = std::move(f); }

    /// The text shown for an error: a keyed error's language text with its detail formatted in.
    std::string errorText(const core::Error& error) const;

    /// Persists, then shows the text in a message box.
    void reportUncaught(const QString& text);

private:
    std::function<void()> m_beforeError;
    std::function<void(const QString&)> m_showError;
    std::function<std::string(const std::string&)> m_translate;
    bool m_reporting = false;
};

} // namespace horvik::app
