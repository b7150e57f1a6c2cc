#pragma once

#include <QByteArray>
#include <QImage>

// A decoder of ZSoft PCX pictures (".pcx", ".pca"), the figures of the DOS item banks; Qt reads
// none. It takes the whole file in memory and trusts nothing in it:
//
// - the header must be a PCX header (maker byte 10, encoding 0 or 1) of one of the layouts below;
// - a picture side above kMaxPcxSide, more than kMaxPcxPixels pixels, a file above kMaxPcxFileBytes
//   or more than kMaxPcxDataBytes of decoded data (lines x planes x bytes per line) is refused
//   before anything is allocated;
// - the data are decoded one scan line at a time with every index checked; data that end before
//   the picture is filled are refused (Truncated), data left over after it are ignored.
//
// Layouts read: 1 bit x 1 plane (black and white), 1 bit x 2 to 4 planes and 2 or 4 bits x 1 plane
// (the header's 16-colour palette, or the standard EGA palette for version 3 files that have none),
// 8 bits x 1 plane (the 256-colour palette after the data, grey levels without one), 8 bits x 3
// planes (RGB) and 8 bits x 4 planes (RGB and alpha, the alpha ignored).
namespace image {

inline constexpr int kMaxPcxSide = 16384;
inline constexpr qint64 kMaxPcxPixels = qint64(1) << 24; // 16,777,216 pixels, 64 MB as 32-bit
inline constexpr qint64 kMaxPcxDataBytes = qint64(64) << 20;
inline constexpr qint64 kMaxPcxFileBytes = qint64(64) << 20;

enum class PcxStatus {
    Ok,
    NotPcx,            // not a PCX header, or shorter than one
    UnsupportedLayout, // bits and planes of a layout this decoder does not read
    TooLarge,          // above one of the caps
    Truncated,         // the data end before the picture is filled
    NoMemory,          // the picture could not be allocated
};

// What the header says.
struct PcxInfo {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0; // bits per plane x planes
};

struct PcxImage {
    PcxStatus status = PcxStatus::NotPcx;
    QImage image; // Format_Indexed8 for palette pictures, Format_RGB32 for RGB ones; null on failure
};

// The header of a PCX file: Ok and its information, or why it is refused (the caps included).
PcxStatus ReadPcxInfo(const QByteArray& file, PcxInfo& info);

PcxImage DecodePcx(const QByteArray& file);

} // namespace image
