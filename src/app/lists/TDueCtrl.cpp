/*
 * Shows the reminder messages as a scrolling column of rows, each an icon beside a wrapped text
 * that turns a left click into a signal. The constructor builds the inner list widget with a
 * vertical layout that ends in a stretch, then calls refresh. refresh deletes every row before
 * that stretch and asks core::dueMessages for the document's messages as of m_today(). It then
 * inserts one panel per message above the stretch. A running-session message emits
 * runningSessionClicked and any other emits itemClicked with its item gid, while messages() reads
 * the texts back by object name.
 */
#include "app/lists/TDueCtrl.h"

#include "app/lists/AppTexts.h"
#include "app/lists/TreeImages.h"
#include "core/lists/PlanTexts.h"
#include "core/model/AdvTimerFile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace horvik::app {

namespace {

// Image indices passed to m_images.pixmap: the first for a running-session message, the second for
// every other kind.
constexpr int kRunningImage = 1;
constexpr int kDueImage = 14;
// Distance from a panel's left edge to its text; refresh derives the row spacing from it.
constexpr int kTextIndent = 23;
constexpr int kGap = 3;

/// A message's text: it carries the click.
class DueLabel : public QLabel {
public:
    DueLabel(const QString& text, std::function<void()> clicked, QWidget* parent)
        : QLabel(text, parent), m_clicked(std::move(clicked)) {
        setWordWrap(true);
        // Plain text, so a message's characters are shown literally and never read as rich-text
        // markup.
        setTextFormat(Qt::PlainText);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(16);
    }

protected:
    // Only the left button runs the callback and consumes the press; every other button keeps
    // QLabel's default handling.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            // The window answers with a queued switch of view, so this label outlives the call.
            m_clicked();
            return;
        }
        QLabel::mousePressEvent(event);
    }

private:
    std::function<void()> m_clicked;
};

} // namespace

TDueCtrl::TDueCtrl(core::AdvTimerFile& document, const TreeImages& images, std::function<double()> today,
                   QWidget* parent)
    : QScrollArea(parent), m_document(document), m_images(images), m_today(std::move(today)) {
    setObjectName(QStringLiteral("TDueCtrl"));
    setWidgetResizable(true);
    setFrameShape(QFrame::StyledPanel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list = new QWidget(this);
    m_list->setObjectName(QStringLiteral("DueList"));
    m_list->setBackgroundRole(QPalette::Button);
    m_list->setAutoFillBackground(true);
    m_layout = new QVBoxLayout(m_list);
    m_layout->setContentsMargins(0, kGap, 4, kGap);
    m_layout->setSpacing(kGap);
    // The stretch stays the layout's last item: refresh removes only what lies before it and
    // inserts rows ahead of it, so messages pack at the top.
    m_layout->addStretch(1);
    setWidget(m_list);
    refresh();
}

void TDueCtrl::refresh() {
    // Every item but the trailing stretch is taken out; deleting a panel widget also deletes its
    // icon and label children.
    while (m_layout->count() > 1) {
        QLayoutItem* item = m_layout->takeAt(0);
        delete item->widget();
        delete item;
    }
    int at = 0;
    for (const core::DueMessage& message : core::dueMessages(m_document, m_today())) {
        auto* panel = new QWidget(m_list);
        panel->setObjectName(QStringLiteral("DueMessage"));
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(3, 0, 0, 0);
        // The 3-pixel margin plus the icon width plus this spacing add up to kTextIndent, so the
        // text starts at the same x whatever TreeImages::kSize is.
        row->setSpacing(kTextIndent - 3 - TreeImages::kSize);
        auto* icon = new QLabel(panel);
        const bool running = message.kind == core::DueMessage::Kind::RunningSession;
        icon->setPixmap(m_images.pixmap(running ? kRunningImage : kDueImage));
        icon->setFixedSize(TreeImages::kSize, TreeImages::kSize);
        // The gid is copied so the callback keeps its own value after the loop's message is gone.
        const std::int32_t gid = message.itemGid;
        std::function<void()> clicked;
        if (running) {
            clicked = [this] { Q_EMIT runningSessionClicked(); };
        } else {
            clicked = [this, gid] { Q_EMIT itemClicked(gid); };
        }
        auto* text = new DueLabel(toQt(message.text), std::move(clicked), panel);
        text->setObjectName(QStringLiteral("DueText"));
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addWidget(text, 1);
        // at counts up from 0, so panels keep dueMessages' order and all stay above the stretch.
        m_layout->insertWidget(at++, panel);
    }
    // The due panel sorted the list by due date; the lists start again from their natural order.
    m_document.todoSort() = core::PlanSort{};
}

QStringList TDueCtrl::messages() const {
    QStringList out;
    // Looking up by the DueText object name skips the icon labels, which have no name.
    for (const QLabel* label : m_list->findChildren<QLabel*>(QStringLiteral("DueText"))) {
        out << label->text();
    }
    return out;
}

} // namespace horvik::app
