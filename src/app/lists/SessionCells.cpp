/*
 * Presents a list of sessions as a Qt table and paints its special cells. SessionRowsModel gives
 * one row per session, padded with empty rows up to a minimum. Its columns are a day bar, a
 * description, a length and one category column per category system of the document. Custom roles
 * in sessioncell carry raw values such as start, stop, day and category, which SessionCellDelegate
 * reads back when painting. The delegate fits category paths to the cell width and draws the day
 * bar and the day separators itself. The system count is cached, so reset() has to run when it
 * changes.
 */
#include "app/lists/SessionCells.h"

#include "app/lists/TreeImages.h"
#include "core/model/AdvTimerFile.h"
#include "core/reports/SessionList.h"
#include "core/time/DateTime.h"
#include "core/time/LengthText.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace horvik::app {

namespace {
// Image index shown beside the description of a session that has not stopped.
constexpr int kRunningImage = 1;
}

SessionRowsModel::SessionRowsModel(core::AdvTimerFile& document, const TreeImages& images, Rows rows, bool hiddenColumn,
                                   bool separators, int minimumRows, QObject* parent)
    : QAbstractTableModel(parent), m_doc(document), m_images(images), m_rows(std::move(rows)), m_hidden(hiddenColumn),
      m_separators(separators), m_minimumRows(minimumRows), m_systems(static_cast<int>(document.systemCount())) {}

void SessionRowsModel::reset() {
    beginResetModel();
    // The column count depends on the system count, so the count is refreshed between the reset
    // brackets. Views then query the columns again.
    m_systems = static_cast<int>(m_doc.systemCount());
    endResetModel();
}

core::Period* SessionRowsModel::sessionAt(int row) const {
    return row >= 0 ? m_rows.at(static_cast<std::size_t>(row)) : nullptr;
}

int SessionRowsModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) {
        return 0;
    }
    // Empty rows pad the list up to m_minimumRows. For example, 3 sessions with a minimum of 10
    // give 10 rows.
    return std::max(static_cast<int>(m_rows.count()), m_minimumRows);
}

int SessionRowsModel::columnCount(const QModelIndex& parent) const {
    // One column per category system follows the fixed columns. The table is flat, so a valid
    // parent has no columns.
    return parent.isValid() ? 0 : firstCategoryColumn() + m_systems;
}

QVariant SessionRowsModel::data(const QModelIndex& index, int role) const {
    const core::Period* s = sessionAt(index.row());
    // A null session gives an empty value for every column and role.
    if (s == nullptr) {
        return {};
    }
    const int column = index.column();
    if (column == dayBarColumn()) {
        switch (role) {
        case sessioncell::Kind:
            return sessioncell::DayBar;
        case sessioncell::Start:
            return s->start();
        case sessioncell::Stop:
            // The stop is computed from the document's current time, as the length column's value
            // is.
            return s->effectiveStop(m_doc.now());
        case sessioncell::Day:
            // A set m_day draws every bar against that one day; otherwise each session is drawn
            // against the day of its start.
            return m_day ? *m_day : core::dayNumber(s->start());
        default:
            break;
        }
    } else if (column == descriptionColumn()) {
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
            // With a fixed day, the description is produced for that day.
            return QString::fromStdString(m_day ? m_doc.text(s, *m_day) : m_doc.text(s));
        }
        if (role == Qt::DecorationRole && !s->stopped()) {
            return m_images.pixmap(kRunningImage);
        }
    } else if (column == lengthColumn()) {
        if (role == Qt::DisplayRole) {
            return QString::fromStdString(core::lengthText(s->length(m_doc.now())));
        }
    } else if (column >= firstCategoryColumn()) {
        const auto system = static_cast<std::size_t>(column - firstCategoryColumn());
        switch (role) {
        case sessioncell::Kind:
            return sessioncell::Path;
        case sessioncell::Category:
            return QVariant::fromValue<const core::Category*>(s->categoryOf(system));
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            // An empty measure with width 0 gives the unfitted path here. The delegate fits the
            // path to the cell when it paints.
            return QString::fromStdString(core::fittedCategoryPath(s->categoryOf(system), {}, 0));
        default:
            break;
        }
    }
    // The separator flag is served for every column, so the line runs across the whole row. It
    // compares this session with the one in the next row.
    if (role == sessioncell::SeparatorBelow && m_separators) {
        return core::daySeparatorBelow(*s, sessionAt(index.row() + 1));
    }
    return {};
}

int SessionRowsModel::dayBarWidth(const QFontMetrics& header, int least) const {
    constexpr int kHeaderMargins = 16;
    // The column is at least `least` wide and wide enough for the hours heading. For example, a
    // 60-pixel heading gives 76 unless `least` is larger.
    return std::max(least,
                    header.horizontalAdvance(QString::fromStdString(m_doc.translate("sessionlist.h24"))) + kHeaderMargins);
}

QVariant SessionRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) {
        return {};
    }
    // With a hidden leading column, column 0 is headed HIDDEN and has no tooltip.
    if (m_hidden && section == 0) {
        return role == Qt::DisplayRole ? QStringLiteral("HIDDEN") : QVariant();
    }
    // The day bar's column is only as wide as its bars: it is headed by the hours it spans, and the whole
    // heading is its tooltip.
    if (section == dayBarColumn() && role == Qt::DisplayRole) {
        return QString::fromStdString(m_doc.translate("sessionlist.h24"));
    }
    // With the hidden column, the day bar's tooltip is the translated time-span text. Without it,
    // the tooltip comes from the grid header below, like any other column.
    if (section == dayBarColumn() && m_hidden) {
        return QString::fromStdString(m_doc.translate("TimeSpan"));
    }
    const std::vector<std::string> header = core::sessionGridHeader(m_doc);
    // The grid header starts at firstColumn(). A section before it wraps to a huge unsigned index,
    // so it gets no heading either, just as sections past the end.
    const auto i = static_cast<std::size_t>(section - firstColumn());
    return i < header.size() ? QString::fromStdString(header[i]) : QVariant();
}

void SessionCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    // initStyleOption fills text, icon and state from the standard roles before the two special
    // kinds change the text.
    initStyleOption(&opt, index);
    const int kind = index.data(sessioncell::Kind).toInt();
    if (kind == sessioncell::Path) {
        const auto* category = index.data(sessioncell::Category).value<const core::Category*>();
        const QFontMetrics& metrics = opt.fontMetrics;
        // The path is fitted to the cell's width less m_pathMargin and measured in the cell's own
        // font.
        opt.text = QString::fromStdString(core::fittedCategoryPath(
            category, [&metrics](const std::string& s) { return metrics.horizontalAdvance(QString::fromStdString(s)); },
            opt.rect.width() - m_pathMargin));
    } else if (kind == sessioncell::DayBar) {
        // The day bar cell keeps its background and selection from the style but shows no text;
        // the bar is painted over it below.
        opt.text.clear();
    }
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    // save and restore keep the pen change of the separator from reaching later cells.
    painter->save();
    if (kind == sessioncell::DayBar) {
        // dayBar turns start and stop within the day into pixel offsets across the cell width.
        const core::DayBar bar =
            core::dayBar(index.data(sessioncell::Start).toDouble(), index.data(sessioncell::Stop).toDouble(),
                         index.data(sessioncell::Day).toInt(), opt.rect.width());
        const bool selected = (opt.state & QStyle::State_Selected) != 0;
        const QColor colour = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        // The bar is 4 pixels high around the cell's vertical centre. It uses the text colour, or
        // the highlighted-text colour on a selected row so that it stands out against the
        // highlight.
        painter->fillRect(QRect(opt.rect.left() + bar.left, opt.rect.center().y() - 1, bar.right - bar.left, 4),
                          colour);
    }
    if (index.data(sessioncell::SeparatorBelow).toBool()) {
        painter->setPen(Qt::gray);
        // The separator is drawn along the cell's bottom edge.
        painter->drawLine(opt.rect.bottomLeft(), opt.rect.bottomRight());
    }
    painter->restore();
}

} // namespace horvik::app
