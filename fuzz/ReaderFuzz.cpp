/*
 * Splits one fuzz input into a database file and, when enough bytes remain, a journal, then loads
 * both through Persistence. When the load succeeds, it runs a full calculation, an XML export and
 * the write-back round trip, then undoes the recorded changes one by one.
 */
#include "ReaderFuzz.h"

#include "FuzzFiles.h"

#include "core/model/AdvTimerFile.h"
#include "core/database/DatabaseWriter.h"
#include "core/database/Persistence.h"
#include "core/records/RecordTags.h"
#include "core/database/XmlExport.h"
#include "core/time/Clock.h"
#include "core/util/Error.h"

#include <string>

namespace horvik::fuzz {

void readDatabase(const std::uint8_t* data, std::size_t size) {
    FixedClock clock(45000.5);
    Files files;
    JournalStore store;
    // Example: with size 21, split is 10, so the database gets bytes 0 to 9 and the journal gets
    // the other 11 after its 8-byte header. With size 13, split is 6, and the 7 bytes left are too
    // few for a journal.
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
    checkWritesBack(doc, clock);
    // The journal's changes can be taken back one by one.
    while (doc.canUndo()) {
        try {
            doc.revertLast();
        } catch (const Error&) {
            // An Error from a revert ends the undo loop, and the run still passes.
            break;
        }
    }
}

} // namespace horvik::fuzz
