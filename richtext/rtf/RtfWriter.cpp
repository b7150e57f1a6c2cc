#include "richtext/rtf/RtfWriter.h"

#include "platform/Cp1252.h"

#include <algorithm>

namespace rtf {
namespace {

// Hex digits per output line, so 64 bytes of picture or object data go on each line.
constexpr int kHexPerLine = 128;

// The switch has no default, so Nil and any value not listed fall through to "fnil".
const char* FamilyWord(FontFamily family) {
    switch (family) {
    case FontFamily::Roman:
        return "froman";
    case FontFamily::Swiss:
        return "fswiss";
    case FontFamily::Modern:
        return "fmodern";
    case FontFamily::Script:
        return "fscript";
    case FontFamily::Decor:
        return "fdecor";
    case FontFamily::Tech:
        return "ftech";
    case FontFamily::Bidi:
        return "fbidi";
    case FontFamily::Nil:
        break;
    }
    return "fnil";
}

// The character state the text written so far leaves behind.
struct WrittenState {
    int font = -1; // -1: not named yet
    int size = -1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    VerticalPosition vertical = VerticalPosition::Normal;
    int offset = 0;
    int color = 0; // colour-table number, 0 = automatic
};

// Used once per document: out_, the tables and state_ only accumulate, and document_ must outlive
// the writer.
class Writer {
public:
    explicit Writer(const Document& document) : document_(document) {}

    QString Write();

private:
    void CollectTables();
    int FontNumber(const Font& font) const;
    int ColorNumber(int color) const;
    void AddFormat(const CharFormat& format);
    void WriteHeader();
    void WriteParagraphFormat(const ParagraphFormat& format);
    void WriteFormat(const CharFormat& format);
    void WriteText(const QString& text);
    void WritePicture(const Picture& picture);
    void WriteObject(const Object& object);
    void WriteHex(const QByteArray& bytes);
    // Setting delimit_ makes the next plain character get a blank first, so that character is not
    // read as part of this word.
    void Word(const char* word) {
        out_ += u'\\';
        out_ += QLatin1String(word);
        delimit_ = true;
    }
    // The number follows the word with no blank, as its parameter; QString::number supplies the
    // '-' of a negative value, e.g. \fi-540.
    void Word(const char* word, int value) {
        Word(word);
        out_ += QString::number(value);
    }

    const Document& document_;
    QString out_;
    bool delimit_ = false; // a control word was written last: text needs a blank first
    std::vector<Font> fonts_;
    std::vector<int> colors_;
    WrittenState state_;
};

QString Writer::Write() {
    CollectTables();
    WriteHeader();
    // A document without paragraphs is still written as one empty paragraph, so the output always
    // holds a \par.
    Paragraph empty;
    const std::vector<Paragraph> fallback{empty};
    const auto& paragraphs = document_.paragraphs.empty() ? fallback : document_.paragraphs;
    const ParagraphFormat* previous = nullptr;
    for (const Paragraph& paragraph : paragraphs) {
        // The first paragraph always writes \pard, since previous is null. Later ones write it
        // only when their format differs, comparing against the previous element of the same
        // vector, which outlives the loop.
        if (!previous || !(paragraph.format == *previous))
            WriteParagraphFormat(paragraph.format);
        previous = &paragraph.format;
        for (const Inline& item : paragraph.content) {
            if (const auto* run = std::get_if<Run>(&item)) {
                WriteFormat(run->format);
                WriteText(run->text);
            } else if (const auto* picture = std::get_if<Picture>(&item)) {
                WritePicture(*picture);
            } else {
                WriteObject(std::get<Object>(item));
            }
        }
        // state_ is not reset between paragraphs, so the mark's format carries on and the next
        // paragraph's first run writes only its differences from it.
        WriteFormat(paragraph.markFormat);
        // The line break ends the \par word, so the next text needs no blank.
        out_ += QLatin1String("\\par\r\n");
        delimit_ = false;
    }
    out_ += QLatin1String("}\r\n");
    return out_;
}

// Pictures and objects add no fonts or colours. Fonts are numbered by first use, so the first
// run's font becomes \f0, the \deff0 default.
void Writer::CollectTables() {
    for (const Paragraph& paragraph : document_.paragraphs) {
        for (const Inline& item : paragraph.content)
            if (const auto* run = std::get_if<Run>(&item))
                AddFormat(run->format);
        AddFormat(paragraph.markFormat);
    }
    // Guarantees an entry 0 for \deff0 when no run or mark was collected.
    if (fonts_.empty())
        fonts_.push_back(CharFormat().font);
}

void Writer::AddFormat(const CharFormat& format) {
    if (FontNumber(format.font) < 0)
        fonts_.push_back(format.font);
    // ColorNumber returns 0 for a colour not yet listed, so 0 doubles as "absent" here.
    if (format.color != kAutoColor && ColorNumber(format.color) == 0)
        colors_.push_back(format.color);
}

int Writer::FontNumber(const Font& font) const {
    const auto found = std::find(fonts_.begin(), fonts_.end(), font);
    return found == fonts_.end() ? -1 : static_cast<int>(found - fonts_.begin());
}

// Entry 0 of the colour table is the empty automatic entry written as "{\colortbl ;", so list
// index k is number k+1: the first collected colour is \cf1.
int Writer::ColorNumber(int color) const {
    if (color == kAutoColor)
        return 0;
    const auto found = std::find(colors_.begin(), colors_.end(), color);
    return found == colors_.end() ? 0 : static_cast<int>(found - colors_.begin()) + 1;
}

void Writer::WriteHeader() {
    out_.reserve(1024);
    out_ += QLatin1String("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl");
    for (std::size_t k = 0; k < fonts_.size(); ++k) {
        const Font& font = fonts_[k];
        out_ += u'{';
        Word("f", static_cast<int>(k));
        Word(FamilyWord(font.family));
        if (font.pitch != 0)
            Word("fprq", font.pitch);
        Word("fcharset", font.charset);
        // The explicit blank ends the control words before the face name, so delimit_ is cleared
        // to keep WriteText from adding a second one.
        out_ += u' ';
        delimit_ = false;
        QString face = font.face;
        // A ';' would end the font entry early, and surrounding blanks would not survive a read,
        // so both are removed.
        face.remove(u';');
        WriteText(face.trimmed());
        out_ += QLatin1String(";}");
    }
    out_ += QLatin1String("}\r\n");
    if (!colors_.empty()) {
        out_ += QLatin1String("{\\colortbl ;");
        for (const int color : colors_) {
            // Colours are packed as 0xRRGGBB: 0xFF0000 gives \red255\green0\blue0.
            Word("red", (color >> 16) & 0xFF);
            Word("green", (color >> 8) & 0xFF);
            Word("blue", color & 0xFF);
            out_ += u';';
        }
        out_ += QLatin1String("}\r\n");
    }
    out_ += QLatin1String("\\viewkind4\\uc1");
    delimit_ = true;
}

void Writer::WriteParagraphFormat(const ParagraphFormat& format) {
    // \pard resets every paragraph property, so only values that differ from zero or left
    // alignment are written.
    Word("pard");
    if (format.firstIndent != 0)
        Word("fi", format.firstIndent);
    if (format.leftIndent != 0)
        Word("li", format.leftIndent);
    if (format.rightIndent != 0)
        Word("ri", format.rightIndent);
    if (format.spaceBefore != 0)
        Word("sb", format.spaceBefore);
    if (format.spaceAfter != 0)
        Word("sa", format.spaceAfter);
    switch (format.alignment) {
    case Alignment::Center:
        Word("qc");
        break;
    case Alignment::Right:
        Word("qr");
        break;
    case Alignment::Justify:
        Word("qj");
        break;
    case Alignment::Left:
        break;
    }
    // The kind word must precede its \tx; a left tab is written as \tx alone.
    for (const TabStop& tab : format.tabs) {
        if (tab.kind == TabKind::Center)
            Word("tqc");
        else if (tab.kind == TabKind::Right)
            Word("tqr");
        else if (tab.kind == TabKind::Decimal)
            Word("tqdec");
        Word("tx", tab.position);
    }
}

// Each attribute is compared with state_ and updated in the same expression that writes it. A bold
// run followed by a bold italic run writes only \i for the second.
void Writer::WriteFormat(const CharFormat& format) {
    WrittenState& s = state_;
    const int color = ColorNumber(format.color);
    if (color != s.color)
        Word("cf", s.color = color);
    if (const int font = FontNumber(format.font); font != s.font)
        Word("f", s.font = font);
    if (format.size != s.size)
        Word("fs", s.size = format.size);
    if (format.bold != s.bold)
        Word((s.bold = format.bold) ? "b" : "b0");
    if (format.italic != s.italic)
        Word((s.italic = format.italic) ? "i" : "i0");
    if (format.underline != s.underline)
        Word((s.underline = format.underline) ? "ul" : "ulnone");
    if (format.strike != s.strike)
        Word((s.strike = format.strike) ? "strike" : "strike0");
    if (format.vertical != s.vertical) {
        s.vertical = format.vertical;
        Word(s.vertical == VerticalPosition::Superscript ? "super"
             : s.vertical == VerticalPosition::Subscript ? "sub"
                                                         : "nosupersub");
    }
    if (format.offset != s.offset) {
        s.offset = format.offset;
        if (s.offset < 0)
            Word("dn", -s.offset);
        else
            Word("up", s.offset);
    }
}

void Writer::WriteText(const QString& text) {
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        switch (c) {
        case u'\\':
        case u'{':
        case u'}':
            // A control symbol needs no delimiter, so neither a blank before it nor one after it.
            out_ += u'\\';
            out_ += qc;
            delimit_ = false;
            continue;
        case u'\t':
            Word("tab");
            continue;
        case u'\v':
            Word("line");
            continue;
        default:
            break;
        }
        // Other control characters, including carriage return and line feed, are dropped.
        if (c < 0x20)
            continue;
        if (c < 0x7F) {
            if (delimit_)
                out_ += u' ';
            out_ += qc;
            delimit_ = false;
            continue;
        }
        // A "?" result means Windows-1252 lacks the character; a real '?' never gets here, because
        // it is ASCII. U+00E9 is written as \'e9.
        const QByteArray byte = platform::EncodeCp1252(QString(qc));
        if (byte != "?") {
            static const char digits[] = "0123456789abcdef";
            const auto b = static_cast<unsigned char>(byte[0]);
            out_ += QLatin1String("\\'");
            out_ += QLatin1Char(digits[b >> 4]);
            out_ += QLatin1Char(digits[b & 0xF]);
        } else {
            out_ += QLatin1String("\\u");
            out_ += QString::number(c > 0x7FFF ? static_cast<int>(c) - 0x10000 : static_cast<int>(c));
            out_ += u'?';
        }
        delimit_ = false;
    }
}

void Writer::WritePicture(const Picture& picture) {
    out_ += u'{';
    Word("pict");
    switch (picture.kind) {
    case PictureKind::Png:
        Word("pngblip");
        break;
    case PictureKind::Jpeg:
        Word("jpegblip");
        break;
    case PictureKind::Dib:
        // The bitmap and metafile words carry the picture's kindParameter; the blip kinds carry
        // none.
        Word("dibitmap", picture.kindParameter);
        break;
    case PictureKind::Metafile:
        Word("wmetafile", picture.kindParameter);
        break;
    case PictureKind::Emf:
        Word("emfblip");
        break;
    }
    // Scales are written only when they differ from 100; the four sizes are always written.
    if (picture.scaleX != 100)
        Word("picscalex", picture.scaleX);
    if (picture.scaleY != 100)
        Word("picscaley", picture.scaleY);
    Word("picw", picture.width);
    Word("pich", picture.height);
    Word("picwgoal", picture.goalWidth);
    Word("pichgoal", picture.goalHeight);
    WriteHex(picture.data);
    out_ += u'}';
    delimit_ = false;
}

void Writer::WriteObject(const Object& object) {
    out_ += u'{';
    Word("object");
    // linkKind is used as the control word only when it is non-empty lowercase ASCII letters,
    // which keeps the word well-formed; anything else is written as \objemb.
    const bool plainWord =
        !object.linkKind.isEmpty() && std::all_of(object.linkKind.begin(), object.linkKind.end(),
                                                  [](QChar c) { return c >= u'a' && c <= u'z'; });
    // The Latin-1 temporary lives to the end of the statement, long enough for Word to copy it
    // into out_.
    Word(plainWord ? object.linkKind.toLatin1().constData() : "objemb");
    out_ += QLatin1String("{\\*\\objclass ");
    delimit_ = false;
    WriteText(object.objectClass.trimmed());
    out_ += u'}';
    Word("objw", object.width);
    Word("objh", object.height);
    out_ += u'{';
    // \* marks \objdata as a destination a reader may skip.
    Word("*");
    Word("objdata");
    WriteHex(object.data);
    out_ += u'}';
    // The result picture is nested in its own \result group inside the object group.
    if (object.result) {
        out_ += u'{';
        Word("result");
        WritePicture(*object.result);
        out_ += u'}';
    }
    out_ += u'}';
    delimit_ = false;
}

// Every chunk starts on a new line, so the CRLF also ends the control word before the data. Empty
// data writes nothing, and toHex gives lowercase digits.
void Writer::WriteHex(const QByteArray& bytes) {
    const QByteArray hex = bytes.toHex();
    for (qsizetype k = 0; k < hex.size(); k += kHexPerLine) {
        out_ += QLatin1String("\r\n");
        out_ += QLatin1String(hex.constData() + k, std::min<qsizetype>(kHexPerLine, hex.size() - k));
    }
    delimit_ = false;
}

} // namespace

// A fresh Writer per call, since a Writer's tables and state are used once.
QString WriteRtf(const Document& document) {
    return Writer(document).Write();
}

// With no delimiter state to track, \tab always carries its own blank. 0x7F fits neither printable
// branch and is dropped, as are the other control characters.
QString EscapeText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += u'\\';
            out += qc;
        } else if (c == u'\t') {
            out += QLatin1String("\\tab ");
        } else if (c >= 0x20 && c < 0x7F) {
            out += qc;
        } else if (c > 0x7F) {
            const QByteArray byte = platform::EncodeCp1252(QString(qc));
            if (byte != "?") {
                // Width 2 with '0' padding keeps a byte below 0x10 at two hex digits.
                out +=
                    QStringLiteral("\\'%1").arg(static_cast<unsigned char>(byte[0]), 2, 16, QLatin1Char('0'));
            } else {
                out += QStringLiteral("\\u%1?").arg(c > 0x7FFF ? static_cast<int>(c) - 0x10000
                                                               : static_cast<int>(c));
            }
        }
    }
    return out;
}

} // namespace rtf
