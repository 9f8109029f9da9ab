/*
 * Stacks an optional title, an optional header and the list top to bottom, with no margins,
 * spacing or frame, and the list takes all spare height. A list that is a column list is given the
 * header, which may be null, and gets the header's resize and click signals. It then defines its
 * columns, builds default sections only when it made none itself, and refits its columns on every
 * resize of the panel.
 */
#include "app/lists/ListPanel.h"

#include "app/lists/ColListCtrl.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>

namespace horvik::app {

ListPanel::ListPanel(ListCtrl* list, bool withHeader, QWidget* title, QWidget* parent)
    : QFrame(parent), m_list(list), m_columns(qobject_cast<ColListCtrl*>(list)), m_title(title) {
    setObjectName(QStringLiteral("ListPanel"));
    setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Nothing in the panel keeps it wide: a tree squeezed to a few pixels switches to its narrow form.
    if (m_title != nullptr) {
        m_title->setSizePolicy(QSizePolicy::Ignored, m_title->sizePolicy().verticalPolicy());
        layout->addWidget(m_title);
    }
    if (withHeader) {
        m_header = new QHeaderView(Qt::Horizontal, this);
        m_header->setObjectName(QStringLiteral("header"));
        m_header->setFixedHeight(headerHeight(m_header->fontMetrics()));
        m_header->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        layout->addWidget(m_header);
    }
    layout->addWidget(m_list, 1);
    if (m_columns != nullptr) {
        m_columns->setHeader(m_header);
        if (m_header != nullptr) {
            connect(m_header, &QHeaderView::sectionResized, m_columns, &ColListCtrl::sectionResized);
            connect(m_header, &QHeaderView::sectionClicked, m_columns, &ColListCtrl::sectionClicked);
        }
        m_columns->setupColumns();
        // setupColumns may already build its sections (PlanCtrl::setupColumns calls buildHeader),
        // so default sections are built only when it left none.
        if (m_columns->sectionCount() == 0) {
            m_columns->buildHeader();
        }
        m_columns->fitColumns();
    }
}

int ListPanel::headerHeight(const QFontMetrics& font) {
    // Two pixels above the font height, floored at 16: a 12-pixel font gives max(16, 14) = 16, an
    // 18-pixel font gives 20.
    return std::max(kHeaderHeight, font.height() + 2);
}

void ListPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // Runs after the base resize so the columns are fitted to the new width.
    if (m_columns != nullptr) {
        m_columns->fitColumns();
    }
}

} // namespace horvik::app
