/*
 * Lists the loaded language packs and returns the abbreviation of the chosen one. The constructor
 * fills the list from core::chooserEntries and preselects the row that core::chooserPreselected
 * gives. accept hands the selected row, or none, to core::chooserResult, and only a result sets
 * m_result and closes the dialog.
 */
#include "app/shell/TChooseLan.h"

#include "app/lists/AppTexts.h"
#include "core/lang/Languages.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace horvik::app {

TChooseLan::TChooseLan(const AppTexts& texts, const QString& caption, QWidget* parent)
    : QDialog(parent), m_languages(texts.languages()) {
    setObjectName(QStringLiteral("TChooseLan"));
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    for (const std::string& name : core::chooserEntries(m_languages)) {
        m_list->addItem(toQt(name));
    }
    if (const auto preselected = core::chooserPreselected(m_languages)) {
        m_list->setCurrentRow(static_cast<int>(*preselected));
    }
    layout->addWidget(m_list);
    m_ok = new QPushButton(texts.keyText("Ok"), this);
    m_ok->setObjectName(QStringLiteral("OkBut"));
    m_ok->setDefault(true);
    layout->addWidget(m_ok, 0, Qt::AlignHCenter);
    connect(m_ok, &QPushButton::clicked, this, &TChooseLan::accept);
    // A double click goes through the same accept check as OK.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TChooseLan::accept);
}

void TChooseLan::accept() {
    std::optional<std::size_t> selected;
    // A current row is not a choice by itself: its item must also be selected, so a list whose
    // selection was cleared gives no row.
    if (m_list->currentRow() >= 0 && m_list->currentItem() != nullptr && m_list->currentItem()->isSelected()) {
        selected = static_cast<std::size_t>(m_list->currentRow());
    }
    const auto result = core::chooserResult(m_languages, selected);
    // With no result the dialog stays open and m_result keeps its old value.
    if (!result) {
        return;
    }
    m_result = *result;
    QDialog::accept();
}

} // namespace horvik::app
