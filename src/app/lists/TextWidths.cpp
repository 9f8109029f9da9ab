#include "app/lists/TextWidths.h"

namespace horvik::app {

int TextWidths::of(const QFont& font, const QFontMetrics& metrics, const QString& text) {
    if (metrics.fontDpi() != m_dpi || !(font == m_font) || m_widths.size() >= kMostKept) {
        m_font = font;
        m_dpi = metrics.fontDpi();
        m_widths.clear();
    }
    if (const auto found = m_widths.constFind(text); found != m_widths.constEnd()) {
        return *found;
    }
    const int width = metrics.horizontalAdvance(text);
    m_widths.insert(text, width);
    return width;
}

QString TextWidths::elidedRight(const QFont& font, const QFontMetrics& metrics, const QString& text, int width) {
    // The advance is rounded; one pixel to spare means the exact width fits as well, which is when eliding
    // gives the text back unchanged.
    if (of(font, metrics, text) < width) {
        return text;
    }
    return metrics.elidedText(text, Qt::ElideRight, width);
}

} // namespace horvik::app
