/*
 * Reads the user's idle time from the X server's screensaver extension, through the display Qt
 * already has open. The info block is allocated on the first query, reused by later ones and freed
 * with the source. Built without the extension, no source is ever made and idle time is none.
 */
#include "platform/X11IdleSource.h"

#include <QGuiApplication>

#ifdef HORVIK_HAVE_XSS
// After Qt's headers: X11's define names such as None and Bool that Qt uses.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#endif

namespace horvik::platform {

std::unique_ptr<X11IdleSource> X11IdleSource::make() {
#ifdef HORVIK_HAVE_XSS
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    int event = 0;
    int error = 0;
    // No source is made when there is no GUI application, when Qt is not on X11, or when the
    // server lacks the extension.
    if (display == nullptr || XScreenSaverQueryExtension(display, &event, &error) == 0) {
        return nullptr;
    }
    return std::unique_ptr<X11IdleSource>(new X11IdleSource(display));
#else
    return nullptr;
#endif
}

X11IdleSource::~X11IdleSource() {
#ifdef HORVIK_HAVE_XSS
    if (m_info != nullptr) {
        XFree(m_info);
    }
#endif
}

std::optional<double> X11IdleSource::idleSeconds() {
#ifdef HORVIK_HAVE_XSS
    auto* display = static_cast<Display*>(m_display);
    if (m_info == nullptr) {
        m_info = XScreenSaverAllocInfo();
    }
    auto* info = static_cast<XScreenSaverInfo*>(m_info);
    if (info == nullptr || XScreenSaverQueryInfo(display, DefaultRootWindow(display), info) == 0) {
        return std::nullopt;
    }
    // The server counts idle time in milliseconds, so 2500 becomes 2.5 seconds.
    return static_cast<double>(info->idle) / 1000.0;
#else
    return std::nullopt;
#endif
}

} // namespace horvik::platform
