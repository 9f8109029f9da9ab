#pragma once

#include "core/lists/SelectionText.h"

#include <vector>

class QFontMetrics;
class QLabel;

namespace horvik::app {

/// The selection text measured in a font: the paths grow while the line fits `width`. Without metrics, the
/// full paths.
core::SelectionTextResult selectionText(const std::vector<const core::Category*>& categories,
                                        const QFontMetrics* metrics, int width);

/// Shows the selection in a label as far as it fits the label's width; when it does not fit, the hint gives
/// the full paths.
void selectionLabel(QLabel* label, const std::vector<const core::Category*>& categories);

} // namespace horvik::app
