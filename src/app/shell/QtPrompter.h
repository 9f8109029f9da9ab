#pragma once

#include "app/lists/AppPrompter.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace horvik::app {

/// The prompts as Qt shows them: QMessageBox and QFileDialog, over the given parent window.
class QtPrompter final : public AppPrompter {
public:
    void setParent(QWidget* parent) { m_parent = parent; }

    Answer askYesNo(const std::string& text, const std::string& caption, Icon icon) override;
    Answer askYesNoCancel(const std::string& text, const std::string& caption, Icon icon) override;
    Answer askOkCancel(const std::string& text, const std::string& caption, Icon icon) override;
    void message(const std::string& text, const std::string& caption, Icon icon) override;
    std::optional<std::string> openFileName(const std::string& caption, const std::string& filter) override;
    std::optional<std::string> saveFileName(const std::string& caption, const std::string& filter,
                                            const std::string& defaultExtension,
                                            const std::string& initialName = {}) override;

private:
    QPointer<QWidget> m_parent;
};

/// "A (*.a)|*.a|B (*.b)|*.b|" as Qt's name filter list "A (*.a);;B (*.b)": each description with its pattern.
QString qtNameFilters(const std::string& filter);

} // namespace horvik::app
