#pragma once

#include "core/model/ActiveSessionStore.h"

#include <optional>
#include <vector>

namespace horvik::core {

class AdvTimerFile;
class Category;
class Period;

/// A stretch of time the user was away from the computer (days since 1899-12-30, local time).
struct AwayStretch {
    double from = 0;
    double to = 0;
};

/// What to do with away time found inside a session.
enum class AwayChoice {
    Keep,    ///< the session keeps it: nothing changes
    Discard, ///< the session is split around it
    File,    ///< split, and the away stretch becomes a session of its own with other categories
};

/// A session as it stands when the choice is applied: another copy may have stopped it meanwhile.
struct AwaySession {
    double start = 0;
    std::optional<double> stop; ///< none while it runs
    std::vector<Category*> categories;
};

/// One ordinary change of the document.
struct AwayStep {
    enum class Kind {
        Reshape, ///< the session itself gets these times (running when no stop)
        Remove,  ///< the session lay wholly in away time
        Add,     ///< a new session (running when no stop)
    };
    Kind kind = Kind::Add;
    double start = 0;
    std::optional<double> stop;
    std::vector<Category*> categories;
};

/// The stretches in time order, joined where they touch or overlap; pieces shorter than a second are dropped.
std::vector<AwayStretch> joinStretches(std::vector<AwayStretch> stretches);

/// The changes that apply a choice to a session. Stretches may come in any order and overlap; only the part of
/// each inside the session counts, so a stretch after a stop made elsewhere changes nothing. Pieces shorter
/// than a second are dropped. `fileUnder` is used by AwayChoice::File.
std::vector<AwayStep> planAway(const AwaySession& session, std::vector<AwayStretch> stretches, AwayChoice choice,
                               const std::vector<Category*>& fileUnder = {});

/// Applies the plan to the session through the document's journalled operations (one record each, undone
/// together in one step). A session that keeps running stays the current one; a running piece split off becomes
/// the current session.
void applyAway(AdvTimerFile& document, Period* session, const std::vector<AwayStep>& steps);

/// The time a running session went on without a sign of life from the program: from its last heartbeat to now,
/// when the heartbeat was for that session and the stretch lasts at least `minimum` (days). A heartbeat older
/// than the session's start counts from the start.
std::optional<AwayStretch> gapSinceHeartbeat(const Period* running, const std::optional<Heartbeat>& beat, double now,
                                             double minimum);

/// The session's state as planAway reads it.
AwaySession awaySession(const Period& session);

} // namespace horvik::core
