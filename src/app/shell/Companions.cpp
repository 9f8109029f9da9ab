/*
 * Runs the main window's companions: the notification-area icon with its popup menu and balloons,
 * and the small timer window kept on top. Companions is a child of the window and takes the tray
 * icon as its own child, so both go when the window does. Four timers drive it: a short delay
 * before the first balloon after minimising, the repeating reminder balloon set from the options,
 * the timer window's refresh, and the delayed tip of the day. The tray icon and the timer window
 * share one popup menu; the entries between its two separators are rebuilt from the document each
 * time it opens.
 */
#include "app/shell/Companions.h"

#include "app/lists/AppTexts.h"
#include "app/shell/TATL.h"
#include "app/shell/TTimerF.h"
#include "app/shell/TimeRecorder.h"
#include "app/shell/TrayIcon.h"
#include "core/settings/Options.h"
#include "core/shell/TrayMenu.h"
#include "core/shell/ViewTable.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace horvik::app {

namespace {

constexpr int kTrayDelay = 300;          // from minimising to the first balloon
constexpr int kBalloonShown = 8000;      // the desktop withdraws a balloon after this
// Four refreshes a minute, while the window's time only changes by the minute.
constexpr int kTimerTopInterval = 15000; // the timer window's time is in minutes
constexpr int kTipDelay = 200;
// Converts the reminder option's minutes into milliseconds: 30 gives an interval of 1,800,000 ms.
constexpr int kMsPerMinute = 60000;

QTimer* namedTimer(QObject* parent, const char* name, int interval, bool singleShot) {
    auto* timer = new QTimer(parent);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval);
    timer->setSingleShot(singleShot);
    return timer;
}

} // namespace

Companions::Companions(TATL& window, TrayIcon* tray)
    : QObject(&window), m_window(window), m_tray(tray), m_timerWindow(std::make_unique<TTimerF>()) {
    setObjectName(QStringLiteral("Companions"));
    m_tray->setParent(this);

    m_menu = new QMenu(&window);
    m_menu->setObjectName(QStringLiteral("TrayPopup"));
    m_closeHorvik = m_menu->addAction(QString());
    m_closeHorvik->setObjectName(QStringLiteral("CloseHorvik1"));
    // The dynamic entries live between these two separators; rebuildTrayMenu finds them by
    // position, so neither separator may be removed.
    m_dynamicAfter = m_menu->addSeparator();
    m_dynamicAfter->setObjectName(QStringLiteral("N9"));
    m_dynamicBefore = m_menu->addSeparator();
    m_dynamicBefore->setObjectName(QStringLiteral("N8"));
    m_openWindow = m_menu->addAction(QString());
    m_openWindow->setObjectName(QStringLiteral("OpenHorvikwindow1"));
    connect(m_menu, &QMenu::aboutToShow, this, &Companions::rebuildTrayMenu);
    // Queued: the menu has closed before the window is shown or closed.
    connect(m_closeHorvik, &QAction::triggered, this, &Companions::closeHorvik, Qt::QueuedConnection);
    connect(m_openWindow, &QAction::triggered, this, &Companions::openWindow, Qt::QueuedConnection);
    m_tray->setContextMenu(m_menu);
    connect(m_tray, &TrayIcon::activated, this, &Companions::openWindow);

    m_timerAction = new QAction(this); // worded with the View menu
    m_timerAction->setObjectName(QStringLiteral("MenuTopTimer"));
    m_timerAction->setCheckable(true);
    connect(m_timerAction, &QAction::toggled, this, &Companions::setTimerWindowVisible);
    m_timerWindow->setContextMenu(m_menu);

    m_trayTimer = namedTimer(this, "traytimer", kTrayDelay, true);
    connect(m_trayTimer, &QTimer::timeout, this, &Companions::showReminder);
    // Interval 0 and stopped until applyOptions sets the reminder period; a tick shows a balloon
    // only while the icon is in the tray.
    m_reminderTimer = namedTimer(this, "TrayUpdateTimer", 0, false);
    connect(m_reminderTimer, &QTimer::timeout, this, [this] {
        if (m_tray->isVisible()) {
            showReminder();
        }
    });
    // Started at once and stopped only by destroyTimerWindow; each tick rewrites the timer
    // window's time and raises the window on top again.
    m_timerTop = namedTimer(this, "TimerTop", kTimerTopInterval, false);
    connect(m_timerTop, &QTimer::timeout, this, [this] {
        refreshTimerWindow();
        if (m_timerWindow) {
            m_timerWindow->keepOnTop();
        }
    });
    m_timerTop->start();
    m_tipTimer = namedTimer(this, "TipTimer", kTipDelay, true);
    connect(m_tipTimer, &QTimer::timeout, this, [this] {
        if (m_showTip) {
            m_showTip();
        }
    });
}

Companions::~Companions() = default;

void Companions::applyOptions(const core::Options& options) {
    m_minToTray = options.minToTray;
    // A reminder period of 0 or less turns the reminder off.
    if (options.showReminder > 0) {
        m_reminderTimer->setInterval(options.showReminder * kMsPerMinute);
        m_reminderTimer->start();
    } else {
        m_reminderTimer->stop();
    }
}

// --- Notification area ---------------------------------------------------------------------------------------------

void Companions::retranslate() {
    const AppTexts& texts = m_window.texts();
    m_closeHorvik->setText(texts.keyText("tray.CloseHvk"));
    m_openWindow->setText(texts.keyText("tray.OpenHvk"));
}

void Companions::rebuildTrayMenu() {
    const AppTexts& texts = m_window.texts();
    const QList<QAction*> actions = m_menu->actions();
    // The indices come from a copy of the action list taken before any removal, so they stay valid
    // while entries are taken out.
    const qsizetype first = actions.indexOf(m_dynamicAfter) + 1;
    const qsizetype last = actions.indexOf(m_dynamicBefore);
    for (qsizetype i = first; i < last; ++i) {
        m_menu->removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    const core::TrayMenuTexts wording{texts.translate("tray.Start"), texts.translate("tray.Switch"),
                                      texts.translate("tray.StopActive")};
    for (core::TrayMenuEntry& entry : core::trayMenuEntries(m_window.document(), wording)) {
        auto* action = new QAction(toQt(entry.caption), m_menu);
        m_menu->insertAction(m_dynamicBefore, action);
        // An entry without a combination is the stop entry; every other entry starts its recent
        // combination.
        if (!entry.combination) {
            action->setObjectName(QStringLiteral("StopActive"));
            connect(
                action, &QAction::triggered, this, [this] { m_window.recorder().stop(); }, Qt::QueuedConnection);
            continue;
        }
        action->setObjectName(QStringLiteral("RecentCombination"));
        connect(
            action, &QAction::triggered, this,
            [this, combination = std::move(*entry.combination)] {
                // When the time recording view is current, starting a combination goes to that
                // view again; from any other view the view stays as it is.
                if (core::startCombination(m_window.document(), combination) != nullptr &&
                    m_window.currentView() == core::viewtag::kTimeRecording) {
                    m_window.goToView(core::viewtag::kTimeRecording);
                }
            },
            Qt::QueuedConnection);
    }
}

bool Companions::minimiseToTray() {
    // Returns false and does nothing when the option is off or the desktop offers no notification
    // area.
    if (!m_minToTray || !m_tray->available()) {
        return false;
    }
    m_tray->setToolTip(toQt(m_window.titleText()));
    m_tray->setVisible(true);
    // Hidden after the minimise has finished, or the desktop shows it again.
    QTimer::singleShot(0, &m_window, &QWidget::hide);
    // Restarting an active reminder timer makes the next reminder count from the moment of hiding;
    // the first balloon comes after kTrayDelay.
    if (m_reminderTimer->isActive()) {
        m_reminderTimer->start();
    }
    m_trayTimer->start();
    return true;
}

bool Companions::inTray() const {
    return m_tray->isVisible();
}

void Companions::openWindow() {
    m_tray->setVisible(false);
    m_window.showFromOtherInstance();
}

void Companions::closeHorvik() {
    // When the window reports running, it is brought back from the tray and shown before it is
    // closed.
    if (m_window.running()) {
        openWindow();
    }
    m_window.close();
}

void Companions::showReminder() {
    const AppTexts& texts = m_window.texts();
    const core::Balloon balloon = core::reminderBalloon(m_window.document(), {texts.translate("tray.BalloonTitle"),
                                                                              texts.translate("tray.BalloonActive"),
                                                                              texts.translate("tray.BalloonInactive")});
    m_tray->showMessage(toQt(balloon.title), toQt(balloon.text), kBalloonShown);
}

void Companions::showAwayBalloon(const QString& text) {
    if (inTray()) {
        m_tray->showMessage(m_window.texts().keyText("session.away.File.caption"), text, kBalloonShown);
    }
}

// --- Timer window --------------------------------------------------------------------------------------------------

void Companions::restoreTimerWindow(const core::Options& options) {
    if (!m_timerWindow) {
        return;
    }
    m_timerWindow->move(options.timerX, options.timerY);
    // setChecked emits toggled only when the state changes, so the visibility is also set directly
    // for the case where it already matched.
    m_timerAction->setChecked(options.timerVisible);
    setTimerWindowVisible(options.timerVisible);
}

void Companions::storeTimerWindow(core::Options& options) const {
    // After destroyTimerWindow the options keep the values they already held.
    if (!m_timerWindow) {
        return;
    }
    options.timerVisible = m_timerAction->isChecked();
    options.timerX = m_timerWindow->x();
    options.timerY = m_timerWindow->y();
}

void Companions::destroyTimerWindow() {
    // The refresh timer is stopped before the window is released; every other use checks for the
    // window first.
    m_timerTop->stop();
    m_timerWindow.reset();
}

void Companions::setTimerWindowVisible(bool visible) {
    if (!m_timerWindow) {
        return;
    }
    // The text is refreshed before the window is shown, so it never appears with an old time.
    refreshTimerWindow();
    m_timerWindow->setVisible(visible);
}

void Companions::refreshTimerWindow() {
    if (m_timerWindow) {
        m_timerWindow->setTime(toQt(core::timerWindowText(m_window.document())));
    }
}

void Companions::setTitle(const QString& title) {
    m_tray->setToolTip(title);
    if (m_timerWindow) {
        m_timerWindow->setHint(title);
    }
    refreshTimerWindow();
}

void Companions::scheduleTip(std::function<void()> show) {
    // A second call within kTipDelay replaces the stored callback and restarts the timer, so only
    // the latest tip runs, and only once.
    m_showTip = std::move(show);
    m_tipTimer->start();
}

} // namespace horvik::app
