#pragma once

class QMenu;
class QMenuBar;

namespace horvik::app {

class AppTexts;

/// Gives every named menu entry the text of "menu." + its name, recursively; separators and entries whose
/// key has no text keep their captions.
void translateMenu(QMenu* menu, const AppTexts& texts);
void translateMenuBar(QMenuBar* bar, const AppTexts& texts);

} // namespace horvik::app
