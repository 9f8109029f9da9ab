/*
 * Feeds one fuzz input to three groups of readers in turn: as the journal replayed over a fixed
 * small database, as the settings-folder text and binary formats, and as the active-session
 * store's two files in a temporary folder. An Error thrown by any reader counts as a clean
 * rejection. Only a journal that loads must also pass the write-back round trip and a save, and
 * any failed property aborts through check. The database bytes and the temporary folder are built
 * once per process and reused for every input.
 */
#include "JournalSettingsFuzz.h"

#include "FuzzFiles.h"

#include "core/database/DatabaseWriter.h"
#include "core/database/Persistence.h"
#include "core/lang/LanPack.h"
#include "core/model/AdvTimerFile.h"
#include "core/records/RecordTags.h"
#include "core/settings/ActiveKMem.h"
#include "core/settings/FolderLock.h"
#include "core/settings/IniFile.h"
#include "core/settings/SettingsDat.h"
#include "core/time/Clock.h"
#include "core/util/Error.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace horvik::fuzz {

namespace {

using namespace horvik::core;

// Grants every lock request and always reports itself held, so the store's open goes past locking
// straight to the files it reads.
class NoLock : public FolderLock {
public:
    bool tryLock(const std::string&) override { return true; }
    void unlock() override {}
    bool locked() const override { return true; }
};

// Two trees with a few categories: enough for a journal's records to name something.
std::string smallDatabase(const Clock& clock) {
    AdvTimerFile doc(clock);
    doc.seedGids(7);
    CatSys* projects = doc.addCategorySystem("Projects", false);
    CatSys* users = doc.addCategorySystem("Users", true);
    doc.addChild(doc.addChild(projects->root(), "Alpha"), "Design");
    doc.addChild(users->root(), "Ann");
    doc.finishUsersTreeAfterLoad();
    ZolMem out(tags::kRoot);
    writeFull(doc, out);
    // Returns only the payload bytes of the root chunk, the same form checkWritesBack puts into a
    // file before loading it.
    return {reinterpret_cast<const char*>(out.payload()), out.payloadSize()};
}

void readAsJournal(std::string_view bytes) {
    // A fixed clock gives every run the same time, so a crash reproduces from its input alone.
    FixedClock clock(45000.5);
    // Built on the first call only, as a function-local static, and copied into each run's file
    // map, so every journal meets the same database.
    static const std::string database = smallDatabase(clock);
    Files files;
    JournalStore store;
    files.files["/db.ppe"] = database;
    // The input becomes the whole journal file, header included, whereas readDatabase puts its own
    // header in front of the input bytes.
    files.files["/journal"] = std::string(bytes);
    AdvTimerFile doc(clock);
    // The store names "/journal" as the journal of every database, so the load finds the input
    // there.
    doc.setActiveStore(&store);
    Persistence persistence(doc, files);
    try {
        persistence.load("/db.ppe");
    } catch (const Error&) {
        // A load that throws is a rejected input, and the run ends without the round trip.
        return;
    }
    checkWritesBack(doc, clock);
    // The journal's changes save over the database the way a save does.
    try {
        // A save that fails is allowed; only an abort or a crash counts as a finding.
        persistence.save("/db.ppe");
    } catch (const Error&) {
    }
}

void readAsSettings(std::string_view bytes) {
    SettingsDat settings;
    try {
        // Each reader gets the same bytes on its own, so a settings.dat decode error does not stop
        // the INI and language-pack reads below.
        decodeSettingsDat(bytes, settings);
    } catch (const Error&) {
    }
    // The results are thrown away; these readers only have to return without crashing.
    const IniFile ini = IniFile::parse(bytes);
    (void)ini.readString("Settings", "Language", "");
    (void)ini.readInt("Settings", "SyncInterval", 5);
    LanPack pack;
    const auto lines = lng::splitLines(bytes);
    (void)lng::parseInto(pack, lines);
    (void)lng::iniValue(lines, "meta", "LanguageAbbreviation");
}

void readAsStoreFiles(std::string_view bytes) {
    // The folder is created once per process with mkdtemp. The trailing '/' lets file names be
    // appended directly.
    static const std::string folder = [] {
        char tmpl[] = "/tmp/horvik-fuzz-store-XXXXXX";
        return std::string(::mkdtemp(tmpl)) + "/";
    }();
    // Both files get the identical input, and trunc overwrites what the previous run left in them.
    for (const char* name : {"activeir.dat", "busy.dat"}) {
        std::ofstream(folder + name, std::ios::binary | std::ios::trunc).write(bytes.data(),
                                                                              static_cast<std::streamsize>(bytes.size()));
    }
    // The callback answers true for every path and bytes it is given.
    ActiveKMem store(std::make_unique<NoLock>(), [](const std::string&, std::string_view) { return true; });
    try {
        // open and the two lookups share one try, so an Error at any step ends the run cleanly.
        store.open(folder);
        (void)store.busy("/db.ppe");
        (void)store.journalFile("/db.ppe");
    } catch (const Error&) {
    }
}

} // namespace

void readJournalAndSettings(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The three readers run in this order on the same view, so one input exercises every format.
    readAsJournal(bytes);
    readAsSettings(bytes);
    readAsStoreFiles(bytes);
}

} // namespace horvik::fuzz
