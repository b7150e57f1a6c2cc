// The HTML export's converter: the page's text and layout, pictures into "Images", sound into
// "Audio" and video into "Video", and a conversion that fails leaving an older page whole.
#include "richtext/rtf/RtfToHtml.h"

#include "richtext/rtf/MediaObject.h"
#include "richtext/rtf/RtfWriter.h"
#include "tests/support/ExportReaders.h"
#include "tests/support/SpecialFiles.h"
#include "tests/support/TestFiles.h"
#include "tests/support/rtf/RtfTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace rtf;

namespace {

// The ASSERT returns from this helper only, so a failed open writes nothing and the calling test
// goes on.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

Paragraph TextParagraph(const QString& text, ParagraphFormat format = {}) {
    Paragraph paragraph;
    paragraph.format = std::move(format);
    // Every text paragraph uses 12-point Arial, given as 24 half-points.
    paragraph.AppendText(text, rtf_testing::Format(QStringLiteral("Arial"), 24));
    return paragraph;
}

// A bitmap of 1 x 1 pixel, 8 bits a pixel with two palette entries: a 40-byte header, the palette
// (8 bytes) and one row of 4 bytes.
QByteArray SmallDib() {
    QByteArray dib(40 + 8 + 4, '\0');
    qToLittleEndian<quint32>(40, dib.data());
    qToLittleEndian<qint32>(1, dib.data() + 4);
    qToLittleEndian<qint32>(1, dib.data() + 8);
    qToLittleEndian<quint16>(1, dib.data() + 12);
    qToLittleEndian<quint16>(8, dib.data() + 14);
    // Offset 32 holds the number of palette entries used, two, which matches the 8 bytes of
    // palette reserved above.
    qToLittleEndian<quint32>(2, dib.data() + 32);
    return dib;
}

class RtfToHtmlTest : public ::testing::Test {
protected:
    // The converter writes media into the three folders, so each test starts with all of them
    // present in a fresh temporary folder.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        for (const QString& name :
             {CRtfToHtml::kImagesFolder, CRtfToHtml::kAudioFolder, CRtfToHtml::kVideoFolder})
            ASSERT_TRUE(QDir(folder.path()).mkdir(name));
    }

    // Writes the document as RTF, converts it into unit.html and returns the page. The EXPECT lets
    // the page still be read if the conversion fails.
    QString Convert(const Document& document) {
        const QString rtfPath = folder.filePath(QStringLiteral("source.rtf"));
        WriteFile(rtfPath, WriteRtf(document).toUtf8());
        CRtfToHtml converter(folder.path());
        EXPECT_EQ(converter.ConvertRTF(rtfPath, Page()), CRtfToHtml::kConverted);
        return QString::fromUtf8(testing_support::ReadFileBytes(Page()));
    }

    QString Page() const { return folder.filePath(QStringLiteral("unit.html")); }
    QString File(const QString& folderName, const QString& name) const {
        return folder.filePath(folderName + u'/' + name);
    }

    QTemporaryDir folder;
};

TEST_F(RtfToHtmlTest, TheTextReadsBackWithItsMarkupEscaped) {
    Document document;
    ParagraphFormat hanging;
    hanging.leftIndent = 540;
    hanging.firstIndent = -540;
    hanging.AddTabStop({540});
    document.paragraphs = {TextParagraph(QStringLiteral("1.\tIs 3 < 4 & 5 > 2?"), hanging),
                           TextParagraph(QStringLiteral("A line\vbroken in two"))};
    const QString html = Convert(document);
    // 540 twips is 27 points at 20 twips a point. The single tab stop at 540 gives the tab size.
    EXPECT_TRUE(html.contains(QStringLiteral("margin-left:27pt;text-indent:-27pt;tab-size:27pt;")));
    EXPECT_TRUE(html.contains(QStringLiteral("Is 3 &lt; 4 &amp; 5 &gt; 2?")));
    // A vertical tab, the model's line break, becomes <br>.
    EXPECT_TRUE(html.contains(QStringLiteral("A line<br>broken in two")));
    EXPECT_TRUE(testing_support::InOrder(testing_support::HtmlText(Page()),
                                         {QStringLiteral("1."), QStringLiteral("Is 3 < 4 & 5 > 2?"),
                                          QStringLiteral("A line"), QStringLiteral("broken in two")}));
}

TEST_F(RtfToHtmlTest, PicturesGoIntoImagesAsFilesOfTheirKind) {
    Document document;
    Paragraph paragraph = TextParagraph(QStringLiteral("Look: "));
    paragraph.content.emplace_back(rtf_testing::SmallPng(QByteArrayLiteral("\x89PNG-bytes")));
    Picture dib;
    dib.kind = PictureKind::Dib;
    dib.width = dib.height = 1;
    dib.data = SmallDib();
    paragraph.content.emplace_back(dib);
    document.paragraphs = {paragraph};
    const QString html = Convert(document);

    // Picture files are named after the page, with a counter that follows the pictures' order in
    // the paragraph, and an extension from their kind.
    EXPECT_EQ(testing_support::ReadFileBytes(File(CRtfToHtml::kImagesFolder, QStringLiteral("unit-1.png"))),
              QByteArrayLiteral("\x89PNG-bytes"));
    EXPECT_TRUE(html.contains(QStringLiteral("<img src=\"Images/unit-1.png\" width=\"2\" height=\"3\"")));
    // The bitmap gets the file header of a .bmp: its size and where its pixels start.
    const QByteArray bmp =
        testing_support::ReadFileBytes(File(CRtfToHtml::kImagesFolder, QStringLiteral("unit-2.bmp")));
    ASSERT_EQ(bmp.size(), 14 + SmallDib().size());
    EXPECT_TRUE(bmp.startsWith("BM"));
    EXPECT_EQ(qFromLittleEndian<quint32>(bmp.constData() + 2), quint32(bmp.size()));
    // Pixels start after the 14-byte file header, the 40-byte info header and the 8-byte palette:
    // 14 + 40 + 8 = 62.
    EXPECT_EQ(qFromLittleEndian<quint32>(bmp.constData() + 10), quint32(14 + 40 + 8));
    EXPECT_EQ(bmp.mid(14), SmallDib());
}

TEST_F(RtfToHtmlTest, SoundAndVideoGoIntoTheirFoldersUnderTheirOwnNames) {
    const struct {
        MediaKind kind;
        QString name;
        QString folder;
        QString element;
    } clips[] = {
        {MediaKind::Sound, QStringLiteral("bell.wav"), CRtfToHtml::kAudioFolder, QStringLiteral("audio")},
        {MediaKind::Video, QStringLiteral("cell division.mp4"), CRtfToHtml::kVideoFolder,
         QStringLiteral("video")},
    };
    Document document;
    Paragraph paragraph;
    // Each clip's bytes are its name followed by "-bytes", so every file's contents show which
    // clip it came from.
    for (const auto& clip : clips)
        paragraph.content.emplace_back(*EncodeMedia({clip.kind, clip.name, clip.name.toUtf8() + "-bytes"}));
    // A second clip of the same name keeps the first one.
    paragraph.content.emplace_back(
        *EncodeMedia({MediaKind::Sound, QStringLiteral("bell.wav"), "second bell"}));
    document.paragraphs = {paragraph};
    const QString html = Convert(document);
    for (const auto& clip : clips) {
        SCOPED_TRACE(clip.name.toStdString());
        EXPECT_EQ(testing_support::ReadFileBytes(File(clip.folder, clip.name)),
                  clip.name.toUtf8() + "-bytes");
        EXPECT_TRUE(html.contains(QStringLiteral("<%1 controls src=\"%2/").arg(clip.element, clip.folder)));
    }
    // A space in a clip's file name is percent-encoded in the src attribute.
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"Video/cell%20division.mp4\"")));
    // The second clip named bell.wav gets " (2)" before its extension, so the first file is not
    // overwritten.
    EXPECT_EQ(testing_support::ReadFileBytes(File(CRtfToHtml::kAudioFolder, QStringLiteral("bell (2).wav"))),
              "second bell");
}

TEST_F(RtfToHtmlTest, AFailedConversionLeavesTheOlderPageWhole) {
    // The cases run in order against this same folder and page. The page must still read "older
    // page" after each failed conversion.
    WriteFile(Page(), "older page");
    const struct {
        const char* name;
        std::function<void()> arrange;
        QString source;
        int result;
    } cases[] = {
        {"no RTF file", [] {}, folder.filePath(QStringLiteral("missing.rtf")), CRtfToHtml::kRtfNotRead},
        {"a FIFO for the RTF file",
         [this] {
             // Converting from a FIFO must fail with kRtfNotRead.
             testing_support::MakeSpecialFile(testing_support::SpecialFile::Fifo,
                                              folder.filePath(QStringLiteral("fifo.rtf")));
         },
         folder.filePath(QStringLiteral("fifo.rtf")), CRtfToHtml::kRtfNotRead},
        {"a link for the Images folder",
         [this] {
             // Images is replaced by a link to another folder, and writing media through that link
             // is reported as kMediaNotWritten.
             QDir(folder.filePath(CRtfToHtml::kImagesFolder)).removeRecursively();
             QDir(folder.path()).mkdir(QStringLiteral("elsewhere"));
             QFile::link(folder.filePath(QStringLiteral("elsewhere")),
                         folder.filePath(CRtfToHtml::kImagesFolder));
         },
         folder.filePath(QStringLiteral("picture.rtf")), CRtfToHtml::kMediaNotWritten},
        {"no Images folder", [this] { QDir(File(CRtfToHtml::kImagesFolder, {})).removeRecursively(); },
         folder.filePath(QStringLiteral("picture.rtf")), CRtfToHtml::kMediaNotWritten},
    };
    // The last two cases need a picture, so that the conversion has media to write.
    Document withPicture;
    Paragraph paragraph;
    paragraph.content.emplace_back(rtf_testing::SmallPng("png"));
    withPicture.paragraphs = {paragraph};
    WriteFile(folder.filePath(QStringLiteral("picture.rtf")), WriteRtf(withPicture).toUtf8());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        CRtfToHtml converter(folder.path());
        EXPECT_EQ(converter.ConvertRTF(c.source, Page()), c.result);
        EXPECT_EQ(testing_support::ReadFileBytes(Page()), "older page");
    }
    // Nothing went through the link.
    EXPECT_TRUE(QDir(folder.filePath(QStringLiteral("elsewhere"))).isEmpty());
}

} // namespace
