/*
 * Turns HTML source into calls on an HtmlUser, using a state machine fed one character at a time.
 * Text is buffered until a '<' and then reported, even when empty. A tag's name goes to startTag
 * or endTag as soon as a space or '>' ends it. Each attribute that has a value then goes to
 * attribute, together with the tag's name.
 */
#include "core/reports/HtmlTokenizer.h"

namespace horvik::core {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

enum class State { Text, TagStart, Instruction, Name, Attributes, AfterEquals, Quoted, Unquoted };

class Tokenizer {
public:
    explicit Tokenizer(HtmlUser& user) : m_user(user) {}

    void run(std::string_view source) {
        for (const char c : source) {
            // The check comes before each character, so a stop set inside a callback takes effect
            // right after it.
            if (m_user.stop) {
                return;
            }
            step(c);
        }
    }

private:
    void step(char c) {
        switch (m_state) {
        case State::Text:
            if (c == '<') {
                // Text is reported at each '<'; the buffer is not reported when the source runs
                // out.
                m_user.text(m_buffer);
                m_buffer.clear();
                m_name.clear();
                m_endTag = false;
                m_state = State::TagStart;
            } else {
                m_buffer += c;
            }
            return;
        case State::TagStart:
            // "<?" skips to the next '>'. A second '/' after "</" becomes the first character of
            // the name.
            if (c == '?') {
                m_state = State::Instruction;
            } else if (c == '/' && !m_endTag) {
                m_endTag = true;
            } else {
                m_state = State::Name;
                name(c);
            }
            return;
        case State::Instruction:
            if (c == '>') {
                m_state = State::Text;
            }
            return;
        case State::Name:
            name(c);
            return;
        case State::Attributes:
            attributes(c);
            return;
        case State::AfterEquals:
            // Either quote opens a value and either one closes it, so 'it"s' ends at the double
            // quote.
            if (c == '"' || c == '\'') {
                m_state = State::Quoted;
            } else if (isSpace(c) || c == '>') {
                // An '=' followed directly by a space or '>' reports an empty value.
                report();
                m_state = c == '>' ? State::Text : State::Attributes;
            } else {
                m_value += c;
                m_state = State::Unquoted;
            }
            return;
        case State::Quoted:
            if (c == '"' || c == '\'') {
                report();
                m_state = State::Attributes;
            } else {
                m_value += c;
            }
            return;
        case State::Unquoted:
            if (isSpace(c) || c == '>') {
                report();
                m_state = c == '>' ? State::Text : State::Attributes;
            } else {
                m_value += c;
            }
            return;
        }
    }

    void name(char c) {
        if (c == '>' || isSpace(c)) {
            // The tag is reported as soon as its name ends, so its attributes always follow its
            // start.
            if (m_endTag) {
                m_user.endTag(m_name);
            } else {
                m_user.startTag(m_name);
            }
            m_attribute.clear();
            m_attributeEnded = false;
            m_state = c == '>' ? State::Text : State::Attributes;
        } else {
            m_name += c;
        }
    }

    void attributes(char c) {
        if (isSpace(c)) {
            // A name without a value ends here; a following '=' still belongs to it.
            m_attributeEnded = !m_attribute.empty();
        } else if (c == '/') {
            // Self-closing: there is no end tag to report.
        } else if (c == '>') {
            m_state = State::Text;
        } else if (c == '=') {
            m_value.clear();
            m_attributeEnded = false;
            m_state = State::AfterEquals;
        } else {
            // A new name after a space-ended one replaces it, so an attribute without a value is
            // never reported.
            if (m_attributeEnded) {
                m_attribute.clear();
                m_attributeEnded = false;
            }
            m_attribute += c;
        }
    }

    void report() {
        // The tag's name is sent along with the attribute, even inside an end tag.
        m_user.attribute(m_name, m_attribute, m_value);
        m_attribute.clear();
        m_value.clear();
    }

    HtmlUser& m_user;
    State m_state = State::Text;
    std::string m_buffer;
    std::string m_name;
    std::string m_attribute;
    std::string m_value;
    bool m_endTag = false;
    bool m_attributeEnded = false;
};

} // namespace

void tokenizeHtml(std::string_view source, HtmlUser& user) {
    Tokenizer(user).run(source);
}

} // namespace horvik::core
