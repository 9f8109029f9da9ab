// libFuzzer entry for the database reader.
#include "ReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    horvik::fuzz::readDatabase(data, size);
    return 0;
}
