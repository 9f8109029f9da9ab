#pragma once

#include "app/lists/GridCtrl.h"
#include "core/reports/Timesheet.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QPrinter;

namespace horvik::core {
class AdvTimerFile;
class DateTimeFormatter;
} // namespace horvik::core

namespace horvik::app {

class AppTexts;

/// The timesheet grid: week headings across the whole width, one row per combination of categories with
/// its hours per weekday and the week's total, a total row per week and the grand total at the end. A click
/// on a category column's header sorts by it.
class TimeSheetCtrl : public GridCtrl {
    Q_OBJECT
public:
    TimeSheetCtrl(core::AdvTimerFile& document, const AppTexts& texts, const core::DateTimeFormatter& dates,
                  QWidget* parent = nullptr);
    ~TimeSheetCtrl() override;

    /// Computes the sheet again from the document.
    void rebuild(const std::vector<int>& detail, double date, int weeks);
    int count() const override { return static_cast<int>(m_sheet.rows.size()); }
    const core::Timesheet& sheet() const { return m_sheet; }
    const core::TimesheetTexts& texts() const { return *m_cells; }
    int sortColumn() const { return m_sortColumn; }

    /// The columns wide enough to be printed (collapsed ones are left out).
    std::vector<bool> shownColumns() const;
    /// The export has every column: a collapsed weekend must not lose the hours its totals count.
    std::string csv() const { return m_cells->csv(); }
    /// Draws the sheet's pages for printing.
    void printPages(QPrinter& printer, QPainter& painter) const;

    void setupColumns() override;

protected:
    void paintRow(QPainter& painter, int row, int y) override;
    void paintCell(QPainter& painter, int row, int column, int left, int y, int right) override;
    bool separatorBelow(int row) const override;
    void headerClicked(int section) override;

private:
    core::AdvTimerFile& m_doc;
    const AppTexts& m_texts;
    const core::DateTimeFormatter& m_dates;
    core::Timesheet m_sheet;
    // The finished sessions' sums and what they were computed for: a refresh while nothing changed adds only
    // the running sessions to them.
    struct SumsKey {
        std::uint64_t changes = 0;
        std::vector<int> detail;
        double date = -1;
        int weeks = 0;
        bool operator==(const SumsKey&) const = default;
    };
    core::TimesheetSums m_finished;
    std::optional<SumsKey> m_finishedFor;
    std::unique_ptr<core::TimesheetTexts> m_cells;
    int m_sortColumn = 0;
};

} // namespace horvik::app
