#pragma once

#include "core/model/Booked.h"

#include <cstdint>

namespace horvik::core {

/// A session: a start, a stop once it is finished, and one category per category system.
class Period : public Booked {
public:
    explicit Period(AdvTimerFile& document) : Booked(document, Kind::Period) {}

    double start() const { return m_start; }
    double stop() const { return m_stop; }
    bool stopped() const { return m_stopped; }
    /// The stop time, or now for a running session.
    double effectiveStop(double now) const { return m_stopped ? m_stop : now; }
    double length(double now) const { return effectiveStop(now) - m_start; }

    void setStartRaw(double v) { m_start = v; }
    void setStopRaw(double v) {
        m_stop = v;
        m_stopped = true;
    }
    void setRunningRaw() {
        m_stop = 0;
        m_stopped = false;
    }

    void writeRecord(ZolMem& buffer) const override;
    void replaceCategory(std::size_t systemIndex, Category* newCategory) override;
    void markDeleted() override;
    void restore() override;

    /// Position in load order: the session list and the filtered list are sorted by it.
    std::uint64_t seq = 0;

private:
    double m_start = 0;
    double m_stop = 0;
    bool m_stopped = false;

public:
    /// Declared last, beside m_stopped, so the two flags share one padded word: a load holds a million sessions.
    bool inFiltered = false;
};

} // namespace horvik::core
