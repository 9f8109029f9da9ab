#pragma once

#include "core/model/AwayTime.h"
#include "core/settings/Options.h"
#include "core/shell/AwayDetector.h"

#include <QFrame>

#include <cstdint>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;

namespace horvik::app {

class TATL;

/// Watches for away time while a session runs and settles it as the options say: kept, split off, or offered
/// in a non-modal bar on top of the window ("You were away from 12:03 to 12:47 (0:44).") with keep, discard
/// and file-under buttons. Each answer is ordinary session changes of the document.
class AwayWatch : public QFrame {
    Q_OBJECT
public:
    /// `source` tells idle time (none: only suspends are found); the watch owns it.
    AwayWatch(TATL& window, std::unique_ptr<core::AwaySource> source, QWidget* parent);
    ~AwayWatch() override;

    void applyOptions(const core::Options& options);
    /// One look at the clocks and the idle time (the window's clock calls it every second while a session runs).
    void tick();
    /// After a database was opened: the running session's time since its last heartbeat.
    void checkAtOpen();
    /// Handles a stretch found while the session runs, as the options say.
    void found(const core::AwayStretch& stretch);

    /// The stretches waiting for an answer (empty while the bar is hidden).
    const std::vector<core::AwayStretch>& pending() const { return m_pending; }
    void keep();
    void discard();
    /// Asks for the categories in the category chooser, one category system after another; cancelling any
    /// leaves everything as it was and the question open.
    void fileUnder();
    void retranslate();

Q_SIGNALS:
    /// The question was asked or grew by a stretch, worded as the bar shows it (the tray's balloon repeats it).
    void asked(const QString& text);

private:
    void settle(core::AwayChoice choice, const std::vector<core::Category*>& categories = {});
    void showPrompt();
    core::AwaySample sample();

    TATL& m_window;
    std::unique_ptr<core::AwaySource> m_source;
    core::AwayDetector m_detector;
    core::Options m_options;
    std::vector<core::AwayStretch> m_pending;
    std::int32_t m_sessionGid = -1; // the session the pending stretches were found in
    QLabel* m_text;
    QPushButton* m_keep;
    QPushButton* m_discard;
    QPushButton* m_file;
};

} // namespace horvik::app
