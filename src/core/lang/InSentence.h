#pragma once

#include <functional>
#include <string>

namespace horvik::core {

/// The text of `key`, a word the packs write capitalised as a heading ("Days", "Hour"), as it stands inside a
/// sentence: with a small first letter, unless the pack says its nouns keep their capital ([meta]
/// CapitalNouns = yes, as German has it).
std::string inSentence(const std::function<std::string(const std::string&)>& translate, const std::string& key);

} // namespace horvik::core
