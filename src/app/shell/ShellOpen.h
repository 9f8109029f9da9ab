#pragma once

#include <QUrl>

#include <string>

namespace horvik::app {

/// What the desktop is asked to open for a related file or an exported file: an address as the URL it is,
/// anything else as a local file.
QUrl shellOpenUrl(const std::string& target);

/// Opens the target with the desktop's default program for it; false when the desktop refused.
bool shellOpen(const std::string& target);

} // namespace horvik::app
