/*
 * Lists every view the program offers. Each entry pairs the view's static kTraits with a factory
 * that makes it for a ViewHost. The list is a function-local static that is built on the first
 * call and shared after that, and its order is the order in which the window makes the views.
 */
#include "app/views/ViewRegistry.h"

#include "app/views/ActivityView.h"
#include "app/views/AdminView.h"
#include "app/views/CalendarView.h"
#include "app/views/ManualEntryView.h"
#include "app/views/NewTodoView.h"
#include "app/views/RelatedView.h"
#include "app/views/SessionListView.h"
#include "app/views/StatisticsView.h"
#include "app/views/TMain.h"
#include "app/views/TStartUpF.h"
#include "app/views/TimeRecordingView.h"
#include "app/views/TimesheetView.h"
#include "app/views/TodoView.h"

namespace horvik::app {

namespace {

// V must have a static kTraits and a constructor taking ViewHost&; the lambda captures nothing, so
// it converts to the plain function pointer make.
template <typename V> ViewRegistration registration() {
    return {&V::kTraits, [](ViewHost& host) -> std::unique_ptr<View> { return std::make_unique<V>(host); }};
}

} // namespace

const std::vector<ViewRegistration>& registeredViews() {
    static const std::vector<ViewRegistration> kViews = {
        // Centred in the content area.
        registration<TMain>(),
        registration<TStartUpF>(),
        // The category trees with the bars of their work.
        registration<AdminView>(),
        registration<TimeRecordingView>(),
        registration<ManualEntryView>(),
        registration<TodoView>(),
        registration<NewTodoView>(),
        registration<StatisticsView>(),
        registration<SessionListView>(),
        registration<RelatedView>(),
        // Reports filling the content area.
        registration<TimesheetView>(),
        registration<ActivityView>(),
        registration<CalendarView>(),
    };
    // Every call returns a reference to the same vector.
    return kViews;
}

} // namespace horvik::app
