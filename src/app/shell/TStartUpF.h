#pragma once

#include "app/shell/ShellView.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace horvik::app {

class AppTexts;

/// The start screen (view 30): shown until the user first leaves it, it offers the example database, a new
/// database and an existing one.
class TStartUpF : public QWidget, public ShellView {
    Q_OBJECT
public:
    explicit TStartUpF(const AppTexts& texts, QWidget* parent = nullptr);

    int tag() const override;
    void build(ViewFrame& frame) override;
    void teardown(ViewFrame& frame) override;
    void retranslate() override;

Q_SIGNALS:
    void openExampleRequested();
    void createEmptyRequested();
    void openExistingRequested();

private:
    const AppTexts& m_texts;
    QLabel* m_welcome;
    QLabel* m_click;
    QPushButton* m_openExample;
    QLabel* m_openExampleExpl;
    QPushButton* m_createEmpty;
    QLabel* m_createEmptyExpl;
    QPushButton* m_openExisting;
    QLabel* m_openExistingExpl;
};

} // namespace horvik::app
