#pragma once

#include "core/settings/Options.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace horvik::app {

class AppPrompter;
class AppTexts;

/// The settings dialog. On OK it validates the synchronisation interval, stores the dialog's options in
/// options.ini, switches the autostart entry when that choice changed, and reports the new values; the caller
/// applies them.
class TSettingsF : public QDialog {
    Q_OBJECT
public:
    struct Values {
        core::Options options;
        std::int32_t syncInterval = 0; // ms
        bool startWithSession = false;
        /// Whether the desktop has a notification area; without one the dialog says the tray options wait for it.
        bool trayAvailable = true;
    };
    /// What OK does outside the dialog: writing the options file and the autostart entry.
    struct Effects {
        std::function<bool(const core::Options&)> writeOptions;
        std::function<bool(bool enabled)> setAutostart;
    };

    TSettingsF(const AppTexts& texts, AppPrompter& prompter, Values values, Effects effects, QWidget* parent = nullptr);

    const Values& values() const { return m_values; }
    /// The language or the due panel changed: the window re-applies its texts and rebuilds the view.
    bool refreshNeeded() const { return m_refreshNeeded; }

    void accept() override;

private:
    void reminderToggled(bool on);
    void trayStartToggled(bool on);
    void minToTrayToggled(bool on);

    const AppTexts& m_texts;
    AppPrompter& m_prompter;
    Values m_values;
    Effects m_effects;
    bool m_refreshNeeded = false;

    QLabel* m_languageCaption;
    QComboBox* m_lanCombo;
    QLabel* m_syncIntervL;
    QLineEdit* m_syncE;
    QLabel* m_minL;
    QCheckBox* m_startWithWindows;
    QGroupBox* m_groupBox1;
    QCheckBox* m_trayStart;
    QCheckBox* m_minToTray;
    QCheckBox* m_cbShowReminder;
    QLineEdit* m_showReminder;
    QLabel* m_minL2;
    QLabel* m_showReminder2;
    QLabel* m_noTray = nullptr;
    QCheckBox* m_showDue;
    QCheckBox* m_oneInstance;
    QGroupBox* m_awayBox;
    QCheckBox* m_awayDetect;
    QSpinBox* m_awayMinutes;
    QComboBox* m_awayAction;
    QPushButton* m_okBut;
    QPushButton* m_cancelBut;
};

} // namespace horvik::app
