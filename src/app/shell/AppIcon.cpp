/*
 * Builds the program's icon from built-in resource images, one for each listed pixel size.
 */
#include "app/shell/AppIcon.h"

namespace horvik::app {

QIcon appIcon() {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/horvik/hicolor/%1x%1/apps/horvik.png").arg(size), QSize(size, size));
    }
    return icon;
}

} // namespace horvik::app
