#pragma once

#include <set>

namespace horvik::core {

class doc;
class Category;

/// An observer of a doc.
class view {
public:
    virtual ~view() = default;
    /// The subject changed; repaint or rebuild from it.
    virtual void subjectChanged(doc* subject) = 0;
    /// The subject is being destroyed; forget it.
    virtual void subjectGoingAway(doc* subject) { (void)subject; }
};

/// A view that also wants to hear which category was removed.
class catview : public view {
public:
    virtual void categoryRemoved(doc* subject, Category* category) = 0;
};

/// The subject of change notification. Views are kept ordered by identity, so the order in which they are
/// told is not defined.
class doc {
public:
    doc() = default;
    doc(const doc&) = delete;
    doc& operator=(const doc&) = delete;
    virtual ~doc() {
        const auto copy = m_views;
        for (view* v : copy) {
            v->subjectGoingAway(this);
        }
        m_views.clear();
    }

    void registerView(view* v) { m_views.insert(v); }
    void unregisterView(view* v) { m_views.erase(v); }
    bool isRegistered(view* v) const { return m_views.count(v) != 0; }

    void changed() {
        if (m_holds > 0) {
            m_heldChange = true;
            return;
        }
        // A view may register or unregister views while it is told; tell the ones present at the start.
        const auto copy = m_views;
        for (view* v : copy) {
            if (m_views.count(v) != 0) {
                v->subjectChanged(this);
            }
        }
    }

    /// Holds back change signals while it lives; when any was held, one signal follows at its end. A change
    /// of many objects at once tells the views once instead of once per object.
    class Hold {
    public:
        explicit Hold(doc& subject) : m_subject(subject) { ++m_subject.m_holds; }
        ~Hold() {
            if (--m_subject.m_holds == 0 && m_subject.m_heldChange) {
                m_subject.m_heldChange = false;
                m_subject.changed();
            }
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        doc& m_subject;
    };

protected:
    std::set<view*> m_views;

private:
    int m_holds = 0;
    bool m_heldChange = false;
};

/// The document's notifier: also tells catviews which category was removed.
class catdoc : public doc {
public:
    void categoryRemoved(Category* category) {
        const auto copy = m_views;
        for (view* v : copy) {
            if (auto* cv = dynamic_cast<catview*>(v); cv != nullptr && m_views.count(v) != 0) {
                cv->categoryRemoved(this, category);
            }
        }
    }
};

} // namespace horvik::core
