#pragma once

#include <QDialog>

#include <string>

class QListWidget;
class QPushButton;

namespace horvik::core {
class Languages;
}

namespace horvik::app {

class AppTexts;

/// The choose-language dialog: every loaded pack by its own name. OK or a double click with an entry selected
/// closes it with that pack's abbreviation; without a selection nothing happens.
class TChooseLan : public QDialog {
    Q_OBJECT
public:
    TChooseLan(const AppTexts& texts, const QString& caption, QWidget* parent = nullptr);

    const std::string& result() const { return m_result; }
    QListWidget* list() const { return m_list; }

    void accept() override;

private:
    const core::Languages& m_languages;
    QListWidget* m_list;
    QPushButton* m_ok;
    std::string m_result;
};

} // namespace horvik::app
