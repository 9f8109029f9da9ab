#pragma once

#include "app/lists/DialogRunner.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTableView;

namespace horvik::core {
class AdvTimerFile;
class Category;
class FileAccess;
class Period;
} // namespace horvik::core

namespace horvik::app {

class AppPrompter;
class SessionRowsModel;
class TreeImages;

/// The session list window: a modal grid of the sessions filed on one category (or all), optionally only those
/// touching one day, newest first. Enter or a double click edits a session's times or moves it to another
/// category of one tree; Delete deletes it; the list can be exported as CSV.
class TListForm : public QDialog {
    Q_OBJECT
public:
    /// What the window needs of the program around it.
    struct Services {
        AppPrompter* prompter = nullptr;
        const TreeImages* images = nullptr;
        core::FileAccess* files = nullptr;
        DialogRunner runDialog;
        /// Asks for a category of `start`'s tree; none when cancelled.
        std::function<core::Category*(core::Category* start, const QString& info, const QString& caption)> choose;
        /// Stops the running session the way the window's start/stop command does.
        std::function<void()> stopCurrent;
        /// Opens an exported file; false when that failed.
        std::function<bool(const std::string&)> openExternally;
    };

    TListForm(core::AdvTimerFile& document, core::Category* category, std::optional<int> day, Services services,
              QWidget* parent = nullptr);
    ~TListForm() override;

    /// Lists the sessions again, keeping the current session, column and top row.
    void fill();
    /// Enter or a double click on a cell of the grid.
    void activate(int row, int column);
    /// Delete on a row, after asking.
    void deleteRow(int row);
    /// Asks for a file and writes the list as CSV; false when nothing was written.
    bool exportCsv();

    const std::vector<core::Period*>& sessions() const { return m_sessions; }

    QTableView* Grid;
    QLabel* InfoL;
    QPushButton* ExportB;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitColumns();
    std::string text(const char* key) const;

    core::AdvTimerFile& m_doc;
    std::int32_t m_categoryGid;
    std::optional<int> m_day;
    Services m_services;
    std::vector<core::Period*> m_sessions;
    SessionRowsModel* m_model;
};

} // namespace horvik::app
