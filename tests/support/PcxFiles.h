#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>
#include <vector>

namespace testing_support {

// A PCX picture to write: its scan lines as the planes hold them, one after the other for each line
// (plane 0's bytes per line, then plane 1's ...).
struct PcxPicture {
    int width = 1;
    int height = 1;
    int bitsPerPlane = 8;
    int planes = 1;
    int bytesPerLine = 0; // 0: the width's bytes rounded up to an even number
    int version = 5;
    bool encoded = true;
    std::array<std::uint8_t, 48> headerPalette{};
    std::vector<std::uint8_t> lines{};           // height x planes x bytes per line
    std::vector<std::uint8_t> trailingPalette{}; // 768 bytes written after the mark 12, or none
};

// The bytes per plane line the picture has.
int PcxBytesPerLine(const PcxPicture& picture);

// The file: the 128-byte header, the lines (run-length encoded line by line when `encoded`) and
// the trailing palette.
QByteArray MakePcx(const PcxPicture& picture);

} // namespace testing_support
