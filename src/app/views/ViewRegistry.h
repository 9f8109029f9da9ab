#pragma once

#include "app/views/View.h"

#include <memory>
#include <vector>

namespace horvik::app {

class ViewHost;

/// One view the program offers: what it declares, and how the window makes it.
struct ViewRegistration {
    const ViewTraits* traits;
    std::unique_ptr<View> (*make)(ViewHost& host);
};

/// Every view of the program, in the order the window makes them. A new view adds its line here.
const std::vector<ViewRegistration>& registeredViews();

} // namespace horvik::app
