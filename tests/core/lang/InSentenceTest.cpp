/*
 * Tests that inSentence fetches a key's text through the lookup function it is given and lowers
 * its first letter, unless the pack's meta.CapitalNouns reads "yes". A pack without that setting
 * is lowered, and a text of one letter stays as it is.
 */
#include "core/lang/InSentence.h"

#include <gtest/gtest.h>

#include <map>

namespace horvik::core {
namespace {

TEST(InSentence, LowersTheFirstLetterUnlessThePackKeepsCapitalNouns) {
    const std::map<std::string, std::string> english = {{"Days", "Days"}, {"Hour", "H"}, {"meta.CapitalNouns", "no"}};
    const std::map<std::string, std::string> german = {{"Days", "Tage"}, {"meta.CapitalNouns", "yes"}};
    const std::map<std::string, std::string> older = {{"Days", "Días"}}; // a pack without the setting
    // Builds a lookup over one map that returns an empty text for an absent key; it holds the map
    // by reference, so each map must outlive the lambdas made from it.
    const auto from = [](const std::map<std::string, std::string>& pack) {
        return [&pack](const std::string& key) {
            const auto it = pack.find(key);
            return it == pack.end() ? std::string() : it->second;
        };
    };
    EXPECT_EQ(inSentence(from(english), "Days"), "days");
    EXPECT_EQ(inSentence(from(english), "Hour"), "H"); // a one-letter abbreviation stays
    EXPECT_EQ(inSentence(from(german), "Days"), "Tage");
    EXPECT_EQ(inSentence(from(older), "Days"), "días");
}

} // namespace
} // namespace horvik::core
