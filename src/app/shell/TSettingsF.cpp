/*
 * Builds the settings dialog from its own copy of Values and writes the user's choices back into
 * that copy on OK. The constructor lays out the controls and loads them from m_values. Three
 * toggle slots keep the tray options consistent. accept checks the sync interval, calls whichever
 * Effects callbacks are set, marks m_refreshNeeded when the language or the due panel changed,
 * then closes. Cancel, or a failed check, leaves m_values as it was passed in.
 */
#include "app/shell/TSettingsF.h"

#include "app/lists/AppPrompter.h"
#include "app/lists/AppTexts.h"
#include "core/lang/Languages.h"
#include "core/shell/ShellTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

namespace horvik::app {

namespace {
// The interval is stored in milliseconds but edited in whole minutes.
constexpr std::int32_t kMsPerMinute = 60000;
}

TSettingsF::TSettingsF(const AppTexts& texts, AppPrompter& prompter, Values values, Effects effects, QWidget* parent)
    : QDialog(parent), m_texts(texts), m_prompter(prompter), m_values(std::move(values)),
      m_effects(std::move(effects)) {
    setObjectName(QStringLiteral("TSettingsF"));
    setWindowTitle(texts.keyText("settings.Caption"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();

    auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };

    m_languageCaption = named(new QLabel(texts.keyText("settings.Language"), this), "LanguageCaption");
    m_lanCombo = named(new QComboBox(this), "LanCombo");
    // Every loaded pack by its own name, in load order; the pack of the current language is selected.
    const core::Languages& languages = texts.languages();
    for (const std::string& name : core::chooserEntries(languages)) {
        m_lanCombo->addItem(toQt(name));
    }
    // Row i is taken to be pack i, the same mapping accept uses. If no pack matches the current
    // language, the combo keeps row 0.
    for (std::size_t i = 0; i < languages.count(); ++i) {
        if (languages.abbreviation(i) == m_values.options.language) {
            m_lanCombo->setCurrentIndex(static_cast<int>(i));
            break;
        }
    }
    grid->addWidget(m_languageCaption, 0, 0);
    grid->addWidget(m_lanCombo, 0, 1, 1, 2);

    m_syncIntervL = named(new QLabel(texts.keyText("settings.SyncInterval"), this), "SyncIntervL");
    // Integer division drops part minutes: 90000 ms shows as 1.
    m_syncE = named(new QLineEdit(QString::number(m_values.syncInterval / kMsPerMinute), this), "SyncE");
    m_syncE->setMaximumWidth(60);
    m_minL = named(new QLabel(texts.keyText("minutes"), this), "MinL");
    grid->addWidget(m_syncIntervL, 1, 0);
    grid->addWidget(m_syncE, 1, 1);
    grid->addWidget(m_minL, 1, 2);
    layout->addLayout(grid);

    m_startWithWindows = named(new QCheckBox(texts.keyText("settings.StartWithWindows"), this), "StartWithWindows");
    m_startWithWindows->setChecked(m_values.startWithSession);
    layout->addWidget(m_startWithWindows);

    m_groupBox1 = named(new QGroupBox(texts.keyText("settings.Tray"), this), "GroupBox1");
    auto* tray = new QVBoxLayout(m_groupBox1);
    m_trayStart = named(new QCheckBox(texts.keyText("settings.TrayStart"), m_groupBox1), "TrayStart");
    m_minToTray = named(new QCheckBox(texts.keyText("settings.MinToTray"), m_groupBox1), "MinToTray");
    auto* reminder = new QHBoxLayout();
    m_cbShowReminder = named(new QCheckBox(texts.keyText("settings.ShowReminder1"), m_groupBox1), "CBShowReminder");
    m_showReminder = named(new QLineEdit(m_groupBox1), "ShowReminder");
    m_showReminder->setMaximumWidth(60);
    m_minL2 = named(new QLabel(texts.keyText("minutes"), m_groupBox1), "MinL2");
    m_showReminder2 = named(new QLabel(texts.keyText("settings.ShowReminder2"), m_groupBox1), "ShowReminder2");
    reminder->addWidget(m_cbShowReminder);
    reminder->addWidget(m_showReminder);
    reminder->addWidget(m_minL2);
    reminder->addWidget(m_showReminder2, 1);
    tray->addWidget(m_trayStart);
    tray->addWidget(m_minToTray);
    tray->addLayout(reminder);
    if (!m_values.trayAvailable) {
        // The options are kept for a desktop that has the area; here minimising works as usual.
        m_noTray = named(new QLabel(texts.keyText("settings.NoTray"), m_groupBox1), "NoTray");
        m_noTray->setWordWrap(true);
        tray->addWidget(m_noTray);
    }
    layout->addWidget(m_groupBox1);

    m_showDue = named(new QCheckBox(texts.keyText("settings.ShowDue"), this), "ShowDue");
    m_oneInstance = named(new QCheckBox(texts.keyText("settings.OneInstance"), this), "OneInstance");
    layout->addWidget(m_showDue);
    layout->addWidget(m_oneInstance);

    m_awayBox = named(new QGroupBox(texts.keyText("settings.Away"), this), "AwayBox");
    auto* awayGrid = new QGridLayout(m_awayBox);
    m_awayDetect = named(new QCheckBox(texts.keyText("settings.AwayDetect"), m_awayBox), "AwayDetect");
    m_awayMinutes = named(new QSpinBox(m_awayBox), "AwayMinutes");
    // From 1 minute up to one day, 1440 minutes.
    m_awayMinutes->setRange(1, 24 * 60);
    m_awayAction = named(new QComboBox(m_awayBox), "AwayAction");
    // In the order of core::AwayAction.
    for (const char* key : {"settings.AwayAsk", "settings.AwayKeep", "settings.AwayDiscard"}) {
        m_awayAction->addItem(texts.keyText(key));
    }
    awayGrid->addWidget(m_awayDetect, 0, 0);
    awayGrid->addWidget(m_awayMinutes, 0, 1);
    awayGrid->addWidget(new QLabel(texts.keyText("minutes"), m_awayBox), 0, 2);
    awayGrid->addWidget(new QLabel(texts.keyText("settings.AwayAction"), m_awayBox), 1, 0);
    awayGrid->addWidget(m_awayAction, 1, 1, 1, 2);
    awayGrid->setColumnStretch(3, 1);
    layout->addWidget(m_awayBox);

    auto* buttons = new QHBoxLayout();
    m_okBut = named(new QPushButton(texts.keyText("Ok"), this), "OkBut");
    m_okBut->setDefault(true);
    m_cancelBut = named(new QPushButton(texts.keyText("Cancel"), this), "CancelBut");
    buttons->addStretch(1);
    buttons->addWidget(m_okBut);
    buttons->addWidget(m_cancelBut);
    layout->addLayout(buttons);

    const core::Options& o = m_values.options;
    m_trayStart->setChecked(o.trayStart);
    m_minToTray->setChecked(o.minToTray);
    // A showReminder of 0 means off: the box is unchecked and the field is empty and disabled. A
    // value of 15 checks the box and shows "15".
    m_cbShowReminder->setChecked(o.showReminder != 0);
    m_showReminder->setText(o.showReminder != 0 ? QString::number(o.showReminder) : QString());
    m_showReminder->setEnabled(o.showReminder != 0);
    m_showDue->setChecked(o.showDue);
    m_oneInstance->setChecked(o.oneInstancePerSettingsLoc);
    m_awayDetect->setChecked(o.awayDetection);
    m_awayMinutes->setValue(o.awayMinutes);
    // The stored action is used directly as the row index, in core::AwayAction order.
    m_awayAction->setCurrentIndex(o.awayAction);
    // Minutes and action can be edited only while detection is on; the two connections below keep
    // this in step.
    m_awayMinutes->setEnabled(o.awayDetection);
    m_awayAction->setEnabled(o.awayDetection);

    connect(m_cbShowReminder, &QCheckBox::toggled, this, &TSettingsF::reminderToggled);
    connect(m_trayStart, &QCheckBox::toggled, this, &TSettingsF::trayStartToggled);
    connect(m_minToTray, &QCheckBox::toggled, this, &TSettingsF::minToTrayToggled);
    connect(m_awayDetect, &QCheckBox::toggled, m_awayMinutes, &QWidget::setEnabled);
    connect(m_awayDetect, &QCheckBox::toggled, m_awayAction, &QWidget::setEnabled);
    connect(m_okBut, &QPushButton::clicked, this, &TSettingsF::accept);
    connect(m_cancelBut, &QPushButton::clicked, this, &QDialog::reject);
}

// The reminder and the start in the tray need the window to go to the tray when minimised.
void TSettingsF::reminderToggled(bool on) {
    // The minutes field is usable only while the box is checked. Checking the box also checks
    // minimise-to-tray, whose slot then changes nothing more.
    m_showReminder->setEnabled(on);
    if (on) {
        m_minToTray->setChecked(true);
    }
}

// Start-in-tray on forces minimise-to-tray on; turning it off leaves that option alone.
void TSettingsF::trayStartToggled(bool on) {
    if (on) {
        m_minToTray->setChecked(true);
    }
}

// Turning minimise-to-tray off unchecks both options that depend on it. Their slots run with off,
// and with off they set nothing back, so no loop starts.
void TSettingsF::minToTrayToggled(bool on) {
    if (!on) {
        m_trayStart->setChecked(false);
        m_cbShowReminder->setChecked(false);
    }
}

void TSettingsF::accept() {
    const QString entered = m_syncE->text();
    const int minutes = core::parseSyncMinutes(fromQt(entered));
    // A result of 0 or less keeps the dialog open: focus goes back to the field and an error
    // quoting the entered text is shown, with nothing changed yet. Valid minutes above 35791 are
    // stored as 35791 × 60000 = 2,147,460,000 ms.
    if (minutes <= 0) {
        m_syncE->setFocus();
        m_prompter.message(m_texts.translate("number.Invalid") + " " + fromQt(entered),
                           m_texts.translate("number.Error"), core::Prompter::Icon::Error);
        return;
    }
    // Minutes that would overflow the interval in milliseconds are held at the largest that fits.
    m_values.syncInterval =
        minutes > INT32_MAX / kMsPerMinute ? (INT32_MAX / kMsPerMinute) * kMsPerMinute : minutes * kMsPerMinute;

    const bool startWithSession = m_startWithWindows->isChecked();
    // The autostart callback runs only when the choice changed and a callback is set. Its bool
    // result is not checked, and the new choice is stored either way.
    if (startWithSession != m_values.startWithSession && m_effects.setAutostart) {
        m_effects.setAutostart(startWithSession);
    }
    m_values.startWithSession = startWithSession;

    core::Options& o = m_values.options;
    const core::Languages& languages = m_texts.languages();
    const int index = m_lanCombo->currentIndex();
    // An index of -1 (empty combo) or one past the pack count leaves the language unchanged.
    if (index >= 0 && static_cast<std::size_t>(index) < languages.count()) {
        const std::string language = languages.abbreviation(static_cast<std::size_t>(index));
        // Once set, the flag stays set for the dialog's life, including later accepts.
        m_refreshNeeded = m_refreshNeeded || language != o.language;
        o.language = language;
    }
    o.trayStart = m_trayStart->isChecked();
    o.minToTray = m_minToTray->isChecked();
    // A negative number of minutes would be a timer that never fires: it counts as off.
    o.showReminder =
        m_cbShowReminder->isChecked() ? std::max(0, core::parseReminderMinutes(fromQt(m_showReminder->text()))) : 0;
    // Compared before overwriting; afterwards the change could no longer be seen.
    if (m_showDue->isChecked() != o.showDue) {
        m_refreshNeeded = true;
    }
    o.showDue = m_showDue->isChecked();
    o.oneInstancePerSettingsLoc = m_oneInstance->isChecked();
    o.awayDetection = m_awayDetect->isChecked();
    o.awayMinutes = m_awayMinutes->value();
    // An index of -1 from an empty combo becomes 0, the first action.
    o.awayAction = std::max(0, m_awayAction->currentIndex());
    // The return value is not checked, so the dialog closes either way.
    if (m_effects.writeOptions) {
        m_effects.writeOptions(o);
    }
    QDialog::accept();
}

} // namespace horvik::app
