// The main window's "Edit category systems": the category trees of the open database, changed in the
// category-system dialog, become a new database file; the open database keeps its own trees.
#include "app/shell/TATL.h"

#include "app/lists/AppPrompter.h"
#include "app/lists/TNewHvkF.h"
#include "core/database/FileAccess.h"
#include "core/lang/ErrorText.h"
#include "core/lang/Format.h"
#include "core/model/AdvTimerFile.h"
#include "core/shell/DialogTitle.h"
#include "core/util/Error.h"

namespace horvik::app {

void TATL::editCategorySystems() {
    std::vector<core::NewHvkEntry> entries;
    for (std::size_t i = 0; i < m_doc->systemCount(); ++i) {
        const std::string& name = m_doc->systems()[i]->name();
        entries.push_back({name, static_cast<int>(i), name});
    }
    const int users = m_doc->usersTreeIndex();
    TNewHvkF dialog(
        m_texts, *m_ctx.prompter, [this](QDialog& d) { return runDialog(d); }, this);
    dialog.setDefaults(std::move(entries), users >= 0 && users < static_cast<int>(m_doc->systemCount()) ? users : -1);
    dialog.editMode();
    if (runDialog(dialog) != QDialog::Accepted || !dialog.list().changed()) {
        return;
    }
    const auto path =
        m_ctx.prompter->saveFileName(core::dialogTitle(m_texts.translate("menu.EditCatSys")), databaseFilter(), "ppe");
    if (!path) {
        return;
    }
    const std::string previous = m_currentFile;
    if (!previous.empty() && m_files.sameFile(*path, previous)) {
        m_ctx.prompter->message(core::formatText(m_texts.translate("file.export.isDatabase"), {*path}),
                                m_texts.translate("file.write.error.caption"), core::Prompter::Icon::Warning);
        return;
    }
    suspendTimers();
    // What was changed in the open database is saved into it before its trees are changed for the new file.
    if (!closeDocument()) {
        resumeTimers();
        return;
    }
    tearDown();
    m_doc->editCategorySystems(dialog.list().descriptions());
    try {
        m_workspace->saveAs(*path);
        setCurrentFile(*path);
    } catch (const core::Error& e) {
        m_ctx.prompter->message(core::errorText(e, [this](const std::string& key) { return m_texts.translate(key); }),
                                m_texts.translate("file.write.error.caption"), core::Prompter::Icon::Warning);
        // The changed trees were not written anywhere: the open database is shown again as it is on disk.
        if (!previous.empty()) {
            try {
                loadDocument(previous);
            } catch (const core::Error&) {
                newEmptyDatabase();
            }
        }
    }
    buildView();
    updateUndo();
    resumeTimers();
}

} // namespace horvik::app
