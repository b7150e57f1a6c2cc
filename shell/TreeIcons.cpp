/*
 * Paints the item-bank tree's 16-pixel icons with QPainter instead of loading image files. Image
 * numbers come in pairs, even for the normal look and odd for the selected one, and a folder's odd
 * image is drawn open. Image 22 is a single lock image, and numbers without a case give a fully
 * transparent pixmap. TreeItemIcon puts one image under QIcon's Normal mode and another under its
 * Selected mode, so the view switches between them as the item's selection changes.
 */
#include "shell/TreeIcons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kSize = 16;

void DrawFolder(QPainter& p, const QColor& colour, bool open) {
    // The outline is drawn darker than the fill; the body and the tab share that pen.
    p.setPen(colour.darker(160));
    p.setBrush(colour);
    p.drawRect(1, 4, 13, 10);
    p.drawRect(1, 2, 5, 2);
    if (open) {
        p.setBrush(colour.lighter(130));
        QPainterPath lid;
        // The open lid is a slanted shape from (3,7) and (15,7) down to (13,14) and (1,14), filled
        // lighter over the folder body.
        lid.moveTo(3, 7);
        lid.lineTo(15, 7);
        lid.lineTo(13, 14);
        lid.lineTo(1, 14);
        lid.closeSubpath();
        p.drawPath(lid);
    }
}

void DrawPage(QPainter& p, const QColor& paper, const QColor& lines, bool selected) {
    p.setPen(QColor(80, 80, 80));
    p.setBrush(selected ? paper.darker(115) : paper);
    p.drawRect(3, 1, 10, 14);
    p.setPen(lines);
    // Draws text lines at y 4, 7 and 10; the next step, 13, is past 12.
    for (int y = 4; y <= 12; y += 3)
        p.drawLine(5, y, 11, y);
}

void DrawBook(QPainter& p, bool selected) {
    const QColor cover = selected ? QColor(30, 90, 170) : QColor(40, 110, 200);
    p.setPen(cover.darker(150));
    p.setBrush(cover);
    p.drawRect(2, 1, 11, 14);
    p.setBrush(Qt::white);
    p.drawRect(4, 12, 9, 2);
    p.setPen(Qt::white);
    p.drawLine(5, 4, 10, 4);
}

void DrawTarget(QPainter& p, bool selected) {
    const QColor ring = selected ? QColor(170, 30, 30) : QColor(210, 50, 50);
    p.setPen(ring.darker(140));
    p.setBrush(ring);
    p.drawEllipse(1, 1, 13, 13);
    p.setBrush(Qt::white);
    p.drawEllipse(4, 4, 7, 7);
    p.setBrush(ring);
    p.drawEllipse(6, 6, 3, 3);
}

void DrawQuestion(QPainter& p, bool selected) {
    DrawPage(p, QColor(255, 255, 230), QColor(190, 190, 150), selected);
    p.setPen(QColor(20, 100, 20));
    QFont font = p.font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(3, 2, 10, 13), Qt::AlignCenter, QStringLiteral("?"));
}

void DrawTest(QPainter& p, bool selected) {
    p.setPen(QColor(110, 70, 30));
    p.setBrush(selected ? QColor(180, 130, 70) : QColor(200, 150, 90));
    p.drawRect(2, 2, 12, 13);
    p.setBrush(Qt::white);
    p.drawRect(4, 4, 8, 9);
    p.setPen(QColor(60, 60, 60));
    p.drawRect(6, 1, 4, 2);
    p.drawLine(5, 7, 11, 7);
    p.drawLine(5, 10, 11, 10);
}

void DrawLock(QPainter& p) {
    DrawPage(p, QColor(235, 235, 235), QColor(190, 190, 190), false);
    p.setPen(QColor(120, 90, 0));
    p.setBrush(Qt::NoBrush);
    // Qt measures arc angles in sixteenths of a degree, so 0 to 180*16 is the upper half of the
    // ellipse, which forms the shackle; the body drawn next covers rows 7 to 14.
    p.drawArc(5, 3, 6, 7, 0, 180 * 16);
    p.setBrush(QColor(230, 180, 20));
    p.drawRect(4, 7, 8, 7);
}

QPixmap Draw(int image) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Antialiasing stays off so that the shapes keep hard edges at 16 pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    // For example, 13 gives the selected target and 12 the normal one.
    const bool selected = image % 2 == 1;
    switch (image) {
    case 0:
    case 1:
        DrawFolder(p, QColor(120, 190, 120), selected);
        break;
    case 2:
    case 3:
        DrawFolder(p, QColor(240, 200, 80), selected);
        break;
    case 4:
    case 5:
        DrawFolder(p, QColor(150, 170, 230), selected);
        break;
    case 6:
    case 7:
        DrawPage(p, Qt::white, QColor(90, 130, 200), selected);
        break;
    case 10:
    case 11:
        DrawBook(p, selected);
        break;
    case 12:
    case 13:
        DrawTarget(p, selected);
        break;
    case 14:
    case 15:
        DrawQuestion(p, selected);
        break;
    case 18:
    case 19:
        DrawTest(p, selected);
        break;
    case 22:
        DrawLock(p);
        break;
    // Numbers such as 8, 9, 16, 17, 20, 21 and 23 reach this point and keep the transparent fill.
    default:
        break;
    }
    return pixmap;
}

} // namespace

QPixmap TreeImage(int image) {
    return Draw(image);
}

QIcon TreeItemIcon(int image, int selectedImage) {
    QIcon icon;
    // The two images may be any numbers; the selected one is shown only in QIcon's Selected mode.
    icon.addPixmap(TreeImage(image), QIcon::Normal);
    icon.addPixmap(TreeImage(selectedImage), QIcon::Selected);
    return icon;
}
