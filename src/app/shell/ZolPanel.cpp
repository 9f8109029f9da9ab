/*
 * Base layout-panel behaviour: restoreState lets each panel decode a state blob only once and
 * hands it to doRestoreState, whose base version reads only the size. WidgetPanel sizes a plain
 * widget, through its splitter when it sits in one.
 */
#include "app/shell/ZolPanel.h"

#include "core/shell/PanelLayout.h"

#include <QSplitter>
#include <QWidget>

namespace horvik::app {

void ZolPanel::restoreState(std::string_view blob) {
    // Later calls, such as a second restore of the same panel, change nothing.
    if (m_restored) {
        return;
    }
    m_restored = true;
    doRestoreState(blob);
}

std::string ZolPanel::saveState() const {
    core::PanelState state;
    state.size = size();
    return core::encodePanelState(state, false);
}

void ZolPanel::doRestoreState(std::string_view blob) {
    core::PanelState state;
    core::decodePanelState(blob, state);
    // A stored size of zero or less means none was kept, so the default size applies.
    setSize(state.size > 0 ? state.size : defaultSize());
}

WidgetPanel::WidgetPanel(int slot, QWidget* widget, int defaultWidth)
    : ZolPanel(slot), m_widget(widget), m_defaultWidth(defaultWidth) {}

void WidgetPanel::focus() {
    m_widget->setFocus();
}

bool WidgetPanel::acceptsFocus() const {
    return m_widget->focusPolicy() != Qt::NoFocus;
}

int WidgetPanel::size() const {
    return m_widget->width();
}

void WidgetPanel::setSize(int size) {
    // Inside a splitter the splitter owns the widths: move the handle so this panel gets the size.
    if (auto* splitter = qobject_cast<QSplitter*>(m_widget->parentWidget())) {
        QList<int> sizes = splitter->sizes();
        const int index = splitter->indexOf(m_widget);
        // Space moves only between this widget and the next one, e.g. sizes 200 and 300 with a
        // request of 350 become 350 and 150, and a request of 600 gives 500 and 0; the last widget
        // in a splitter is left alone.
        if (index >= 0 && index + 1 < sizes.size()) {
            const int total = sizes[index] + sizes[index + 1];
            sizes[index] = qBound(0, size, total);
            sizes[index + 1] = total - sizes[index];
            splitter->setSizes(sizes);
        }
        return;
    }
    m_widget->resize(size, m_widget->height());
}

} // namespace horvik::app
