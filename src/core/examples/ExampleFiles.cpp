/*
 * Derives the paths of the example databases and generates them. Each template is loaded into a
 * document of its own through Persistence, filled with generated data relative to today,
 * serialised whole and written to the settings folder. A single random sequence runs across all
 * requested indexes, so each example's contents depend on the indexes before it in the list.
 */
#include "core/examples/ExampleFiles.h"

#include "core/examples/ExampleGenerator.h"
#include "core/model/AdvTimerFile.h"
#include "core/database/DatabaseWriter.h"
#include "core/database/FileAccess.h"
#include "core/database/Persistence.h"
#include "core/records/RecordTags.h"
#include "core/time/Clock.h"
#include "core/util/Error.h"

#include <cmath>
#include <filesystem>
#include <system_error>

namespace horvik::core {

ExampleFiles::ExampleFiles(std::string programFolder, std::string settingsFolder, const Clock& clock,
                           FileAccess& files)
    : m_programFolder(std::move(programFolder)), m_settingsFolder(std::move(settingsFolder)), m_clock(clock),
      m_files(files) {}

int ExampleFiles::count() {
    return static_cast<int>(kExampleNames.size());
}

std::string ExampleFiles::examplePath(int index) const {
    // at() throws std::out_of_range for an index outside the names. The folders are concatenated
    // directly, so they must already end with a separator.
    return m_settingsFolder + "examples/" + std::string(kExampleNames.at(static_cast<std::size_t>(index))) +
           std::string(kExampleExtension);
}

std::string ExampleFiles::templatePath(int index) const {
    return m_programFolder + "examples/" + std::string(kExampleNames.at(static_cast<std::size_t>(index))) +
           std::string(kTemplateExtension);
}

void ExampleFiles::generate(const std::vector<int>& indexes) const {
    ExampleRandom random(kExampleSeed);
    // The whole-day part of the current time, which is the day the generated sessions count back
    // from.
    const double today = std::floor(m_clock.now());
    for (int index : indexes) {
        // A document of its own: the example never touches the open database or the active-session store.
        AdvTimerFile document(m_clock);
        Persistence persistence(document, m_files);
        persistence.load(templatePath(index));
        fillExample(document, today, random);
        ZolMem out(tags::kRoot);
        writeFull(document, out);

        const std::string target = examplePath(index);
        std::error_code ec;
        // A failure here is ignored on purpose; if the folder is missing, the write below fails
        // and throws.
        std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
        // Views the serialised payload as bytes without copying it.
        const std::string_view bytes(reinterpret_cast<const char*>(out.payload()), out.payloadSize());
        if (!m_files.writeWholeFile(target, bytes)) {
            throw writeError(target, m_files.lastError());
        }
    }
}

} // namespace horvik::core
