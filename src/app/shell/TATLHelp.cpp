// The main window's help and tips: the help viewer started with a context, the tip of the day.
#include "app/help/HelpInstance.h"
#include "app/lists/AppPrompter.h"
#include "app/shell/TATL.h"
#include "app/shell/TTipForm.h"
#include "core/settings/AppTips.h"
#include "core/shell/HelpIndex.h"
#include "core/shell/ViewTable.h"
#include "core/time/Clock.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QVariant>

namespace horvik::app {

namespace {

constexpr int kTipDelay = 200; // ms after the window first shows
// A control (or one of its parents) that has help of its own says so in this property.
const char* const kHelpContextProperty = "helpContext";

} // namespace

void TATL::setUpHelpAndTips() {
    m_tips = std::make_unique<core::AppTips>(m_state.tip, m_ctx.programFolder);
    m_tipTimer = new QTimer(this);
    m_tipTimer->setObjectName(QStringLiteral("TipTimer"));
    m_tipTimer->setSingleShot(true);
    m_tipTimer->setInterval(kTipDelay);
    connect(m_tipTimer, &QTimer::timeout, this, &TATL::showTip);
}

void TATL::loadTips() {
    if (!m_tips->load(m_tipFolder) && m_tipFolder != "tip") {
        // A language without tips of its own shows the English ones rather than none.
        m_tips->load("tip");
    }
    // An open tip window follows the language: its captions and its page.
    if (m_tipForm != nullptr && m_tipForm->isVisible()) {
        m_tipForm->fill();
    }
}

void TATL::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_shownOnce) {
        return;
    }
    m_shownOnce = true;
    if (m_ctx.tipsAtStart && m_tips->dueToday(m_ctx.clock->now()) && currentView() != core::viewtag::kStartScreen) {
        m_tips->advance();
        m_tipTimer->start();
    }
}

void TATL::showTip() {
    if (m_tipForm == nullptr) {
        m_tipForm = new TTipForm(m_texts, *m_tips, *m_ctx.clock, this);
        m_tipForm->setExternalOpener(m_ctx.openExternally);
    }
    m_tipForm->fill();
    m_tipForm->show();
    m_tipForm->raise();
}

int TATL::helpContext() const {
    return core::helpContextOfView(currentView());
}

void TATL::openHelpForFocus() {
    for (QWidget* w = QApplication::focusWidget(); w != nullptr && w != this; w = w->parentWidget()) {
        const int context = w->property(kHelpContextProperty).toInt();
        if (context != 0) {
            openHelp(context);
            return;
        }
    }
    openHelp(helpContext());
}

void TATL::openTutorial() {
    openHelp(core::kTutorialHelpContext);
}

std::string TATL::helpProgram() const {
    if (!m_ctx.helpProgram.empty()) {
        return m_ctx.helpProgram;
    }
    return fromQt(QCoreApplication::applicationDirPath()) + "/horvik-help";
}

std::string TATL::helpPagesFolder() const {
    const std::string own = m_ctx.programFolder + m_helpFolder + "/";
    // A language without a manual of its own is helped in English.
    return QFileInfo(toQt(own)).isDir() ? own : m_ctx.programFolder + "hlp/";
}

void TATL::openHelp(int context) {
    if (!m_ctx.startProgram || !m_ctx.startProgram(helpProgram(), {std::to_string(context), helpPagesFolder()})) {
        m_ctx.prompter->message(m_texts.translate("help.error.start") + "\n" + helpProgram(),
                                m_texts.translate("help.error.caption"), core::Prompter::Icon::Warning);
    }
}

void TATL::closeHelpViewer() {
    HelpInstance::askToClose(HelpInstance::instanceName(toQt(helpProgram())));
}

} // namespace horvik::app
