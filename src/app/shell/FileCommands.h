#pragma once

#include "core/model/AdvTimerFile.h"

#include <QPrinter>

#include <string>
#include <vector>

class QDialog;
class QWidget;

namespace horvik::core {
class Error;
class Workspace;
} // namespace horvik::core

namespace horvik::app {

class AppPrompter;
class AppTexts;

/// What the file commands need from the main window around them.
class FileCommandHost {
public:
    virtual ~FileCommandHost() = default;

    virtual void suspendTimers() = 0;
    virtual void resumeTimers() = 0;
    /// Handles a running session and saves or drops the open document, as at close. False when the user
    /// cancelled a save that was needed (the command then stops and the document stays open).
    virtual bool closeDocument() = 0;
    /// Tears down the current view; when it is the start screen, `afterStartScreen` is built next.
    virtual void tearDownView(int afterStartScreen) = 0;
    virtual void buildView() = 0;
    /// Loads a database file into the document (throws core::Error); the caller makes it current.
    virtual void loadDocument(const std::string& path) = 0;
    /// Replaces the document by a new untitled one with these category systems.
    /// `userShaped`: the user chose the trees in the new-database dialog.
    virtual void newDocument(const std::vector<core::CatSysDescr>& systems, bool userShaped) = 0;
    /// A new untitled database with the three default category systems.
    virtual void newEmptyDatabase() = 0;
    virtual const std::string& currentFile() const = 0;
    /// Makes the file current: window caption, last file, recent list (an empty name is an untitled one).
    virtual void setCurrentFile(const std::string& path) = 0;
    virtual void updateUndo() = 0;
    virtual int runDialog(QDialog& dialog) = 0;
    virtual QWidget* dialogParent() = 0;
    virtual bool openExternally(const std::string& path) = 0;
    virtual std::string databaseFilter() const = 0;
};

/// The "File" and "Edit" commands: new, open (also recent and example files), save, save as, save to a new
/// database, the XML exports, printer set-up and undo, each with its prompts and recovery paths.
class FileCommands {
public:
    FileCommands(FileCommandHost& host, core::Workspace& workspace, AppPrompter& prompter, const AppTexts& texts);

    /// The new-database dialog, then a new untitled database with the chosen category systems.
    void newFile();
    /// The open dialog, then open().
    void openWithDialog(int afterStartScreen);
    /// Opens a database; a failure reopens the previous one or starts a new empty database.
    void open(const std::string& path, int afterStartScreen);
    /// Saves to the current file (Save As when there is none). Returns whether it was saved.
    bool save();
    /// Tells the user what the last save had to say (changes that another copy's deletions left nothing to
    /// change, leftovers moved aside), if anything.
    void showSaveNote();
    /// Asks for a name and writes the document there, offering another location when writing fails. Returns
    /// whether it was saved.
    bool saveAs();
    void saveToNew();
    void exportXml(bool summary);
    void printSetup();
    /// Asks for a file, shows the import dialog for it and applies the import as one undo step.
    void importFile();
    void undo();

    /// The question before exporting filtered data: false when the user cancelled. Yes removes the filter.
    bool filterQuestion();

    /// The text a user sees for an error.
    std::string errorText(const core::Error& error) const;
    /// "file.write.error.msg" with the path, a line break and the error.
    std::string writeErrorText(const std::string& path, const core::Error& error) const;

private:
    FileCommandHost& m_host;
    core::Workspace& m_workspace;
    core::AdvTimerFile& m_doc;
    AppPrompter& m_prompter;
    const AppTexts& m_texts;
    QPrinter m_printer;
};

} // namespace horvik::app
