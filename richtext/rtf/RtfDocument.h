#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>
#include <vector>

// The document model of rich text: what the RTF reader makes, the writer writes and the editor
// shows. A document is a list of paragraphs; a paragraph holds runs of text in one character
// format, pictures and embedded objects, and the format of its paragraph mark.
//
// Units are RTF's: indents, spacing and tab positions in twips (1/20 point), font sizes and
// vertical offsets in half points, picture goal sizes in twips.
namespace rtf {

enum class FontFamily { Nil, Roman, Swiss, Modern, Script, Decor, Tech, Bidi };

struct Font {
    QString face = QStringLiteral("Times New Roman");
    FontFamily family = FontFamily::Roman;
    int charset = 0; // Windows character set (\fcharset)
    int pitch = 0;   // \fprq: 0 default, 1 fixed, 2 variable

    bool operator==(const Font&) const = default;
};

enum class VerticalPosition { Normal, Superscript, Subscript };

inline constexpr int kAutoColor = -1;

struct CharFormat {
    Font font;
    int size = 24; // half points, at least 1
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    VerticalPosition vertical = VerticalPosition::Normal;
    int offset = 0;         // raised (positive, \up) or lowered (negative, \dn), half points
    int color = kAutoColor; // 0xRRGGBB, or kAutoColor
    bool operator==(const CharFormat&) const = default;
};

enum class Alignment { Left, Center, Right, Justify };
enum class TabKind { Left, Center, Right, Decimal };

struct TabStop {
    int position = 0; // twips from the left edge of the text
    TabKind kind = TabKind::Left;
    bool operator==(const TabStop&) const = default;
};

struct ParagraphFormat {
    static constexpr int kMaxTabStops = 32;

    int leftIndent = 0;  // \li
    int firstIndent = 0; // \fi, relative to the left indent
    int rightIndent = 0; // \ri
    int spaceBefore = 0; // \sb
    int spaceAfter = 0;  // \sa
    Alignment alignment = Alignment::Left;
    std::vector<TabStop> tabs; // ascending positions, each position once

    // Keeps the tabs sorted; a stop at a position already set replaces it; beyond kMaxTabStops
    // further stops are dropped.
    void AddTabStop(TabStop stop);
    bool operator==(const ParagraphFormat&) const = default;
};

enum class PictureKind {
    Png,      // \pngblip
    Jpeg,     // \jpegblip
    Dib,      // \dibitmapN: a device-independent bitmap without its file header
    Metafile, // \wmetafileN: a Windows metafile, N its mapping mode
    Emf,      // \emfblip
};

struct Picture {
    PictureKind kind = PictureKind::Png;
    int kindParameter = 0; // N of \dibitmapN and \wmetafileN
    int width = 0;         // \picw: pixels, or for metafiles hundredths of a millimetre
    int height = 0;        // \pich
    int goalWidth = 0;     // \picwgoal, twips
    int goalHeight = 0;    // \pichgoal, twips
    int scaleX = 100;      // \picscalex, percent
    int scaleY = 100;      // \picscaley
    QByteArray data;
    bool operator==(const Picture&) const = default;
};

// An embedded or linked object (\object), kept as it came: its class, the object data and the
// picture that shows it. Sound and video use one class of their own (MediaObject.h).
struct Object {
    QString objectClass;                         // {\*\objclass ...}
    QString linkKind = QStringLiteral("objemb"); // objemb, objlink, objautlink, objsub, ...
    int width = 0;                               // \objw, twips
    int height = 0;                              // \objh, twips
    QByteArray data;                             // {\*\objdata ...}
    std::optional<Picture> result;               // {\result {\pict ...}}
    bool operator==(const Object&) const = default;
};

// Text in one format. Besides printable characters the text holds '\t' for a tab and '\v' (the
// vertical tab) for a line break inside the paragraph; paragraph marks are never part of a run.
struct Run {
    QString text;
    CharFormat format;
    bool operator==(const Run&) const = default;
};

using Inline = std::variant<Run, Picture, Object>;

struct Paragraph {
    ParagraphFormat format;
    std::vector<Inline> content;
    CharFormat markFormat; // the format of the paragraph mark (what an empty paragraph shows)

    // Appends text, joining it to the last run when that has the same format; empty text adds
    // nothing. The mark takes the format of the text.
    void AppendText(const QString& text, const CharFormat& format);
    bool operator==(const Paragraph&) const = default;
};

// A document has at least one paragraph once read; an empty list is written as one empty
// paragraph.
struct Document {
    std::vector<Paragraph> paragraphs;
    bool operator==(const Document&) const = default;
};

} // namespace rtf
