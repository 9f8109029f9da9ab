#pragma once

#include "core/shell/AwayDetector.h"

#include <memory>

namespace horvik::platform {

/// Idle time from the X server's screensaver extension.
class X11IdleSource final : public core::AwaySource {
public:
    /// None when the program does not run on an X server, the server lacks the extension, or the program was
    /// built without it.
    static std::unique_ptr<X11IdleSource> make();
    ~X11IdleSource() override;
    std::optional<double> idleSeconds() override;

private:
    explicit X11IdleSource(void* display) : m_display(display) {}
    void* m_display; // the Display* Qt opened; X11's headers stay out of this header
    void* m_info = nullptr;
};

} // namespace horvik::platform
