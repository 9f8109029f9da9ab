#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QString>

namespace horvik::app {

/// The widths of the texts a list shows, measured once per font: a list measures its names and totals to fit
/// its columns and again on every paint, and each measuring shapes the text anew.
class TextWidths {
public:
    /// What `metrics.horizontalAdvance(text)` gives, `metrics` being those of `font`.
    int of(const QFont& font, const QFontMetrics& metrics, const QString& text);
    /// What `metrics.elidedText(text, Qt::ElideRight, width)` gives; the text itself, without eliding it,
    /// when it is known to fit.
    QString elidedRight(const QFont& font, const QFontMetrics& metrics, const QString& text, int width);

private:
    static constexpr qsizetype kMostKept = 4096;

    // Each painter has metrics of its own, so the widths are kept by the font and the resolution.
    QFont m_font;
    qreal m_dpi = 0;
    QHash<QString, int> m_widths;
};

} // namespace horvik::app
