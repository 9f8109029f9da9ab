#pragma once

#include <string>
#include <string_view>

class QWidget;

namespace horvik::app {

/// A resizable part of a view. A panel with a slot number (>= 0) keeps its state between runs in that slot
/// of the settings; slot -1 is not kept.
class ZolPanel {
public:
    static constexpr int kNoSlot = -1;

    explicit ZolPanel(int slot) : m_slot(slot) {}
    virtual ~ZolPanel() = default;
    ZolPanel(const ZolPanel&) = delete;
    ZolPanel& operator=(const ZolPanel&) = delete;

    int slot() const { return m_slot; }

    virtual void focus() {}
    virtual bool acceptsFocus() const { return false; }
    virtual int size() const = 0;
    virtual void setSize(int size) = 0;
    virtual int defaultSize() const = 0;
    /// Sets the wrapped control's width unless that control fills its parent.
    virtual void applyWidth(int width) { (void)width; }

    /// Restores from a state blob, at most once per panel; an empty or short blob leaves defaults.
    void restoreState(std::string_view blob);
    /// The state blob of this panel.
    virtual std::string saveState() const;

protected:
    virtual void doRestoreState(std::string_view blob);

private:
    int m_slot;
    bool m_restored = false;
};

/// The layout panel of a plain widget whose width is its size.
class WidgetPanel : public ZolPanel {
public:
    WidgetPanel(int slot, QWidget* widget, int defaultWidth);

    QWidget* widget() const { return m_widget; }
    void focus() override;
    bool acceptsFocus() const override;
    int size() const override;
    void setSize(int size) override;
    int defaultSize() const override { return m_defaultWidth; }
    void applyWidth(int width) override { setSize(width); }

private:
    QWidget* m_widget;
    int m_defaultWidth;
};

} // namespace horvik::app
