/*
 * Tests LoadDocument and ReadDocument, which turn an rtf::Document model into a QTextDocument and
 * back. Round trips must return the model unchanged. Lengths in twips become pixels at the
 * document's resolution, 96 dots per inch here, so 540 twips show as 36 pixels. Pictures and media
 * objects become named image resources, and KeptItemOf gives back their original item. Further
 * tests lay the document out for printer-like image devices and check that reading still converts
 * at the resolution used for loading.
 */
#include "richtext/TextDocumentBridge.h"

#include "RichTextTestSupport.h"
#include "richtext/PictureImage.h"
#include "tests/support/rtf/RtfTestSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QUrl>
#include <gtest/gtest.h>

using namespace richtext;
using namespace richtext_testing;

namespace {

// A document laid out at 96 dots per inch, as on the test screen.
class BridgeTest : public ::testing::Test {
protected:
    // Every pixel value below assumes this resolution: 1440 twips are 96 pixels, so one pixel is
    // 15 twips.
    void SetUp() override { ASSERT_DOUBLE_EQ(DotsPerInch(document), 96.0); }

    // Leaves the loaded document in place so a test can also inspect its formats.
    rtf::Document RoundTrip(const rtf::Document& model) {
        LoadDocument(document, model);
        return ReadDocument(document);
    }

    // The images of the document in order.
    std::vector<QTextImageFormat> Images() const {
        std::vector<QTextImageFormat> images;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat()) // equal images share a fragment
                    images.insert(images.end(), it.fragment().length(),
                                  it.fragment().charFormat().toImageFormat());
        return images;
    }

    // Looks up the image resource under the format's name.
    QImage Shown(const QTextImageFormat& image) const {
        return document.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
    }

    QTextDocument document;
};

TEST_F(BridgeTest, KeepsEveryPropertyOfTheModel) {
    const rtf::Document sample = rtf_testing::RichSample();
    EXPECT_EQ(RoundTrip(sample), sample);
}

TEST_F(BridgeTest, KeepsAStoredQuestionWithItsPicturesAndObjects) {
    const QImage image = Sample(QSize(8, 6), Qt::red);
    const rtf::Document stored =
        StoredQuestion("Q", {Png(image), Jpeg(image), Dib(image), Wmf(), Sound(), Video()});
    EXPECT_EQ(RoundTrip(stored), stored);
}

TEST_F(BridgeTest, MapsIndentsAndTabsOntoTheBlockFormat) {
    rtf::Paragraph hanging;
    hanging.format.firstIndent = -540;
    hanging.format.leftIndent = 540;
    hanging.format.rightIndent = 61; // not a whole number of pixels
    hanging.format.AddTabStop({540, rtf::TabKind::Left});
    hanging.format.AddTabStop({1441, rtf::TabKind::Decimal});
    hanging.AppendText("1.\tQuestion", Arial());
    rtf::Document model;
    model.paragraphs = {hanging};

    // The right indent of 61 twips is about 4.07 pixels, yet it must read back as 61.
    EXPECT_EQ(RoundTrip(model), model);
    const QTextBlockFormat block = document.begin().blockFormat();
    // 540 twips at 15 twips a pixel give 36 pixels, and the negative first indent becomes a
    // negative text indent.
    EXPECT_DOUBLE_EQ(block.leftMargin(), 36.0);
    EXPECT_DOUBLE_EQ(block.textIndent(), -36.0);
    ASSERT_EQ(block.tabPositions().size(), 2);
    EXPECT_DOUBLE_EQ(block.tabPositions()[0].position, 36.0);
    // A decimal tab becomes a delimiter tab on the full stop.
    EXPECT_EQ(block.tabPositions()[1].type, QTextOption::DelimiterTab);
    EXPECT_EQ(block.tabPositions()[1].delimiter, QChar(u'.'));
}

TEST_F(BridgeTest, APrinterLayoutPutsTheHangingIndentWhereThePageHasIt) {
    // Laid out for a printer of 1440 dots per inch (a twip a dot), the text after the number's tab
    // starts 540 dots in, as on paper, and so does a wrapped line at the left indent: the layout
    // scales tab positions to the device but takes margins as they are.
    QImage printer(10, 10, QImage::Format_RGB32);
    // 56693 dots per metre is about 1440 dots per inch (1440 × 39.37), so a twip is one dot.
    printer.setDotsPerMeterX(56693);
    printer.setDotsPerMeterY(56693);
    document.documentLayout()->setPaintDevice(&printer);
    rtf::Paragraph hanging;
    hanging.format.firstIndent = -540;
    hanging.format.leftIndent = 540;
    hanging.format.AddTabStop({540, rtf::TabKind::Left});
    // Four hundred words force the paragraph onto more than one line.
    hanging.AppendText(QStringLiteral("1.\t") + QStringLiteral("word ").repeated(400), Arial());
    rtf::Document model;
    model.paragraphs = {hanging};
    LoadDocument(document, model);
    // The page is 12240 − 1440 = 10800 dots wide, seven and a half inches at this resolution.
    document.setPageSize(QSizeF(12240 - 1440, 1e6));

    const QTextLayout* layout = document.begin().layout();
    ASSERT_GT(layout->lineCount(), 1);
    EXPECT_NEAR(layout->lineAt(0).x(), 0.0, 2.0);
    // Cursor position 3 is just after "1." and the tab, where the text after the number begins.
    EXPECT_NEAR(layout->lineAt(0).cursorToX(3), 540.0, 2.0);
    EXPECT_NEAR(layout->lineAt(1).x(), 540.0, 2.0);
    // Detaches the local image before it goes out of scope, so the layout no longer refers to it.
    document.documentLayout()->setPaintDevice(nullptr);
}

TEST_F(BridgeTest, APrinterLayoutShowsAPictureAtItsSizeOnPaper) {
    // A picture of one inch by half an inch takes 1440 by 720 dots of a 1440-dot printer, and reads
    // back at the size it was loaded at.
    QImage printer(10, 10, QImage::Format_RGB32);
    printer.setDotsPerMeterX(56693);
    printer.setDotsPerMeterY(56693);
    document.documentLayout()->setPaintDevice(&printer);
    rtf::Picture picture;
    // 64 by 48 pixels of data, with a goal size of 1440 by 720 twips, one inch by half an inch.
    picture.width = 64;
    picture.height = 48;
    picture.goalWidth = 1440;
    picture.goalHeight = 720;
    picture.data = QByteArray(64, '\x42');
    rtf::Paragraph paragraph;
    paragraph.content.emplace_back(picture);
    rtf::Document model;
    model.paragraphs = {paragraph};
    LoadDocument(document, model);
    document.setPageSize(QSizeF(12240 - 1440, 1e6));

    const QTextLayout* layout = document.begin().layout();
    ASSERT_EQ(layout->lineCount(), 1);
    EXPECT_NEAR(layout->lineAt(0).naturalTextWidth(), 1440.0, 2.0);
    EXPECT_NEAR(layout->lineAt(0).height(), 720.0, 40.0);
    // Read back while laid out for the printer, the picture keeps the goal size it was loaded
    // with.
    EXPECT_EQ(ReadDocument(document), model);
    document.documentLayout()->setPaintDevice(nullptr);
}

TEST_F(BridgeTest, ReadsLengthsAtTheResolutionTheDocumentWasLoadedAt) {
    const rtf::Document sample = rtf_testing::RichSample();
    LoadDocument(document, sample);
    QImage printer(10, 10, QImage::Format_RGB32);
    printer.setDotsPerMeterX(11811); // 300 dots per inch
    printer.setDotsPerMeterY(11811);
    // The device is switched only after loading, so reading must still convert at 96 dots per
    // inch, or every length in the sample would come back scaled.
    document.documentLayout()->setPaintDevice(&printer);
    EXPECT_EQ(ReadDocument(document), sample);
    document.documentLayout()->setPaintDevice(nullptr);
}

TEST_F(BridgeTest, KeepsTheParagraphStructureAgainstCharactersQtReadsAsStructure) {
    rtf::Paragraph p;
    p.AppendText(QString("a") + QChar(0x2029) + "b" + QChar(0xFDD0) + "c" + QChar(0xFFFC) + "d\ve", Arial());
    rtf::Document model;
    model.paragraphs = {p};

    const rtf::Document back = RoundTrip(model);
    ASSERT_EQ(back.paragraphs.size(), 1u);
    // The paragraph separator comes back as a line break and the other two characters as the
    // replacement character 0xFFFD. None of them splits the paragraph, and the document keeps one
    // block.
    EXPECT_EQ(rtf_testing::TextOf(back, 0), QString("a\vb") + QChar(0xFFFD) + "c" + QChar(0xFFFD) + "d\ve");
    EXPECT_EQ(document.blockCount(), 1);
}

TEST_F(BridgeTest, ShowsBitmapsDecodedAndKeepsMetafilesAsAPlaceholder) {
    const QImage image = Sample(QSize(8, 6), Qt::blue);
    rtf::Paragraph p;
    for (const rtf::Picture& picture : {Png(image), Jpeg(image), Dib(image), Wmf()})
        p.content.emplace_back(picture);
    rtf::Document model;
    model.paragraphs = {p};
    LoadDocument(document, model);

    const auto images = Images();
    ASSERT_EQ(images.size(), 4u);
    // PNG and DIB images must show pixel for pixel; JPEG is lossy, so only its size is compared.
    EXPECT_EQ(Shown(images[0]).convertToFormat(QImage::Format_RGB32), image);
    EXPECT_EQ(Shown(images[1]).size(), image.size());
    EXPECT_EQ(Shown(images[2]).convertToFormat(QImage::Format_RGB32), image);
    // Shown at the goal size times the scale: 8 x 6 pixels at 50% and 200%.
    EXPECT_DOUBLE_EQ(images[2].width(), 4.0);
    EXPECT_DOUBLE_EQ(images[2].height(), 12.0);
    // The metafile: a placeholder of its goal size, one inch by half an inch.
    EXPECT_EQ(Shown(images[3]).size(), QSize(96, 48));
    // The placeholder's format still leads back to the metafile's own bytes.
    EXPECT_EQ(std::get<rtf::Picture>(*KeptItemOf(document, images[3])).data, Wmf().data);
}

TEST_F(BridgeTest, ShowsSoundAndVideoAsIcons) {
    rtf::Paragraph p;
    p.content.emplace_back(Sound());
    p.content.emplace_back(Video());
    rtf::Document model;
    model.paragraphs = {p};
    LoadDocument(document, model);

    const auto images = Images();
    ASSERT_EQ(images.size(), 2u);
    // Icons are 32 by 32 and differ between sound and video, and the video icon's format leads
    // back to the video object.
    EXPECT_EQ(Shown(images[0]).size(), QSize(32, 32));
    EXPECT_NE(Shown(images[0]), Shown(images[1]));
    EXPECT_EQ(std::get<rtf::Object>(*KeptItemOf(document, images[1])), Video());
}

TEST_F(BridgeTest, NamesAnItemByItsContents) {
    const QImage image = Sample(QSize(4, 4), Qt::green);
    rtf::Picture larger = Png(image);
    larger.goalWidth *= 2;
    rtf::Paragraph p;
    p.content = {Png(image), Png(image), larger};
    rtf::Document model;
    model.paragraphs = {p};
    LoadDocument(document, model);

    const auto images = Images();
    ASSERT_EQ(images.size(), 3u);
    // Equal pictures share one name, and doubling the goal width alone gives another name, so the
    // goal size takes part in the name.
    EXPECT_EQ(images[0].name(), images[1].name());
    EXPECT_NE(images[0].name(), images[2].name());
}

TEST_F(BridgeTest, DropsAnImageNamedAfterAnItemOfAnotherDocument) {
    QTextDocument other;
    rtf::Paragraph p;
    p.content = {Png(Sample(QSize(4, 4), Qt::green))};
    rtf::Document model;
    model.paragraphs = {p};
    LoadDocument(other, model);
    const QTextImageFormat foreign = other.begin().begin().fragment().charFormat().toImageFormat();

    rtf::Paragraph own;
    own.content = {Wmf()};
    model.paragraphs = {own};
    LoadDocument(document, model);
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    // The image from the other document is placed after the metafile; reading drops it and returns
    // only the model loaded here.
    cursor.insertImage(foreign);

    EXPECT_EQ(ReadDocument(document), model);
}

TEST_F(BridgeTest, WritesAnImageWithoutKeptItemAsPng) {
    const QImage image = Sample(QSize(6, 4), Qt::yellow);
    document.addResource(QTextDocument::ImageResource, QUrl("pasted.png"), image);
    QTextImageFormat format;
    format.setName("pasted.png");
    format.setWidth(12);
    format.setHeight(8);
    QTextCursor(&document).insertImage(format);

    const rtf::Document back = ReadDocument(document);
    ASSERT_EQ(back.paragraphs.size(), 1u);
    ASSERT_EQ(back.paragraphs[0].content.size(), 1u);
    const auto& picture = std::get<rtf::Picture>(back.paragraphs[0].content[0]);
    // An image with no kept item is encoded as PNG from its resource.
    EXPECT_EQ(picture.kind, rtf::PictureKind::Png);
    EXPECT_EQ(QImage::fromData(picture.data, "PNG").convertToFormat(QImage::Format_RGB32), image);
    // The goal size is the shown size in twips: 12 by 8 pixels times 15 give 180 by 120.
    EXPECT_EQ(picture.goalWidth, 180);
    EXPECT_EQ(picture.goalHeight, 120);
}

TEST_F(BridgeTest, TextWithoutFormatTakesTheFallback) {
    QTextCursor(&document).insertText("typed");
    rtf::CharFormat fallback = Arial(20);
    // Text inserted directly has no model format, so the fallback given to ReadDocument applies to
    // its run and to its paragraph mark.
    const rtf::Document back = ReadDocument(document, fallback);
    ASSERT_EQ(rtf_testing::RunsOf(back, 0).size(), 1u);
    EXPECT_EQ(rtf_testing::RunsOf(back, 0)[0].format, fallback);
    EXPECT_EQ(back.paragraphs[0].markFormat, fallback);
}

TEST_F(BridgeTest, AnEmptyModelIsOneEmptyParagraph) {
    // A QTextDocument always holds a block, so an empty model reads back as one paragraph with no
    // content.
    const rtf::Document back = RoundTrip(rtf::Document());
    ASSERT_EQ(back.paragraphs.size(), 1u);
    EXPECT_TRUE(back.paragraphs[0].content.empty());
}

} // namespace
