#pragma once

#include <stdexcept>
#include <string>

namespace horvik::core {

/// The one error type of core: either a plain text, or a language key plus a detail the shell formats into it.
class Error : public std::runtime_error {
public:
    /// A plain text error ("Unknown type in file", or empty for a format check the loader rewords).
    explicit Error(const std::string& text = {}) : std::runtime_error(text) {}

    /// An error whose text is the language text of `key`, formatted with `detail` where the text has "%s".
    static Error keyed(std::string key, std::string detail = {}) {
        Error e(detail);
        e.m_key = std::move(key);
        e.m_detail = std::move(detail);
        return e;
    }

    /// Text shown before and after the keyed (or plain) text, e.g. the error behind "merge.error.logical".
    Error& withPrefix(std::string prefix) {
        m_prefix = std::move(prefix);
        return *this;
    }
    Error& withSuffix(std::string suffix) {
        m_suffix = std::move(suffix);
        return *this;
    }
    const std::string& prefix() const { return m_prefix; }
    const std::string& suffix() const { return m_suffix; }

    bool isKeyed() const { return !m_key.empty(); }
    const std::string& key() const { return m_key; }
    const std::string& detail() const { return m_detail; }
    /// The plain text (for a keyed error: its detail).
    std::string text() const { return what(); }

private:
    std::string m_key;
    std::string m_detail;
    std::string m_prefix;
    std::string m_suffix;
};

} // namespace horvik::core
