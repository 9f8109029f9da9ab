#include "core/shell/ChosenAwaySource.h"

#include <algorithm>

namespace horvik::core {

ChosenAwaySource::ChosenAwaySource(std::vector<std::unique_ptr<AwaySource>> candidates) {
    for (auto& source : candidates) {
        if (source) {
            m_candidates.push_back({std::move(source)});
        }
    }
}

std::optional<double> ChosenAwaySource::idleSeconds() {
    m_chosen = nullptr;
    for (Candidate& c : m_candidates) {
        if (c.givenUp) {
            continue;
        }
        if (const auto idle = c.source->idleSeconds()) {
            c.answered = true;
            m_chosen = c.source.get();
            return idle;
        }
        c.givenUp = !c.answered;
    }
    return std::nullopt;
}

bool ChosenAwaySource::away() {
    // Every candidate is asked: the one that tells idle time need not be the one that sees the lock.
    bool away = false;
    for (Candidate& c : m_candidates) {
        away = c.source->away() || away;
    }
    return away;
}

} // namespace horvik::core
