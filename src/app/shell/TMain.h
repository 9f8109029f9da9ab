#pragma once

#include "app/shell/ShellView.h"

#include <QLabel>
#include <QWidget>

#include <functional>
#include <vector>

class QGroupBox;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace horvik::core {
class AdvTimerFile;
class Plan;
} // namespace horvik::core

namespace horvik::app {

class AppTexts;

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
class TMain : public QWidget, public ShellView {
    Q_OBJECT
public:
    TMain(core::AdvTimerFile& document, const AppTexts& texts, std::function<bool(int)> viewAvailable,
          std::function<double()> today, QWidget* parent = nullptr);

    int tag() const override;
    void build(ViewFrame& frame) override;
    void teardown(ViewFrame& frame) override;
    void refresh() override;
    void retranslate() override;

    /// The notice texts as shown (for the window's own checks and tests).
    QStringList noticeTexts() const;

Q_SIGNALS:
    void goToViewRequested(int tag);
    void selectTodoRequested(core::Plan* item);
    /// "Select user": the window lets the user pick a category of the users tree.
    void selectUserRequested();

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

    core::AdvTimerFile& m_doc;
    const AppTexts& m_texts;
    std::function<bool(int)> m_viewAvailable;
    std::function<double()> m_today;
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
