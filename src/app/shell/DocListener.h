#pragma once

#include "core/model/DocView.h"

#include <functional>

namespace horvik::app {

/// Calls a function whenever a notifier signals. It leaves the notifier when it goes, and forgets a notifier
/// that goes first.
class DocListener : public core::view {
public:
    explicit DocListener(std::function<void()> changed) : m_changed(std::move(changed)) {}
    ~DocListener() override { detach(); }
    DocListener(const DocListener&) = delete;
    DocListener& operator=(const DocListener&) = delete;

    void attach(core::doc& subject) {
        detach();
        m_subject = &subject;
        subject.registerView(this);
    }
    void detach() {
        if (m_subject != nullptr) {
            m_subject->unregisterView(this);
            m_subject = nullptr;
        }
    }
    void subjectChanged(core::doc*) override { m_changed(); }
    void subjectGoingAway(core::doc*) override { m_subject = nullptr; }

private:
    std::function<void()> m_changed;
    core::doc* m_subject = nullptr;
};

} // namespace horvik::app
