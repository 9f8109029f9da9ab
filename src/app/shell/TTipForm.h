#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QPushButton;

namespace horvik::core {
class AppTips;
class Clock;
} // namespace horvik::core

namespace horvik::app {

class AppTexts;
class QXHtml;

/// The tip of the day: one page of the tip list in a QXHtml, "Next tip", and whether tips show at start-up.
/// It stays on top and does not block the main window.
class TTipForm : public QDialog {
    Q_OBJECT
public:
    TTipForm(const AppTexts& texts, core::AppTips& tips, const core::Clock& clock, QWidget* parent = nullptr);

    /// Captions from the language pack, the current tip, and the start-up choice from the tip state.
    void fill();
    /// Addresses in a tip open through this.
    void setExternalOpener(std::function<bool(const std::string&)> opener);

    QXHtml* viewer() const { return m_viewer; }
    QCheckBox* ShowAtStartUp = nullptr;
    QPushButton* NextTipButton = nullptr;
    QPushButton* CloseButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCurrentTip();

    const AppTexts& m_texts;
    core::AppTips& m_tips;
    const core::Clock& m_clock;
    QXHtml* m_viewer = nullptr;
};

} // namespace horvik::app
