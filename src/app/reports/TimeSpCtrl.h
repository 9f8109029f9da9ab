#pragma once

#include "app/lists/ListDocView.h"

#include <QTableView>

#include <functional>
#include <memory>
#include <string>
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

/// The sessions of one day, latest start first: a bar across the day, the time span, the length and the
/// category path in every tree. Enter or a double click edits a session (time columns) or moves it to another
/// category of a tree (category columns); Delete deletes it after asking, stopping it first when it runs.
class TimeSpCtrl : public QTableView {
    Q_OBJECT
public:
    /// What the list needs of the program around it.
    struct Services {
        core::Prompter* prompter = nullptr;
        /// Opens the session editor for a session.
        std::function<void(core::Period&)> editSession;
        /// Asks for a category of `start`'s tree; none when cancelled.
        std::function<core::Category*(core::Category* start, const QString& info, const QString& caption)> choose;
        /// Stops the running session the way the window's start/stop command does.
        std::function<void()> stopCurrent;
    };

    TimeSpCtrl(core::AdvTimerFile& document, const TreeImages& images, double date, Services services,
               QWidget* parent = nullptr);
    ~TimeSpCtrl() override;

    /// The day becomes the date's day; the list follows.
    void setDay(double date);
    int day() const { return m_day; }
    const std::vector<core::Period*>& sessions() const { return m_sessions; }
    /// The list as CSV, as the export writes it.
    std::string csv() const;

    /// Enter or a double click on a cell.
    void activate(int row, int column);
    /// Delete on a row, after asking.
    void deleteRow(int row);

    // The document's observer.
    void rebuild();
    void documentGone();
    /// The clock moved on: running sessions' ends and lengths grow. The day's sessions are looked for again
    /// only when a new day began since the last rebuild or a running session reached the day.
    void followClock();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitColumns();

    core::AdvTimerFile* m_doc;
    Services m_services;
    int m_day;
    int m_builtOn = 0; // the document's day when m_sessions was found
    std::vector<core::Period*> m_sessions;
    SessionRowsModel* m_model;
    std::unique_ptr<ListDocView<TimeSpCtrl>> m_observer;
};

} // namespace horvik::app
