/*
 * Carries out the File and Edit menu commands against a workspace and its document, and leaves
 * everything that touches the main window to the host interface: timers, closing the open
 * document, tearing down and rebuilding the view, the current file name, the undo state and
 * running dialogs. The commands that replace the document (newFile, open) keep one order: suspend
 * timers, close the current document and stop if the user cancels, tear down the view, load or
 * create, then build the view, update undo and resume timers. The save commands report failures
 * through the prompter in translated texts, and some offer another location. The export commands
 * first ask whether an active filter should be lifted.
 */
#include "app/shell/FileCommands.h"

#include "app/lists/TImportF.h"
#include "app/lists/TNewHvkF.h"
#include "app/lists/AppPrompter.h"
#include "app/lists/AppTexts.h"
#include "core/lang/ErrorText.h"
#include "core/lang/Format.h"
#include "core/shell/DialogTitle.h"
#include "core/shell/ShellTexts.h"
#include "core/shell/ViewTable.h"
#include "core/database/XmlExport.h"
#include "core/util/Error.h"
#include "core/workspace/Workspace.h"
#include "platform/PosixTimeZones.h"

#include <QPageSetupDialog>

namespace horvik::app {

using core::Prompter;

namespace {

// A file dialog is titled as the menu entry that opens it reads.
std::string dialogTitle(const AppTexts& texts, const char* menuKey) {
    // The menu text is looked up by its key and turned into a title by core::dialogTitle, so each
    // dialog's title follows the window's language.
    return core::dialogTitle(texts.translate(menuKey));
}

} // namespace

FileCommands::FileCommands(FileCommandHost& host, core::Workspace& workspace, AppPrompter& prompter,
                           const AppTexts& texts)
    : m_host(host), m_workspace(workspace), m_doc(workspace.document()), m_prompter(prompter), m_texts(texts) {}

std::string FileCommands::errorText(const core::Error& error) const {
    // Each key inside the error is translated through the app texts, so every message these
    // commands show is in the current language.
    return core::errorText(error, [this](const std::string& key) { return m_texts.translate(key); });
}

std::string FileCommands::writeErrorText(const std::string& path, const core::Error& error) const {
    // A write error already says which file it could not write; other errors get that line first.
    if (error.isKeyed() && error.key() == "file.write.error.msg") {
        return errorText(error);
    }
    // Example: a save to a path fails with some other error; the text is the write message filled
    // in with that path, a line break, then the error's own text.
    return core::formatText(m_texts.translate("file.write.error.msg"), {path}) + "\n" + errorText(error);
}

void FileCommands::newFile() {
    // The dialog runs its own sub-dialogs through the host, so they get the same parent and modal
    // handling as this dialog.
    TNewHvkF dialog(m_texts, m_prompter, [this](QDialog& d) { return m_host.runDialog(d); }, m_host.dialogParent());
    // The three default systems differ only in their translated names; each starts with an empty
    // first field and -1.
    dialog.setDefaults({{{}, -1, m_texts.translate("catsystems.default1")},
                        {{}, -1, m_texts.translate("catsystems.default2")},
                        {{}, -1, m_texts.translate("catsystems.default3")}},
                       2);
    // Cancelling changes nothing: the open document stays and the timers have not been touched
    // yet.
    if (m_host.runDialog(dialog) != QDialog::Accepted) {
        return;
    }
    // Timers are held while the document is swapped, so none of them fires against a document that
    // is half closed or half built.
    m_host.suspendTimers();
    // False means the user cancelled a save that was needed; the timers are resumed and the old
    // document goes on as before.
    if (!m_host.closeDocument()) {
        m_host.resumeTimers();
        return;
    }
    // From the start screen a new database continues in the administration view.
    m_host.tearDownView(core::viewtag::kAdmin);
    // The empty name makes the new database untitled, so a later save goes through saveAs.
    m_host.setCurrentFile({});
    m_host.newDocument(dialog.list().descriptions(), dialog.list().changed());
    m_host.buildView();
    m_host.updateUndo();
    m_host.resumeTimers();
}

// afterStartScreen is passed through open to tearDownView.
void FileCommands::openWithDialog(int afterStartScreen) {
    const auto path = m_prompter.openFileName(dialogTitle(m_texts, "menu.Open"), m_host.databaseFilter());
    // A cancelled file dialog gives no path, and nothing happens.
    if (path) {
        open(*path, afterStartScreen);
    }
}

void FileCommands::open(const std::string& path, int afterStartScreen) {
    m_host.suspendTimers();
    if (!m_host.closeDocument()) {
        m_host.resumeTimers();
        return;
    }
    m_host.tearDownView(afterStartScreen);
    // The old name is read before loading, because setCurrentFile only runs after a load succeeds;
    // it is the fallback when the new file fails.
    const std::string previous = m_host.currentFile();
    const std::string caption = m_texts.translate("file.open.error.caption");
    try {
        m_host.loadDocument(path);
        m_host.setCurrentFile(path);
    } catch (const core::Error& e) {
        // With no previous file there is nothing to reload, so a new empty database takes its
        // place. Otherwise the previous file is reloaded, and if that fails too, a new empty
        // database follows. Either way a document exists when buildView runs.
        if (previous.empty()) {
            m_prompter.message(errorText(e) + "\n" + m_texts.translate("file.open.recover.new"), caption,
                               Prompter::Icon::Information);
            m_host.newEmptyDatabase();
        } else {
            m_prompter.message(errorText(e) + "\n" + m_texts.translate("file.open.recover.loadprevious"), caption,
                               Prompter::Icon::Information);
            try {
                m_host.loadDocument(previous);
                m_host.setCurrentFile(previous);
            } catch (const core::Error& e2) {
                m_prompter.message(errorText(e2) + "\n" + m_texts.translate("file.open.recover.new"), caption,
                                   Prompter::Icon::Information);
                m_host.newEmptyDatabase();
            }
        }
    }
    // Reached after a successful load and after every recovery path, so the view, the undo state
    // and the timers come back in all cases.
    m_host.buildView();
    m_host.updateUndo();
    m_host.resumeTimers();
}

bool FileCommands::save() {
    const std::string file = m_host.currentFile();
    // An untitled document has no file to write to, so Save becomes Save As.
    if (file.empty()) {
        return saveAs();
    }
    bool saved = true;
    try {
        m_workspace.save();
    } catch (const core::Error& e) {
        // Only a damaged file offers another location; any other error is shown once and the save
        // reports failure.
        if (e.key() == "file.save.damaged") {
            // The damaged file stays as it is; what was read, with this copy's changes, can go to a new one.
            const std::string text = errorText(e) + "\n" + m_texts.translate("file.write.recover.saveToOtherLocation");
            if (m_prompter.askYesNo(text, m_texts.translate("file.write.error.caption"), Prompter::Icon::Warning) ==
                Prompter::Answer::Yes) {
                return saveAs();
            }
            // Declining still refreshes the undo state before reporting that nothing was saved.
            m_host.updateUndo();
            return false;
        }
        m_prompter.message(writeErrorText(file, e), m_texts.translate("file.write.error.caption"),
                           Prompter::Icon::Warning);
        saved = false;
    }
    if (saved) {
        // The save note is only shown after a save that succeeded.
        showSaveNote();
    }
    m_host.updateUndo();
    return saved;
}

void FileCommands::showSaveNote() {
    if (const auto& note = m_workspace.lastWarning()) {
        m_prompter.message(errorText(*note), std::string(core::kProgramTitle), Prompter::Icon::Information);
    }
}

bool FileCommands::saveAs() {
    // Loops until a save succeeds, the user cancels the file dialog, or the user declines to try
    // another location after an error.
    for (;;) {
        const auto path = m_prompter.saveFileName(dialogTitle(m_texts, "menu.SaveAs"), m_host.databaseFilter(), "ppe");
        if (!path) {
            return false;
        }
        try {
            // Choosing the current file's own name saves in place rather than writing a copy to a
            // new path.
            if (*path == m_host.currentFile()) {
                m_workspace.save();
            } else {
                m_workspace.saveAs(*path);
            }
            // The name becomes current only after the write succeeded, so a failure leaves the old
            // name in the caption and the recent list.
            m_host.updateUndo();
            m_host.setCurrentFile(*path);
            return true;
        } catch (const core::Error& e) {
            const std::string text =
                writeErrorText(*path, e) + "\n" + m_texts.translate("file.write.recover.saveToOtherLocation");
            if (m_prompter.askYesNo(text, m_texts.translate("file.write.error.caption"), Prompter::Icon::Warning) !=
                Prompter::Answer::Yes) {
                m_host.updateUndo();
                return false;
            }
        }
    }
}

bool FileCommands::filterQuestion() {
    // Without filter text there is nothing to ask, and the export goes ahead.
    if (m_doc.filterText().empty()) {
        return true;
    }
    // Yes lifts the filter, No (the default branch) exports the filtered data as it is, and Cancel
    // stops the command.
    switch (m_prompter.askYesNoCancel(m_texts.translate("export.ExportAllOrNot"), m_texts.translate("export.Export"),
                                      Prompter::Icon::Question)) {
    case Prompter::Answer::Cancel:
        return false;
    case Prompter::Answer::Yes:
        // Each category system's filter is set back to its root category, so no system narrows the
        // data.
        for (core::CatSys* system : m_doc.systems()) {
            m_doc.setFilterCategory(system, system->root());
        }
        // The span kind becomes 0 while its from and to bounds are kept.
        m_doc.setTimeSpan(0, m_doc.timeSpan().from, m_doc.timeSpan().to);
        // One notification after all changes, so the views refresh once.
        m_doc.notify();
        return true;
    default:
        return true;
    }
}

void FileCommands::saveToNew() {
    if (!filterQuestion()) {
        return;
    }
    const auto path = m_prompter.saveFileName(dialogTitle(m_texts, "menu.SaveNew"), m_host.databaseFilter(), "ppe");
    if (!path) {
        return;
    }
    try {
        // Writes a copy to the new path; the current file name is not changed here.
        m_workspace.saveToNew(*path);
    } catch (const core::Error& e) {
        m_prompter.message(writeErrorText(*path, e), m_texts.translate("file.write.error.caption"),
                           Prompter::Icon::Warning);
        return;
    }
    m_prompter.message(core::formatText(m_texts.translate("file.saveNew.message"), {*path}),
                       m_texts.translate("file.saveNew.caption"), Prompter::Icon::Information);
}

void FileCommands::exportXml(bool summary) {
    if (!filterQuestion()) {
        return;
    }
    // The filter pairs the translated description with the *.xml pattern.
    const std::string filter = m_texts.translate("file.xml") + " (*.xml)|*.xml|";
    const auto path = m_prompter.saveFileName(dialogTitle(m_texts, summary ? "menu.ExporttoXMLsum" : "menu.ExportXML"),
                                              filter, "xml");
    if (!path) {
        return;
    }
    try {
        // The summary flag picks the summary export; the workspace's file list is passed along
        // with the document.
        core::exportXml(m_doc, *path, summary, m_workspace.files());
    } catch (const core::Error& e) {
        m_prompter.message(errorText(e), m_texts.translate("file.write.error.caption"), Prompter::Icon::Warning);
        return;
    }
    // After a successful export the user may open the file with the desktop's handler; a failure
    // to do so is reported with the path.
    if (m_prompter.askYesNo(m_texts.translate("file.xmlExport.message"), m_texts.translate("file.xmlExport.caption"),
                            Prompter::Icon::Question) == Prompter::Answer::Yes) {
        if (!m_host.openExternally(*path)) {
            m_prompter.message(core::formatText(m_texts.translate("file.openRelated.Failed"), {*path}),
                               std::string(core::kProgramTitle), Prompter::Icon::Warning);
        }
    }
}

void FileCommands::printSetup() {
    // The printer is a member, so the page settings chosen here stay for the lifetime of this
    // object.
    QPageSetupDialog dialog(&m_printer, m_host.dialogParent());
    m_host.runDialog(dialog);
}

void FileCommands::importFile() {
    const auto path = m_prompter.openFileName(dialogTitle(m_texts, "menu.Import"), m_texts.translate("import.filter"));
    if (!path) {
        return;
    }
    // The time zones only need to live as long as the import dialog that reads them.
    const platform::PosixTimeZones zones;
    TImportF dialog(m_doc, m_texts, m_prompter, zones, m_host.dialogParent());
    // loadFile runs first, so a file the dialog cannot read ends the command before the dialog
    // shows.
    if (!dialog.loadFile(*path) || m_host.runDialog(dialog) != QDialog::Accepted) {
        return;
    }
    try {
        core::applyImport(m_doc, dialog.plan());
    } catch (const core::Error& e) {
        // applyImport has taken back what it added.
        m_prompter.message(errorText(e), m_texts.translate("import.caption"), Prompter::Icon::Warning);
    }
    // Runs whether the import was applied or failed.
    m_host.updateUndo();
}

void FileCommands::undo() {
    // The document takes back its last step; the host then refreshes the undo entry's state.
    m_doc.undoLast();
    m_host.updateUndo();
}

} // namespace horvik::app
