/*
 * Builds each test's program context inside a temporary folder, then starts, restarts and ends the
 * main window over it. The constructor fills `context` with folders below the temporary directory,
 * the fixture's prompter and clock, and a dialog runner that hands each dialog to the next handler
 * queued by onNextDialog. start builds a new TATL from that context, so a change to `context`
 * takes effect at the next start. useAllLanguages swaps in the full language set and can choose a
 * language in options.ini before a start.
 */
#include "AppFixture.h"

#include "core/lang/Languages.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace horvik::test {

AppFixture::AppFixture() {
    m_settings = m_dir.path().toStdString() + "/settings/";
    QDir().mkpath(QString::fromStdString(m_settings));
    QDir().mkpath(m_dir.path() + QStringLiteral("/scratch"));
    context.programFolder = QCoreApplication::applicationDirPath().toStdString() + "/";
    context.settingsFolder = m_settings;
    context.languages = &english();
    context.prompter = &prompter;
    context.clock = &clock;
    context.autostartFile = m_dir.path().toStdString() + "/autostart/horvik.desktop";
    context.programFile = "/opt/horvik/bin/horvik";
    // Each modal dialog takes the oldest queued handler. With none queued, the test fails and the
    // dialog counts as rejected, so no modal loop ever blocks.
    context.runDialog = [this](QDialog& dialog) {
        if (m_dialogs.empty()) {
            QTest::qFail(qPrintable(QStringLiteral("unexpected dialog %1").arg(dialog.objectName())), __FILE__,
                         __LINE__);
            return static_cast<int>(QDialog::Rejected);
        }
        auto handler = std::move(m_dialogs.front());
        m_dialogs.pop_front();
        return handler(dialog);
    };
    context.openExternally = [](const std::string&) { return true; };
    // A test that is about the help viewer or the tips asks for them.
    context.startProgram = [](const std::string&, const std::vector<std::string>&) { return false; };
    context.tipsAtStart = false;
}

AppFixture::~AppFixture() {
    // The window is reset first on purpose. m_allLanguages is declared after m_window and would
    // otherwise be destroyed first, while the context that built the window still points at it.
    m_window.reset();
}

app::TATL& AppFixture::start(std::vector<std::string> arguments) {
    // The previous window is destroyed before the new one is built, so a second start reads the
    // settings folder the first one left behind.
    m_window.reset();
    context.arguments = std::move(arguments);
    m_window = std::make_unique<app::TATL>(context);
    m_window->show();
    // Pending queued work (view switches) runs before the test looks.
    QCoreApplication::processEvents();
    return *m_window;
}

bool AppFixture::close() {
    return m_window->close();
}

void AppFixture::useAllLanguages(const std::string& abbreviation) {
    m_allLanguages = std::make_unique<core::Languages>();
    // Any error fails the test, but only the first error message is reported.
    const auto errors = m_allLanguages->loadFolder(QCoreApplication::applicationDirPath().toStdString() + "/languages");
    if (!errors.empty()) {
        QTest::qFail(errors.front().c_str(), __FILE__, __LINE__);
    }
    context.languages = m_allLanguages.get();
    // With an empty abbreviation, options.ini is left as it is.
    if (!abbreviation.empty()) {
        QFile ini(QString::fromStdString(m_settings + "options.ini"));
        if (!ini.open(QIODevice::WriteOnly) ||
            ini.write("[Settings]\nLanguage=" + QByteArray::fromStdString(abbreviation) + "\n") < 0) {
            QTest::qFail("cannot write options.ini", __FILE__, __LINE__);
        }
    }
}

std::string AppFixture::path(const std::string& name) const {
    return m_dir.path().toStdString() + "/scratch/" + name;
}

std::string AppFixture::text(const char* key) const {
    return english().translate(key);
}

} // namespace horvik::test
