/*
 * Turns the recording commands into calls on the document's recording functions, with the prompts
 * in front of them. start and addManual first run checkSelection, which reports the first category
 * system without a selection and moves the focus to its tree through focusTree when that callback
 * is set. The running state is never cached here: start and startStop read the document's current
 * session on each call.
 */
#include "app/shell/TimeRecorder.h"

#include "app/lists/TSessionForm.h"
#include "app/lists/AppPrompter.h"
#include "app/lists/AppTexts.h"
#include "app/shell/FixedBars.h"
#include "core/model/AdvTimerFile.h"
#include "core/shell/TimeRecording.h"
#include "core/time/LengthText.h"

namespace horvik::app {

using core::Prompter;

TimeRecorder::TimeRecorder(core::AdvTimerFile& document, const AppTexts& texts, AppPrompter& prompter, FixedBars& bars)
    : m_doc(document), m_texts(texts), m_prompter(prompter), m_bars(bars) {}

bool TimeRecorder::checkSelection(const char* captionKey) {
    // A negative index means every category system has a selected category.
    const int missing = core::firstSystemWithoutSelection(m_doc);
    if (missing < 0) {
        return true;
    }
    m_prompter.message(core::missingSelectionText(m_doc, missing), m_texts.translate(captionKey),
                       Prompter::Icon::Information);
    if (focusTree) {
        focusTree(missing);
    }
    return false;
}

void TimeRecorder::start() {
    // Nothing happens when a session runs already; the selection is checked only when none does.
    if (m_doc.currentSession() != nullptr || !checkSelection("session.NotStarted")) {
        return;
    }
    core::startRecording(m_doc);
}

void TimeRecorder::stop() {
    // stopRecording yields a length only when a session actually ended, so the time labels change
    // only then.
    if (const auto length = core::stopRecording(m_doc)) {
        // After the document's change, which has already cleared the time of the session that ended.
        m_bars.setTimeText(toQt(core::elapsedText(*length)));
    }
}

void TimeRecorder::startStop() {
    if (m_doc.currentSession() != nullptr) {
        stop();
    } else {
        start();
    }
}

void TimeRecorder::addManual() {
    if (!checkSelection("NotAdded")) {
        return;
    }
    const double start = m_bars.entryStart();
    const double stop = m_bars.entryStop();
    // A stop equal to the start passes; only a stop earlier than the start is refused.
    if (stop < start) {
        m_prompter.message(m_texts.translate("session.StopBeforeStart"), m_texts.translate("session.AddCancelled"),
                           Prompter::Icon::Error);
        return;
    }
    core::addFinishedSession(m_doc, start, stop, core::selectedCategories(m_doc),
                             [this](const core::Period& session, const core::Period* overlap) {
                                 const std::string question = core::addSessionQuestion(m_doc, session, overlap);
                                 return m_prompter.askOkCancel(question, m_texts.translate("session.AddingSession"),
                                                               overlap != nullptr ? Prompter::Icon::Warning
                                                                                  : Prompter::Icon::Question) ==
                                        Prompter::Answer::Ok;
                             });
}

void TimeRecorder::addSession() {
    // The dialog lives on the stack, so it is gone once runDialog returns.
    TAddSessionForm form(m_doc, &m_prompter, dialogParent);
    app::runDialog(runDialog, form);
}

void TimeRecorder::updateEntryLength() {
    m_bars.setEntryLength(toQt(core::entryLengthText(m_doc, m_bars.entryStart(), m_bars.entryStop())));
}

} // namespace horvik::app
