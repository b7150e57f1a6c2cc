// Figure files found by their extensions and converted into bitmaps with the picture tier's
// converter, on real files of each format in a temporary folder.
#include "richtext/rtf/FigureFile.h"

#include "richtext/image/ImageConversion.h"
#include "tests/support/PcxFiles.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rtf;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

namespace {

// Encodes the picture in memory with Qt's writer for the named format. A failed save is reported
// against the format, but the bytes are still returned, so the conversion then sees a bad file.
QByteArray Encoded(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, format)) << format;
    return bytes;
}

// A one-pixel GIF (Qt writes none): a two-colour palette of white and black, the pixel white.
QByteArray OnePixelGif() {
    static const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                              ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
    // The literal holds embedded zero bytes, so its length must be given; sizeof minus one drops
    // the literal's terminating NUL, which is not part of the file.
    return QByteArray(gif, sizeof gif - 1);
}

QImage Solid(int width, int height, QRgb colour) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// A 3 x 2 picture in three 8-bit planes, every stored byte 200. The line bytes are height times
// planes times the padded bytes per plane line.
QByteArray SmallPcx() {
    testing_support::PcxPicture p{.width = 3, .height = 2, .bitsPerPlane = 8, .planes = 3};
    p.lines.assign(std::size_t(2 * 3 * testing_support::PcxBytesPerLine(p)), 200);
    return testing_support::MakePcx(p);
}

// The bitmap's width, height and bits per pixel, read from its headers.
struct BitmapHeader {
    int width = 0;
    int height = 0;
    int bits = 0;
};

// Returns zeros unless the data holds at least the 54 bytes of the file and info headers and
// begins with "BM".
BitmapHeader ReadBitmapHeader(const QByteArray& bmp) {
    BitmapHeader header;
    if (bmp.size() < 54 || !bmp.startsWith("BM"))
        return header;
    // Reads size bytes at the offset as a little-endian integer, building from the last byte down.
    // Offsets 18, 22 and 28 are the width, height and bit count of the info header that follows
    // the 14-byte file header.
    const auto le = [&](int at, int size) {
        int value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(bmp[at + i]);
        return value;
    };
    header.width = le(18, 4);
    header.height = le(22, 4);
    header.bits = le(28, 2);
    return header;
}

// Figures and output go to separate temporary folders, so a test can tell whether a bitmap was
// written beside the figure. figure_ is built from converter_, which is declared first and so
// constructed first.
class FigureFileTest : public ::testing::Test {
protected:
    // A figure is named by its path without an extension; the lookup tries each type's extension
    // itself.
    QString Base(const char* name) const { return figures_.filePath(QString::fromLatin1(name)); }
    void Put(const char* name, const QByteArray& bytes) const {
        ASSERT_TRUE(WriteFileBytes(figures_.filePath(QString::fromLatin1(name)), bytes));
    }

    QTemporaryDir figures_;
    QTemporaryDir output_;
    image::CQtImageConverter converter_;
    CFigureFile figure_{converter_};
};

TEST_F(FigureFileTest, ExtensionsOfTheTypes) {
    const char* extensions[] = {"",      ".tif",  ".pcx", ".pca", ".txt", ".jpg",
                                ".jpeg", ".jfif", ".jpe", ".gif", ".gfa", ""};
    // The table index is the type number: types 0 and 11 give an empty extension, and -1, outside
    // the table, gives a null string.
    for (int type = 0; type <= 11; ++type)
        EXPECT_EQ(CFigureFile::GetExtension(type), QString::fromLatin1(extensions[type])) << type;
    EXPECT_EQ(CFigureFile::GetExtension(-1), QString());
}

// The first type in table order whose file exists, whatever the case of the file's extension.
TEST_F(FigureFileTest, TheFirstExistingTypeInTableOrderIsFound) {
    struct Case {
        const char* base;
        std::vector<const char*> files;
        int type;
    } cases[] = {
        {"none", {}, kNoFigure},
        {"other", {"other.bmp", "other.tiff", "othe.tif"}, kNoFigure},
        {"jpe", {"jpe.jpe", "jpe.gfa"}, kFigureJpe},
        {"gif", {"gif.gif", "gif.gfa"}, kFigureGif},
        {"both", {"both.jpg", "both.tif"}, kFigureTif},
        {"text", {"text.txt", "text.jpeg"}, kFigureTxt},
        {"upper", {"upper.PCA"}, kFigurePca},
        {"7", {"7.PCX", "7.jfif"}, kFigurePcx},
    };
    // Files from every case stay in one folder, so each case needs its own base name. "both" has
    // .jpg and .tif and the .tif type wins because it comes first in the table, though .jpg was
    // written first; "othe.tif" shows a shorter base is not a match.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        for (const char* file : c.files)
            Put(file, "x");
        EXPECT_EQ(CFigureFile::FindFigureType(Base(c.base)), c.type);
    }
}

TEST_F(FigureFileTest, MissingFigureIsCode7029AndMakesNothing) {
    QString bitmapPath;
    // Base "12" has no file of any type, and the failure must leave the output folder empty.
    EXPECT_EQ(figure_.ConvertToBitmap(Base("12"), output_.path(), bitmapPath), figure_status::kNoFigureFile);
    EXPECT_TRUE(QDir(output_.path()).isEmpty());
}

// Each format becomes a bitmap of the picture's size, written into the output folder and not
// beside the figure.
TEST_F(FigureFileTest, EachFormatIsConvertedIntoTheOutputFolder) {
    const QImage picture = Solid(7, 5, qRgb(10, 120, 230));
    struct Case {
        const char* file;
        QByteArray bytes;
        QSize size;
    } cases[] = {
        {"a.tif", Encoded(picture, "TIFF"), {7, 5}},
        {"b.jpg", Encoded(picture, "JPEG"), {7, 5}},
        {"c.jfif", Encoded(picture, "JPEG"), {7, 5}},
        {"d.gif", OnePixelGif(), {1, 1}},
        {"e.pcx", SmallPcx(), {3, 2}},
        {"f.pca", SmallPcx(), {3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Put(c.file, c.bytes);
        // section(u'.', 0, -2) strips the last extension, giving the base the figure is looked up
        // by.
        const QString base = Base(c.file).section(u'.', 0, -2);
        QString bitmapPath;
        ASSERT_EQ(figure_.ConvertToBitmap(base, output_.path(), bitmapPath), figure_status::kConverted);
        EXPECT_EQ(bitmapPath,
                  QDir(output_.path()).filePath(QFileInfo(base).fileName() + QStringLiteral(".bmp")));
        const QImage bitmap(bitmapPath, "BMP");
        ASSERT_FALSE(bitmap.isNull());
        EXPECT_EQ(bitmap.size(), c.size);
        // No bitmap may appear next to the figure itself.
        EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral(".bmp")));
    }
    // A full-colour picture becomes a 24-bit bitmap.
    QByteArray bmp;
    // This overload fills a byte array with the BMP, so its header can be read directly; base "a"
    // finds the a.tif written by the loop above.
    ASSERT_EQ(figure_.ConvertToBitmap(Base("a"), bmp), figure_status::kConverted);
    const BitmapHeader header = ReadBitmapHeader(bmp);
    EXPECT_EQ(header.width, 7);
    EXPECT_EQ(header.height, 5);
    EXPECT_EQ(header.bits, 24);
}

// A .txt figure counts as converted, yet writes no file and empties an output buffer that was not
// empty.
TEST_F(FigureFileTest, ATextFigureNeedsNoConversion) {
    Put("9.txt", "a text figure");
    QString bitmapPath;
    EXPECT_EQ(figure_.ConvertToBitmap(Base("9"), output_.path(), bitmapPath), figure_status::kConverted);
    EXPECT_TRUE(QDir(output_.path()).isEmpty());
    QByteArray bmp("left over");
    EXPECT_EQ(figure_.ConvertToBitmap(Base("9"), bmp), figure_status::kConverted);
    EXPECT_TRUE(bmp.isEmpty());
}

// A file that is not of its extension's format gives the converter's code, and no bitmap.
TEST_F(FigureFileTest, DamagedFiguresGiveTheConvertersCode) {
    // The damaged cases are a TIFF byte-order mark followed by junk, the first two bytes of a
    // JPEG, a GIF signature with nothing after it, a PCX cut just past its 128-byte header, and a
    // PNG stored under a JPEG extension.
    QByteArray jpeg = Encoded(Solid(4, 4, qRgb(1, 2, 3)), "JPEG");
    struct Case {
        const char* file;
        QByteArray bytes;
    } cases[] = {
        {"t.tif", "II*\0garbage"},
        {"j.jpg", jpeg.left(2)},
        {"g.gif", "GIF89a"},
        {"p.pcx", SmallPcx().left(130)},
        {"x.jpeg", Encoded(Solid(4, 4, qRgb(1, 2, 3)), "PNG")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Put(c.file, c.bytes);
        QString bitmapPath;
        const long code =
            figure_.ConvertToBitmap(Base(c.file).section(u'.', 0, -2), output_.path(), bitmapPath);
        // All of these give the same code however the file is damaged, and none leaves a file
        // behind.
        EXPECT_EQ(code, figure_status::kPictureUnreadable);
        EXPECT_TRUE(QDir(output_.path()).isEmpty());
    }
}

TEST_F(FigureFileTest, PicturesAboveTheCapsAreRefusedBeforeDecoding) {
    // A GIF header that claims 20000 x 20000 pixels.
    QByteArray gif("GIF89a");
    // The size is written twice, in the screen descriptor and in the image descriptor after the
    // ',' separator.
    gif.append(char(0x20)).append(char(0x4E)).append(char(0x20)).append(char(0x4E));
    gif.append("\0\0\0", 3);
    gif.append(",\0\0\0\0", 5);
    gif.append(char(0x20)).append(char(0x4E)).append(char(0x20)).append(char(0x4E));
    gif.append("\0\x02\x02\x44\x01\0;", 7);
    Put("huge.gif", gif);
    QByteArray bmp;
    // The buffer stays empty: the refusal comes from the sizes alone.
    EXPECT_EQ(figure_.ConvertToBitmap(Base("huge"), bmp), figure_status::kPictureTooLarge);
    EXPECT_TRUE(bmp.isEmpty());
}

// The output folder's file of the same name is replaced; the figure itself is left as it was.
TEST_F(FigureFileTest, TheFigureIsLeftUntouched) {
    const QByteArray pcx = SmallPcx();
    Put("5.pcx", pcx);
    // A stale 5.bmp in the output folder must be overwritten; the new file starting with "BM"
    // shows it was.
    ASSERT_TRUE(WriteFileBytes(QDir(output_.path()).filePath(QStringLiteral("5.bmp")), "old"));
    QString bitmapPath;
    ASSERT_EQ(figure_.ConvertToBitmap(Base("5"), output_.path(), bitmapPath), figure_status::kConverted);
    EXPECT_TRUE(ReadFileBytes(bitmapPath).startsWith("BM"));
    // The PCX source must read back byte for byte as it was written.
    EXPECT_EQ(ReadFileBytes(Base("5") + QStringLiteral(".pcx")), pcx);
}

} // namespace
