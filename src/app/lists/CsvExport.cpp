/*
 * Writes exported CSV bytes to a file the user chooses, then offers to open that file. The steps
 * run in order: ask for a path, write it through core::writeExport, and offer to open it. A
 * cancelled prompt or a core::Error ends the flow with no path, and the error is shown as a
 * warning first.
 */
#include "app/lists/CsvExport.h"

#include "app/lists/AppPrompter.h"
#include "core/database/FileAccess.h"
#include "core/lang/ErrorText.h"
#include "core/lang/Format.h"
#include "core/util/Error.h"

namespace horvik::app {

std::optional<std::string> exportCsv(const ExportServices& services, const std::string& caption,
                                     const std::string& filter, const std::string& initialName,
                                     const std::string& bytes) {
    using core::Prompter;
    const auto& translate = services.translate;
    // No path means the user cancelled, and nothing is written.
    const auto path = services.prompter.saveFileName(caption, filter, "csv", initialName);
    if (!path) {
        return std::nullopt;
    }
    try {
        // Only core::Error is caught here; any other exception reaches the caller.
        core::writeExport(services.files, *path, bytes, services.databasePath);
    } catch (const core::Error& e) {
        services.prompter.message(core::errorText(e, translate), translate("file.write.error.caption"),
                                  Prompter::Icon::Warning);
        return std::nullopt;
    }
    // The file is opened only on Yes, and only when an opener is set. A failure to open is
    // reported, but the path is still returned because the file was written.
    if (services.prompter.askYesNo(translate("file.csvExport.message"), translate("file.csvExport.caption"),
                                   Prompter::Icon::Question) == Prompter::Answer::Yes &&
        services.openExternally && !services.openExternally(*path)) {
        services.prompter.message(core::formatText(translate("file.openRelated.Failed"), {*path}), caption,
                                  Prompter::Icon::Warning);
    }
    return path;
}

} // namespace horvik::app
