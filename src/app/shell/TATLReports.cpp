// The main window's report windows.
#include "app/shell/TATL.h"

#include "app/lists/AppPrompter.h"
#include "app/reports/TStatForm.h"

namespace horvik::app {

// Bundles what exports need: the prompter, a translator over the window's texts, the workspace's
// files, the open database's path and an external opener; its lambdas capture this, so the bundle
// must not outlive the window.
ExportServices TATL::exportServices() {
    return {*m_ctx.prompter, [this](const std::string& key) { return m_texts.translate(key); }, m_workspace->files(),
            m_doc->path(),
            [this](const std::string& path) { return openExternally(path); }};
}

void TATL::showStatistics() {
    const ExportServices services = exportServices();
    // The statistics form gets the bundle by reference, so the local services has to live until
    // runDialog returns.
    TStatForm form(*m_doc, m_formatter, m_texts, services, this);
    runDialog(form);
}

} // namespace horvik::app
