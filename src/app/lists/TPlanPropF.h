#pragma once

#include <QDialog>

class QPushButton;

namespace horvik::core {
class AdvTimerFile;
class Plan;
} // namespace horvik::core

namespace horvik::app {

class AppTexts;

/// The read-only properties of a to-do item: its categories, the time recorded on them, and its fields, as
/// pairs of caption and value under bold headings; a Close button below.
class TPlanPropF : public QDialog {
    Q_OBJECT
public:
    TPlanPropF(const core::AdvTimerFile& document, const core::Plan& item, const AppTexts& texts,
               QWidget* parent = nullptr);

    /// Caption and value of every pair, headings with an empty caption (for tests and the window's checks).
    QList<QPair<QString, QString>> pairs() const { return m_pairs; }

private:
    QList<QPair<QString, QString>> m_pairs;
    QPushButton* m_close;
};

} // namespace horvik::app
