#pragma once

#include <chrono>
#include <string>

namespace horvik::core {

/// Receives timing lines; the document's logger discards them.
class Logger {
public:
    virtual ~Logger() = default;
    virtual void log(const std::string& line) = 0;
};

class NullLogger final : public Logger {
public:
    void log(const std::string&) override {}
};

/// Named timer accumulating milliseconds over start/stop pairs; reports to its logger when destroyed.
class PfTimer {
public:
    PfTimer(std::string label, Logger* logger) : m_label(std::move(label)), m_logger(logger) {}
    ~PfTimer();
    PfTimer(const PfTimer&) = delete;
    PfTimer& operator=(const PfTimer&) = delete;

    void start() { m_started = std::chrono::steady_clock::now(); }
    void stop();
    double milliseconds() const { return m_ms; }

private:
    std::string m_label;
    Logger* m_logger;
    std::chrono::steady_clock::time_point m_started{};
    double m_ms = 0;
};

/// Times its own lifetime.
class Lifetime {
public:
    Lifetime(std::string label, Logger* logger) : m_timer(std::move(label), logger) { m_timer.start(); }
    ~Lifetime() { m_timer.stop(); }
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

private:
    PfTimer m_timer;
};

} // namespace horvik::core
