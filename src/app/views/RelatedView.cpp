/*
 * Builds the related links view in the upper area: a panel with add and edit buttons and a hint
 * above a ListPanel that shows a FilesCtrl. Each button passes the list and the host's tree
 * context to addLink or editLink. The panel is deleted in teardown and in the destructor, and the
 * list pointer is cleared with it.
 */
#include "app/views/RelatedView.h"

#include "app/lists/AppTexts.h"
#include "app/lists/FilesCtrl.h"
#include "app/lists/ListPanel.h"
#include "app/shell/ViewFrame.h"
#include "app/views/ViewHost.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace horvik::app {

RelatedView::~RelatedView() {
    delete m_panel;
}

void RelatedView::build(ViewFrame& frame) {
    QWidget* upper = frame.upperArea();
    frame.upperLayout();
    const AppTexts& texts = m_host.texts();
    m_panel = new QWidget(upper);
    m_panel->setObjectName(QStringLiteral("RelatedPanel"));
    auto* column = new QVBoxLayout(m_panel);
    auto* buttons = new QHBoxLayout();
    auto* add = new QPushButton(texts.keyText("related.NewLink"), m_panel);
    add->setObjectName(QStringLiteral("NewLink"));
    auto* edit = new QPushButton(texts.keyText("related.EditLink"), m_panel);
    edit->setObjectName(QStringLiteral("EditLink"));
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addStretch(1);
    column->addLayout(buttons);
    auto* hint = new QLabel(texts.keyText("related.DoubleClick"), m_panel);
    hint->setObjectName(QStringLiteral("DoubleClickHint"));
    column->addWidget(hint);
    CatTreeContext& context = m_host.treeContext();
    // Created without a parent and handed to the ListPanel below.
    m_list = new FilesCtrl(context);
    auto* panel = new ListPanel(m_list, true, nullptr, m_panel);
    panel->setFrameShape(QFrame::StyledPanel);
    column->addWidget(panel, 1);
    upper->layout()->addWidget(m_panel);
    // context is captured by reference to the host's tree context, so that context must outlive
    // m_list. The connections end when m_list is destroyed.
    QObject::connect(add, &QPushButton::clicked, m_list, [this, &context] { addLink(*m_list, context); });
    QObject::connect(edit, &QPushButton::clicked, m_list, [this, &context] { editLink(*m_list, context); });
    // Gives the list keyboard focus as soon as the view opens.
    m_list->setFocus(Qt::OtherFocusReason);
}

void RelatedView::teardown(ViewFrame&) {
    delete m_panel;
    m_panel = nullptr;
    m_list = nullptr;
}

} // namespace horvik::app
