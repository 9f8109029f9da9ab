/*
 * Builds a fixed 25-pixel bar with a Back button at its left and a plain-text label from x 40.
 * Each selectionShown call notes the document's current selection in the shared history, enables
 * Back only while the history can go back, and redraws the label. back pops the history and passes
 * the earlier selection to the function given to setSelector. m_restoring mutes the notes that the
 * selecting itself triggers, and the restored selection is then noted once.
 */
#include "app/lists/NavSession.h"

#include "app/lists/CatTreeContext.h"
#include "app/lists/SelectionLabel.h"
#include "app/lists/StandardIcons.h"
#include "core/model/AdvTimerFile.h"

#include <QLabel>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace horvik::app {

namespace {
constexpr int kBarHeight = 25;
constexpr int kLabelLeft = 40;
// The label is this much narrower than the bar: a 300-pixel bar gives a 252-pixel label.
constexpr int kLabelSlack = 48;
} // namespace

NavSession::NavSession(CatTreeContext& context, core::SelectionHistory& history, QWidget* parent)
    : QWidget(parent), m_context(context), m_history(history), m_back(new QToolButton(this)),
      m_label(new QLabel(QStringLiteral("-"), this)) {
    setObjectName(QStringLiteral("NavSession"));
    setFixedHeight(kBarHeight);
    m_back->setObjectName(QStringLiteral("BackButton"));
    m_back->setIcon(keptStandardIcon(*style(), QStyle::SP_ArrowBack));
    m_back->setGeometry(10, 1, 22, 22);
    // Stays disabled until the history has an earlier entry.
    m_back->setEnabled(false);
    // Clicking Back leaves the keyboard focus where it was.
    m_back->setFocusPolicy(Qt::NoFocus);
    m_label->setObjectName(QStringLiteral("SelectionText"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->move(kLabelLeft, 4);
    connect(m_back, &QToolButton::clicked, this, &NavSession::back);
}

void NavSession::selectionShown() {
    // While Back selects tree by tree, the selections in between are no steps of their own.
    if (m_restoring) {
        return;
    }
    m_history.note(core::currentSelection(m_context.document()));
    m_back->setEnabled(m_history.canGoBack());
    showLabel();
}

void NavSession::back() {
    const auto previous = m_history.back();
    m_back->setEnabled(m_history.canGoBack());
    // Nothing is selected when the history had no earlier entry or no selector was set.
    if (previous && m_select) {
        m_restoring = true;
        m_select(*previous);
        m_restoring = false;
        // Runs after m_restoring is cleared, so the restored selection is noted and labelled once.
        selectionShown();
    }
}

void NavSession::showLabel() {
    // The floor of 1 keeps the width positive on a bar narrower than the slack: 30 pixels wide
    // gives a 1-pixel label.
    m_label->resize(std::max(width() - kLabelSlack, 1), m_label->sizeHint().height());
    std::vector<const core::Category*> categories;
    // One category per category system, in system order, is handed to the label.
    for (const core::CatSys* system : m_context.document().systems()) {
        categories.push_back(system->selected());
    }
    selectionLabel(m_label, categories);
}

void NavSession::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    showLabel();
}

} // namespace horvik::app
