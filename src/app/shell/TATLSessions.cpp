// The main window's session and filter commands: the session editor its views ask for, the session list
// window, the filter editor and the filter bar's time-span buttons.
#include "app/shell/TATL.h"

#include "app/lists/AppPrompter.h"
#include "app/lists/CatTreeContext.h"
#include "app/lists/TCatSysDialog.h"
#include "app/lists/TEditFilter.h"
#include "app/lists/TListForm.h"
#include "app/lists/TSessionForm.h"
#include "app/shell/TimeRecorder.h"
#include "app/views/View.h"
#include "core/model/AdvTimerFile.h"
#include "core/shell/TimeRecording.h"

namespace horvik::app {

// The session goes to the form by reference together with the document; the dialog's result is not
// looked at here, so anything done on accept happens inside the form.
void TATL::editSession(core::Period& session) {
    TEditSessionForm form(session, *m_doc, m_ctx.prompter, this);
    runDialog(form);
}

// The category and day are handed on to the form unchanged; the services route the list's needs
// back through the window: its dialog runner, the category chooser, stopping the running session
// through the recorder, and opening files externally.
void TATL::listSessions(core::Category* category, std::optional<int> day) {
    TListForm::Services services;
    services.prompter = m_ctx.prompter;
    services.images = &m_treeContext->images();
    services.files = &m_files;
    services.runDialog = [this](QDialog& dialog) { return runDialog(dialog); };
    services.choose = [this](core::Category* start, const QString& info, const QString& caption) {
        return chooseCategory(*m_catSysDialog, *m_treeContext, start, info, caption);
    };
    services.stopCurrent = [this] { m_recorder->stop(); };
    services.openExternally = [this](const std::string& path) { return openExternally(path); };
    TListForm form(*m_doc, category, day, std::move(services), this);
    runDialog(form);
}

void TATL::editFilter() {
    // The filter editor offers time spans unless the built view's bars carry NoTimeSpans; with no
    // view built yet it offers them.
    const bool withTimeSpan = m_built == nullptr || !has(m_built->traits().bars, Bar::NoTimeSpans);
    TEditFilter dialog(*m_doc, m_ctx.prompter, withTimeSpan, this);
    runDialog(dialog);
    // Runs whatever the dialog's result, so the filter bar's text and span kind match the document
    // after the dialog closes.
    refreshFilterText();
}

// Only the kind changes: the span's current from and to are passed back as they are.
void TATL::setSpanKind(int kind) {
    const core::TimeSpan& span = m_doc->timeSpan();
    m_doc->setTimeSpan(kind, span.from, span.to);
}

} // namespace horvik::app
