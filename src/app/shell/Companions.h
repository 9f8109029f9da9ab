#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QTimer;

namespace horvik::core {
struct Options;
}

namespace horvik::app {

class TATL;
class TTimerF;
class TrayIcon;

/// The main window's companions: the notification-area icon with its menu and reminder balloons, and the
/// timer window. They follow the window's document and options; the window calls in at minimise, at start and
/// at shutdown.
class Companions : public QObject {
    Q_OBJECT
public:
    /// `tray` is the desktop's icon or a test's; the companions take ownership.
    Companions(TATL& window, TrayIcon* tray);
    ~Companions() override;

    TrayIcon& tray() { return *m_tray; }
    /// Words the menu's fixed entries in the current language.
    void retranslate();
    /// The options the reminder and minimising follow (after start-up and after the settings dialog).
    void applyOptions(const core::Options& options);

    // --- Notification area ---
    /// The menu of the icon and of the timer window; its session entries are made as it opens.
    QMenu* trayMenu() const { return m_menu; }
    /// Makes the menu's session entries afresh: the stop entry while a session runs, the recent combinations.
    void rebuildTrayMenu();
    /// The window was minimised: hides it to the notification area when the options ask for it and the desktop
    /// has one. True when it went there.
    bool minimiseToTray();
    /// Whether the window is in the notification area now.
    bool inTray() const;
    /// "Open Horvik window": the icon goes, the window comes back.
    void openWindow();
    /// "Close Horvik": with a session running the window shows first, so its close question can be answered.
    void closeHorvik();
    /// The reminder balloon, now.
    void showReminder();
    /// The away question as a balloon, while the window is in the notification area (else the window shows it).
    void showAwayBalloon(const QString& text);

    // --- Timer window ---
    /// View › Additional windows › Timer: its check mark is the visibility that is kept.
    QAction* timerAction() const { return m_timerAction; }
    TTimerF* timerWindow() const { return m_timerWindow.get(); }
    /// Places the timer window as the options keep it, and shows it when they say so.
    void restoreTimerWindow(const core::Options& options);
    /// Writes its visibility and position into the options.
    void storeTimerWindow(core::Options& options) const;
    /// The timer window goes (at shutdown, after its state was stored).
    void destroyTimerWindow();
    /// Shows the running session's length; the window refreshes it when sessions start or stop.
    void refreshTimerWindow();
    /// The program's title (with the running session) as the icon's and the timer window's hint.
    void setTitle(const QString& title);

    /// Runs `show` once, shortly after the event loop has started (the tip window at start-up).
    void scheduleTip(std::function<void()> show);

private:
    void setTimerWindowVisible(bool visible);

    TATL& m_window;
    TrayIcon* m_tray;
    QMenu* m_menu;
    QAction* m_closeHorvik;
    QAction* m_openWindow;
    QAction* m_dynamicAfter; // the separator after which the session entries go
    QAction* m_dynamicBefore;
    QAction* m_timerAction;
    std::unique_ptr<TTimerF> m_timerWindow;
    QTimer* m_trayTimer;     // the balloon shortly after minimising to the tray
    QTimer* m_reminderTimer; // the reminder balloon while in the tray
    QTimer* m_timerTop;      // keeps the timer window on top and its time current
    QTimer* m_tipTimer;      // the tip at start-up
    std::function<void()> m_showTip;
    bool m_minToTray = true;
};

} // namespace horvik::app
