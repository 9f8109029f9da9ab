#pragma once

#include "app/shell/DocListener.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLayout;
class QPushButton;
class QVBoxLayout;
class QGridLayout;

namespace horvik::app {

class QXSplitterVert;
class ZolPanel;

/// The fixed frame every view is built into: the caption bar with the navigation buttons, the fixed bars,
/// the content area (an upper area for the category trees and a lower panel, with a splitter between them,
/// or one form centred in it), and the slot for the due panel at the bottom.
class ViewFrame : public QWidget {
    Q_OBJECT
public:
    explicit ViewFrame(QWidget* parent = nullptr);
    ~ViewFrame() override;

    void setCaption(const QString& caption);
    QString caption() const;

    /// The navigation buttons: "back" with its caption, "to main", and the extra button (hidden when its
    /// caption is empty). Escape presses "back" when it is shown, else "to main".
    void setNavigation(bool showBack, const QString& backCaption, bool showToMain);
    void setExtraNavigation(const QString& caption);
    void setToMainCaption(const QString& caption);
    QPushButton* backButton() const { return m_back; }
    QPushButton* toMainButton() const { return m_toMain; }
    QPushButton* extraButton() const { return m_extra; }

    /// Where views put their fixed bars (top to bottom).
    QVBoxLayout* bars() const { return m_bars; }

    /// Shows one form centred in the content area (the main view and the start screen); it stays centred when
    /// the window is resized. The frame does not own the form: clearCentred() hands it back unparented.
    void showCentred(QWidget* form);
    void clearCentred();
    QWidget* centredForm() const { return m_centred; }

    /// The split content area of views with category trees: the upper area, and below a splitter the lower
    /// area when the view has one (else the upper area takes all the height).
    void showSplit(bool withLower = true);
    QWidget* upperArea() const { return m_upper; }
    /// The upper area's layout: the views stack their widgets in it top to bottom, edge to edge. Made on
    /// first use and kept for the views built after it.
    QLayout* upperLayout();
    QWidget* lowerArea() const { return m_lower; }
    QXSplitterVert* splitter() const { return m_splitter; }
    /// Height of the content area the upper and lower areas share.
    int availableHeight() const;
    void setUpperHeight(int height);
    int upperHeight() const;

    /// Lays out what a view just built, so its panels have their sizes before their states are restored.
    void settleLayout();

    /// The due panel's place at the bottom of the window, 80 pixels high.
    QWidget* dueSlot() const { return m_dueSlot; }

    /// Saves the state of every panel with a slot into `states` (adding empty blobs up to the slot).
    static void savePanelStates(const std::vector<ZolPanel*>& panels, std::vector<std::string>& states);
    /// Restores every panel with a slot from its blob; a panel without a stored blob gets its default size.
    static void restorePanelStates(const std::vector<ZolPanel*>& panels, const std::vector<std::string>& states);

Q_SIGNALS:
    void backRequested();
    void toMainRequested();
    void extraRequested();
    /// The user moved the splitter between the upper and lower areas.
    void upperHeightChanged(int height);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* m_viewPanel;
    QLabel* m_caption;
    QWidget* m_navPanel;
    QPushButton* m_extra;
    QPushButton* m_back;
    QPushButton* m_toMain;
    QVBoxLayout* m_bars;
    QWidget* m_content;
    QWidget* m_centreHolder;
    QGridLayout* m_centreGrid;
    QWidget* m_centred = nullptr;
    QWidget* m_splitArea;
    QXSplitterVert* m_splitter;
    QWidget* m_upper;
    QWidget* m_lower;
    QWidget* m_dueSlot;
    std::unique_ptr<DocListener> m_splitListener;
};

} // namespace horvik::app
