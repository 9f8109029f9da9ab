#pragma once

#include "app/shell/DocListener.h"
#include "core/lists/CatTreeRows.h"

#include <QWidget>

#include <memory>
#include <vector>

class QScrollArea;

namespace horvik::app {

class CatTreeContext;
class TCatTree;
class ZolListPanel;
class ZolPanel;

/// The category trees of a view side by side: one tree per category system, each in a list panel with the
/// tree's name above its header, a splitter between neighbours. The trees start at the categories selected in
/// the document (the users tree at the current user), or at their roots.
class CatTreeArea : public QWidget {
    Q_OBJECT
public:
    /// `width` is the width the trees share at first: each gets 1/k of it, the last one the rest.
    CatTreeArea(core::TreeMode mode, CatTreeContext& context, int displayMode, int width, QWidget* parent = nullptr);
    ~CatTreeArea() override;

    std::size_t count() const { return m_trees.size(); }
    TCatTree* tree(std::size_t index) const { return m_trees.at(index); }
    /// The trees' layout panels, in slots 0 to k - 1.
    std::vector<ZolPanel*> panels() const;
    /// Focuses a tree, scrolling it into view when the trees are wider than the area.
    void focusTree(std::size_t index);
    void setDisplayMode(int mode);

Q_SIGNALS:
    /// The selection of a tree changed (it is already written into its category system).
    void selectionChanged();
    /// The user moved a splitter between two trees.
    void layoutChanged();

private:
    QScrollArea* m_scroll;
    std::vector<TCatTree*> m_trees;
    std::vector<std::unique_ptr<ZolListPanel>> m_panels;
    std::vector<std::unique_ptr<DocListener>> m_listeners;
};

} // namespace horvik::app
