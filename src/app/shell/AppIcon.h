#pragma once

#include <QIcon>

namespace horvik::app {

/// Horvik's own icon, built into the program at every size the launcher's theme has, so the window shows the
/// same picture as the menu entry whether or not the program is installed.
QIcon appIcon();

} // namespace horvik::app
