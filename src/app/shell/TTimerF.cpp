/*
 * Runs a small frameless, always-on-top tool window that shows a time string in a bold, centred
 * label. setTime changes the label and widens the window when the text needs more room. A mouse
 * press records where in the window it landed, and moving with the left button shifts the window
 * by the offset from that point. A right click pops up whatever menu was set from outside.
 */
#include "app/shell/TTimerF.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace horvik::app {

namespace {
constexpr int kMinimumWidth = 30;
// 6 in total, so 3 px on each side.
constexpr int kMargin = 6; // around the label, as width and height
} // namespace

TTimerF::TTimerF() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TTimerF"));
    setWindowTitle(QStringLiteral("Horvik"));
    // Showing the window does not take focus from the active window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setFrameShape(QFrame::Box);
    m_panel->setAutoFillBackground(true);
    layout->addWidget(m_panel);
    auto* inner = new QVBoxLayout(m_panel);
    inner->setContentsMargins(kMargin / 2, kMargin / 2, kMargin / 2, kMargin / 2);
    m_timeL = new QLabel(QStringLiteral("0:00"), m_panel);
    m_timeL->setObjectName(QStringLiteral("TimeL"));
    m_timeL->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    m_timeL->setFont(font);
    // Presses reach the window, which drags itself.
    m_timeL->setAttribute(Qt::WA_TransparentForMouseEvents);
    inner->addWidget(m_timeL);
    m_timeL->clear();
    // Starts empty and fixed in size: 30 px wide, and as tall as the label's size hint plus 6.
    // setTime only ever raises the width.
    setFixedSize(kMinimumWidth, m_timeL->sizeHint().height() + kMargin);
}

void TTimerF::setTime(const QString& text) {
    // The same text causes no relayout.
    if (m_timeL->text() == text) {
        return;
    }
    m_timeL->setText(text);
    const int wanted = m_timeL->sizeHint().width() + kMargin;
    // The window only grows. At 30 px wide, a text whose hint is 52 px wants 58, so the window
    // becomes 58; a shorter later text keeps it at 58.
    if (wanted > width()) {
        setFixedWidth(wanted);
    }
}

QString TTimerF::time() const {
    return m_timeL->text();
}

void TTimerF::setHint(const QString& text) {
    setToolTip(text);
}

void TTimerF::keepOnTop() {
    if (isVisible()) {
        raise();
    }
}

void TTimerF::mousePressEvent(QMouseEvent* event) {
    // The position is relative to the window, not the screen.
    m_dragOrigin = event->position().toPoint();
    event->accept();
}

void TTimerF::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) != 0) {
        // Moves by how far the cursor moved from the press point, which keeps that point under the
        // cursor.
        move(pos() + event->position().toPoint() - m_dragOrigin);
    }
    event->accept();
}

void TTimerF::contextMenuEvent(QContextMenuEvent* event) {
    // Without a menu, a right click does nothing.
    if (m_menu != nullptr) {
        m_menu->popup(event->globalPos());
    }
}

} // namespace horvik::app
