#pragma once

#include <vector>

namespace horvik::app {

class ViewFrame;
class ZolPanel;

/// One view of the main window. The window builds it into the frame when it becomes current and tears it
/// down when another view is chosen; in between the view repaints from the document on refresh().
class ShellView {
public:
    virtual ~ShellView() = default;

    virtual int tag() const = 0;
    /// Whether the view shows category trees above its lower panel (else it is centred in the content area).
    virtual bool hasTrees() const { return false; }
    /// Whether a view with trees fills a lower area below them (else the trees take the whole content area).
    virtual bool hasLowerArea() const { return true; }
    /// Creates or shows the view's controls and bars inside the frame.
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
