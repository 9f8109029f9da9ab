#pragma once

#include <string>

namespace horvik::platform {

/// The folder of the running executable, ending in '/'. Shipped data (languages/, examples/...) sits there.
std::string programFolder();

} // namespace horvik::platform
