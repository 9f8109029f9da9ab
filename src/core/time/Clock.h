#pragma once

namespace horvik::core {

/// Where core asks for "now": a local date-time (days since 1899-12-30). Injected so tests set the time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

/// A clock that shows whatever it was set to, for tests and for the command-line tool's --now.
class FixedClock : public Clock {
public:
    explicit FixedClock(double now = 0.0) : m_now(now) {}

    double now() const override { return m_now; }
    void set(double now) { m_now = now; }
    void advance(double days) { m_now += days; }

private:
    double m_now;
};

} // namespace horvik::core
