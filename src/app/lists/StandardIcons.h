#pragma once

#include <QIcon>
#include <QStyle>

namespace horvik::app {

/// The style's standard icon, read from its files once and kept with the style: views that are built again
/// on every open and every switch would otherwise decode the same pictures each time.
QIcon keptStandardIcon(QStyle& style, QStyle::StandardPixmap which);

} // namespace horvik::app
