/*
 * Maps a target to a URL (an address is parsed leniently after trimming, anything else becomes a
 * local file URL) and hands it to QDesktopServices.
 */
#include "app/shell/ShellOpen.h"

#include "core/shell/OpenTarget.h"

#include <QDesktopServices>

namespace horvik::app {

QUrl shellOpenUrl(const std::string& target) {
    const QString text = QString::fromStdString(target);
    if (core::opensAsUrl(target)) {
        return QUrl(text.trimmed(), QUrl::TolerantMode);
    }
    return QUrl::fromLocalFile(text);
}

bool shellOpen(const std::string& target) {
    return QDesktopServices::openUrl(shellOpenUrl(target));
}

} // namespace horvik::app
