#pragma once

#include "core/exchange/ImportSource.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace horvik::core {

class TimeZones;

/// Says which tags go to which tree: the tag at `position` (1 = first) of an interval, or every tag that
/// starts with `prefix` (the category is then the tag without the prefix).
struct TagRule {
    int position = 0;
    std::string prefix;
    std::size_t system = 0;
};

/// Reads Timewarrior's JSON export: an array of intervals with "start", "end" (UTC, 20240310T081500Z) and
/// "tags". A tag a rule maps becomes a category directly below that tree's root; the other tags of an interval
/// are joined into one category under "Imported" of the first tree. Open intervals and malformed elements are
/// reported by line and left out.
ImportSource readTimewarrior(std::string_view text, const std::vector<TagRule>& rules, const TimeZones& zones);

} // namespace horvik::core
