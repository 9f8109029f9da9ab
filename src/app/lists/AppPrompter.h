#pragma once

#include "core/util/Prompter.h"

#include <optional>
#include <string>

namespace horvik::app {

/// The program's prompts: the message boxes and questions of core's Prompter plus the file dialogs. Filters
/// come in the language packs' "description|pattern|description|pattern|" form.
class AppPrompter : public core::Prompter {
public:
    /// An OK/Cancel question; returns Ok or Cancel.
    virtual Answer askOkCancel(const std::string& text, const std::string& caption, Icon icon) = 0;
    /// An existing file to open; none when cancelled.
    virtual std::optional<std::string> openFileName(const std::string& caption, const std::string& filter) = 0;
    /// A file to write, asking before an existing one is replaced; the default extension is added to a name
    /// without one. The dialog starts with `initialName` (a name, or a path). None when cancelled.
    virtual std::optional<std::string> saveFileName(const std::string& caption, const std::string& filter,
                                                    const std::string& defaultExtension,
                                                    const std::string& initialName = {}) = 0;
};

} // namespace horvik::app
