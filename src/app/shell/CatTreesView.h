#pragma once

#include "app/shell/ShellView.h"
#include "core/lists/CatTreeRows.h"

#include <QObject>

#include <functional>

namespace horvik::app {

class CatTreeArea;
class CatTreeContext;

/// A view whose content is the category trees side by side: administration, time recording and manual time
/// entry. Its fixed bars belong to the main window, which shows them for the view; the lower parts of these
/// views come from the controls that fill them.
class CatTreesView : public QObject, public ShellView {
    Q_OBJECT
public:
    /// `displayMode` tells what the trees' number column shows when they are built.
    CatTreesView(int tag, core::TreeMode mode, CatTreeContext& context, std::function<int()> displayMode);
    ~CatTreesView() override;

    int tag() const override { return m_tag; }
    bool hasTrees() const override { return true; }
    bool hasLowerArea() const override { return false; }
    void build(ViewFrame& frame) override;
    void teardown(ViewFrame& frame) override;
    std::vector<ZolPanel*> layoutPanels() override;
    void refresh() override;

    /// The trees while the view is built, else none.
    CatTreeArea* trees() const { return m_area; }

Q_SIGNALS:
    void selectionChanged();
    void layoutChanged();

private:
    int m_tag;
    core::TreeMode m_mode;
    CatTreeContext& m_context;
    std::function<int()> m_displayMode;
    CatTreeArea* m_area = nullptr;
};

} // namespace horvik::app
