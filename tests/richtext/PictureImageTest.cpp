/*
 * Tests the picture helpers. DibToBmpFile should turn a bitmap without its file header into a BMP
 * file that QImage can read, and should refuse malformed headers. PictureImage should draw a
 * placeholder of the requested size when the data does not decode. PictureTwips and ObjectTwips
 * should size pictures and objects in twips. The two parameterized suites name each case by its
 * `what` text through PrintTo.
 */
#include "richtext/PictureImage.h"

#include "RichTextTestSupport.h"

#include <QBuffer>
#include <QtEndian>
#include <gtest/gtest.h>
#include <ostream>

using namespace richtext;
using namespace richtext_testing;

namespace {

// A BMP that Qt writes starts with the 14-byte file header. Dropping it leaves the info header,
// the colour table and the pixels, which is the form DibToBmpFile takes.
QByteArray BmpWithoutFileHeader(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes.mid(14);
}

// Pixel (x, y) takes palette index (x + y) % 3, so each row starts one colour later than the row
// above. For example, row 1 starts at index 1, which is blue. This way an error in the colour
// table or in the row order shows up.
QImage Indexed() {
    QImage image(5, 3, QImage::Format_Indexed8);
    image.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 128, 0)});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y, (x + y) % 3);
    return image;
}

// The three depths are whatever Sample gives, 8-bit indexed and 1-bit mono. Both images are
// converted to RGB32 before the comparison, so only the pixel colours count, not the format the
// decoder picked.
TEST(DibTest, DecodesBitmapsOfEveryColourDepth) {
    for (const QImage& image : {Sample(QSize(7, 5), Qt::red), Indexed(),
                                Sample(QSize(4, 4), Qt::white).convertToFormat(QImage::Format_Mono)}) {
        const auto file = DibToBmpFile(BmpWithoutFileHeader(image));
        ASSERT_TRUE(file);
        const QImage decoded = QImage::fromData(*file, "BMP");
        EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), image.convertToFormat(QImage::Format_RGB32));
    }
}

struct BadDib {
    const char* what;
    QByteArray bytes;
};

// Builds `total` zero bytes with the size field at offset 0 and a width and height of 2 at offsets
// 4 and 8. A size of 40 or more uses the info-header layout: planes at 12, bit count at 14 and
// colours used at 32. A smaller size puts the bit count at 10, as in the 12-byte core header, but
// only when `total` has room for it.
QByteArray Header(quint32 size, quint16 bits, quint32 colorsUsed, int total) {
    QByteArray bytes(total, '\0');
    qToLittleEndian<quint32>(size, bytes.data());
    qToLittleEndian<qint32>(2, bytes.data() + 4);
    qToLittleEndian<qint32>(2, bytes.data() + 8);
    if (size >= 40) {
        qToLittleEndian<quint16>(1, bytes.data() + 12);
        qToLittleEndian<quint16>(bits, bytes.data() + 14);
        qToLittleEndian<quint32>(colorsUsed, bytes.data() + 32);
    } else if (total >= 12) {
        qToLittleEndian<quint16>(bits, bytes.data() + 10);
    }
    return bytes;
}

// Test names show what the case is about.
void PrintTo(const BadDib& c, std::ostream* os) {
    *os << c.what;
}

class BadDibTest : public ::testing::TestWithParam<BadDib> {};

TEST_P(BadDibTest, IsRefused) {
    EXPECT_FALSE(DibToBmpFile(GetParam().bytes)) << GetParam().what;
}

// Worked cases: Header(124, 24, 0, 64) claims a 124-byte header in only 64 bytes. Header(40, 8, 0,
// 100) means 8 bits with no count given, so it implies a full 256-entry table that runs past byte
// 100. With 0xFFFFFFFF colours, the table size at four bytes per entry would not fit in 32 bits.
INSTANTIATE_TEST_SUITE_P(Cases, BadDibTest,
                         ::testing::Values(BadDib{"shorter than any header", QByteArray(8, '\0')},
                                           BadDib{"an unknown header size", Header(20, 24, 0, 64)},
                                           BadDib{"a header longer than the bytes", Header(124, 24, 0, 64)},
                                           BadDib{"no bits per pixel", Header(40, 0, 0, 64)},
                                           BadDib{"a colour table beyond the bytes", Header(40, 8, 0, 100)},
                                           BadDib{"a huge colour count", Header(40, 8, 0xFFFFFFFFu, 100)}));

// A PNG cut to 10 bytes can't decode, and neither the broken PNG nor the Wmf() picture may change
// the size asked for.
TEST(PictureImageTest, ShowsWhatDoesNotDecodeAsAPlaceholderOfTheSize) {
    rtf::Picture broken = Png(Sample(QSize(4, 4), Qt::red));
    broken.data.truncate(10);
    EXPECT_EQ(PictureImage(broken, QSize(30, 20)).size(), QSize(30, 20));
    EXPECT_EQ(PictureImage(Wmf(), QSize(50, 40)).size(), QSize(50, 40));
}

struct SizeCase {
    const char* what;
    rtf::Picture picture;
    QSize twips;
};

// Sets only the kind and the size fields and leaves the data empty, so PictureTwips has to work
// from these fields alone.
rtf::Picture Sized(rtf::PictureKind kind, int width, int height, int goalWidth, int goalHeight, int scaleX,
                   int scaleY) {
    rtf::Picture picture;
    picture.kind = kind;
    picture.width = width;
    picture.height = height;
    picture.goalWidth = goalWidth;
    picture.goalHeight = goalHeight;
    picture.scaleX = scaleX;
    picture.scaleY = scaleY;
    return picture;
}

// Test names show what the case is about.
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.what;
}

class PictureSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PictureSizeTest, IsTheGoalTimesTheScale) {
    EXPECT_EQ(PictureTwips(GetParam().picture), GetParam().twips) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureSizeTest,
    ::testing::Values(
        SizeCase{"the goal size", Sized(rtf::PictureKind::Png, 10, 10, 300, 450, 100, 100), QSize(300, 450)},
        SizeCase{"scaled", Sized(rtf::PictureKind::Png, 10, 10, 300, 400, 50, 150), QSize(150, 600)},
        SizeCase{"a bitmap without goal: its pixels", Sized(rtf::PictureKind::Dib, 10, 20, 0, 0, 100, 100),
                 QSize(150, 300)},
        SizeCase{"a metafile without goal: hundredths of a millimetre",
                 Sized(rtf::PictureKind::Metafile, 2540, 1270, 0, 0, 100, 100), QSize(1440, 720)},
        SizeCase{"nothing known", Sized(rtf::PictureKind::Emf, 0, 0, 0, 0, 100, 100), QSize(480, 480)},
        SizeCase{"a scale of 0 counts as 100", Sized(rtf::PictureKind::Png, 1, 1, 200, 200, 0, 0),
                 QSize(200, 200)}));

// Sound() carries its own size, which gives 480 × 480. With that size cleared, the Wmf() result
// picture gives 1440 × 720. With no result picture either, the size falls back to 480 square.
TEST(ObjectSizeTest, ComesFromTheObjectItsPictureOrAnIcon) {
    rtf::Object object = Sound();
    EXPECT_EQ(ObjectTwips(object), QSize(480, 480));
    object.width = object.height = 0;
    object.result = Wmf();
    EXPECT_EQ(ObjectTwips(object), QSize(1440, 720));
    object.result.reset();
    EXPECT_EQ(ObjectTwips(object), QSize(480, 480));
}

} // namespace
