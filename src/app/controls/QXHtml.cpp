/*
 * Shows the tip and help pages. QtHtmlMetrics measures text and pictures in the same fonts
 * paintEvent uses, core::layoutHtml turns the source into placed fragments, and painting skips the
 * fragments outside the viewport. open, goTo and reload all go through load, which reads the file
 * and lays the page out again. A resize also lays it out again, so fragment positions follow the
 * viewport width. The history is a vector of file and scroll pairs, with m_index on the current
 * entry and -1 before the first open.
 */
#include "app/controls/QXHtml.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace horvik::app {

namespace {

QString toQt(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

bool isAddress(const std::string& target) {
    return target.find("://") != std::string::npos || target.starts_with("mailto:");
}

// Only web and mail addresses leave the page; a page has no business starting anything else.
bool mayOpenOutside(const std::string& address) {
    return address.starts_with("http://") || address.starts_with("https://") || address.starts_with("mailto:");
}

// The wheel scrolls one default line per this many units of its delta.
constexpr int kWheelUnitsPerLine = 25;

} // namespace

// All kinds share one serif face. Only Link, Italic and Bold change it, and each fragment has one
// kind, so at most one of these styles is set.
QFont QtHtmlMetrics::font(int pointSize, core::HtmlFragmentKind kind) {
    QFont f(QStringLiteral("Times New Roman"));
    f.setStyleHint(QFont::Serif);
    f.setPointSize(pointSize);
    f.setUnderline(kind == core::HtmlFragmentKind::Link);
    f.setItalic(kind == core::HtmlFragmentKind::Italic);
    f.setBold(kind == core::HtmlFragmentKind::Bold);
    return f;
}

int QtHtmlMetrics::textWidth(std::string_view text, int pointSize, core::HtmlFragmentKind kind) const {
    return QFontMetrics(font(pointSize, kind)).horizontalAdvance(toQt(text));
}

int QtHtmlMetrics::fontHeight(int pointSize, core::HtmlFragmentKind kind) const {
    return QFontMetrics(font(pointSize, kind)).height();
}

// Cached per path, failed loads included as null images, so a missing picture is not tried again
// until clearPictures.
const QImage& QtHtmlMetrics::picture(const std::string& path) const {
    auto it = m_pictures.find(path);
    if (it == m_pictures.end()) {
        it = m_pictures.emplace(path, QImage(toQt(path))).first;
    }
    return it->second;
}

std::optional<core::HtmlPictureSize> QtHtmlMetrics::pictureSize(const std::string& path) const {
    const QImage& image = picture(path);
    if (image.isNull()) {
        return std::nullopt;
    }
    return core::HtmlPictureSize{image.width(), image.height()};
}

// The horizontal bar stays off because the layout wraps to the viewport width. The vertical bar's
// value is the offset paintEvent subtracts, so each change of it repaints.
QXHtml::QXHtml(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("QXHtml"));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

QXHtml::~QXHtml() = default;

// Saves the current entry's scroll, then drops every entry after m_index. Example: history [a,b,c]
// with m_index 1 opening d gives [a,b,d] with m_index 2.
void QXHtml::open(const QString& file, bool addToHistory) {
    if (addToHistory) {
        if (m_index >= 0) {
            m_history[static_cast<std::size_t>(m_index)].scroll = scrollPosition();
        }
        // With m_index at -1 this empties the list, so the first open lands at index 0.
        m_history.resize(static_cast<std::size_t>(m_index + 1));
        m_history.push_back({file, 0});
        m_index = static_cast<int>(m_history.size()) - 1;
    }
    load(file);
    verticalScrollBar()->setValue(0);
    Q_EMIT documentChanged();
}

void QXHtml::follow(const std::string& target) {
    if (target.empty()) {
        return;
    }
    if (isAddress(target)) {
        if (m_opener && mayOpenOutside(target)) {
            m_opener(target);
        }
        return;
    }
    // A fragment names a place in a page; the pages are short, so the page itself is enough.
    const std::string page = target.substr(0, target.find('#'));
    if (!page.empty()) {
        // m_baseFolder ends in '/', so the relative target can be appended directly.
        open(QFileInfo(toQt(m_baseFolder + page)).absoluteFilePath(), true);
    }
}

void QXHtml::back() {
    if (canGoBack()) {
        goTo(m_index - 1);
    }
}

void QXHtml::forward() {
    if (canGoForward()) {
        goTo(m_index + 1);
    }
}

void QXHtml::goTo(int index) {
    // Stores the scroll of the page being left, so returning to it restores that position.
    m_history[static_cast<std::size_t>(m_index)].scroll = scrollPosition();
    m_index = index;
    const Entry& entry = m_history[static_cast<std::size_t>(index)];
    load(entry.file);
    // Set after load, because the relayout inside load sets the new range first; the bar clamps a
    // value beyond that range.
    verticalScrollBar()->setValue(entry.scroll);
    Q_EMIT documentChanged();
}

void QXHtml::reload() {
    const int scroll = scrollPosition();
    // Pictures are dropped as well, so image files that changed on disk are read again.
    m_metrics.clearPictures();
    load(m_file);
    verticalScrollBar()->setValue(scroll);
    Q_EMIT documentChanged();
}

void QXHtml::load(const QString& file) {
    m_file = file;
    const QFileInfo info(file);
    // Empty for an empty file name, which follow then treats as a path relative to nothing.
    m_baseFolder = file.isEmpty() ? std::string() : info.absolutePath().toStdString() + "/";
    m_source.clear();
    QFile in(file);
    // An unreadable file leaves m_source empty, and an empty source lays out as an empty page.
    if (!file.isEmpty() && in.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = in.readAll();
        m_source.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    relayout();
}

QString QXHtml::title() const {
    return toQt(m_page.title).simplified();
}

int QXHtml::scrollPosition() const {
    return verticalScrollBar()->value();
}

void QXHtml::relayout() {
    m_page = core::layoutHtml(m_source, viewport()->width(), m_baseFolder, m_metrics);
    updateScrollRange();
    viewport()->update();
}

void QXHtml::updateScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    const int page = viewport()->height();
    bar->setPageStep(std::max(1, page));
    bar->setSingleStep(3 * m_page.defaultLineHeight);
    // The range runs 50 pixels past the page, and a page shorter than the viewport gets 0..0.
    // Example: with page height 700 and viewport height 400, the maximum is 350.
    bar->setRange(0, std::max(0, m_page.height + 50 - page));
}

std::string QXHtml::linkAt(const QPoint& viewportPos) const {
    // Layout positions are page coordinates, so the scroll offset is added to the viewport's y.
    const core::HtmlFragment* f = core::htmlLinkAt(m_page, viewportPos.x(), viewportPos.y() + scrollPosition());
    return f == nullptr ? std::string() : f->link;
}

void QXHtml::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QPalette& pal = palette();
    painter.fillRect(viewport()->rect(), pal.color(QPalette::Base));
    const int scroll = scrollPosition();
    const int bottom = viewport()->height();
    for (const core::HtmlFragment& f : m_page.fragments) {
        const int y = f.y - scroll;
        // Skips fragments wholly outside the viewport. Each fragment counts as at least 20 pixels
        // tall, so short ones near the top edge are still painted.
        if (y > bottom || y + std::max(f.height, 20) < 0) {
            continue;
        }
        switch (f.kind) {
        case core::HtmlFragmentKind::Bullet:
            painter.setPen(Qt::NoPen);
            painter.setBrush(pal.color(QPalette::Text));
            // A filled circle of about 5 pixels centred on the fragment's point.
            painter.drawEllipse(QRect(QPoint(f.x - 2, y - 2), QPoint(f.x + 2, y + 2)));
            break;
        case core::HtmlFragmentKind::Image:
            painter.drawImage(QPoint(f.x, y + 2), m_metrics.picture(f.image));
            break;
        default: {
            const QFont font = QtHtmlMetrics::font(f.fontSize, f.kind);
            painter.setFont(font);
            painter.setPen(f.kind == core::HtmlFragmentKind::Link ? QColor(0, 0, 255) : pal.color(QPalette::Text));
            // drawText takes the baseline, so the fragment's top y is moved down by the font's
            // ascent.
            painter.drawText(QPoint(f.x, y + QFontMetrics(font).ascent()), toQt(f.text));
            break;
        }
        }
    }
}

void QXHtml::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The pixel offset is kept across the relayout, though after rewrapping that offset may show
    // different text.
    const int scroll = scrollPosition();
    relayout();
    verticalScrollBar()->setValue(scroll);
}

void QXHtml::mouseMoveEvent(QMouseEvent* event) {
    if (linkAt(event->position().toPoint()).empty()) {
        viewport()->unsetCursor();
    } else {
        viewport()->setCursor(Qt::PointingHandCursor);
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void QXHtml::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const std::string target = linkAt(event->position().toPoint());
    // Only a left press on a link is taken here; every other press goes on to the scroll area.
    if (event->button() == Qt::LeftButton && !target.empty()) {
        viewport()->unsetCursor();
        follow(target);
        return;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void QXHtml::mouseReleaseEvent(QMouseEvent* event) {
    // The press already followed the link; the release belongs to it.
    event->accept();
}

void QXHtml::keyPressEvent(QKeyEvent* event) {
    const bool alt = event->modifiers() & Qt::AltModifier;
    if (event->key() == Qt::Key_Backspace || (alt && event->key() == Qt::Key_Left)) {
        back();
    } else if (alt && event->key() == Qt::Key_Right) {
        forward();
    } else if (event->key() == Qt::Key_F5) {
        reload();
    } else if (event->key() == Qt::Key_Home) {
        verticalScrollBar()->setValue(0);
    } else if (event->key() == Qt::Key_End) {
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    } else {
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void QXHtml::wheelEvent(QWheelEvent* event) {
    // The remainder is kept so that small touchpad deltas add up. Example: a delta of 120 gives 4
    // lines with 20 left over, and a further 10 makes 30, which is one more line with 5 left over.
    m_wheelRemainder += event->angleDelta().y();
    const int lines = m_wheelRemainder / kWheelUnitsPerLine;
    m_wheelRemainder -= lines * kWheelUnitsPerLine;
    // A positive delta means the wheel turned away from the user, which scrolls up, so the lines
    // are subtracted.
    verticalScrollBar()->setValue(scrollPosition() - lines * m_page.defaultLineHeight);
    event->accept();
}

} // namespace horvik::app
