#include "core/lang/InSentence.h"

namespace horvik::core {

std::string inSentence(const std::function<std::string(const std::string&)>& translate, const std::string& key) {
    std::string word = translate(key);
    if (translate("meta.CapitalNouns") == "yes") {
        return word;
    }
    // A one-letter abbreviation ("H") stays as it is.
    if (word.size() > 1 && word[0] >= 'A' && word[0] <= 'Z') {
        word[0] = static_cast<char>(word[0] - 'A' + 'a');
    }
    return word;
}

} // namespace horvik::core
