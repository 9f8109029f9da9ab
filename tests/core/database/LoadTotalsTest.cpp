// A load adds each session to its categories' totals as it reads it, and ends with only the sums into the
// parents; whatever the file holds, the totals and the filtered list must equal a full calculation's.
#include "StorageFixture.h"

#include "core/database/DatabaseReader.h"
#include "core/records/RecordTags.h"

#include <cmath>
#include <cstring>
#include <functional>

using namespace horvik::core;
using namespace horvik::core::testing;

TEST_F(StorageTest, TotalsBuiltWhileReadingEqualAFullCalculation) {
    struct Case {
        const char* what;
        std::function<void(AdvTimerFile&)> change; // saved into the file before it is read
        bool built;                                // whether the reader's totals are used
    };
    const auto first = [](AdvTimerFile& doc) { return doc.sessions().front(); };
    const Case cases[] = {
        {"sessions only, one of them running",
         [&](AdvTimerFile& doc) {
             const auto& categories = first(doc)->categories();
             doc.addSession(doc.newSession(at(2024, 3, 13, 8), {categories.begin(), categories.end()}));
         },
         true},
        {"a category moved: the sums follow the tree as it ends",
         [](AdvTimerFile& doc) {
             doc.move(doc.liveCategory(doc.systems()[0]->root()->children()[0]->gid()), doc.systems()[0]->root());
         },
         true},
        {"a session's stop changed",
         [&](AdvTimerFile& doc) { doc.setStartStop(first(doc), first(doc)->start(), first(doc)->stop() + 0.01); },
         false},
        {"a session moved to another category",
         [&](AdvTimerFile& doc) {
             doc.moveSession(first(doc), doc.systems()[1], doc.systems()[1]->root()->children().back());
         },
         false},
        {"a session deleted", [&](AdvTimerFile& doc) { doc.deleteSession(first(doc)); }, false},
        {"a category with sessions deleted",
         [&](AdvTimerFile& doc) { doc.deleteCategory(first(doc)->categories()[0]); }, false},
        {"a tree added after the sessions", [](AdvTimerFile& doc) { doc.addCategorySystem("Places", false); }, false},
    };
    for (const Case& c : cases) {
        MemoryFiles copyFiles;
        copyFiles.files = files.files;
        {
            Copy editor(copyFiles, clock);
            editor.persistence.load(kDb);
            c.change(editor.doc);
            editor.persistence.save(kDb);
        }
        Copy full(copyFiles, clock);
        full.persistence.load(kDb);

        AdvTimerFile doc(clock);
        const std::string bytes = copyFiles.files.at(kDb);
        ZolMem content(tags::kRoot);
        content.setPayloadSize(bytes.size());
        std::memcpy(content.payload(), bytes.data(), bytes.size());
        DatabaseReader reader(doc);
        ASSERT_EQ(reader.applyWholeRecords(content), bytes.size()) << c.what;
        EXPECT_EQ(doc.buildingLoadTotals(), c.built) << c.what;
        doc.fullCalcAfterLoad();
        EXPECT_EQ(totals(doc), totals(full.doc)) << c.what;
        EXPECT_FALSE(doc.buildingLoadTotals()) << c.what;
    }
}

// A filter set before the load (the time span stays from one file to the next) leaves the built totals unused.
TEST_F(StorageTest, TotalsBuiltWhileReadingAreNotUsedUnderATimeSpan) {
    AdvTimerFile doc(clock);
    doc.setTimeSpan(static_cast<int>(SpanKind::Today), 0, 0);
    Copy full(files, clock);
    full.doc.setTimeSpan(static_cast<int>(SpanKind::Today), 0, 0);
    full.persistence.load(kDb);
    const std::string bytes = files.files.at(kDb);
    ZolMem content(tags::kRoot);
    content.setPayloadSize(bytes.size());
    std::memcpy(content.payload(), bytes.data(), bytes.size());
    DatabaseReader reader(doc);
    reader.applyWholeRecords(content);
    doc.fullCalcAfterLoad();
    EXPECT_EQ(totals(doc), totals(full.doc));
}
