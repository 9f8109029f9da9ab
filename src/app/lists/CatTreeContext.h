#pragma once

#include "app/lists/DialogRunner.h"
#include "app/lists/TreeImages.h"
#include "core/lists/SelectionContents.h"

#include <functional>
#include <optional>
#include <string>

namespace horvik::core {
class AdvTimerFile;
class CatSys;
class Category;
class ExpandedSet;
class FileAccess;
class Plan;
class Prompter;
} // namespace horvik::core

namespace horvik::app {

class TCatSysDialog;

/// What every category tree of one document shares: the document, its set of expanded categories, the
/// prompts, the pictures and the way related files are opened. The main window holds one for its document.
class CatTreeContext {
public:
    CatTreeContext(core::AdvTimerFile& document, core::ExpandedSet& expanded, core::Prompter* prompter)
        : m_document(&document), m_expanded(&expanded), m_prompter(prompter) {}

    core::AdvTimerFile& document() const { return *m_document; }
    core::ExpandedSet& expanded() const { return *m_expanded; }
    core::Prompter* prompter() const { return m_prompter; }
    const TreeImages& images() const { return m_images; }
    /// The selections browsed in the administration view; it starts empty with every document.
    core::SelectionHistory& history() { return m_history; }

    /// Opens a related file or web address; false when that failed. Unset means it always fails.
    std::function<bool(const std::string&)> openExternally;

    // What the trees' category commands need of the window. A command whose service is missing is not offered.
    /// The program's one category chooser.
    TCatSysDialog* chooser = nullptr;
    /// Runs the name dialogs; unset: modally.
    DialogRunner runDialog;
    /// A file to read or to write (the latter asking before it replaces one); none when cancelled. Filters
    /// in the language packs' "description|pattern|" form.
    std::function<std::optional<std::string>(const std::string& caption, const std::string& filter)> openFileName;
    std::function<std::optional<std::string>(const std::string& caption, const std::string& filter,
                                             const std::string& defaultExtension)>
        saveFileName;
    /// A folder; none when cancelled.
    std::function<std::optional<std::string>(const std::string& caption)> chooseFolder;
    /// Where exported pages are written (whole, through a temporary file).
    core::FileAccess* files = nullptr;
    /// The window's add-to-tree command for a category system.
    std::function<void(core::CatSys*)> addToTree;
    /// Lists the sessions filed on a category in their own window.
    std::function<void(core::Category*)> listSessions;
    /// Shows a to-do item in the to-do list; false when the list does not show it.
    std::function<bool(core::Plan*)> showTodo;

private:
    core::AdvTimerFile* m_document;
    core::ExpandedSet* m_expanded;
    core::Prompter* m_prompter;
    TreeImages m_images;
    core::SelectionHistory m_history;
};

} // namespace horvik::app
