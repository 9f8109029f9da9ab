#pragma once

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QStyledItemDelegate>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace horvik::core {
class AdvTimerFile;
class Category;
class Period;
} // namespace horvik::core

namespace horvik::app {

/// What a session list's model tells its delegate about a cell, beyond its text and icon.
namespace sessioncell {
enum Role {
    Kind = Qt::UserRole + 1, // a Kind below
    Start,                   // the session's start (double)
    Stop,                    // its stop, or now while it runs (double)
    Day,                     // the day number the day bar stands for
    Category,                // the category of a path cell (const core::Category*)
    SeparatorBelow,          // a line under the cell: the next row starts on another day
};
enum Kind {
    Text = 0, // the model's text and icon as they are
    DayBar,   // the session's bar for the day
    Path,     // the category's path, as much of it as fits the cell
};
} // namespace sessioncell

class TreeImages;

/// The rows of a session list as columns: day bar, description (with the running picture), length, and the
/// category path in each system. The rows are read through `rowCount`/`sessionAt` on every paint, so the
/// model holds no copy of them; reset() follows a change of their number.
class SessionRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Rows {
        std::function<std::size_t()> count;
        std::function<core::Period*(std::size_t row)> at;
    };
    /// With `hiddenColumn`, a never shown column comes first (the session view keeps it); `separators` draws
    /// a line between days; `minimumRows` empty rows are shown when there are fewer sessions.
    SessionRowsModel(core::AdvTimerFile& document, const TreeImages& images, Rows rows, bool hiddenColumn,
                     bool separators, int minimumRows, QObject* parent = nullptr);

    /// The day the bars and descriptions are for; none: each session's start day and its whole description.
    void setDay(std::optional<int> day) { m_day = day; }
    /// Takes the number of rows (and of category systems) anew.
    void reset();

    int firstColumn() const { return m_hidden ? 1 : 0; }
    int dayBarColumn() const { return firstColumn(); }
    /// At least `least`, and wide enough for the day bar's heading in the header's font.
    int dayBarWidth(const QFontMetrics& header, int least) const;
    int descriptionColumn() const { return firstColumn() + 1; }
    int lengthColumn() const { return firstColumn() + 2; }
    int firstCategoryColumn() const { return firstColumn() + 3; }
    core::Period* sessionAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    core::AdvTimerFile& m_doc;
    const TreeImages& m_images;
    Rows m_rows;
    bool m_hidden;
    bool m_separators;
    int m_minimumRows;
    int m_systems = 0;
    std::optional<int> m_day;
};

/// Paints the cells of the session lists: day bars, category paths fitted to their width, the gray line
/// between days; everything else as an ordinary item.
class SessionCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    /// `pathMargin` is what a path cell keeps free of its width.
    explicit SessionCellDelegate(int pathMargin, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), m_pathMargin(pathMargin) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_pathMargin;
};

} // namespace horvik::app

Q_DECLARE_METATYPE(const horvik::core::Category*)
