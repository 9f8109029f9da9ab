/*
 * Builds a fixed-size, read-only grid of caption and value labels from core::planProperties, in
 * the order it returns them. Heading lines become one bold label across both columns; other lines
 * get a caption and a value of fixed widths. Each pair, with its value already shortened, is also
 * kept in m_pairs.
 */
#include "app/lists/TPlanPropF.h"

#include "app/lists/AppTexts.h"
#include "core/lists/PlanTexts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace horvik::app {

namespace {
constexpr int kCaptionWidth = 81;
constexpr int kValueWidth = 281;
constexpr int kMaxValueChars = 1000; // a long text would make the window taller than the screen
} // namespace

TPlanPropF::TPlanPropF(const core::AdvTimerFile& document, const core::Plan& item, const AppTexts& texts,
                       QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TPlanPropF"));
    setWindowTitle(texts.keyText("taskprop.caption"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(9);
    // Set on the dialog, so every label created below inherits it.
    setFont(arial);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(7);
    grid->setVerticalSpacing(5);
    grid->setColumnMinimumWidth(0, kCaptionWidth);
    grid->setColumnMinimumWidth(1, kValueWidth);
    int row = 0;
    for (const core::PropertyLine& line : core::planProperties(document, item)) {
        const QString caption = toQt(line.caption);
        QString value = toQt(line.value);
        // Example: a 1500-character value keeps its first 1000 characters plus "…", 1001 in all.
        if (value.size() > kMaxValueChars) {
            value = value.left(kMaxValueChars) + QStringLiteral("…");
        }
        m_pairs.append({caption, value});
        auto* valueLabel = new QLabel(value, this);
        valueLabel->setObjectName(QStringLiteral("Value"));
        valueLabel->setWordWrap(true);
        // Plain text, so a value is never read as rich text markup.
        valueLabel->setTextFormat(Qt::PlainText);
        valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A heading has no caption label: its value spans both grid columns.
        if (line.heading()) {
            QFont bold = valueLabel->font();
            bold.setBold(true);
            valueLabel->setFont(bold);
            grid->addWidget(valueLabel, row, 0, 1, 2);
        } else {
            auto* captionLabel = new QLabel(caption, this);
            captionLabel->setObjectName(QStringLiteral("Caption"));
            captionLabel->setWordWrap(true);
            captionLabel->setTextFormat(Qt::PlainText);
            captionLabel->setFixedWidth(kCaptionWidth);
            valueLabel->setFixedWidth(kValueWidth);
            grid->addWidget(captionLabel, row, 0, Qt::AlignTop);
            grid->addWidget(valueLabel, row, 1, Qt::AlignTop);
        }
        ++row;
    }
    layout->addLayout(grid);
    layout->addSpacing(10);
    m_close = new QPushButton(texts.keyText("Close"), this);
    m_close->setObjectName(QStringLiteral("CloseBut"));
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // The dialog takes the size its layout needs and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace horvik::app
