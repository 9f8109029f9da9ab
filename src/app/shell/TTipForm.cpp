/*
 * Shows one tip page at a time in a non-modal, always-on-top dialog with a show-at-start box and
 * Next and Close buttons. core::AppTips holds the tip state: the box writes setShowAtStart, Next
 * advances and shows the new tip, and showCurrentTip asks nextTipPage for the page at the clock's
 * current time. The constructor sets no texts or page; fill sets both and syncs the box with the
 * stored state.
 */
#include "app/shell/TTipForm.h"

#include "app/controls/QXHtml.h"
#include "app/lists/AppTexts.h"
#include "core/settings/AppTips.h"
#include "core/time/Clock.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace horvik::app {

TTipForm::TTipForm(const AppTexts& texts, core::AppTips& tips, const core::Clock& clock, QWidget* parent)
    : QDialog(parent), m_texts(texts), m_tips(tips), m_clock(clock) {
    setObjectName(QStringLiteral("TTipForm"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("ImagePanel"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    picture->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    picture->setContentsMargins(8, 12, 8, 8);
    m_viewer = new QXHtml(this);
    m_viewer->setObjectName(QStringLiteral("MainPanel"));

    ShowAtStartUp = new QCheckBox(this);
    ShowAtStartUp->setObjectName(QStringLiteral("ShowAtStartUp"));
    NextTipButton = new QPushButton(this);
    NextTipButton->setObjectName(QStringLiteral("NextTipButton"));
    // The filter lets eventFilter catch Ctrl+O while Next has focus.
    NextTipButton->installEventFilter(this);
    CloseButton = new QPushButton(this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setDefault(true);

    auto* upper = new QHBoxLayout;
    upper->addWidget(picture);
    upper->addWidget(m_viewer, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ShowAtStartUp);
    bottom->addStretch(1);
    bottom->addWidget(NextTipButton);
    bottom->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(upper, 1);
    layout->addLayout(bottom);

    // Every toggle, including one caused by fill, is written straight to the tip state.
    connect(ShowAtStartUp, &QCheckBox::toggled, this, [this](bool on) { m_tips.setShowAtStart(on); });
    connect(NextTipButton, &QPushButton::clicked, this, [this] {
        m_tips.advance();
        showCurrentTip();
    });
    // Closes without accepting; since the dialog is non-modal, nothing waits on a result.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    resize(660, 380);
}

void TTipForm::setExternalOpener(std::function<bool(const std::string&)> opener) {
    m_viewer->setExternalOpener(std::move(opener));
}

void TTipForm::fill() {
    setWindowTitle(m_texts.keyText("tips.hvk"));
    ShowAtStartUp->setText(m_texts.keyText("tips.ShowAtStartUp"));
    NextTipButton->setText(m_texts.keyText("tips.Next"));
    CloseButton->setText(m_texts.keyText("Close"));
    // The box is set after the page is shown. If this changes the box, the toggled signal writes
    // the same stored value back.
    showCurrentTip();
    ShowAtStartUp->setChecked(m_tips.state().showAtStart);
}

void TTipForm::showCurrentTip() {
    // The page comes from nextTipPage for the clock's current time, and its string is read as
    // UTF-8.
    m_viewer->open(QString::fromStdString(m_tips.nextTipPage(m_clock.now())), true);
}

bool TTipForm::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+O on "Next tip" makes the tip due again at the next start (for trying the start-up tip).
    if (watched == NextTipButton && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Matches Ctrl alone, so Ctrl+Shift+O does not match. The event is consumed so the button
        // never sees it.
        if (key->key() == Qt::Key_O && key->modifiers() == Qt::ControlModifier) {
            m_tips.makeDueAgain(m_clock.now());
            return true;
        }
    }
    // All other events go on to normal handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace horvik::app
