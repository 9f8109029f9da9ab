/*
 * Turns stretches of away time into edits of one session and applies them. awaySession snapshots a
 * Period, and gapSinceHeartbeat may supply a stretch from the last heartbeat to now. planAway
 * clips the stretches to the session and joins them, then splits the session around them. The
 * first remaining piece reshapes the session itself; later pieces, and under File the away
 * stretches too, become new sessions. applyAway runs these steps through the document and then
 * groups every journal record they wrote into one undo step.
 */
#include "core/model/AwayTime.h"

#include "core/model/AdvTimerFile.h"
#include "core/model/Period.h"
#include "core/time/DateTime.h"

#include <algorithm>
#include <limits>

namespace horvik::core {

namespace {

// The stretches cut to the session and joined where they touch or overlap, in time order.
std::vector<AwayStretch> insideSession(const AwaySession& session, std::vector<AwayStretch> stretches) {
    // A running session counts as ending at infinity, so its stretches are clipped only at the
    // start.
    const double end = session.stop.value_or(std::numeric_limits<double>::infinity());
    for (AwayStretch& s : stretches) {
        // Clipping can leave to before from, e.g. session 10 to 12 and stretch 13 to 14 gives 13
        // to 12. joinStretches then drops it as shorter than a second.
        s.from = std::max(s.from, session.start);
        s.to = std::min(s.to, end);
    }
    return joinStretches(std::move(stretches));
}

} // namespace

std::vector<AwayStretch> joinStretches(std::vector<AwayStretch> stretches) {
    // Sorted by start, so one pass can merge them. Touching stretches merge too, e.g. [1, 3], [2,
    // 5] and [5, 6] give [1, 6].
    std::sort(stretches.begin(), stretches.end(),
              [](const AwayStretch& a, const AwayStretch& b) { return a.from < b.from; });
    std::vector<AwayStretch> out;
    for (const AwayStretch& s : stretches) {
        if (s.to - s.from < kOneSecond) {
            continue;
        }
        if (!out.empty() && s.from <= out.back().to) {
            out.back().to = std::max(out.back().to, s.to);
        } else {
            out.push_back(s);
        }
    }
    return out;
}

std::vector<AwayStep> planAway(const AwaySession& session, std::vector<AwayStretch> stretches, AwayChoice choice,
                               const std::vector<Category*>& fileUnder) {
    if (choice == AwayChoice::Keep) {
        return {};
    }
    const std::vector<AwayStretch> away = insideSession(session, std::move(stretches));
    if (away.empty()) {
        return {};
    }

    // What stays of the session: the time between the stretches. A running session always keeps its last piece,
    // however short, since it goes on from there.
    std::vector<AwayStep> pieces;
    // The cursor walks from the session's start past each stretch. Example: session 0 to 10 with
    // away time [2, 3] and [7, 10] gives pieces [0, 2] and [3, 7]; the last gap is zero and is
    // dropped.
    double cursor = session.start;
    for (const AwayStretch& s : away) {
        if (s.from - cursor >= kOneSecond) {
            pieces.push_back({AwayStep::Kind::Add, cursor, s.from, session.categories});
        }
        cursor = s.to;
    }
    if (!session.stop) {
        pieces.push_back({AwayStep::Kind::Add, cursor, std::nullopt, session.categories});
    } else if (*session.stop - cursor >= kOneSecond) {
        pieces.push_back({AwayStep::Kind::Add, cursor, session.stop, session.categories});
    }

    std::vector<AwayStep> steps;
    if (pieces.empty()) {
        // No piece survives, so the whole session lay in away time and is removed.
        steps.push_back({AwayStep::Kind::Remove, session.start, session.stop, session.categories});
    } else {
        // The first piece keeps the session's identity, so its gid and any reference to it stay valid.
        pieces.front().kind = AwayStep::Kind::Reshape;
        steps = std::move(pieces);
    }
    if (choice == AwayChoice::File) {
        for (const AwayStretch& s : away) {
            steps.push_back({AwayStep::Kind::Add, s.from, s.to, fileUnder});
        }
    }
    return steps;
}

std::optional<AwayStretch> gapSinceHeartbeat(const Period* running, const std::optional<Heartbeat>& beat, double now,
                                             double minimum) {
    // There is no gap without a running session, without a heartbeat, or when the heartbeat
    // belongs to another session.
    if (running == nullptr || running->stopped() || !beat || beat->gid != running->gid()) {
        return std::nullopt;
    }
    // Example: heartbeat at 5, start at 6, now 9 and minimum 2 give the stretch 6 to 9.
    const double from = std::max(beat->at, running->start());
    if (now - from < minimum) {
        return std::nullopt;
    }
    return AwayStretch{from, now};
}

AwaySession awaySession(const Period& session) {
    AwaySession out;
    out.start = session.start();
    if (session.stopped()) {
        out.stop = session.stop();
    }
    out.categories.assign(session.categories().begin(), session.categories().end());
    return out;
}

void applyAway(AdvTimerFile& document, Period* session, const std::vector<AwayStep>& steps) {
    if (steps.empty()) {
        return;
    }
    // The hold on the document's notifier lasts for the whole function.
    const doc::Hold hold(document.notifier());
    // Whether the session is current is read before any step changes the document.
    const bool wasCurrent = document.currentSession() == session;
    // The journal size before the first step; groupUndoSince uses it so that one undo reverts
    // every step.
    const std::size_t mark = document.journal().payloadSize();
    for (const AwayStep& step : steps) {
        switch (step.kind) {
        case AwayStep::Kind::Reshape:
            if (step.stop) {
                document.setStartStop(session, step.start, *step.stop);
            } else {
                document.setStart(session, step.start);
            }
            break;
        case AwayStep::Kind::Remove:
            document.deleteSession(session);
            break;
        case AwayStep::Kind::Add: {
            Period* added = document.newSession(step.start, step.categories);
            // A stopped piece gets its stop before it is added. A running piece becomes current
            // when the split session was current.
            if (step.stop) {
                added->setStopRaw(*step.stop);
            } else if (wasCurrent) {
                document.setCurrentSession(added);
            }
            document.addSession(added);
            break;
        }
        }
    }
    document.groupUndoSince(mark);
}

} // namespace horvik::core
