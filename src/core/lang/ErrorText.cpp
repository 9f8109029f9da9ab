/*
 * Builds the error text a user sees: a keyed error's translated text with its detail filled in, or
 * else its plain text, set between its prefix and suffix.
 */
#include "core/lang/ErrorText.h"

#include "core/lang/Format.h"

namespace horvik::core {

std::string errorText(const Error& error, const std::function<std::string(const std::string&)>& translate) {
    const std::string body = error.isKeyed() ? formatText(translate(error.key()), {error.detail()}) : error.text();
    return error.prefix() + body + error.suffix();
}

} // namespace horvik::core
