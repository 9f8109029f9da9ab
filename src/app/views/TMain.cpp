/*
 * Builds the main view as a widget. It shows a two-by-two grid of group boxes whose buttons jump
 * to other views through the host, a scrolling column of notice lines, and a bottom row with the
 * current user and buttons to choose a user or open administration. The constructor only creates
 * and wires the widgets, and its closing retranslate fills in the texts and then calls refresh.
 * build hides what the host does not offer before centring the widget in the frame. refresh
 * deletes and rebuilds every notice line each time, so no notice widget outlives one refresh.
 */
#include "app/views/TMain.h"

#include "app/lists/AppTexts.h"
#include "app/lists/StandardIcons.h"
#include "app/shell/ViewFrame.h"
#include "app/views/ViewHost.h"
#include "core/model/AdvTimerFile.h"
#include "core/shell/MainNotices.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace horvik::app {

namespace {

// The icon's edge length in pixels. With kTextIndent of 23 it leaves a 7-pixel gap, so each notice
// text starts 23 pixels from the icon's left edge.
constexpr int kIconSize = 16;
constexpr int kTextIndent = 23; // the notice text starts this far right of the icon's left edge

// block indexes kBlockKeys and m_blocks and must be 0 to 3. tag is the view passed to goToView.
struct ButtonDef {
    const char* key;
    int tag;
    int block;
};

// The blocks and the views their buttons lead to.
constexpr const char* kBlockKeys[] = {"main.timesp", "main.planning", "main.info", "main.projdata"};
// Within a block, buttons appear in this order, top to bottom.
constexpr ButtonDef kButtonDefs[] = {
    {"main.timerec", core::viewtag::kTimeRecording, 0},
    {"main.mane", core::viewtag::kManualEntry, 0},
    {"main.todo", core::viewtag::kTodo, 1},
    {"main.cal", core::viewtag::kCalendar, 1},
    {"main.sessions", core::viewtag::kSessionList, 2},
    {"main.timesheets", core::viewtag::kTimesheets, 2},
    {"main.act", core::viewtag::kActivity, 2},
    {"main.stat", core::viewtag::kStatistics, 2},
    {"main.files", core::viewtag::kRelated, 3},
};

QString objectNameOf(const char* key) {
    // "main.timerec" -> "timerec"
    const QString k = QString::fromLatin1(key);
    // If the key has no dot, indexOf gives -1 and mid(0) returns the whole key.
    return k.mid(k.indexOf(QLatin1Char('.')) + 1);
}

} // namespace

void NoticeLabel::setClickable(bool on) {
    m_clickable = on;
    // The pointing cursor marks a notice that leads somewhere. Unclickable ones keep the arrow.
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void NoticeLabel::mousePressEvent(QMouseEvent* event) {
    // Only a left press on a clickable label is consumed as a click. Every other press gets
    // QLabel's usual handling.
    if (m_clickable && event->button() == Qt::LeftButton) {
        Q_EMIT clicked();
        return;
    }
    QLabel::mousePressEvent(event);
}

TMain::TMain(ViewHost& host, QWidget* parent) : QWidget(parent), m_host(host) {
    setObjectName(QStringLiteral("TMain"));
    setMinimumWidth(460);
    auto* layout = new QVBoxLayout(this);

    auto* blocks = new QGridLayout();
    // i / 2 and i % 2 give rows and columns: blocks 0 and 1 fill the top row, and blocks 2 and 3
    // fill the bottom row.
    for (int i = 0; i < 4; ++i) {
        auto* box = new QGroupBox(this);
        box->setObjectName(objectNameOf(kBlockKeys[i]));
        // The layout is created here so box->layout() below is never null when buttons are added.
        new QVBoxLayout(box);
        blocks->addWidget(box, i / 2, i % 2);
        m_blocks.push_back({box, kBlockKeys[i]});
    }
    for (const ButtonDef& def : kButtonDefs) {
        QGroupBox* box = m_blocks[static_cast<std::size_t>(def.block)].box;
        auto* button = new QPushButton(box);
        button->setObjectName(objectNameOf(def.key));
        box->layout()->addWidget(button);
        // The tag is copied into the lambda, so each button keeps its own target view.
        const int target = def.tag;
        connect(button, &QPushButton::clicked, this, [this, target] { m_host.goToView(target); });
        m_buttons.push_back({button, def.key, def.tag});
    }
    layout->addLayout(blocks);

    m_noticeArea = new QScrollArea(this);
    m_noticeArea->setObjectName(QStringLiteral("NoticeArea"));
    m_noticeArea->setWidgetResizable(true);
    m_noticeArea->setMinimumHeight(120);
    m_noticeList = new QWidget(m_noticeArea);
    m_noticeList->setObjectName(QStringLiteral("NoticeList"));
    m_noticeLayout = new QVBoxLayout(m_noticeList);
    // This stretch is always the last item. refresh inserts lines above it and never removes it,
    // so the notices stay packed at the top.
    m_noticeLayout->addStretch(1);
    m_noticeArea->setWidget(m_noticeList);
    layout->addWidget(m_noticeArea, 1);

    auto* bottom = new QHBoxLayout();
    m_user = new QLabel(this);
    m_user->setObjectName(QStringLiteral("UserL"));
    m_selectUser = new QPushButton(this);
    m_selectUser->setObjectName(QStringLiteral("SelUser"));
    connect(m_selectUser, &QPushButton::clicked, this, [this] { m_host.selectUser(); });
    m_toAdmin = new QPushButton(this);
    m_toAdmin->setObjectName(QStringLiteral("ToAdmin"));
    connect(m_toAdmin, &QPushButton::clicked, this, [this] { m_host.goToView(core::viewtag::kAdmin); });
    bottom->addWidget(m_user, 1);
    bottom->addWidget(m_selectUser);
    bottom->addWidget(m_toAdmin);
    layout->addLayout(bottom);

    retranslate();
}

// Button visibility is checked on every build, since the host may offer different views between
// builds.
void TMain::build(ViewFrame& frame) {
    updateButtons();
    refresh();
    frame.showCentred(this);
}

void TMain::teardown(ViewFrame& frame) {
    frame.clearCentred();
}

void TMain::updateButtons() {
    for (const Button& b : m_buttons) {
        b.button->setVisible(m_host.viewAvailable(b.tag));
    }
    for (const Block& block : m_blocks) {
        bool any = false;
        for (const Button& b : m_buttons) {
            // Buttons were created with their block's box as parent, which is how each button is
            // matched to its block. A block with no available view is hidden.
            any = any || (b.button->parentWidget() == block.box && m_host.viewAvailable(b.tag));
        }
        block.box->setVisible(any);
    }
    m_toAdmin->setVisible(m_host.viewAvailable(core::viewtag::kAdmin));
}

void TMain::refresh() {
    // The notices are rebuilt from the document on every refresh.
    while (m_noticeLayout->count() > 1) {
        QLayoutItem* item = m_noticeLayout->takeAt(0);
        // Deleting the line widget also deletes its icon and label children, and with them their
        // click connections.
        delete item->widget();
        delete item;
    }
    const AppTexts& texts = m_host.texts();
    const auto translate = [&texts](const std::string& key) { return texts.translate(key); };
    // The lambda lets the core code translate notice texts through AppTexts without knowing that
    // type.
    const auto notices = core::mainNotices(m_host.document(), m_host.today(), translate);
    int row = 0;
    for (const core::MainNotice& notice : notices) {
        auto* line = new QWidget(m_noticeList);
        line->setObjectName(QStringLiteral("NoticeLine"));
        auto* lineLayout = new QHBoxLayout(line);
        lineLayout->setContentsMargins(0, 0, 0, 0);
        lineLayout->setSpacing(kTextIndent - kIconSize);
        auto* icon = new QLabel(line);
        const bool running = notice.kind == core::MainNotice::Kind::RunningSession;
        const QStyle::StandardPixmap pixmap = running ? QStyle::SP_MediaPlay : QStyle::SP_MessageBoxWarning;
        icon->setPixmap(keptStandardIcon(*style(), pixmap).pixmap(kIconSize, kIconSize));
        icon->setFixedSize(kIconSize, kIconSize);
        icon->setAlignment(Qt::AlignTop);
        auto* text = new NoticeLabel(toQt(notice.text), line);
        text->setObjectName(QStringLiteral("Notice"));
        text->setWordWrap(true);
        lineLayout->addWidget(icon, 0, Qt::AlignTop);
        lineLayout->addWidget(text, 1);
        // A running-session notice leads to time recording. Every other notice leads to the to-do
        // view.
        const int target = running ? core::viewtag::kTimeRecording : core::viewtag::kTodo;
        // A click is only emitted when the target view is offered. Otherwise the connection below
        // stays idle.
        text->setClickable(m_host.viewAvailable(target));
        if (running) {
            connect(text, &NoticeLabel::clicked, this, [this, target] { m_host.goToView(target); });
        } else {
            core::Plan* item = notice.item;
            // The plan pointer is only held for as long as this label exists, which is until the
            // next refresh.
            connect(text, &NoticeLabel::clicked, this, [this, item] { Q_EMIT selectTodoRequested(item); });
        }
        // row++ inserts the lines in the order mainNotices returned, all above the stretch.
        m_noticeLayout->insertWidget(row++, line);
    }

    const core::AdvTimerFile& doc = m_host.document();
    const core::Category* user = doc.currentUser();
    m_user->setText(user != nullptr ? texts.keyText("main.user") + QStringLiteral(": ") + toQt(user->name())
                                    : texts.keyText("main.nouser"));
    // A database without a users tree has no users to choose from.
    m_user->setVisible(doc.usersTree() != nullptr);
    m_selectUser->setVisible(doc.usersTree() != nullptr);
}

void TMain::retranslate() {
    const AppTexts& texts = m_host.texts();
    for (const Block& block : m_blocks) {
        block.box->setTitle(texts.keyText(block.key));
    }
    for (const Button& b : m_buttons) {
        b.button->setText(texts.keyText(b.key));
    }
    m_selectUser->setText(texts.keyText("main.SelUser"));
    m_toAdmin->setText(texts.keyText("main.ToAdmin"));
    // Notices contain translated text, so they are rebuilt in the new language as well.
    refresh();
}

QStringList TMain::noticeTexts() const {
    QStringList out;
    // This finds the notice labels by object name, searching all descendants of the notice list.
    for (const NoticeLabel* label : m_noticeList->findChildren<NoticeLabel*>(QStringLiteral("Notice"))) {
        out << label->text();
    }
    return out;
}

} // namespace horvik::app
