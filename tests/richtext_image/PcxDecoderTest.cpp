// The PCX decoder on small pictures of every layout it reads, written by the test's own PCX writer,
// and on headers and data it must refuse.
#include "richtext/image/PcxDecoder.h"

#include "tests/support/PcxFiles.h"

#include <gtest/gtest.h>

using namespace image;
using testing_support::MakePcx;
using testing_support::PcxBytesPerLine;
using testing_support::PcxPicture;

namespace {

// The colours a one-bit picture decodes to, with the full alpha that QImage::pixel reports.
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

// A header palette whose entry i is (i * 16, 255 - i * 16, i).
std::array<std::uint8_t, 48> RampPalette() {
    std::array<std::uint8_t, 48> palette{};
    for (int i = 0; i < 16; ++i) {
        palette[3 * i] = std::uint8_t(i * 16);
        palette[3 * i + 1] = std::uint8_t(255 - i * 16);
        palette[3 * i + 2] = std::uint8_t(i);
    }
    return palette;
}

// The expected colour of header palette index i, built the same way as RampPalette.
QRgb Ramp(int i) {
    return qRgb(i * 16, 255 - i * 16, i);
}

// The 256-entry palette stored after the data. Entry i is (255 - i, i, 7), so index 200 gives (55,
// 200, 7).
std::vector<std::uint8_t> TrailingPalette() {
    std::vector<std::uint8_t> palette(768);
    for (int i = 0; i < 256; ++i) {
        palette[3 * i] = std::uint8_t(255 - i);
        palette[3 * i + 1] = std::uint8_t(i);
        palette[3 * i + 2] = 7;
    }
    return palette;
}

// bitsPerPixel is what ReadPcxInfo must report, the bits per plane times the planes; for example 8
// x 3 gives 24.
struct LayoutCase {
    const char* name;
    PcxPicture picture;
    int bitsPerPixel;
    std::vector<QRgb> pixels; // row by row
};

std::vector<LayoutCase> LayoutCases() {
    std::vector<LayoutCase> cases;
    {
        // 10 x 2, one bit: the second byte of each line holds pixels 8 and 9; the line is padded
        // to an even 2 bytes.
        PcxPicture p{.width = 10, .height = 2, .bitsPerPlane = 1, .planes = 1};
        // Row 0's bytes 10100000 and 01000000 set pixels 0, 2 and 9. Row 1's second byte 11000000
        // sets its pixels 8 and 9, which are 18 and 19 counted across the picture. A set bit is
        // white.
        p.lines = {0b10100000, 0b01000000, 0b00000000, 0b11000000};
        std::vector<QRgb> pixels(20, kBlack);
        pixels[0] = pixels[2] = pixels[9] = kWhite;
        pixels[18] = pixels[19] = kWhite;
        cases.push_back({"mono", p, 1, pixels});
    }
    {
        // 3 x 1, one bit in four planes: pixel 0 has planes 0 and 2 (index 5), pixel 1 plane 3
        // (index 8), pixel 2 all planes (index 15).
        PcxPicture p{.width = 3, .height = 1, .bitsPerPlane = 1, .planes = 4};
        p.headerPalette = RampPalette();
        // Each plane line is one data byte padded to two, and plane k adds 2 to the power k to the
        // pixel's index.
        p.lines = {0b10100000, 0, 0b00100000, 0, 0b10100000, 0, 0b01100000, 0};
        cases.push_back({"four planes", p, 4, {Ramp(5), Ramp(8), Ramp(15)}});
    }
    {
        // Version 3 files carry no palette: the standard EGA colours (index 1 dark blue, 14 yellow).
        PcxPicture p{.width = 2, .height = 1, .bitsPerPlane = 1, .planes = 4, .version = 3};
        p.headerPalette = RampPalette();
        // Pixel 0 has plane 0 (index 1) and pixel 1 planes 1 to 3 (index 14). The ramp palette is
        // written but must not be used.
        p.lines = {0b10000000, 0, 0b01000000, 0, 0b01000000, 0, 0b01000000, 0};
        cases.push_back({"version 3", p, 4, {qRgb(0, 0, 170), qRgb(255, 255, 85)}});
    }
    {
        PcxPicture p{.width = 5, .height = 1, .bitsPerPlane = 2, .planes = 1};
        p.headerPalette = RampPalette();
        // Four two-bit pixels per byte, most significant first: 00, 01, 10, 11, then 10 for the
        // fifth pixel.
        p.lines = {0b00011011, 0b10000000};
        cases.push_back({"two bits", p, 2, {Ramp(0), Ramp(1), Ramp(2), Ramp(3), Ramp(2)}});
    }
    {
        PcxPicture p{.width = 3, .height = 1, .bitsPerPlane = 4, .planes = 1};
        p.headerPalette = RampPalette();
        // Two four-bit pixels per byte, high nibble first: 0x9F gives 9 and 15, 0x30 gives 3.
        p.lines = {0x9F, 0x30};
        cases.push_back({"four bits", p, 4, {Ramp(9), Ramp(15), Ramp(3)}});
    }
    {
        PcxPicture p{.width = 3, .height = 2, .bitsPerPlane = 8, .planes = 1};
        // Each 3-byte line is padded to 4, and the padding byte must not become a pixel. The
        // values index the trailing palette: 0 gives (255, 0, 7) and 1 gives (254, 1, 7).
        p.lines = {0, 200, 255, 0, 1, 1, 1, 0};
        p.trailingPalette = TrailingPalette();
        cases.push_back({"256 colours",
                         p,
                         8,
                         {qRgb(255, 0, 7), qRgb(55, 200, 7), qRgb(0, 255, 7), qRgb(254, 1, 7),
                          qRgb(254, 1, 7), qRgb(254, 1, 7)}});
    }
    {
        PcxPicture p{.width = 2, .height = 1, .bitsPerPlane = 8, .planes = 1};
        // Without a trailing palette, an 8-bit single-plane value is taken as a grey level.
        p.lines = {12, 250};
        cases.push_back({"grey without palette", p, 8, {qRgb(12, 12, 12), qRgb(250, 250, 250)}});
    }
    {
        // Three planes: the red line, then the green, then the blue (each padded to 4 bytes).
        PcxPicture p{.width = 3, .height = 1, .bitsPerPlane = 8, .planes = 3};
        p.lines = {10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0};
        cases.push_back({"rgb", p, 24, {qRgb(10, 40, 70), qRgb(20, 50, 80), qRgb(30, 60, 90)}});
    }
    {
        PcxPicture p{.width = 1, .height = 1, .bitsPerPlane = 8, .planes = 4};
        // The expected colour is opaque, so the 99 in the fourth plane does not reach the pixel's
        // alpha.
        p.lines = {1, 0, 2, 0, 3, 0, 99, 0};
        cases.push_back({"rgb and alpha", p, 32, {qRgb(1, 2, 3)}});
    }
    {
        // Stored without run-length encoding, where bytes of 0xC0 and above are plain values.
        PcxPicture p{.width = 2, .height = 1, .bitsPerPlane = 8, .planes = 1, .encoded = false};
        // In encoded data 0xC5 would mark a run of five; here it is the first pixel's value.
        p.lines = {0xC5, 0xFF};
        cases.push_back({"not encoded", p, 8, {qRgb(0xC5, 0xC5, 0xC5), qRgb(255, 255, 255)}});
    }
    return cases;
}

TEST(PcxDecoderTest, EachLayoutGivesItsColours) {
    for (const LayoutCase& c : LayoutCases()) {
        SCOPED_TRACE(c.name);
        const QByteArray file = MakePcx(c.picture);
        PcxInfo info;
        ASSERT_EQ(ReadPcxInfo(file, info), PcxStatus::Ok);
        EXPECT_EQ(info.width, c.picture.width);
        EXPECT_EQ(info.height, c.picture.height);
        EXPECT_EQ(info.bitsPerPixel, c.bitsPerPixel);
        const PcxImage decoded = DecodePcx(file);
        ASSERT_EQ(decoded.status, PcxStatus::Ok);
        ASSERT_EQ(decoded.image.size(), QSize(c.picture.width, c.picture.height));
        for (int y = 0; y < c.picture.height; ++y)
            for (int x = 0; x < c.picture.width; ++x)
                EXPECT_EQ(decoded.image.pixel(x, y), c.pixels[std::size_t(y * c.picture.width + x)])
                    << "pixel " << x << "," << y;
    }
}

// Encoders may let a run go on past the end of a line: the rest of the run starts the next line.
TEST(PcxDecoderTest, ARunMayCrossTheEndOfALine) {
    PcxPicture p{.width = 2, .height = 3, .bitsPerPlane = 8, .planes = 1};
    QByteArray file = MakePcx(p);
    // The appended bytes are the picture's data, six bytes for three 2-byte lines. 0xC5 repeats 9
    // five times, filling rows 0 and 1 and pixel 0 of row 2, and the literal 4 is pixel 1 of row
    // 2.
    file.append(char(0xC0 | 5)).append(char(9)).append(char(4));
    const PcxImage decoded = DecodePcx(file);
    ASSERT_EQ(decoded.status, PcxStatus::Ok);
    EXPECT_EQ(decoded.image.pixelIndex(0, 0), 9);
    EXPECT_EQ(decoded.image.pixelIndex(0, 2), 9);
    EXPECT_EQ(decoded.image.pixelIndex(1, 2), 4);
}

// A run of length zero is skipped, not taken as a pixel.
TEST(PcxDecoderTest, AnEmptyRunGivesNoPixel) {
    PcxPicture p{.width = 2, .height = 1, .bitsPerPlane = 8, .planes = 1};
    QByteArray file = MakePcx(p);
    // 0xC0 is a run of count zero with the value 77. Both bytes must be used up, leaving 1 and 2
    // as the two pixels.
    file.append(char(0xC0)).append(char(77)).append(char(1)).append(char(2));
    const PcxImage decoded = DecodePcx(file);
    ASSERT_EQ(decoded.status, PcxStatus::Ok);
    EXPECT_EQ(decoded.image.pixelIndex(0, 0), 1);
    EXPECT_EQ(decoded.image.pixelIndex(1, 0), 2);
}

TEST(PcxDecoderTest, RefusedFilesSayWhy) {
    // Builds a valid 4 x 2 single-plane 8-bit file and applies one change to it, so each case
    // differs from an accepted file in one way only.
    const auto header = [](auto change) {
        PcxPicture p{.width = 4, .height = 2, .bitsPerPlane = 8, .planes = 1};
        p.lines.assign(8, 1);
        QByteArray file = MakePcx(p);
        change(file);
        return file;
    };
    // Writes a 16-bit little-endian header word. The cases use offsets 4 and 6 (xMin, yMin), 8 and
    // 10 (xMax, yMax) and 66 (bytes per plane line), and single bytes 0 (maker), 2 (encoding), 3
    // (bits per plane) and 65 (planes).
    const auto word = [](QByteArray& file, int at, int value) {
        file[at] = char(value & 0xFF);
        file[at + 1] = char(value >> 8);
    };
    struct Case {
        const char* name;
        QByteArray file;
        PcxStatus status;
    } cases[] = {
        {"empty", QByteArray(), PcxStatus::NotPcx},
        {"short header", header([](QByteArray& f) { f.truncate(127); }), PcxStatus::NotPcx},
        {"wrong maker", header([](QByteArray& f) { f[0] = 'B'; }), PcxStatus::NotPcx},
        {"unknown encoding", header([](QByteArray& f) { f[2] = 2; }), PcxStatus::NotPcx},
        {"right edge left of the left edge", header([&](QByteArray& f) { word(f, 4, 9); }),
         PcxStatus::NotPcx},
        {"bottom above the top", header([&](QByteArray& f) { word(f, 6, 5); }), PcxStatus::NotPcx},
        {"line shorter than the width", header([&](QByteArray& f) { word(f, 66, 3); }), PcxStatus::NotPcx},
        {"three bits", header([](QByteArray& f) { f[3] = 3; }), PcxStatus::UnsupportedLayout},
        {"8 bits in two planes", header([](QByteArray& f) { f[65] = 2; }), PcxStatus::UnsupportedLayout},
        {"no planes", header([](QByteArray& f) { f[65] = 0; }), PcxStatus::UnsupportedLayout},
        {"wider than the cap", header([&](QByteArray& f) {
             // With xMin 0, xMax kMaxPcxSide makes the width one past the cap. The even line
             // length of kMaxPcxSide + 2 keeps the line long enough, so only the cap fails.
             word(f, 8, kMaxPcxSide);
             word(f, 66, kMaxPcxSide + 2);
         }),
         PcxStatus::TooLarge},
        {"more pixels than the cap", header([&](QByteArray& f) {
             word(f, 8, 8191);
             word(f, 10, 4096);
             word(f, 66, 8192);
         }),
         PcxStatus::TooLarge},
        {"more data than the cap", header([&](QByteArray& f) {
             // 2048 rows of 65534-byte lines in one plane come to 134,213,632 bytes of line data,
             // while the width stays 4.
             word(f, 10, 2047);
             word(f, 66, 65534);
             f[65] = 1;
         }),
         PcxStatus::TooLarge},
        {"data cut short", header([](QByteArray& f) { f.chop(3); }), PcxStatus::Truncated},
        {"run without its value", header([](QByteArray& f) {
             // Keeps only the 128-byte header and adds a run marker of count 8 with no value byte
             // after it.
             f.truncate(128);
             f.append(char(0xC8));
         }),
         PcxStatus::Truncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PcxImage decoded = DecodePcx(c.file);
        EXPECT_EQ(decoded.status, c.status);
        // Every refusal comes with a null image, never a part-filled one.
        EXPECT_TRUE(decoded.image.isNull());
    }
}

TEST(PcxDecoderTest, AFileAboveTheCapIsRefusedUnread) {
    PcxPicture p{.width = 1, .height = 1, .bitsPerPlane = 8, .planes = 1};
    p.lines = {1, 0};
    QByteArray file = MakePcx(p);
    // Pads a valid file to one byte over kMaxPcxFileBytes; both the header reader and the decoder
    // must refuse it on size alone.
    file.append(QByteArray(kMaxPcxFileBytes - file.size() + 1, '\0'));
    PcxInfo info;
    EXPECT_EQ(ReadPcxInfo(file, info), PcxStatus::TooLarge);
    EXPECT_EQ(DecodePcx(file).status, PcxStatus::TooLarge);
}

} // namespace
