/*
 * Measures the category selection text in a Qt font and shows it in a label. When the text had to
 * be shortened, the full text becomes the label's tooltip.
 */
#include "app/lists/SelectionLabel.h"

#include <QFontMetrics>
#include <QLabel>

namespace horvik::app {

core::SelectionTextResult selectionText(const std::vector<const core::Category*>& categories,
                                        const QFontMetrics* metrics, int width) {
    // Without metrics the measure stays empty, and core::selectionText then gives the full paths.
    core::TextWidth measure;
    if (metrics != nullptr) {
        measure = [metrics](const std::string& s) { return metrics->horizontalAdvance(QString::fromStdString(s)); };
    }
    return core::selectionText(categories, measure, width);
}

void selectionLabel(QLabel* label, const std::vector<const core::Category*>& categories) {
    const QFontMetrics metrics(label->font());
    const core::SelectionTextResult shown = selectionText(categories, &metrics, label->contentsRect().width());
    label->setText(QString::fromStdString(shown.text));
    // The tooltip is built without metrics, so it carries the full paths. It stays empty when the
    // shown text fits.
    label->setToolTip(shown.fits ? QString() : QString::fromStdString(selectionText(categories, nullptr, 0).text));
}

} // namespace horvik::app
