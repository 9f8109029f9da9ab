#pragma once

#include <string_view>
#include <vector>

namespace horvik::app {

class ViewFrame;
class ZolPanel;

/// The fixed bars above the content area; a view shows a combination of them.
enum class Bar : unsigned {
    None = 0,
    Action = 1,        // add session, session time, start/stop, filter (administration)
    TimeRecording = 2, // Start, or the running-session bar while a session runs
    ManualEntry = 4,   // date, start and end time, Add
    Selection = 8,     // the selected categories, or the running session's
    Filter = 16,       // statistics, the filter and its text, the today / this week / all time buttons
    NoTimeSpans = 32,  // with Filter: the time-span buttons and the filter editor's time span hidden
    Todo = 64,         // add a to-do item, record time on the selected one, whose items show
    NewTodo = 128,     // the new to-do item's text, priority and due date, and Add
};
constexpr Bar operator|(Bar a, Bar b) {
    return static_cast<Bar>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool has(Bar set, Bar bar) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(bar)) != 0;
}

/// How a view fills the content area below the bars.
enum class ViewContent {
    Centred,       // one form centred in the content area; no back or "to main" button
    Trees,         // the category trees take the whole content area
    TreesAndLower, // the category trees above a splitter, the view's lower area below it
};

/// Whether building a view narrows the users tree's filter to the current user.
enum class UserFilter {
    None,   // the view shows everyone's data
    OnlyMe, // the view shows the current user's data
    Choice, // the view offers "only me" as a choice that holds while the user stays in it
};

/// What a view tells the main window about itself: the window builds its menu entry, caption, bars and
/// content area from it.
struct ViewTraits {
    int tag;                     // kept in the settings as the view to start with
    std::string_view captionKey; // the text in the view's caption bar
    std::string_view menuItem;   // the "View" menu entry's name (its text is "menu." + it); empty: none
    int shortcutDigit;           // Ctrl + digit chooses it; -1: none
    std::string_view backKey;    // what "Back to ..." names when leaving it; empty: the caption
    Bar bars;
    ViewContent content;
    bool duePanel;         // the due panel goes below it when the due option is on
    UserFilter userFilter; // whose data it shows
    bool treeOptions;      // the "Extra" menu offers the trees' display options
    bool ownSplitHeights;  // it keeps its own height of the trees and its own lower split
};

/// One view of the main window. The window builds it into the frame when it becomes current and tears it
/// down when another view is chosen; in between the view repaints from the document on refresh().
class View {
public:
    virtual ~View() = default;

    virtual const ViewTraits& traits() const = 0;
    int tag() const { return traits().tag; }

    /// Creates or shows the view's controls inside the frame (the bars are the window's).
    virtual void build(ViewFrame& frame) = 0;
    /// Frees or hides what build created; the frame has already saved the layout panels' states.
    virtual void teardown(ViewFrame& frame) = 0;
    /// The resizable panels whose state is kept in the settings, while the view is built.
    virtual std::vector<ZolPanel*> layoutPanels() { return {}; }
    /// Repaints from the document (after a change, and every 16 seconds for live panels).
    virtual void refresh() {}
    /// Takes the texts of the current language.
    virtual void retranslate() {}
};

} // namespace horvik::app
