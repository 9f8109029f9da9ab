#pragma once

#include <csignal>
#include <functional>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace horvik::test {

/// A forked copy of the test that runs `take` (taking a lock, say), reports the result, then holds on to what
/// it took until the test lets it end or kills it. The child never returns into the test framework.
class ChildProcess {
public:
    explicit ChildProcess(const std::function<bool()>& take) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) {
            throw std::runtime_error("pipe");
        }
        m_pid = ::fork();
        if (m_pid < 0) {
            throw std::runtime_error("fork");
        }
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const char result = take() ? '1' : '0';
            if (::write(ready[1], &result, 1) != 1) {
                ::_exit(2);
            }
            char none;
            while (::read(release[0], &none, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_ready = ready[0];
        m_release = release[1];
    }
    ~ChildProcess() {
        if (m_pid > 0) {
            kill();
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// Waits for the child's report.
    bool took() {
        char result = 0;
        return ::read(m_ready, &result, 1) == 1 && result == '1';
    }
    /// Lets the child end normally and waits for it; returns its exit status.
    int end() {
        ::close(m_release);
        return reap();
    }
    /// Ends the child as a crash would.
    void kill() {
        ::kill(m_pid, SIGKILL);
        ::close(m_release);
        reap();
    }

private:
    int reap() {
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        ::close(m_ready);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t m_pid = -1;
    int m_ready = -1;
    int m_release = -1;
};

} // namespace horvik::test
