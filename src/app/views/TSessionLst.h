#pragma once

#include "app/shell/DocListener.h"

#include <QTreeView>

#include <functional>
#include <vector>

namespace horvik::core {
class AdvTimerFile;
class Category;
class Period;
class Prompter;
} // namespace horvik::core

namespace horvik::app {

class SessionRowsModel;
class TreeImages;

/// The session view's list: every session that passes the filter, newest first, in columns (day bar, time
/// span, length, one per tree) that fill the width in proportion. Several rows can be selected: Enter or a
/// double click on a time edits the session, on a category moves the selected sessions in that tree; Delete
/// deletes them after asking.
class TSessionLst : public QTreeView {
    Q_OBJECT
public:
    TSessionLst(core::AdvTimerFile& document, const TreeImages& images, core::Prompter* prompter,
                QWidget* parent = nullptr);
    ~TSessionLst() override;

    /// Opens the session editor.
    std::function<void(core::Period& session)> editSession;
    /// Asks for a category of `start`'s tree; none when cancelled.
    std::function<core::Category*(core::Category* start, const QString& info, const QString& caption)> choose;
    /// Stops the running session the way the window's start/stop command does.
    std::function<void()> stopCurrent;

    SessionRowsModel* rows() const { return m_model; }
    /// The selected sessions, top row first.
    const std::vector<core::Period*>& selectedSessions() const { return m_selected; }
    /// Enter or a double click, on the current cell's column.
    void activate();
    /// The clock moved on: repaints the rows on screen of running sessions, whose end and length grow.
    void followClock();
    /// Where a row lies in the viewport, found without searching the rows.
    QRect rowRect(int row) const;
    /// The Delete key.
    void deleteSelected();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect rowRect(int row, int height) const;
    /// The document changed: take the number of rows anew and keep the selection and the current session.
    void documentChanged();
    void fitColumns();
    /// Notes the selection and the current session while rows and sessions still match: a change of the
    /// document moves the rows under them before this list hears of it.
    void noteSelection();

    core::AdvTimerFile& m_doc;
    core::Prompter* m_prompter;
    SessionRowsModel* m_model;
    DocListener m_listener;
    std::vector<core::Period*> m_selected;
    core::Period* m_focused = nullptr;
    int m_focusColumn = 0;
};

} // namespace horvik::app
