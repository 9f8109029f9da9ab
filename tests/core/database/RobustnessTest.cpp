/*
 * Loads cut, zero-padded, noise-filled and randomly overwritten versions of the fixture file. Each
 * load must either succeed, with its base at the last intact record, or fail with a known Error
 * key. Reading the file in small pieces must give the same outcome as reading it in one large
 * piece. A read that fails part-way is an open error and leaves the document empty. recordStarts
 * walks the length-prefixed records to find where cuts should fall and which records a cut left
 * whole.
 */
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
    // Each record starts with a 32-bit length covering the whole record, so pos jumps by that
    // length. The walk stops when fewer than 8 bytes remain. For example, a 160-byte file holding
    // records of 100 and 60 bytes gives starts 0 and 100; at pos 160, 168 exceeds 160 and the loop
    // ends.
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
    // Cuts run from the start of the second-to-last record to the last byte of the file.
    const std::size_t from = starts[starts.size() - 2];
    std::mt19937 rng(99);
    for (std::size_t cut = from; cut < full.size(); ++cut) {
        // Filler 0 leaves the cut bare, 1 adds 40 zero bytes and 2 adds 40 bytes from the seeded
        // generator.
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
            // The base must be the latest record start whose whole prefix survived unchanged.
            for (std::size_t s : starts) {
                if (damaged.compare(0, s, full, 0, s) == 0) {
                    whole = s;
                }
            }
            if (damaged.size() >= full.size() && damaged.compare(0, full.size(), full) == 0) {
                whole = full.size();
            }
            // Loading never throws here; it stops at the last intact record.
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
        // Between 1 and 6 bytes are overwritten each round.
        const int flips = 1 + static_cast<int>(rng() % 6);
        for (int k = 0; k < flips; ++k) {
            damaged[rng() % damaged.size()] = static_cast<char>(rng());
        }
        files.files["/bad.ppe"] = damaged;
        Copy c(files, clock);
        try {
            c.persistence.load("/bad.ppe");
            ++loaded;
            // Anything that loads must also survive a full recalculation.
            c.doc.fullCalc();
        } catch (const Error& e) {
            EXPECT_EQ(e.key(), "file.open.invalid.msg");
            ++failed;
        }
    }
    // Across 1500 rounds the damage must sometimes be refused and sometimes load.
    EXPECT_GT(failed, 0);
    EXPECT_GT(loaded, 0);
}

namespace {
// What a load makes of the file at path when it reads the file in pieces of `piece` bytes: the document, where
// its base lies, what it warns of and whether it counts the file damaged, or why it refused the file.
std::string loadOutcome(MemoryFiles& files, const Clock& clock, const std::string& path, std::size_t piece) {
    Copy c(files, clock);
    // Sets how many bytes each read asks for; the outcome must not depend on it.
    c.persistence.setReadPieceBytes(piece);
    try {
        c.persistence.load(path);
    } catch (const Error& e) {
        return "refused " + e.key() + " " + e.detail() + e.suffix();
    }
    const auto& warning = c.persistence.lastWarning();
    return dump(c.doc) + "base " + std::to_string(c.doc.journal().baseSize()) + " damaged " +
           std::to_string(c.persistence.damagedAt()) + " warning " +
           (warning ? warning->key() + " " + warning->detail() : std::string()) + " journal " +
           std::to_string(c.doc.journal().payloadSize()) + " asked " + std::to_string(c.prompter.asked.size());
}
} // namespace

TEST_F(StorageTest, ReadingTheFileInPiecesOfAnySizeLoadsWhatOnePieceLoads) {
    const std::string full = fileBytes();
    const auto starts = recordStarts(full);
    std::vector<std::pair<std::string, std::string>> variants; // name, file
    // Cuts every third byte from the third-to-last record onward, each bare and with 40 zero bytes
    // added.
    for (std::size_t cut = starts[starts.size() - 3]; cut < full.size(); cut += 3) {
        variants.push_back({"cut " + std::to_string(cut), full.substr(0, cut)});
        variants.push_back({"cut+zeros " + std::to_string(cut), full.substr(0, cut) + std::string(40, '\0')});
    }
    std::mt19937 rng(5);
    for (int round = 0; round < 150; ++round) {
        std::string damaged = full;
        for (int k = 0; k < 1 + static_cast<int>(rng() % 4); ++k) {
            damaged[rng() % damaged.size()] = static_cast<char>(rng());
        }
        variants.push_back({"flipped " + std::to_string(round), damaged});
    }
    // A journal a crash left behind is replayed on top of the pieces; one whose save completed is not.
    Copy crashed(files, clock);
    crashed.persistence.load(kDb);
    crashed.doc.rename(crashed.doc.systems()[0]->root()->children().front(), "Layout");
    crashed.persistence.persistJournal();
    const std::string journal = files.files.at(kDb + ".journal");

    int loaded = 0;
    const auto compare = [&](const std::string& name) {
        // A single 1 MiB piece reads the whole file at once and serves as the reference outcome.
        const std::string whole = loadOutcome(files, clock, "/piece.ppe", std::size_t{1} << 20);
        loaded += whole.rfind("refused", 0) != 0 ? 1 : 0;
        // These small and odd sizes make piece boundaries fall inside headers and records at many
        // offsets.
        for (std::size_t piece : {8u, 9u, 31u, 100u, 257u}) {
            EXPECT_EQ(loadOutcome(files, clock, "/piece.ppe", piece), whole) << name << ", pieces of " << piece;
        }
    };
    for (const auto& [name, bytes] : variants) {
        // Clears the journal between variants so only the last two cases are loaded with one.
        files.files.erase("/piece.ppe.journal");
        files.files["/piece.ppe"] = bytes;
        compare(name);
    }
    files.files["/piece.ppe"] = full;
    files.files["/piece.ppe.journal"] = journal;
    compare("journal left by a crash");
    // Appends the journal's payload to the file, as a completed save leaves it, so the journal
    // must not be replayed.
    files.files["/piece.ppe"] = full + journal.substr(journal.size() - crashed.doc.journal().payloadSize());
    compare("journal of a save that completed");
    EXPECT_GT(loaded, 100);
}

TEST_F(StorageTest, AReadThatFailsHalfWayIsAnOpenErrorNotATail) {
    Copy c(files, clock);
    c.persistence.setReadPieceBytes(64);
    // Reads fail from halfway through the file onward, past several 64-byte pieces.
    files.failReadsFrom = fileBytes().size() / 2;
    try {
        c.persistence.load(kDb);
        FAIL() << "loaded half a file";
    } catch (const Error& e) {
        EXPECT_EQ(e.key(), "file.open.openerror.msg");
    }
    // The failed load leaves the document empty instead of half-read.
    EXPECT_TRUE(c.doc.sessions().empty());
    files.failReadsFrom = SIZE_MAX;
    c.persistence.load(kDb);
    // Once reads work again, the same copy loads both fixture sessions.
    EXPECT_EQ(c.doc.sessions().size(), 2u);
}

TEST(DatabaseFile, DeepNestingIsRefused) {
    // Nests 40 containers inside the root record.
    ZolMem z(tags::kRoot);
    for (int i = 0; i < 40; ++i) {
        z.beginContainer(0x01000077);
    }
    const std::string bytes(reinterpret_cast<const char*>(z.payload()), z.payloadSize());
    // The nesting is refused, so not even the first record counts as complete.
    EXPECT_EQ(completeRecordsPrefix(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0u);
}
