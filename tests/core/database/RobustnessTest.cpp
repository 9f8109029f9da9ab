#include "StorageFixture.h"

#include "core/records/Bytes.h"
#include "core/database/DatabaseReader.h"
#include "core/util/Error.h"

#include <random>

using namespace horvik::core;
using namespace horvik::core::testing;

namespace {
// Offsets at which the top-level records of a file start.
std::vector<std::size_t> recordStarts(const std::string& data) {
    std::vector<std::size_t> out;
    std::size_t pos = 0;
    while (pos + 8 <= data.size()) {
        out.push_back(pos);
        pos += static_cast<std::size_t>(bytes::getI32(reinterpret_cast<const std::uint8_t*>(data.data()) + pos));
    }
    return out;
}
} // namespace

TEST_F(StorageTest, FileCutInItsLastRecordsLoadsTheWholeRecordsBeforeTheCut) {
    const std::string full = fileBytes();
    const auto starts = recordStarts(full);
    ASSERT_GE(starts.size(), 3u);
    const std::size_t from = starts[starts.size() - 2];
    std::mt19937 rng(99);
    for (std::size_t cut = from; cut < full.size(); ++cut) {
        for (int filler = 0; filler < 3; ++filler) {
            std::string damaged = full.substr(0, cut);
            if (filler == 1) {
                damaged += std::string(40, '\0');
            } else if (filler == 2) {
                for (int i = 0; i < 40; ++i) {
                    damaged += static_cast<char>(rng());
                }
            }
            files.files["/cut.ppe"] = damaged;
            Copy c(files, clock);
            try {
                c.persistence.load("/cut.ppe");
            } catch (const Error& e) {
                FAIL() << cut << " " << filler << ": " << e.key() << e.suffix();
            }
            // The whole records are those the damage left intact (noise may rebuild the last bytes exactly).
            std::size_t whole = 0;
            for (std::size_t s : starts) {
                if (damaged.compare(0, s, full, 0, s) == 0) {
                    whole = s;
                }
            }
            if (damaged.size() >= full.size() && damaged.compare(0, full.size(), full) == 0) {
                whole = full.size();
            }
            EXPECT_EQ(c.doc.journal().baseSize(), static_cast<std::int64_t>(whole)) << cut << " " << filler;
        }
    }
}

TEST_F(StorageTest, CorruptedFilesFailCleanlyOrLoad) {
    const std::string full = fileBytes();
    std::mt19937 rng(7);
    int failed = 0;
    int loaded = 0;
    for (int round = 0; round < 1500; ++round) {
        std::string damaged = full;
        const int flips = 1 + static_cast<int>(rng() % 6);
        for (int k = 0; k < flips; ++k) {
            damaged[rng() % damaged.size()] = static_cast<char>(rng());
        }
        files.files["/bad.ppe"] = damaged;
        Copy c(files, clock);
        try {
            c.persistence.load("/bad.ppe");
            ++loaded;
            c.doc.fullCalc();
        } catch (const Error& e) {
            EXPECT_EQ(e.key(), "file.open.invalid.msg");
            ++failed;
        }
    }
    EXPECT_GT(failed, 0);
    EXPECT_GT(loaded, 0);
}

TEST(DatabaseFile, DeepNestingIsRefused) {
    ZolMem z(tags::kRoot);
    for (int i = 0; i < 40; ++i) {
        z.beginContainer(0x01000077);
    }
    const std::string bytes(reinterpret_cast<const char*>(z.payload()), z.payloadSize());
    EXPECT_EQ(completeRecordsPrefix(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0u);
}
