#pragma once

#include <string>
#include <vector>

namespace horvik::core {

/// Every message box, question and file dialog of the program goes through one Prompter, so tests can answer
/// them. Texts arrive already translated.
class Prompter {
public:
    enum class Icon { None, Information, Question, Warning, Error };
    enum class Answer { Yes, No, Cancel, Ok };

    virtual ~Prompter() = default;
    /// A Yes/No question; returns Yes or No.
    virtual Answer askYesNo(const std::string& text, const std::string& caption, Icon icon) = 0;
    /// A Yes/No/Cancel question.
    virtual Answer askYesNoCancel(const std::string& text, const std::string& caption, Icon icon) = 0;
    /// A message with an OK button.
    virtual void message(const std::string& text, const std::string& caption, Icon icon) = 0;
};

/// Answers from a script, recording what was asked; for tests and non-interactive tools.
class ScriptedPrompter : public Prompter {
public:
    struct Asked {
        std::string text;
        std::string caption;
        Icon icon;
    };

    /// Queues the answers for the next questions; when the queue is empty every question gets `fallback`.
    std::vector<Answer> answers;
    Answer fallback = Answer::Yes;
    std::vector<Asked> asked;

    Answer askYesNo(const std::string& text, const std::string& caption, Icon icon) override {
        return next(text, caption, icon);
    }
    Answer askYesNoCancel(const std::string& text, const std::string& caption, Icon icon) override {
        return next(text, caption, icon);
    }
    void message(const std::string& text, const std::string& caption, Icon icon) override {
        asked.push_back({text, caption, icon});
    }

private:
    Answer next(const std::string& text, const std::string& caption, Icon icon) {
        asked.push_back({text, caption, icon});
        if (answers.empty()) {
            return fallback;
        }
        const Answer a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
};

} // namespace horvik::core
