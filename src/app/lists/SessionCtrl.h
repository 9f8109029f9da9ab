#pragma once

#include "app/lists/ListDocView.h"

#include "app/lists/ColListCtrl.h"
#include "app/lists/NavSession.h"
#include "core/lists/SelectionContents.h"
#include "core/model/DocView.h"

#include <QWidget>

#include <functional>
#include <memory>

class QMenu;

namespace horvik::core {
class Period;
}

namespace horvik::app {

class CatTreeContext;
class SessionCtrl;

/// What the item list asks of the window around it.
struct SessionCtrlHost {
    /// Selects a category in its tree, which narrows the selection.
    std::function<void(core::Category*)> browseInto;
    /// Selects these categories (by gid, one per system) in the trees.
    std::function<void(const std::vector<std::int32_t>&)> select;
    std::function<void(core::Period&)> editSession;
    std::function<void()> addManualSession;
    std::function<void()> startRecording;
    /// Whether a session is being recorded now.
    std::function<bool()> recording;
};

/// Keeps the list in step with its document.
using SessionView = ListDocView<SessionCtrl>;

/// The administration view's item list: the sessions filed exactly on the selection, then a summary line
/// per category one level below it. Opening a summary browses into its category; opening a session edits it.
class SessionCtrl : public ColListCtrl {
    Q_OBJECT
public:
    SessionCtrl(CatTreeContext& context, SessionCtrlHost host, NavSession* navigation, QWidget* parent = nullptr);
    ~SessionCtrl() override;

    int count() const override { return static_cast<int>(m_entries.size()); }
    const std::vector<core::ContentEntry>& entries() const { return m_entries; }
    /// Computes the rows again from the document's selection and repaints.
    void rebuild();
    /// Shows what the trees' selection holds, unless the list was built for that selection already (a change
    /// of the document rebuilds it by itself).
    void showSelection();
    void documentGone();

    /// The menu of the selected row, or of the empty area below the rows; rebuilt every time it opens.
    QMenu* menu() const { return m_menu; }
    void popupMenu(QPoint globalPos);
    void popupEmptyMenu(QPoint globalPos);

    /// What Enter and a double click do: edit a session, browse into a summary.
    void openSelected();
    void deleteSelected();
    void renameSelected();

    void setupColumns() override;

protected:
    void paintCell(QPainter& painter, int row, int column, int left, int y, int right) override;
    void cellMouseDown(int column, int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool doubleClick,
                       int x, int y) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::string text(const char* key) const;
    void moveSession(std::int32_t gid, std::size_t system);

    CatTreeContext& m_context;
    SessionCtrlHost m_host;
    NavSession* m_navigation;
    std::vector<core::ContentEntry> m_entries;
    std::vector<core::Category*> m_builtFor; // the selection m_entries was computed for
    bool m_documentGone = false;
    int m_descriptionColumn = -1;
    int m_lengthColumn = -1;
    QMenu* m_menu;
    std::unique_ptr<SessionView> m_view;
};

} // namespace horvik::app
