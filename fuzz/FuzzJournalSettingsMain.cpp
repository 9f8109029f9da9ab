// libFuzzer entry for the journal file and the settings folder's readers.
#include "JournalSettingsFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    horvik::fuzz::readJournalAndSettings(data, size);
    return 0;
}
