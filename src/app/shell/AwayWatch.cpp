/*
 * Finds away time while a session runs and settles it through a bar with three buttons. Ticks feed
 * clock and idle samples to the detector, and checkAtOpen asks the workspace for the gap since the
 * last heartbeat; both hand any stretch to found, which follows the away action in the options.
 * Stretches of one session collect in m_pending under that session's gid until keep, discard or
 * fileUnder ends the question. Each answer goes through settle, which looks the session up again
 * by gid, applies the planned changes to the document, then clears the question and hides the bar.
 */
#include "app/shell/AwayWatch.h"

#include "app/lists/AppTexts.h"
#include "app/lists/TCatSysDialog.h"
#include "app/shell/TATL.h"
#include "core/lang/Format.h"
#include "core/model/AdvTimerFile.h"
#include "core/model/CatSys.h"
#include "core/model/Period.h"
#include "core/time/DateTime.h"
#include "core/time/DateTimeFormatter.h"
#include "core/time/LengthText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <string>

namespace horvik::app {

namespace {

double secondsOf(auto timePoint) {
    return std::chrono::duration<double>(timePoint.time_since_epoch()).count();
}

} // namespace

// A null source is replaced by a NoIdleSource. Until applyOptions runs, the detector's threshold
// comes from the default options' away minutes, converted to seconds.
AwayWatch::AwayWatch(TATL& window, std::unique_ptr<core::AwaySource> source, QWidget* parent)
    : QFrame(parent), m_window(window), m_source(source ? std::move(source) : std::make_unique<core::NoIdleSource>()),
      m_detector(core::Options{}.awayMinutes * 60.0) {
    setObjectName(QStringLiteral("AwayPrompt"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(this);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("AwayText"));
    m_text->setWordWrap(true);
    m_keep = new QPushButton(this);
    m_keep->setObjectName(QStringLiteral("AwayKeep"));
    m_discard = new QPushButton(this);
    m_discard->setObjectName(QStringLiteral("AwayDiscard"));
    m_file = new QPushButton(this);
    m_file->setObjectName(QStringLiteral("AwayFile"));
    layout->addWidget(m_text, 1);
    layout->addWidget(m_keep);
    layout->addWidget(m_discard);
    layout->addWidget(m_file);
    connect(m_keep, &QPushButton::clicked, this, &AwayWatch::keep);
    connect(m_discard, &QPushButton::clicked, this, &AwayWatch::discard);
    connect(m_file, &QPushButton::clicked, this, &AwayWatch::fileUnder);
    // Worded by the window's applyLanguage: it is made before the language is chosen.
    hide();
}

AwayWatch::~AwayWatch() = default;

void AwayWatch::retranslate() {
    const AppTexts& texts = m_window.texts();
    m_keep->setText(texts.keyText("session.away.Keep"));
    m_discard->setText(texts.keyText("session.away.Discard"));
    m_file->setText(texts.keyText("session.away.File"));
    if (!m_pending.empty()) {
        showPrompt();
    }
}

void AwayWatch::applyOptions(const core::Options& options) {
    m_options = options;
    m_detector.setMinimumSeconds(options.awayMinutes * 60.0);
}

// One sample holds the document's time, the wall clock and the steady clock in seconds since their
// epochs, and the source's idle seconds and away flag.
core::AwaySample AwayWatch::sample() {
    return {m_window.document().now(), secondsOf(std::chrono::system_clock::now()),
            secondsOf(std::chrono::steady_clock::now()), m_source->idleSeconds(), m_source->away()};
}

void AwayWatch::tick() {
    // The detector sees every tick, so the clocks' last sample is always fresh when detection is turned on.
    const auto stretch = m_detector.tick(sample());
    if (stretch) {
        found(*stretch);
    }
}

void AwayWatch::checkAtOpen() {
    // The minutes are divided by kMinutesPerDay to put the threshold in the units gapAtOpen takes;
    // a gap counts only when one is returned.
    if (const auto gap = m_window.workspace().gapAtOpen(m_options.awayMinutes / core::kMinutesPerDay)) {
        found(*gap);
    }
}

void AwayWatch::found(const core::AwayStretch& stretch) {
    const core::Period* session = m_window.workspace().runningSession();
    // Nothing is recorded when detection is off or no session runs, so a stretch that is found
    // after the session stopped is dropped.
    if (!m_options.awayDetection || session == nullptr) {
        return;
    }
    switch (static_cast<core::AwayAction>(m_options.awayAction)) {
    case core::AwayAction::Keep:
        return;
    case core::AwayAction::Discard:
        // The Discard action settles at once with this stretch alone, replacing anything pending;
        // settle then closes the question again without ever showing the bar.
        m_pending = {stretch};
        m_sessionGid = session->gid();
        settle(core::AwayChoice::Discard);
        return;
    case core::AwayAction::Ask:
        break;
    }
    // A stretch of another session than the one still asked about replaces that question: the earlier session
    // has ended, its question with it.
    if (m_sessionGid != session->gid()) {
        m_pending.clear();
        m_sessionGid = session->gid();
    }
    // Under Ask the stretch joins those already pending, and the bar is reworded to cover all of
    // them.
    m_pending.push_back(stretch);
    showPrompt();
    // showPrompt calls keep when nothing is left to show, which empties m_pending, so asked is
    // emitted only for a question that is on screen.
    if (!m_pending.empty()) {
        Q_EMIT asked(m_text->text());
    }
}

void AwayWatch::showPrompt() {
    // The pending stretches are joined before they are worded; an empty result closes the question
    // instead of showing an empty bar.
    const std::vector<core::AwayStretch> away = core::joinStretches(m_pending);
    if (away.empty()) {
        keep();
        return;
    }
    const core::DateTimeFormatter& f = m_window.formatter();
    const AppTexts& texts = m_window.texts();
    // A stretch over midnight names the day it began.
    const auto fromText = [&f](double from, double to) {
        return core::sameDay(from, to) ? f.shortTime(from) : f.shortDate(from) + " " + f.shortTime(from);
    };
    std::string each;
    double length = 0;
    for (const core::AwayStretch& s : away) {
        each += (each.empty() ? "" : "\n") +
                core::formatText(texts.translate("session.away.Text"),
                                 {fromText(s.from, s.to), f.shortTime(s.to), core::lengthText(s.to - s.from)});
        length += s.to - s.from;
    }
    // Stretches found before the answer share one question in one line, which the bar has room for; its tip
    // lists them.
    if (away.size() == 1) {
        m_text->setText(toQt(each));
        m_text->setToolTip({});
    } else {
        // The line names the first start and the last end, but the total is the summed length:
        // 12:03–12:47 and 13:10–13:20 read 12:03 to 13:20 with a length of 0:44 + 0:10 = 0:54.
        const double from = away.front().from;
        const double to = away.back().to;
        m_text->setText(toQt(
            core::formatText(texts.translate("session.away.Several"), {std::to_string(away.size()), fromText(from, to),
                                                                       f.shortTime(to), core::lengthText(length)})));
        m_text->setToolTip(toQt(each));
    }
    show();
}

// Closes the question without touching the document, and is also the last step of every settle;
// resetting the gid lets the next stretch start a new question.
void AwayWatch::keep() {
    m_pending.clear();
    m_sessionGid = -1;
    hide();
}

void AwayWatch::discard() {
    settle(core::AwayChoice::Discard);
}

void AwayWatch::fileUnder() {
    core::AdvTimerFile& doc = m_window.document();
    // The session is looked up by gid, as in settle; when it is gone or deleted, the question is
    // simply dropped.
    auto* session = dynamic_cast<core::Period*>(doc.findObject(m_sessionGid));
    if (session == nullptr || session->deleted()) {
        keep();
        return;
    }
    const AppTexts& texts = m_window.texts();
    std::vector<core::Category*> chosen;
    // One category is asked for per category system, in system order, starting at the session's
    // category in that system or at the system's root when it has none; cancelling any one returns
    // with m_pending and the bar unchanged.
    for (std::size_t i = 0; i < doc.systemCount(); ++i) {
        core::Category* start = session->categoryOf(i);
        if (start == nullptr) {
            start = doc.systems()[i]->root();
        }
        core::Category* c =
            chooseCategory(m_window.catSysDialog(), m_window.treeContext(), start,
                           texts.keyText("session.away.File.info"), texts.keyText("session.away.File.caption"));
        if (c == nullptr) {
            return;
        }
        chosen.push_back(c);
    }
    // chosen holds one category for each system, in the same order as the systems.
    settle(core::AwayChoice::File, chosen);
}

void AwayWatch::settle(core::AwayChoice choice, const std::vector<core::Category*>& categories) {
    core::AdvTimerFile& doc = m_window.document();
    // Found again by its gid: a save while the question was open may have rebuilt the objects.
    auto* session = dynamic_cast<core::Period*>(doc.findObject(m_sessionGid));
    if (session != nullptr && !session->deleted()) {
        // Nothing is changed when the session no longer exists or is deleted, but the question is
        // still closed below.
        core::applyAway(doc, session, core::planAway(core::awaySession(*session), m_pending, choice, categories));
    }
    keep();
}

} // namespace horvik::app
