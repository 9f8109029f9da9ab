#pragma once

#include <QFrame>

class QFontMetrics;
class QHeaderView;

namespace horvik::app {

class ColListCtrl;
class ListCtrl;

/// Hosts one list control with an optional title above it and an optional header between them. The header's
/// section drags, resizes and clicks go to the list; the list fills the rest of the panel.
class ListPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 16;
    /// The header's height: 16 pixels, or more when the font's accents above capitals would not fit.
    static int headerHeight(const QFontMetrics& font);

    /// Parents `title` (may be none) and `list`, creates the header when asked, then lets a column list define
    /// its columns; a list without stored layout gets its default sections, fitted to its width.
    ListPanel(ListCtrl* list, bool withHeader, QWidget* title, QWidget* parent = nullptr);

    ListCtrl* list() const { return m_list; }
    QWidget* title() const { return m_title; }
    QHeaderView* header() const { return m_header; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ListCtrl* m_list;
    ColListCtrl* m_columns;
    QWidget* m_title;
    QHeaderView* m_header = nullptr;
};

} // namespace horvik::app
