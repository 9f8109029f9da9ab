#pragma once

#include "core/shell/AwayDetector.h"

#include <memory>
#include <vector>

namespace horvik::core {

/// What the desktop at hand can tell, picked at run time: idle time from the first candidate that answers,
/// and the away state (locked, going to sleep) from any of them. A candidate that does not answer the first
/// time it is asked is not asked again (its service is not on this desktop); one that answered before and
/// fails now is passed over for this look only. With none answering only the clocks find away time.
class ChosenAwaySource final : public AwaySource {
public:
    explicit ChosenAwaySource(std::vector<std::unique_ptr<AwaySource>> candidates);

    std::optional<double> idleSeconds() override;
    bool away() override;

    /// The candidate that gave the last idle time, or none.
    const AwaySource* chosen() const { return m_chosen; }

private:
    struct Candidate {
        std::unique_ptr<AwaySource> source;
        bool answered = false;
        bool givenUp = false;
    };
    std::vector<Candidate> m_candidates;
    const AwaySource* m_chosen = nullptr;
};

} // namespace horvik::core
