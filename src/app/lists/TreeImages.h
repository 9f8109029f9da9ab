#pragma once

#include <QPixmap>

#include <map>

class QPainter;

namespace horvik::app {

/// The small pictures of the category trees, by their index in the main window's image list:
/// 0 collapsed category, 3 expanded category, 1 category of the running session, 7 related file,
/// 18 related file under the pointer, 12 open to-do item, 13 completed to-do item, 14 to-do list.
/// Drawn once, 16 x 16 pixels.
class TreeImages {
public:
    static constexpr int kSize = 16;

    QPixmap pixmap(int index) const;
    void draw(QPainter& painter, int x, int y, int index) const;

private:
    mutable std::map<int, QPixmap> m_cache;
};

} // namespace horvik::app
