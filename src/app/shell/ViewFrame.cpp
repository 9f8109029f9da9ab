/*
 * Builds the frame every view is placed in and switches its content area between a centred form
 * and the split upper and lower layout. The constructor stacks the caption bar, the bars area, the
 * content area and the due slot; the content area holds both the centre grid and the split area,
 * and showCentred and showSplit each show one and hide the other. Splitter moves reach callers as
 * upperHeightChanged through a document listener on the splitter's notifier. The static save and
 * restore functions match panels to settings entries by their slot numbers.
 */
#include "app/shell/ViewFrame.h"

#include "app/lists/QXSplitter.h"
#include "app/shell/ZolPanel.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace horvik::app {

namespace {
constexpr int kDuePanelHeight = 80;
} // namespace

QLayout* ViewFrame::upperLayout() {
    // Views built later reuse the same layout, so one is made only while the upper area has none.
    if (m_upper->layout() == nullptr) {
        auto* layout = new QVBoxLayout(m_upper);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    return m_upper->layout();
}

ViewFrame::ViewFrame(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ViewFrame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_viewPanel = new QWidget(this);
    m_viewPanel->setObjectName(QStringLiteral("ViewPanel"));
    m_viewPanel->setAutoFillBackground(true);
    m_viewPanel->setBackgroundRole(QPalette::Mid);
    auto* captionRow = new QHBoxLayout(m_viewPanel);
    captionRow->setContentsMargins(8, 3, 3, 3);
    m_caption = new QLabel(m_viewPanel);
    m_caption->setObjectName(QStringLiteral("ViewCaption"));
    QFont bold = m_caption->font();
    bold.setBold(true);
    // The caption is one quarter larger than the base font, e.g. 10 points becomes 12.5.
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    m_caption->setFont(bold);
    captionRow->addWidget(m_caption, 1);

    m_navPanel = new QWidget(m_viewPanel);
    m_navPanel->setObjectName(QStringLiteral("NavPanel"));
    auto* nav = new QHBoxLayout(m_navPanel);
    nav->setContentsMargins(3, 0, 0, 0);
    nav->setSpacing(5);
    m_extra = new QPushButton(m_navPanel);
    m_extra->setObjectName(QStringLiteral("ExtraNav"));
    m_back = new QPushButton(m_navPanel);
    m_back->setObjectName(QStringLiteral("BackButton"));
    m_toMain = new QPushButton(m_navPanel);
    m_toMain->setObjectName(QStringLiteral("ToMainButton"));
    nav->addWidget(m_extra);
    nav->addSpacing(3); // the extra button keeps a wider gap to the others
    nav->addWidget(m_back);
    nav->addWidget(m_toMain);
    captionRow->addWidget(m_navPanel, 0);
    // The buttons stay hidden until setNavigation or setExtraNavigation turns them on.
    m_extra->hide();
    m_back->hide();
    m_toMain->hide();
    connect(m_extra, &QPushButton::clicked, this, &ViewFrame::extraRequested);
    connect(m_back, &QPushButton::clicked, this, &ViewFrame::backRequested);
    connect(m_toMain, &QPushButton::clicked, this, &ViewFrame::toMainRequested);
    layout->addWidget(m_viewPanel);

    auto* barsHolder = new QWidget(this);
    barsHolder->setObjectName(QStringLiteral("BarsArea"));
    m_bars = new QVBoxLayout(barsHolder);
    m_bars->setContentsMargins(0, 0, 0, 0);
    m_bars->setSpacing(0);
    layout->addWidget(barsHolder);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("ContentArea"));
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    m_centreHolder = new QWidget(m_content);
    m_centreHolder->setObjectName(QStringLiteral("CentreArea"));
    m_centreGrid = new QGridLayout(m_centreHolder);
    // Rows and columns 0 and 2 take all spare space, so the form placed in cell (1,1) stays in the
    // middle at any window size.
    m_centreGrid->setRowStretch(0, 1);
    m_centreGrid->setRowStretch(2, 1);
    m_centreGrid->setColumnStretch(0, 1);
    m_centreGrid->setColumnStretch(2, 1);
    content->addWidget(m_centreHolder);

    m_splitArea = new QWidget(m_content);
    m_splitArea->setObjectName(QStringLiteral("SplitArea"));
    auto* split = new QVBoxLayout(m_splitArea);
    split->setContentsMargins(0, 0, 0, 0);
    split->setSpacing(0);
    m_upper = new QWidget(m_splitArea);
    m_upper->setObjectName(QStringLiteral("UpperPanel"));
    m_splitter = new QXSplitterVert(m_splitArea);
    m_splitter->setObjectName(QStringLiteral("UpperLowerSplitter"));
    m_lower = new QWidget(m_splitArea);
    m_lower->setObjectName(QStringLiteral("LowerPanel"));
    // The upper area keeps a fixed height that the splitter moves; the lower area takes the rest.
    split->addWidget(m_upper);
    split->addWidget(m_splitter);
    split->addWidget(m_lower, 1);
    content->addWidget(m_splitArea);
    m_splitArea->hide();
    // Fires whenever the splitter's notifier reports a change and passes on the height as
    // upperHeight() computes it.
    m_splitListener = std::make_unique<DocListener>([this] { Q_EMIT upperHeightChanged(upperHeight()); });
    m_splitListener->attach(m_splitter->notifier());
    layout->addWidget(m_content, 1);

    m_dueSlot = new QWidget(this);
    m_dueSlot->setObjectName(QStringLiteral("DueSlot"));
    m_dueSlot->setFixedHeight(kDuePanelHeight);
    m_dueSlot->hide();
    layout->addWidget(m_dueSlot);
}

void ViewFrame::setCaption(const QString& caption) {
    m_caption->setText(caption);
}

QString ViewFrame::caption() const {
    return m_caption->text();
}

void ViewFrame::setNavigation(bool showBack, const QString& backCaption, bool showToMain) {
    m_back->setText(backCaption);
    m_back->setVisible(showBack);
    m_toMain->setVisible(showToMain);
}

void ViewFrame::setExtraNavigation(const QString& caption) {
    m_extra->setText(caption);
    // An empty caption hides the extra button; any text shows it.
    m_extra->setVisible(!caption.isEmpty());
}

void ViewFrame::setToMainCaption(const QString& caption) {
    m_toMain->setText(caption);
}

ViewFrame::~ViewFrame() {
    // Releases the listener while the splitter it is attached to, a child widget, still exists.
    m_splitListener.reset();
}

void ViewFrame::showCentred(QWidget* form) {
    // Any previous form is handed back first, so the grid holds at most one form.
    clearCentred();
    m_splitArea->hide();
    m_centred = form;
    m_centreGrid->addWidget(form, 1, 1);
    form->show();
    m_centreHolder->show();
}

void ViewFrame::clearCentred() {
    if (m_centred != nullptr) {
        m_centreGrid->removeWidget(m_centred);
        m_centred->hide();
        // Unparenting keeps the frame's destruction from deleting a form it does not own.
        m_centred->setParent(nullptr);
        m_centred = nullptr;
    }
}

void ViewFrame::showSplit(bool withLower) {
    clearCentred();
    m_centreHolder->hide();
    m_splitArea->show();
    m_splitter->setVisible(withLower);
    m_lower->setVisible(withLower);
    if (withLower) {
        const int available = availableHeight();
        // The upper area starts at six tenths of the content height, e.g. 500 pixels give 300;
        // setUpperHeight then clamps it.
        setUpperHeight(available * 6 / 10);
    } else {
        // Without a lower area the fixed height is lifted so the upper area can fill the whole
        // content area.
        m_upper->setMinimumHeight(0);
        m_upper->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

int ViewFrame::availableHeight() const {
    return m_content->height();
}

void ViewFrame::setUpperHeight(int height) {
    if (m_lower->isHidden()) {
        return; // the upper area fills the content area
    }
    // The upper area gets at most what the splitter leaves, e.g. content 500 and splitter 6 give
    // 494, so a request of 600 becomes 494 and a negative one becomes 0.
    const int most = std::max(0, availableHeight() - m_splitter->height());
    m_upper->setFixedHeight(std::clamp(height, 0, most));
}

int ViewFrame::upperHeight() const {
    // Before the next layout the fixed height is what the upper area is about to get.
    return m_upper->minimumHeight() == m_upper->maximumHeight() ? m_upper->minimumHeight() : m_upper->height();
}

void ViewFrame::settleLayout() {
    // A widget added to a layout of a visible parent is shown only by a queued call; show it now (unless it
    // was hidden on purpose), then lay out parents before children so each layout has its widget's final size.
    for (QWidget* w : findChildren<QWidget*>()) {
        const bool hiddenOnPurpose = w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->isHidden();
        // Windows are skipped, and so are widgets whose parent is still hidden, since showing them
        // would not make them appear.
        if (!w->isWindow() && !hiddenOnPurpose && !w->isVisible() && w->parentWidget()->isVisible()) {
            w->show();
        }
    }
    // The frame's own layout settles first, so the child layouts start from the sizes it hands
    // out.
    layout()->activate();
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->layout() != nullptr && w->isVisible()) {
            w->layout()->activate();
        }
    }
}

void ViewFrame::savePanelStates(const std::vector<ZolPanel*>& panels, std::vector<std::string>& states) {
    for (const ZolPanel* panel : panels) {
        // Panels without a slot are not kept between runs.
        if (panel->slot() < 0) {
            continue;
        }
        const auto slot = static_cast<std::size_t>(panel->slot());
        if (states.size() <= slot) {
            // Growing the list fills skipped slots with empty blobs, e.g. a panel in slot 3 with
            // two stored entries makes four, the third one empty.
            states.resize(slot + 1);
        }
        // Two panels with the same slot leave the later panel's state.
        states[slot] = panel->saveState();
    }
}

void ViewFrame::restorePanelStates(const std::vector<ZolPanel*>& panels, const std::vector<std::string>& states) {
    for (ZolPanel* panel : panels) {
        if (panel->slot() < 0) {
            continue;
        }
        const auto slot = static_cast<std::size_t>(panel->slot());
        // A slot past the stored list gets an empty blob, which gives the panel its default size;
        // restoreState ignores a panel that was already restored.
        panel->restoreState(slot < states.size() ? std::string_view(states[slot]) : std::string_view());
    }
}

void ViewFrame::keyPressEvent(QKeyEvent* event) {
    // Escape with a modifier held, and every other key, goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Back wins when both buttons are shown.
        if (m_back->isVisible()) {
            m_back->click();
            return;
        }
        if (m_toMain->isVisible()) {
            m_toMain->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

} // namespace horvik::app
