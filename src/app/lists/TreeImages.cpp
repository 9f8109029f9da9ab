/*
 * Paints the category-tree pictures with QPainter on first request and keeps each one by its
 * index. pixmap() looks in the cache and, on a miss, paints a transparent 16 x 16 pixmap with one
 * of the shape helpers, stores it and returns it; draw() only places that pixmap. An index with no
 * case in the switch still gets a fully transparent pixmap, which is cached like the rest. Each
 * helper sets its own pen and brush, so no helper depends on the painter state another one left.
 */
#include "app/lists/TreeImages.h"

#include <QPainter>
#include <QPainterPath>

namespace horvik::app {

namespace {

void folder(QPainter& p, bool open) {
    const QColor edge(150, 110, 20);
    p.setPen(edge);
    p.setBrush(QColor(240, 200, 80));
    // The tab, then the body.
    p.drawRect(1, 3, 5, 2);
    p.drawRect(1, 4, 13, 9);
    if (open) {
        QPainterPath flap;
        // Half-pixel coordinates put the one-pixel outline on pixel centres, which keeps it sharp
        // under antialiasing.
        flap.moveTo(3.5, 7.5);
        flap.lineTo(15.5, 7.5);
        flap.lineTo(13.5, 13.5);
        flap.lineTo(1.5, 13.5);
        flap.closeSubpath();
        p.setBrush(QColor(255, 225, 130));
        p.drawPath(flap);
    }
}

void page(QPainter& p, const QColor& fill, const QColor& edge) {
    p.setPen(edge);
    p.setBrush(fill);
    QPainterPath sheet;
    sheet.moveTo(3.5, 1.5);
    sheet.lineTo(9.5, 1.5);
    sheet.lineTo(12.5, 4.5);
    sheet.lineTo(12.5, 14.5);
    sheet.lineTo(3.5, 14.5);
    sheet.closeSubpath();
    p.drawPath(sheet);
    p.drawLine(QPointF(9.5, 1.5), QPointF(9.5, 4.5));
    p.drawLine(QPointF(9.5, 4.5), QPointF(12.5, 4.5));
    // Three text lines, at y = 7, 9 and 11.
    for (int y = 7; y <= 12; y += 2) {
        p.drawLine(5, y, 10, y);
    }
}

void checkBox(QPainter& p, bool checked) {
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(2, 3, 10, 10);
    if (checked) {
        QPen tick(QColor(20, 140, 40));
        tick.setWidth(2);
        p.setPen(tick);
        p.drawLine(4, 8, 7, 11);
        p.drawLine(7, 11, 13, 3);
    }
}

void running(QPainter& p) {
    p.setPen(QColor(20, 100, 20));
    p.setBrush(QColor(60, 190, 60));
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    p.setPen(Qt::white);
    p.drawLine(8, 5, 8, 8);
    p.drawLine(8, 8, 10, 10);
}

void todoList(QPainter& p) {
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(2, 1, 11, 13);
    // Three entries, at y = 4, 7 and 10, each a small box and a line to its right.
    for (int y = 4; y <= 11; y += 3) {
        p.drawRect(4, y, 2, 2);
        p.drawLine(8, y + 1, 11, y + 1);
    }
}

} // namespace

QPixmap TreeImages::pixmap(int index) const {
    auto it = m_cache.find(index);
    if (it != m_cache.end()) {
        return it->second;
    }
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // The check boxes and the to-do list are built only from whole-pixel rectangles and lines, so
    // they are drawn without antialiasing.
    p.setRenderHint(QPainter::Antialiasing, index != 12 && index != 13 && index != 14);
    switch (index) {
    case 0:
        folder(p, false);
        break;
    case 1:
        running(p);
        break;
    case 3:
        folder(p, true);
        break;
    case 7:
        page(p, Qt::white, QColor(90, 90, 90));
        break;
    case 12:
        checkBox(p, false);
        break;
    case 13:
        checkBox(p, true);
        break;
    case 14:
        todoList(p);
        break;
    case 18:
        page(p, QColor(200, 225, 255), QColor(20, 80, 200));
        break;
    default:
        break;
    }
    // The painter must end before the pixmap is copied into the cache and returned.
    p.end();
    // m_cache is mutable, so a const call can fill it.
    m_cache.emplace(index, pm);
    return pm;
}

void TreeImages::draw(QPainter& painter, int x, int y, int index) const {
    painter.drawPixmap(x, y, pixmap(index));
}

} // namespace horvik::app
