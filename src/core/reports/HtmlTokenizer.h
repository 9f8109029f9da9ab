#pragma once

#include <string>
#include <string_view>

namespace horvik::core {

/// Receives what the tokenizer reads, in document order. Setting `stop` ends the parse after the current call.
class HtmlUser {
public:
    virtual ~HtmlUser() = default;
    virtual void startTag(const std::string& name) = 0;
    virtual void endTag(const std::string& name) = 0;
    /// The text before a tag (also when empty).
    virtual void text(const std::string& text) = 0;
    /// An attribute with a value, reported after its tag's start.
    virtual void attribute(const std::string& tag, const std::string& name, const std::string& value) = 0;

    bool stop = false;
};

/// Reads the small HTML subset of the tip and help pages one character at a time. It is deliberately lenient and
/// simple: "<?...>" is skipped, "<!...>" reads as a tag of an unknown name, a slash right after a tag name becomes
/// part of the name, and text after the last '<' is never reported.
void tokenizeHtml(std::string_view source, HtmlUser& user);

} // namespace horvik::core
