#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace horvik::core {

/// What a laid-out piece of a page is.
enum class HtmlFragmentKind { Plain = 0, Link = 1, Italic = 2, Bold = 3, Bullet = 10, Image = 20 };

/// One positioned piece of a page, in page coordinates (pixels, y growing down, before scrolling).
struct HtmlFragment {
    int x = 0;
    int y = 0;
    HtmlFragmentKind kind = HtmlFragmentKind::Plain;
    int fontSize = 12; // points
    std::string text;
    std::string link;  // the link target (link text only)
    std::string image; // the picture's path (images only)
    int width = 0;     // text width or picture width
    int height = 0;    // font pixel height or picture height

    bool operator==(const HtmlFragment&) const = default;
};

struct HtmlPictureSize {
    int width = 0;
    int height = 0;
};

/// The measurements the layout needs from whoever paints it: text widths and font heights in the painter's
/// fonts, and the size of a picture file (none when it cannot be loaded).
class HtmlMetrics {
public:
    virtual ~HtmlMetrics() = default;
    virtual int textWidth(std::string_view text, int pointSize, HtmlFragmentKind kind) const = 0;
    /// The font's pixel height.
    virtual int fontHeight(int pointSize, HtmlFragmentKind kind) const = 0;
    virtual std::optional<HtmlPictureSize> pictureSize(const std::string& path) const = 0;
};

/// A page laid out for one width.
struct HtmlPage {
    std::vector<HtmlFragment> fragments;
    std::string title;
    int height = 0; // the y below the last line
    int defaultLineHeight = 0;
};

/// Lays out `source` for a control `width` pixels wide. Picture sources and nothing else are resolved against
/// `baseFolder` (which ends in '/' or is empty); link targets are kept as written. Unknown tags and entities, and
/// pictures that cannot be loaded, are passed over.
HtmlPage layoutHtml(std::string_view source, int width, const std::string& baseFolder, const HtmlMetrics& metrics);

/// Decodes the three entities the pages use (&lt; &gt; &amp;), leaves any other as written, and folds every run of
/// spaces, tabs and line ends into one space.
std::string decodeHtmlText(std::string_view text);

/// The link fragment containing the page point, or none.
const HtmlFragment* htmlLinkAt(const HtmlPage& page, int x, int y);

} // namespace horvik::core
