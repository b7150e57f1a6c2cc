/*
 * Builds button icons, either from the desktop theme's names tried in order or as a small painted
 * text drawn in the application's font and window text colour on a transparent background.
 */
#include "model/ui/ThemeIcon.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace theme_icon {

QIcon FirstOf(std::span<const char* const> names, const QIcon& fallback) {
    for (const char* name : names)
        if (QIcon::hasThemeIcon(QString::fromUtf8(name)))
            return QIcon::fromTheme(QString::fromUtf8(name));
    return fallback;
}

QIcon Glyph(const QString& text, bool bold, bool italic, bool underline) {
    constexpr int kSide = 16;
    QPixmap picture(kSide, kSide);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QFont font = QGuiApplication::font();
    // Text of more than one character is drawn at 9 pixels so that it fits the 16-pixel square; a
    // single character is drawn at 13.
    font.setPixelSize(text.size() > 1 ? 9 : 13);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    painter.setFont(font);
    painter.setPen(QGuiApplication::palette().color(QPalette::WindowText));
    painter.drawText(picture.rect(), Qt::AlignCenter, text);
    painter.end();
    return QIcon(picture);
}

} // namespace theme_icon
