#pragma once

#include "app/views/View.h"
#include "core/shell/ViewTable.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace horvik::app {

class ViewHost;

/// The start screen (view 30): shown until the user first leaves it, it offers the example database, a new
/// database and an existing one.
class TStartUpF : public QWidget, public View {
    Q_OBJECT
public:
    static constexpr ViewTraits kTraits{
        .tag = core::viewtag::kStartScreen,
        .captionKey = "views.StartUp",
        .menuItem = "",
        .shortcutDigit = -1,
        .backKey = "",
        .bars = Bar::None,
        .content = ViewContent::Centred,
        .duePanel = true,
        .userFilter = UserFilter::None,
        .treeOptions = false,
        .ownSplitHeights = false,
    };

    explicit TStartUpF(ViewHost& host, QWidget* parent = nullptr);

    const ViewTraits& traits() const override { return kTraits; }
    void build(ViewFrame& frame) override;
    void teardown(ViewFrame& frame) override;
    void retranslate() override;

private:
    ViewHost& m_host;
    QLabel* m_welcome;
    QLabel* m_click;
    QPushButton* m_openExample;
    QLabel* m_openExampleExpl;
    QPushButton* m_createEmpty;
    QLabel* m_createEmptyExpl;
    QPushButton* m_openExisting;
    QLabel* m_openExistingExpl;
};

} // namespace horvik::app
