#pragma once

#include "app/shell/ZolPanel.h"

namespace horvik::app {

class ListPanel;

/// The layout panel of a list or tree control in its list panel. Its size is the panel's width (kept as a fixed
/// width, so the splitters beside it move it; the panel that fills the rest of its row has no size of its own).
/// Its state also keeps the top and selected rows and, for a list with a header, each column's width and
/// identifier.
class ZolListPanel : public ZolPanel {
public:
    ZolListPanel(int slot, ListPanel* panel, int defaultWidth, bool fillsParent);

    ListPanel* listPanel() const { return m_panel; }
    void focus() override;
    bool acceptsFocus() const override { return true; }
    int size() const override;
    void setSize(int size) override;
    int defaultSize() const override { return m_defaultWidth; }
    void applyWidth(int width) override { setSize(width); }
    std::string saveState() const override;

    /// Whether a stored selected row is applied. A tree whose system already has a selected category keeps that
    /// category instead: the selection lives in the document.
    void setRestoresSelection(bool on) { m_restoresSelection = on; }

protected:
    void doRestoreState(std::string_view blob) override;

private:
    ListPanel* m_panel;
    int m_defaultWidth;
    bool m_fills;
    bool m_restoresSelection = true;
};

} // namespace horvik::app
