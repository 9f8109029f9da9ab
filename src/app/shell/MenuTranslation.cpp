/*
 * Replaces menu captions with texts looked up under "menu." plus each entry's object name,
 * descending into submenus depth first; the menu and menu-bar entry points share one loop over a
 * list of actions.
 */
#include "app/shell/MenuTranslation.h"

#include "app/lists/AppTexts.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace horvik::app {

namespace {

void translateActions(const QList<QAction*>& actions, const AppTexts& texts) {
    for (QAction* action : actions) {
        if (action->isSeparator()) {
            continue;
        }
        const QString name = action->objectName();
        if (!name.isEmpty()) {
            // An entry named "file" looks up "menu.file". Unnamed entries and empty lookups keep
            // their current caption.
            const QString text = texts.keyText("menu." + name.toStdString());
            if (!text.isEmpty()) {
                action->setText(text);
            }
        }
        if (QMenu* sub = action->menu()) {
            translateMenu(sub, texts);
        }
    }
}

} // namespace

void translateMenu(QMenu* menu, const AppTexts& texts) {
    translateActions(menu->actions(), texts);
}

void translateMenuBar(QMenuBar* bar, const AppTexts& texts) {
    translateActions(bar->actions(), texts);
}

} // namespace horvik::app
