#include "app/shell/StartRoutine.h"

#include "HorvikVersion.h"
#include "app/lists/AppTexts.h"
#include "app/shell/AppContext.h"
#include "app/shell/AppIcon.h"
#include "app/shell/HorvikApplication.h"
#include "app/shell/OneInstance.h"
#include "app/shell/QtPrompter.h"
#include "app/shell/ShellOpen.h"
#include "app/shell/ShutdownSignals.h"
#include "app/shell/TATL.h"
#include "core/lang/ErrorText.h"
#include "core/lang/Languages.h"
#include "core/settings/Options.h"
#include "core/shell/DisplayCheck.h"
#include "core/shell/ShellTexts.h"
#include "core/util/Error.h"
#include "platform/DesktopAway.h"
#include "platform/DurableFile.h"
#include "platform/ProgramFolder.h"
#include "platform/SystemClock.h"
#include "platform/UserFolders.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>

namespace horvik::app {

int startRoutine(int argc, char** argv) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const auto environment = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value != nullptr ? value : "");
    };
    if (!core::displayAvailable(environment, std::vector<std::string>(argv + std::min(argc, 1), argv + argc))) {
        std::cerr << core::kNoDisplayMessage;
        return 1;
    }
#endif
    HorvikApplication application(argc, argv);
    const QString title = toQt(std::string(core::kProgramTitle));
    QApplication::setApplicationName(title);
    QApplication::setApplicationVersion(toQt(std::string(kVersion)));
    // Dialogs shown before the main window get the icon too; the desktop file name lets a Wayland compositor
    // match the window with its launcher entry.
    QApplication::setWindowIcon(appIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("horvik"));

    // Outside the try: an error that ends the start is still worded from the language pack when one was read.
    core::Languages languages;
    try {
        AppContext context;
        // Data may live apart from the executable (installed under share/), settings are looked for beside it.
        context.programFolder = platform::shippedDataFolder();
        context.settingsFolder = platform::findSettingsFolder(platform::programFolder());
        context.programFile = fromQt(QCoreApplication::applicationFilePath());
        for (const QString& argument : application.arguments().mid(1)) {
            context.arguments.push_back(fromQt(argument));
        }

        const core::OptionsFile options(context.settingsFolder, platform::durableFileWriter());
        // A file given to a second start (a double click in the file manager) opens in the running copy.
        const QString file =
            context.arguments.empty() ? QString() : QFileInfo(toQt(context.arguments.front())).absoluteFilePath();
        if (options.oneInstancePerSettingsLoc() &&
            OneInstance::askRunningToShow(OneInstance::instanceName(toQt(context.settingsFolder)), file)) {
            return 0;
        }

        // A signal before the window is up ends the program at once, as it always did: nothing is open yet, or a
        // journal file keeps what was. After that the window stops in order.
        TATL* ready = nullptr;
        ShutdownSignals signals_;
        QObject::connect(&signals_, &ShutdownSignals::received, &signals_, [&ready](int signalNumber) {
            if (ready != nullptr) {
                ready->closeOnSignal();
            } else {
                ShutdownSignals::endNow(signalNumber);
            }
        });
        signals_.arm();

        QtPrompter prompter;
        platform::SystemClock clock;
        context.languages = &languages;
        context.prompter = &prompter;
        context.clock = &clock;
        context.runDialog = [](QDialog& dialog) { return dialog.exec(); };
        context.openExternally = shellOpen;
        context.startProgram = [](const std::string& program, const std::vector<std::string>& arguments) {
            QStringList args;
            for (const std::string& a : arguments) {
                args << toQt(a);
            }
            return QProcess::startDetached(toQt(program), args);
        };
        context.quit = [] { QCoreApplication::exit(0); };
        context.makeAwaySource = [] { return platform::makeDesktopAwaySource(); };

        TATL window(context);
        if (window.startupAborted()) {
            return 0;
        }
        prompter.setParent(&window);
        application.setBeforeErrorShown([&window] { window.persistJournalNow(); });
        application.setTranslate([&languages](const std::string& key) { return languages.translate(key); });
        ready = &window;
        window.showAtStart();
        const int code = QApplication::exec();
        ready = nullptr;
        application.setBeforeErrorShown({});
        application.setTranslate({});
        return code;
    } catch (const core::Error& e) {
        const bool worded = e.isKeyed() && languages.currentIndex() && !languages.translate(e.key()).empty();
        const std::string text =
            worded ? core::errorText(e, [&languages](const std::string& key) { return languages.translate(key); })
                   : e.text();
        QMessageBox::critical(nullptr, title, QString::fromStdString(text));
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, title, QString::fromStdString(e.what()));
    }
    return 1;
}

} // namespace horvik::app
