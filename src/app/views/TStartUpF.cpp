/*
 * Builds the start screen. It shows a bold heading, a hint line, and a grid of three large
 * buttons, each with a wrapping explanation beside it. The buttons ask the host to open an example
 * database, create a new database or open an existing one. The constructor creates and wires the
 * widgets, and its closing retranslate fills in every text. build places the widget in the frame's
 * centred area and gives the example button the focus. teardown clears that area again. A language
 * change only needs retranslate, because this screen holds no other state.
 */
#include "app/views/TStartUpF.h"

#include "app/lists/AppTexts.h"
#include "app/shell/ViewFrame.h"
#include "app/views/ViewHost.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace horvik::app {

namespace {

// The wrapping explanation labels keep a 280-pixel minimum width. Without it, long explanations
// would wrap into a narrow column.
QLabel* explanation(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setMinimumWidth(280);
    return label;
}

// All three buttons share a minimum size of 190 by 44 pixels, so they line up in the grid's first
// column.
QPushButton* bigButton(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(190, 44);
    return button;
}

} // namespace

TStartUpF::TStartUpF(ViewHost& host, QWidget* parent) : QWidget(parent), m_host(host) {
    setObjectName(QStringLiteral("TStartUpF"));
    auto* layout = new QVBoxLayout(this);
    m_welcome = new QLabel(this);
    m_welcome->setObjectName(QStringLiteral("Welcome"));
    QFont heading = m_welcome->font();
    heading.setBold(true);
    // The heading is 1.6 times the label's default size. A 10-point font becomes 16 points.
    heading.setPointSizeF(heading.pointSizeF() * 1.6);
    m_welcome->setFont(heading);
    m_click = new QLabel(this);
    m_click->setObjectName(QStringLiteral("Click1"));
    layout->addWidget(m_welcome);
    layout->addWidget(m_click);
    layout->addSpacing(12);

    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(12);
    m_openExample = bigButton(this, "OpenExample");
    m_openExampleExpl = explanation(this, "OpenExampleExpl");
    m_createEmpty = bigButton(this, "CreateEmpty");
    m_createEmptyExpl = explanation(this, "CreateEmptyExpl");
    m_openExisting = bigButton(this, "OpenExisting");
    m_openExistingExpl = explanation(this, "OpenExistingExpl");
    grid->addWidget(m_openExample, 0, 0);
    grid->addWidget(m_openExampleExpl, 0, 1);
    grid->addWidget(m_createEmpty, 1, 0);
    grid->addWidget(m_createEmptyExpl, 1, 1);
    grid->addWidget(m_openExisting, 2, 0);
    grid->addWidget(m_openExistingExpl, 2, 1);
    layout->addLayout(grid);

    connect(m_openExample, &QPushButton::clicked, this, [this] { m_host.openExample(0); });
    connect(m_createEmpty, &QPushButton::clicked, this, [this] { m_host.newDatabase(); });
    connect(m_openExisting, &QPushButton::clicked, this, [this] { m_host.openDatabase(); });
    retranslate();
}

void TStartUpF::build(ViewFrame& frame) {
    frame.showCentred(this);
    // The keyboard starts on the example button, the first of the three choices.
    m_openExample->setFocus();
}

void TStartUpF::teardown(ViewFrame& frame) {
    frame.clearCentred();
}

// Every visible text is set here from its key, so a language change only needs this call.
void TStartUpF::retranslate() {
    const AppTexts& texts = m_host.texts();
    m_welcome->setText(texts.keyText("main.Welcome"));
    m_click->setText(texts.keyText("main.Click1"));
    m_openExample->setText(texts.keyText("main.OpenExample"));
    m_openExampleExpl->setText(texts.keyText("main.OpenExampleExpl"));
    m_createEmpty->setText(texts.keyText("main.CreateEmpty"));
    m_createEmptyExpl->setText(texts.keyText("main.CreateEmptyExpl"));
    m_openExisting->setText(texts.keyText("main.OpenExisting"));
    m_openExistingExpl->setText(texts.keyText("main.OpenExistingExpl"));
}

} // namespace horvik::app
