/*
 * Gives test failures a readable dump of the rich-text model and builds the documents and formats
 * that the reader and writer tests compare against. The PrintTo overloads sit in namespace rtf, so
 * googletest finds them by argument-dependent lookup. They all use Describe to write a character
 * format as one bracketed group of short tags. ReadBody wraps a bare body in a document header so
 * tests can feed fragments to the reader. RunsOf and TextOf look only at the text runs of one
 * paragraph. RichSample builds a five-paragraph document that sets the properties the dump prints.
 */
#include "tests/support/rtf/RtfTestSupport.h"

#include "richtext/rtf/RtfReader.h"

namespace rtf {

namespace {

// Tags come in a fixed order, and bold, italic, underline and strike appear only when set. Enum
// values are cast to int so they print as numbers without printers of their own.
void Describe(const CharFormat& f, std::ostream* os) {
    *os << "[" << f.font.face.toStdString() << " fam" << static_cast<int>(f.font.family) << " cs"
        << f.font.charset << " prq" << f.font.pitch << " fs" << f.size << (f.bold ? " b" : "")
        << (f.italic ? " i" : "") << (f.underline ? " ul" : "") << (f.strike ? " strike" : "") << " v"
        << static_cast<int>(f.vertical) << " off" << f.offset << " cf" << f.color << "]";
}

} // namespace

void PrintTo(const CharFormat& format, std::ostream* os) {
    Describe(format, os);
}

void PrintTo(const Run& run, std::ostream* os) {
    *os << '"' << run.text.toStdString() << "\" ";
    Describe(run.format, os);
}

// Each paragraph starts on a new line indented two spaces and each inline item on one indented
// four, so two dumps of unequal documents can be compared item by item.
void PrintTo(const Document& document, std::ostream* os) {
    for (const Paragraph& p : document.paragraphs) {
        *os << "\n  paragraph li" << p.format.leftIndent << " fi" << p.format.firstIndent << " ri"
            << p.format.rightIndent << " sb" << p.format.spaceBefore << " sa" << p.format.spaceAfter << " q"
            << static_cast<int>(p.format.alignment) << " tabs";
        for (const TabStop& t : p.format.tabs)
            *os << " " << t.position << "/" << static_cast<int>(t.kind);
        *os << " mark";
        Describe(p.markFormat, os);
        // Pictures and objects are summarised by kind, size and byte count rather than contents,
        // which keeps binary data out of the failure message.
        for (const Inline& item : p.content) {
            if (const auto* run = std::get_if<Run>(&item)) {
                *os << "\n    run \"" << run->text.toStdString() << "\" ";
                Describe(run->format, os);
            } else if (const auto* pic = std::get_if<Picture>(&item)) {
                *os << "\n    picture kind" << static_cast<int>(pic->kind) << " " << pic->width << "x"
                    << pic->height << " " << pic->data.size() << " bytes";
            } else {
                const auto& object = std::get<Object>(item);
                *os << "\n    object " << object.objectClass.toStdString() << " " << object.data.size()
                    << " bytes" << (object.result ? " with result" : "");
            }
        }
    }
}

} // namespace rtf

namespace rtf_testing {

using namespace rtf;

// For example ReadBody("\\b x") reads "{\rtf1\ansi \b x}". The space after \ansi ends that control
// word, so the body's first character cannot join it.
Document ReadBody(const QString& body) {
    return ReadRtf(QStringLiteral("{\\rtf1\\ansi ") + body + u'}');
}

// A paragraph index past the end yields an empty vector rather than failing, so TextOf gives ""
// for a missing paragraph.
std::vector<Run> RunsOf(const Document& document, std::size_t p) {
    std::vector<Run> runs;
    if (p >= document.paragraphs.size())
        return runs;
    for (const Inline& item : document.paragraphs[p].content)
        if (const auto* run = std::get_if<Run>(&item))
            runs.push_back(*run);
    return runs;
}

// Pictures and objects add nothing, so the sample's second paragraph reads "Pictures:  and an
// object " with two adjacent spaces.
QString TextOf(const Document& document, std::size_t p) {
    QString text;
    for (const Run& run : RunsOf(document, p))
        text += run.text;
    return text;
}

// Every other field keeps its CharFormat default.
CharFormat Format(const QString& face, int halfPoints) {
    CharFormat format;
    format.font.face = face;
    format.font.family = FontFamily::Nil;
    format.size = halfPoints;
    return format;
}

Picture SmallPng(const QByteArray& data) {
    Picture png;
    png.kind = PictureKind::Png;
    png.width = 2;
    png.height = 3;
    // The goal size is 15 times the pixel size in each direction.
    png.goalWidth = 30;
    png.goalHeight = 45;
    png.data = data;
    return png;
}

Document RichSample() {
    Document d;
    const Font arial{"Arial", FontFamily::Swiss, 0, 2};
    const Font symbol{"Symbol", FontFamily::Roman, 2, 2};

    Paragraph first;
    // A hanging indent: the first line starts 540 to the left of the others, and the left tab at
    // 540 lines the text after "1.\t" up with the wrapped lines.
    first.format.leftIndent = 540;
    first.format.firstIndent = -540;
    first.format.rightIndent = 120;
    first.format.spaceBefore = 60;
    first.format.spaceAfter = 240;
    first.format.AddTabStop({540, TabKind::Left});
    first.format.AddTabStop({4000, TabKind::Center});
    first.format.AddTabStop({6000, TabKind::Right});
    first.format.AddTabStop({8000, TabKind::Decimal});
    CharFormat plain;
    plain.font = arial;
    plain.size = 20;
    // One run holds a tab, a vertical-tab line break, braces, a backslash and characters beyond
    // ASCII and beyond Latin-1, so a writer must escape or encode each of them.
    first.AppendText("1.\tWhat is {x} \\ y?\vSecond line, caf\u00e9 \u20ac 5 \u2014 \u03a9 \u4e2d\uff01",
                     plain);
    // Each later format copies plain and changes one group of properties, so a mismatch in the
    // dump points at that group.
    CharFormat bold = plain;
    bold.bold = true;
    bold.color = 0xFF0000;
    first.AppendText(" bold red", bold);
    CharFormat styled = plain;
    styled.italic = true;
    styled.underline = true;
    styled.strike = true;
    styled.size = 28;
    first.AppendText(" styled", styled);
    CharFormat raised = plain;
    raised.vertical = VerticalPosition::Superscript;
    raised.offset = 6;
    first.AppendText("2", raised);
    CharFormat lowered = plain;
    lowered.vertical = VerticalPosition::Subscript;
    lowered.offset = -4;
    lowered.color = 0x0000FF;
    first.AppendText("i", lowered);
    CharFormat greek = plain;
    greek.font = symbol;
    // This run uses a second font with its own charset.
    first.AppendText("\u00b3", greek);
    d.paragraphs.push_back(first);

    Paragraph pictures;
    pictures.format.alignment = Alignment::Center;
    pictures.AppendText("Pictures: ", plain);
    const Picture png = SmallPng(QByteArray::fromHex("89504e470d0a1a0a00ff"));
    pictures.content.emplace_back(png);
    // Each further picture copies png and changes its kind plus at most a few fields. The JPEG's
    // cleared data gives a picture with no bytes at all.
    Picture dib = png;
    dib.kind = PictureKind::Dib;
    dib.scaleX = 50;
    dib.scaleY = 75;
    dib.data = QByteArray(300, '\x5a');
    pictures.content.emplace_back(dib);
    Picture wmf = png;
    wmf.kind = PictureKind::Metafile;
    wmf.kindParameter = 8;
    pictures.content.emplace_back(wmf);
    Picture jpeg = png;
    jpeg.kind = PictureKind::Jpeg;
    jpeg.data.clear();
    pictures.content.emplace_back(jpeg);
    Picture emf = png;
    emf.kind = PictureKind::Emf;
    pictures.content.emplace_back(emf);
    pictures.AppendText(" and an object ", plain);
    Object object;
    object.objectClass = "Paint.Picture";
    object.width = 1200;
    object.height = 800;
    object.data = QByteArray::fromHex("0105000002000000");
    // The object's result is a copy of the metafile picture, so a picture is also nested inside an
    // object.
    object.result = wmf;
    pictures.content.emplace_back(object);
    // The link object sets only its class and link kind, leaving size and data at their defaults.
    Object link;
    link.objectClass = "Package";
    link.linkKind = "objlink";
    pictures.content.emplace_back(link);
    pictures.markFormat = plain;
    d.paragraphs.push_back(pictures);

    // This paragraph has no content, only a mark format, so an empty paragraph must keep its own
    // mark format through a round trip.
    Paragraph justified;
    justified.format.alignment = Alignment::Justify;
    justified.markFormat = styled;
    d.paragraphs.push_back(justified);

    Paragraph right;
    right.format.alignment = Alignment::Right;
    // big sets only the size and leaves the font at CharFormat's default.
    CharFormat big;
    big.size = 48;
    right.AppendText("Times 24", big);
    right.markFormat = plain;
    d.paragraphs.push_back(right);

    // The copy keeps right's paragraph and mark formats and replaces only the content, so two
    // neighbouring paragraphs share one paragraph format.
    Paragraph same = right;
    same.content.clear();
    same.AppendText("same format, no new paragraph format", big);
    d.paragraphs.push_back(same);
    return d;
}

} // namespace rtf_testing
