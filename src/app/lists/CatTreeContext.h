#pragma once

#include "app/lists/TreeImages.h"

#include <functional>
#include <string>

namespace horvik::core {
class AdvTimerFile;
class ExpandedSet;
class Prompter;
} // namespace horvik::core

namespace horvik::app {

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

    /// Opens a related file or web address; false when that failed. Unset means it always fails.
    std::function<bool(const std::string&)> openExternally;

private:
    core::AdvTimerFile* m_document;
    core::ExpandedSet* m_expanded;
    core::Prompter* m_prompter;
    TreeImages m_images;
};

} // namespace horvik::app
