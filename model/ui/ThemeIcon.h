#pragma once

#include <QIcon>
#include <QString>
#include <span>

// Pictures of buttons taken from the desktop's icon theme by their freedesktop names, so that the
// program looks like the other programs of the desktop, with a picture of our own where the theme
// has none of the names.
namespace theme_icon {

// The first of the names the icon theme has; the fallback when it has none.
QIcon FirstOf(std::span<const char* const> names, const QIcon& fallback);

// A 16 by 16 picture of a short text (a letter or a sign), for a button whose picture no theme
// offers; bold, italic and underlined as asked.
QIcon Glyph(const QString& text, bool bold = false, bool italic = false, bool underline = false);

} // namespace theme_icon
