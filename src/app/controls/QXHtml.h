#pragma once

#include "core/reports/HtmlLayout.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace horvik::app {

/// The layout's measurements in the fonts the control paints with (a serif face; links underlined).
class QtHtmlMetrics : public core::HtmlMetrics {
public:
    int textWidth(std::string_view text, int pointSize, core::HtmlFragmentKind kind) const override;
    int fontHeight(int pointSize, core::HtmlFragmentKind kind) const override;
    std::optional<core::HtmlPictureSize> pictureSize(const std::string& path) const override;

    static QFont font(int pointSize, core::HtmlFragmentKind kind);
    /// The picture of an image fragment (loaded once per path).
    const QImage& picture(const std::string& path) const;
    void clearPictures() { m_pictures.clear(); }

private:
    mutable std::map<std::string, QImage> m_pictures;
};

/// A scrollable page of the small HTML subset of the tip and help pages: it paints what the core layout placed,
/// follows links between pages with a back and forward history, and hands addresses to the desktop.
class QXHtml : public QAbstractScrollArea {
    Q_OBJECT
public:
    /// Opens an address (http:, https:, mailto:); false when the desktop refused.
    using ExternalOpener = std::function<bool(const std::string& address)>;

    explicit QXHtml(QWidget* parent = nullptr);
    ~QXHtml() override;

    /// Shows a page file; with `addToHistory` it becomes a new history entry after the current one, dropping the
    /// entries that followed. A file that cannot be read shows an empty page.
    void open(const QString& file, bool addToHistory = true);
    /// Follows a link target as written in the page: a web or mail address goes to the desktop, other addresses
    /// are ignored, anything else is a page relative to the current page's folder.
    void follow(const std::string& target);
    bool canGoBack() const { return m_index > 0; }
    bool canGoForward() const { return m_index + 1 < static_cast<int>(m_history.size()); }
    void back();
    void forward();
    /// Reads the current page again (F5).
    void reload();

    void setExternalOpener(ExternalOpener opener) { m_opener = std::move(opener); }

    QString currentFile() const { return m_file; }
    QString title() const;
    const core::HtmlPage& page() const { return m_page; }
    int scrollPosition() const;
    /// The link target under a point of the viewport; empty when none.
    std::string linkAt(const QPoint& viewportPos) const;

Q_SIGNALS:
    /// After every open, back, forward and reload.
    void documentChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Entry {
        QString file;
        int scroll = 0;
    };

    void load(const QString& file);
    void goTo(int index);
    void relayout();
    void updateScrollRange();

    QtHtmlMetrics m_metrics;
    core::HtmlPage m_page;
    std::string m_source;
    QString m_file;
    std::string m_baseFolder;
    std::vector<Entry> m_history;
    int m_index = -1;
    int m_wheelRemainder = 0;
    ExternalOpener m_opener;
};

} // namespace horvik::app
