#pragma once

#include <string>
#include <string_view>

namespace horvik::core {

/// The text as a menu or button shows it: each single "&" (the accelerator mark) removed, "&&" as one "&".
std::string withoutAccelerators(std::string_view text);

/// A menu entry's caption as the title of the dialog it opens: without accelerator marks and without the
/// trailing "..." that only tells the menu's reader a dialog follows.
std::string dialogTitle(std::string_view menuCaption);

} // namespace horvik::core
