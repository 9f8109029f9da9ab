#pragma once

#include "TestMain.h"

#include "app/lists/AppPrompter.h"
#include "app/shell/AppContext.h"
#include "app/shell/TATL.h"
#include "core/time/Clock.h"
#include "core/time/DateTime.h"

#include <QDialog>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace horvik::test {

/// Answers the program's prompts from queues and records every prompt, so a test asserts on what was asked.
class ScriptedAppPrompter : public app::AppPrompter {
public:
    struct Asked {
        std::string text;
        std::string caption;
        Icon icon;
        bool question;
    };

    std::deque<Answer> answers;                       // for questions; empty: `fallback`
    Answer fallback = Answer::No;                     // questions nobody scripted get this
    std::deque<std::optional<std::string>> fileNames; // for file dialogs; empty: cancelled
    std::vector<Asked> asked;
    std::vector<std::string> fileDialogs; // captions of the file dialogs shown

    Answer askYesNo(const std::string& text, const std::string& caption, Icon icon) override {
        return next(text, caption, icon);
    }
    Answer askYesNoCancel(const std::string& text, const std::string& caption, Icon icon) override {
        return next(text, caption, icon);
    }
    Answer askOkCancel(const std::string& text, const std::string& caption, Icon icon) override {
        return next(text, caption, icon);
    }
    void message(const std::string& text, const std::string& caption, Icon icon) override {
        asked.push_back({text, caption, icon, false});
    }
    std::optional<std::string> openFileName(const std::string& caption, const std::string&) override {
        return nextFile(caption);
    }
    std::optional<std::string> saveFileName(const std::string& caption, const std::string&, const std::string&,
                                            const std::string& initialName = {}) override {
        lastInitialName = initialName;
        return nextFile(caption);
    }
    /// The name the last save dialog started with.
    std::string lastInitialName;

    /// Whether any prompt's text contains `part`.
    bool wasAsked(const std::string& part) const {
        for (const Asked& a : asked) {
            if (a.text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    Answer next(const std::string& text, const std::string& caption, Icon icon) {
        asked.push_back({text, caption, icon, true});
        if (answers.empty()) {
            return fallback;
        }
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<std::string> nextFile(const std::string& caption) {
        fileDialogs.push_back(caption);
        if (fileNames.empty()) {
            return std::nullopt;
        }
        auto f = fileNames.front();
        fileNames.pop_front();
        return f;
    }
};

/// A fresh program in temporary folders: its own settings folder, a fixed clock, scripted prompts, and
/// dialogs answered by the test instead of a modal loop.
class AppFixture {
public:
    AppFixture();
    ~AppFixture();

    /// Starts the main window (the next start after a previous one reads the settings it left).
    app::TATL& start(std::vector<std::string> arguments = {});
    /// Closes the window as the user would; returns whether it closed.
    bool close();
    app::TATL& window() { return *m_window; }
    /// Ends the program after its window closed (as the process would end).
    void end() { m_window.reset(); }

    /// The next modal dialog gets this handler: it fills the dialog in and returns the dialog's result.
    void onNextDialog(std::function<int(QDialog&)> handler) { m_dialogs.push_back(std::move(handler)); }
    int dialogsLeft() const { return static_cast<int>(m_dialogs.size()); }

    /// Gives the program every pack of the languages folder beside the test instead of the English one alone,
    /// and when `abbreviation` is not empty chooses that language in options.ini for the next start.
    void useAllLanguages(const std::string& abbreviation = {});

    std::string settingsFolder() const { return m_settings; }
    /// A path in the test's own scratch folder.
    std::string path(const std::string& name) const;
    std::string text(const char* key) const;

    ScriptedAppPrompter prompter;
    core::FixedClock clock{core::encodeDateTime({2024, 3, 13, 10, 30, 0, 0})};
    app::AppContext context;

private:
    QTemporaryDir m_dir;
    std::string m_settings;
    std::deque<std::function<int(QDialog&)>> m_dialogs;
    std::unique_ptr<app::TATL> m_window;
    std::unique_ptr<core::Languages> m_allLanguages;
};

/// Finds a child by object name and type, failing the test when it is missing.
template <typename T> T* child(QObject* parent, const char* name) {
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        QTest::qFail(qPrintable(QStringLiteral("no child %1").arg(QString::fromLatin1(name))), __FILE__, __LINE__);
    }
    return found;
}

} // namespace horvik::test
