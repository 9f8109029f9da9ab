#pragma once

#include "core/lists/SelectionContents.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QToolButton;

namespace horvik::app {

class CatTreeContext;

/// The navigation bar above the item list: a back button and the selection as one line of text. It keeps
/// the selection history: every new selection is appended, Back returns to the one before.
class NavSession : public QWidget {
    Q_OBJECT
public:
    NavSession(CatTreeContext& context, core::SelectionHistory& history, QWidget* parent = nullptr);

    /// The selection may have changed: note it in the history and show it.
    void selectionShown();
    /// Steps back to the previous selection (nothing with fewer than two entries).
    void back();
    void setSelector(std::function<void(const std::vector<std::int32_t>&)> select) { m_select = std::move(select); }

    QToolButton* backButton() const { return m_back; }
    QLabel* label() const { return m_label; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showLabel();

    CatTreeContext& m_context;
    core::SelectionHistory& m_history;
    std::function<void(const std::vector<std::int32_t>&)> m_select;
    QToolButton* m_back;
    QLabel* m_label;
    bool m_restoring = false;
};

} // namespace horvik::app
