#include "app/lists/StandardIcons.h"

#include <QVariant>

namespace horvik::app {

QIcon keptStandardIcon(QStyle& style, QStyle::StandardPixmap which) {
    // A property of the style goes with it, so no icon outlives the application's pictures.
    const QByteArray name = "horvikStandardIcon" + QByteArray::number(static_cast<int>(which));
    const QVariant kept = style.property(name.constData());
    if (kept.canConvert<QIcon>()) {
        return kept.value<QIcon>();
    }
    QIcon icon = style.standardIcon(which);
    style.setProperty(name.constData(), icon);
    return icon;
}

} // namespace horvik::app
