#pragma once

#include "core/model/AdvTimerFile.h"
#include "core/model/DocView.h"

namespace horvik::app {

/// Keeps a list in step with its document: every change rebuilds the list's rows, and the list learns when the
/// document goes away. `List` has rebuild() and documentGone().
template <typename List> class ListDocView : public core::catview {
public:
    ListDocView(core::AdvTimerFile& document, List& list) : m_document(&document), m_list(&list) {
        m_document->notifier().registerView(this);
    }
    ~ListDocView() override {
        if (m_attached) {
            m_document->notifier().unregisterView(this);
        }
    }
    ListDocView(const ListDocView&) = delete;
    ListDocView& operator=(const ListDocView&) = delete;

    void subjectChanged(core::doc*) override { m_list->rebuild(); }
    void subjectGoingAway(core::doc*) override {
        m_attached = false;
        m_list->documentGone();
    }
    /// The change that follows rebuilds the rows.
    void categoryRemoved(core::doc*, core::Category*) override {}

private:
    core::AdvTimerFile* m_document;
    List* m_list;
    bool m_attached = true;
};

} // namespace horvik::app
