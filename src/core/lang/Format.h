#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace horvik::core {

/// Fills the Delphi-style placeholders of a language text ("the text of X formatted with Y").
///
/// - `%s`, `%d` (and the other Delphi types `u x e f g n m p`, either case) take the next argument as it is;
/// - `%%` is a percent sign;
/// - `%N:s` takes argument N (0-based); the next plain placeholder then takes argument N + 1;
/// - `%-W` / `%W` pad the argument with spaces to width W (left-aligned with '-'), `%.P` cuts an `s` argument
///   to P characters (bytes);
/// - a placeholder past the last argument becomes empty;
/// - anything malformed (a trailing `%`, an unknown type letter, `%*s`) is copied as it stands and takes no
///   argument. Never throws.
std::string formatText(std::string_view pattern, const std::vector<std::string>& args);

} // namespace horvik::core
