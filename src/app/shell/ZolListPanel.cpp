/*
 * Saves and restores a list panel's width, scroll position, selection and column layout through
 * the core PanelState encoding. The width is held as a fixed width, except for the panel that
 * fills its row: it saves a size of 0 and ignores any size it is given.
 */
#include "app/shell/ZolListPanel.h"

#include "app/lists/ColListCtrl.h"
#include "app/lists/ListPanel.h"
#include "core/shell/PanelLayout.h"

#include <QScrollBar>

namespace horvik::app {

ZolListPanel::ZolListPanel(int slot, ListPanel* panel, int defaultWidth, bool fillsParent)
    : ZolPanel(slot), m_panel(panel), m_defaultWidth(defaultWidth), m_fills(fillsParent) {}

void ZolListPanel::focus() {
    m_panel->list()->setFocus();
}

int ZolListPanel::size() const {
    return m_panel->width();
}

void ZolListPanel::setSize(int size) {
    if (!m_fills) {
        // A negative size becomes a zero width; a filling panel ignores the call.
        m_panel->setFixedWidth(std::max(size, 0));
    }
}

std::string ZolListPanel::saveState() const {
    core::PanelState state;
    // Zero marks no stored width, so restoring a filling panel falls back to the default, which
    // setSize then ignores.
    state.size = m_fills ? 0 : size();
    const ListCtrl* list = m_panel->list();
    state.topRow = list->topIndex();
    state.selectedRow = list->selectedIndex();
    const auto* columns = qobject_cast<const ColListCtrl*>(list);
    const bool withColumns = columns != nullptr && columns->header() != nullptr;
    if (withColumns) {
        const std::vector<int> widths = columns->sectionWidths();
        const std::vector<int>& order = columns->columnOrder();
        // Widths and order are paired by position, up to the shorter of the two lists.
        for (std::size_t s = 0; s < widths.size() && s < order.size(); ++s) {
            state.columns.emplace_back(widths[s], order[s]);
        }
    }
    return core::encodePanelState(state, withColumns);
}

void ZolListPanel::doRestoreState(std::string_view blob) {
    core::PanelState state;
    // Starts at -1 so a blob without a selected row selects nothing.
    state.selectedRow = -1;
    core::decodePanelState(blob, state);
    setSize(state.size > 0 ? state.size : defaultSize());
    ListCtrl* list = m_panel->list();
    auto* columns = qobject_cast<ColListCtrl*>(list);
    // Stored columns apply only to the same set of columns: a list that gained or lost one starts afresh.
    if (columns != nullptr && columns->header() != nullptr && !state.columns.empty() &&
        state.columns.size() == static_cast<std::size_t>(columns->sectionCount())) {
        std::vector<int> order;
        std::vector<int> widths;
        for (const auto& [width, id] : state.columns) {
            widths.push_back(width);
            order.push_back(id);
        }
        columns->buildHeader(order, widths);
        columns->fitColumns();
    }
    // A stored row past the list's current end is dropped.
    if (m_restoresSelection && state.selectedRow >= 0 && state.selectedRow < list->count()) {
        list->select(state.selectedRow);
    }
    // The scroll bar keeps the value within its range, so a row beyond the end scrolls to the
    // bottom.
    list->verticalScrollBar()->setValue(state.topRow);
}

} // namespace horvik::app
