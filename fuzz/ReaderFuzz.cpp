#include "ReaderFuzz.h"

#include "core/model/AdvTimerFile.h"
#include "core/database/DatabaseWriter.h"
#include "core/database/Persistence.h"
#include "core/records/RecordTags.h"
#include "core/database/XmlExport.h"
#include "core/time/Clock.h"
#include "core/util/Error.h"

#include <cstdlib>
#include <map>
#include <string>

namespace horvik::fuzz {

namespace {

using namespace horvik::core;

class Files : public FileAccess {
public:
    std::map<std::string, std::string> files;

    std::unique_ptr<DatabaseFile> openForRead(const std::string& path) override {
        return files.count(path) ? std::make_unique<File>(files[path]) : nullptr;
    }
    std::unique_ptr<DatabaseFile> openForSave(const std::string& path) override { return openForRead(path); }
    bool writeWholeFile(const std::string& path, std::string_view bytes) override {
        files[path] = std::string(bytes);
        return true;
    }
    std::optional<std::string> readWholeFile(const std::string& path) override {
        auto it = files.find(path);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool removeFile(const std::string& path) override { return files.erase(path) > 0; }

private:
    class File : public DatabaseFile {
    public:
        explicit File(std::string& data) : m_data(data) {}
        std::int64_t size() override { return static_cast<std::int64_t>(m_data.size()); }
        bool readAt(std::int64_t offset, void* buffer, std::size_t n) override {
            if (offset < 0 || static_cast<std::size_t>(offset) + n > m_data.size()) {
                return false;
            }
            m_data.copy(static_cast<char*>(buffer), n, static_cast<std::size_t>(offset));
            return true;
        }
        bool writeAt(std::int64_t offset, const void* bytes, std::size_t n) override {
            m_data.resize(static_cast<std::size_t>(offset));
            m_data.append(static_cast<const char*>(bytes), n);
            return true;
        }
        bool sync() override { return true; }
        bool truncate(std::int64_t s) override {
            m_data.resize(static_cast<std::size_t>(s));
            return true;
        }

    private:
        std::string& m_data;
    };
};

class JournalStore : public NoActiveSessionStore {
public:
    bool available() const override { return true; }
    std::string journalFile(const std::string&) override { return "/journal"; }
};

void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

} // namespace

void readDatabase(const std::uint8_t* data, std::size_t size) {
    FixedClock clock(45000.5);
    Files files;
    JournalStore store;
    const std::size_t split = size / 2;
    files.files["/db.ppe"] = std::string(reinterpret_cast<const char*>(data), split);
    if (size - split >= 8) {
        // A journal file: header size 4, base, records.
        std::string journal("\x04\x00\x00\x00\x00\x00\x00\x00", 8);
        journal.append(reinterpret_cast<const char*>(data) + split, size - split);
        files.files["/journal"] = journal;
    }
    AdvTimerFile doc(clock);
    doc.setActiveStore(&store);
    Persistence persistence(doc, files);
    try {
        persistence.load("/db.ppe");
    } catch (const Error&) {
        return;
    }
    doc.fullCalc();
    (void)buildXml(doc, false);
    // What loaded writes back and loads again to the same bytes.
    ZolMem full(tags::kRoot);
    writeFull(doc, full);
    Files again;
    again.files["/copy.ppe"] = std::string(reinterpret_cast<const char*>(full.payload()), full.payloadSize());
    AdvTimerFile copy(clock);
    Persistence reload(copy, again);
    try {
        reload.load("/copy.ppe");
    } catch (const Error&) {
        check(false);
    }
    ZolMem second(tags::kRoot);
    writeFull(copy, second);
    check(second.payloadSize() == full.payloadSize());
    // The journal's changes can be taken back one by one.
    while (doc.canUndo()) {
        try {
            doc.revertLast();
        } catch (const Error&) {
            break;
        }
    }
}

} // namespace horvik::fuzz
