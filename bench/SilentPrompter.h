#pragma once

#include "app/lists/AppPrompter.h"

#include <cstdio>
#include <optional>
#include <string>

namespace horvik::bench {

/// Answers every prompt of the program with No or Cancel. What it is asked goes to stderr: a bench that meets a
/// prompt is timing something other than it means to, and the reader should see that.
class SilentPrompter final : public app::AppPrompter {
public:
    Answer askYesNo(const std::string& text, const std::string&, Icon) override { return note(text, Answer::No); }
    Answer askYesNoCancel(const std::string& text, const std::string&, Icon) override {
        return note(text, Answer::Cancel);
    }
    void message(const std::string& text, const std::string&, Icon) override { note(text, Answer::Ok); }
    Answer askOkCancel(const std::string& text, const std::string&, Icon) override {
        return note(text, Answer::Cancel);
    }
    std::optional<std::string> openFileName(const std::string& caption, const std::string&) override {
        note(caption, Answer::Cancel);
        return {};
    }
    std::optional<std::string> saveFileName(const std::string& caption, const std::string&, const std::string&,
                                            const std::string&) override {
        note(caption, Answer::Cancel);
        return {};
    }

private:
    static Answer note(const std::string& text, Answer answer) {
        std::fprintf(stderr, "#   (the program asked: %s)\n", text.c_str());
        return answer;
    }
};

} // namespace horvik::bench
