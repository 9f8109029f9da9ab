#pragma once

#include "app/views/View.h"
#include "core/shell/ViewTable.h"

#include <QLabel>
#include <QWidget>

#include <vector>

class QGroupBox;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace horvik::core {
class Plan;
}

namespace horvik::app {

class ViewHost;

/// A label that reports clicks: one line of the main view's notices.
class NoticeLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    void setClickable(bool on);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_clickable = false;
};

/// The main view (view 2): four blocks of buttons that lead to the other views, the notices (the running
/// session, due to-do items) and the current user. A button whose view the program does not offer is left
/// out, and so is a block left without buttons.
class TMain : public QWidget, public View {
    Q_OBJECT
public:
    static constexpr ViewTraits kTraits{
        .tag = core::viewtag::kMain,
        .captionKey = "menu.Main1",
        .menuItem = "Main1",
        .shortcutDigit = 1,
        .backKey = "views.Main",
        .bars = Bar::None,
        .content = ViewContent::Centred,
        .duePanel = false,
        .userFilter = UserFilter::OnlyMe,
        .treeOptions = false,
        .ownSplitHeights = false,
    };

    explicit TMain(ViewHost& host, QWidget* parent = nullptr);

    const ViewTraits& traits() const override { return kTraits; }
    void build(ViewFrame& frame) override;
    void teardown(ViewFrame& frame) override;
    void refresh() override;
    void retranslate() override;

    /// The notice texts as shown (for the window's own checks and tests).
    QStringList noticeTexts() const;

Q_SIGNALS:
    void selectTodoRequested(core::Plan* item);

private:
    struct Block {
        QGroupBox* box;
        const char* key;
    };
    struct Button {
        QPushButton* button;
        const char* key;
        int tag;
    };

    void updateButtons();

    ViewHost& m_host;
    std::vector<Block> m_blocks;
    std::vector<Button> m_buttons;
    QScrollArea* m_noticeArea;
    QWidget* m_noticeList;
    QVBoxLayout* m_noticeLayout;
    QLabel* m_user;
    QPushButton* m_selectUser;
    QPushButton* m_toAdmin;
};

} // namespace horvik::app
