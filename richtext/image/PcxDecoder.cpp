/*
 * Decodes PCX pictures into QImage without Qt's readers. ReadHeader checks the 128-byte header and
 * the size caps and fills a Header. LineReader then expands the run-length data into one buffer
 * per scan line, with all planes stored one after another. DecodePcx turns each line into pixels:
 * 8-bit three- or four-plane data becomes RGB from the first three planes, single-plane 8-bit
 * indices are copied, and packed 1-, 2- and 4-bit indices go through PackedIndex. Palette chooses
 * the colour table of indexed pictures.
 */
#include "richtext/image/PcxDecoder.h"

#include <QList>
#include <QRgb>
#include <array>
#include <cstdint>
#include <vector>

namespace image {

namespace {

// Pixel data starts right after the header, at byte 128.
constexpr qsizetype kHeaderBytes = 128;
constexpr std::uint8_t kMaker = 10;
constexpr std::uint8_t kPaletteMark = 12;
// A mark byte followed by 256 RGB triples (768 bytes), at the very end of the file.
constexpr qsizetype kTrailingPaletteBytes = 1 + 768;
// Headers of this version hold no palette, so the fixed EGA colours are used instead.
constexpr int kVersionWithoutPalette = 3;

// Offsets in the header.
constexpr int kVersionAt = 1;
constexpr int kEncodingAt = 2;
constexpr int kBitsAt = 3;
constexpr int kWindowAt = 4; // xmin, ymin, xmax, ymax
constexpr int kHeaderPaletteAt = 16;
constexpr int kPlanesAt = 65;
constexpr int kBytesPerLineAt = 66;

constexpr std::array<QRgb, 16> kEgaPalette = {
    qRgb(0, 0, 0),     qRgb(0, 0, 170),    qRgb(0, 170, 0),    qRgb(0, 170, 170),
    qRgb(170, 0, 0),   qRgb(170, 0, 170),  qRgb(170, 85, 0),   qRgb(170, 170, 170),
    qRgb(85, 85, 85),  qRgb(85, 85, 255),  qRgb(85, 255, 85),  qRgb(85, 255, 255),
    qRgb(255, 85, 85), qRgb(255, 85, 255), qRgb(255, 255, 85), qRgb(255, 255, 255),
};

struct Header {
    int version = 0;
    bool encoded = false;
    int bits = 0;
    int planes = 0;
    int bytesPerLine = 0;
    PcxInfo info;
};

// Callers keep `at` inside the file; ReadHeader checks that all 128 header bytes exist before
// reading any field.
std::uint8_t ByteAt(const QByteArray& bytes, qsizetype at) {
    return static_cast<std::uint8_t>(bytes[at]);
}

int WordAt(const QByteArray& bytes, qsizetype at) {
    // Little-endian 16-bit value: bytes 0x3F 0x01 give 0x013F = 319.
    return ByteAt(bytes, at) | (ByteAt(bytes, at + 1) << 8);
}

// Any other combination is UnsupportedLayout; 8-bit with 3 or 4 planes is later decoded as RGB,
// every other accepted layout as palette indices.
bool IsReadLayout(int bits, int planes) {
    switch (bits) {
    case 1:
        return planes >= 1 && planes <= 4;
    case 2:
    case 4:
        return planes == 1;
    case 8:
        return planes == 1 || planes == 3 || planes == 4;
    default:
        return false;
    }
}

PcxStatus ReadHeader(const QByteArray& file, Header& header) {
    // Anything shorter than a header, without the maker byte, or with an encoding above 1 is
    // NotPcx, and this is decided before the file-size cap is checked.
    if (file.size() < kHeaderBytes || ByteAt(file, 0) != kMaker || ByteAt(file, kEncodingAt) > 1)
        return PcxStatus::NotPcx;
    if (file.size() > kMaxPcxFileBytes)
        return PcxStatus::TooLarge;
    header.version = ByteAt(file, kVersionAt);
    header.encoded = ByteAt(file, kEncodingAt) == 1;
    header.bits = ByteAt(file, kBitsAt);
    header.planes = ByteAt(file, kPlanesAt);
    header.bytesPerLine = WordAt(file, kBytesPerLineAt);
    const int xmin = WordAt(file, kWindowAt);
    const int ymin = WordAt(file, kWindowAt + 2);
    const int xmax = WordAt(file, kWindowAt + 4);
    const int ymax = WordAt(file, kWindowAt + 6);
    // The window is inclusive at both ends, so a reversed window cannot describe a picture.
    if (xmax < xmin || ymax < ymin)
        return PcxStatus::NotPcx;
    if (!IsReadLayout(header.bits, header.planes))
        return PcxStatus::UnsupportedLayout;
    // xmin 0 and xmax 319 give a width of 320; at 4 bits, a line then needs a bytesPerLine of at
    // least 160.
    header.info.width = xmax - xmin + 1;
    header.info.height = ymax - ymin + 1;
    header.info.bitsPerPixel = header.bits * header.planes;
    const qint64 width = header.info.width;
    const qint64 height = header.info.height;
    // The side, pixel and decoded-data caps are computed in 64 bits and checked before anything is
    // allocated.
    if (width > kMaxPcxSide || height > kMaxPcxSide || width * height > kMaxPcxPixels ||
        height * header.planes * header.bytesPerLine > kMaxPcxDataBytes)
        return PcxStatus::TooLarge;
    // Every plane's line must hold the picture's width.
    if (qint64(header.bytesPerLine) * 8 < width * header.bits)
        return PcxStatus::NotPcx;
    return PcxStatus::Ok;
}

// Hands out the decoded bytes of the data, one scan line at a time; a run may go on into the next
// line.
class LineReader {
public:
    // Reading starts right after the header; `end` excludes a trailing palette, so its bytes are
    // never taken as pixel data.
    LineReader(const QByteArray& file, qsizetype end, bool encoded)
        : file_(file), at_(kHeaderBytes), end_(end), encoded_(encoded) {}

    // Fills the whole buffer, carrying over a run left from the previous line; returns false when
    // the data ends first.
    bool Fill(std::vector<std::uint8_t>& line) {
        for (std::uint8_t& out : line) {
            if (runLeft_ == 0 && !NextRun())
                return false;
            out = runValue_;
            --runLeft_;
        }
        return true;
    }

private:
    bool NextRun() {
        // In unencoded data every byte is a pixel byte. In encoded data, a byte with both top bits
        // set holds a count in its low six bits and is followed by the value, so 0xC5 0x07 gives
        // five bytes of 7.
        while (at_ < end_) {
            const std::uint8_t byte = ByteAt(file_, at_++);
            if (!encoded_ || (byte & 0xC0) != 0xC0) {
                runValue_ = byte;
                runLeft_ = 1;
                return true;
            }
            // A count byte at the very end has no value after it, which ends the data.
            if (at_ >= end_)
                return false;
            runValue_ = ByteAt(file_, at_++);
            runLeft_ = byte & 0x3F;
            // A zero count (0xC0) gives no bytes, and the loop reads on.
            if (runLeft_ > 0)
                return true;
        }
        return false;
    }

    const QByteArray& file_;
    qsizetype at_;
    qsizetype end_;
    bool encoded_;
    std::uint8_t runValue_ = 0;
    int runLeft_ = 0;
};

bool HasTrailingPalette(const QByteArray& file, const Header& header) {
    // Only a single-plane 8-bit picture can have a trailing palette, and only when the byte 769
    // from the end is the mark and the file can hold both the header and the palette.
    return header.bits == 8 && header.planes == 1 && file.size() >= kHeaderBytes + kTrailingPaletteBytes &&
           ByteAt(file, file.size() - kTrailingPaletteBytes) == kPaletteMark;
}

QList<QRgb> Palette(const QByteArray& file, const Header& header) {
    QList<QRgb> colours;
    if (header.bits == 8) {
        if (HasTrailingPalette(file, header)) {
            // The 768 colour bytes follow the mark.
            const qsizetype at = file.size() - 768;
            for (int i = 0; i < 256; ++i)
                colours.append(qRgb(ByteAt(file, at + 3 * i), ByteAt(file, at + 3 * i + 1),
                                    ByteAt(file, at + 3 * i + 2)));
        } else {
            // Without a trailing palette, 8-bit indices show as grey levels, with index i as (i,
            // i, i).
            for (int i = 0; i < 256; ++i)
                colours.append(qRgb(i, i, i));
        }
    } else if (header.bits == 1 && header.planes == 1) {
        // Single-plane 1-bit pictures are black and white, and this takes precedence over the
        // version check below.
        colours = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    } else if (header.version == kVersionWithoutPalette) {
        colours = QList<QRgb>(kEgaPalette.begin(), kEgaPalette.end());
    } else {
        // In all other cases, 16 RGB triples are read from header offset 16 onward.
        for (int i = 0; i < 16; ++i) {
            const int at = kHeaderPaletteAt + 3 * i;
            colours.append(qRgb(ByteAt(file, at), ByteAt(file, at + 1), ByteAt(file, at + 2)));
        }
    }
    return colours;
}

// The palette index of pixel x of a line of one or more planes of packed bits.
int PackedIndex(const std::vector<std::uint8_t>& line, const Header& header, int x) {
    // In 1-bit layouts each plane supplies one bit of the index, with plane 0 as the lowest bit; x
    // = 10 reads bit 5 of byte 1 of each plane.
    if (header.bits == 1) {
        int index = 0;
        for (int plane = 0; plane < header.planes; ++plane) {
            const std::uint8_t byte = line[std::size_t(plane) * header.bytesPerLine + x / 8];
            index |= ((byte >> (7 - x % 8)) & 1) << plane;
        }
        return index;
    }
    // Otherwise pixels are packed most significant first within each byte: at 2 bits, x = 5 lies
    // in byte 1 with shift 8 - 2 * (1 + 1) = 4, masked by 3.
    const int perByte = 8 / header.bits;
    const int shift = 8 - header.bits * (x % perByte + 1);
    return (line[std::size_t(x / perByte)] >> shift) & ((1 << header.bits) - 1);
}

} // namespace

// `info` is written only when the header is valid.
PcxStatus ReadPcxInfo(const QByteArray& file, PcxInfo& info) {
    Header header;
    const PcxStatus status = ReadHeader(file, header);
    if (status == PcxStatus::Ok)
        info = header.info;
    return status;
}

PcxImage DecodePcx(const QByteArray& file) {
    PcxImage result;
    Header header;
    result.status = ReadHeader(file, header);
    if (result.status != PcxStatus::Ok)
        return result;

    const int width = header.info.width;
    const int height = header.info.height;
    // Three or four 8-bit planes become RGB32 built from the first three planes; every other
    // layout becomes 8-bit indexed.
    const bool rgb = header.bits == 8 && header.planes >= 3;
    QImage image(width, height, rgb ? QImage::Format_RGB32 : QImage::Format_Indexed8);
    // A null image here means the pixel buffer could not be allocated.
    if (image.isNull()) {
        result.status = PcxStatus::NoMemory;
        return result;
    }
    if (!rgb)
        image.setColorTable(Palette(file, header));

    const qsizetype dataEnd =
        HasTrailingPalette(file, header) ? file.size() - kTrailingPaletteBytes : file.size();
    LineReader reader(file, dataEnd, header.encoded);
    // One buffer holds all planes of a line back to back, each bytesPerLine long, which can be
    // more than the width needs.
    std::vector<std::uint8_t> line(std::size_t(header.planes) * header.bytesPerLine);
    const std::size_t stride = header.bytesPerLine;
    for (int y = 0; y < height; ++y) {
        // Too little data for the declared height gives Truncated and no image.
        if (!reader.Fill(line)) {
            result.status = PcxStatus::Truncated;
            return result;
        }
        if (rgb) {
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                out[x] = qRgb(line[x], line[stride + x], line[2 * stride + x]);
        } else if (header.bits == 8) {
            // Bytes of the line past the width are dropped.
            std::copy(line.begin(), line.begin() + width, image.scanLine(y));
        } else {
            std::uint8_t* out = image.scanLine(y);
            for (int x = 0; x < width; ++x)
                out[x] = static_cast<std::uint8_t>(PackedIndex(line, header, x));
        }
    }
    result.image = std::move(image);
    return result;
}

} // namespace image
