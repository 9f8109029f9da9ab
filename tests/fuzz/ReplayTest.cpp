/*
 * Replays each saved fuzz input through the same entry points the fuzzers use. A test passes as
 * long as reading every file returns without crashing or failing an assertion inside the readers.
 * The corpus folders come from build-time macros, and each test also demands at least three
 * inputs, so an empty or wrongly set folder fails instead of passing silently.
 */
#include "JournalSettingsFuzz.h"
#include "ReaderFuzz.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

TEST(FuzzCorpus, EveryInputReadsCleanly) {
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(HORVIK_FUZZ_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The whole file is read as raw bytes. Binary mode keeps line endings unchanged.
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        SCOPED_TRACE(entry.path().string());
        horvik::fuzz::readDatabase(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    // This catches an empty or wrongly set corpus folder, which would otherwise pass without
    // reading anything.
    EXPECT_GE(inputs, 3);
}

TEST(FuzzCorpus, EveryJournalAndSettingsInputReadsCleanly) {
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(HORVIK_FUZZ_JOURNAL_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        SCOPED_TRACE(entry.path().string());
        horvik::fuzz::readJournalAndSettings(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    EXPECT_GE(inputs, 3);
}
