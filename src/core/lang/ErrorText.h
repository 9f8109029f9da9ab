#pragma once

#include "core/util/Error.h"

#include <functional>
#include <string>

namespace horvik::core {

/// The text a user sees for an error: its prefix, the language text of its key formatted with its detail (or
/// its plain text), and its suffix.
std::string errorText(const Error& error, const std::function<std::string(const std::string&)>& translate);

} // namespace horvik::core
