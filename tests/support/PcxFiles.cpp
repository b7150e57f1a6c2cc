/*
 * Builds PCX file bytes for tests: a 128-byte header whose words are written low byte first, then
 * the scan lines copied or run-length encoded one line at a time, then an optional palette after a
 * mark byte.
 */
#include "tests/support/PcxFiles.h"

namespace testing_support {

namespace {

void PutWord(QByteArray& bytes, int at, int value) {
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

// A run of up to 63 equal bytes becomes 0xC0|run followed by the byte; a single byte gets the
// prefix only when its top two bits are set, so that it is not read as a count. Example:
// 5,5,5,0xC1 gives 0xC3,5,0xC1,0xC1.
void EncodeLine(QByteArray& out, const std::uint8_t* line, int length) {
    for (int i = 0; i < length;) {
        int run = 1;
        while (i + run < length && run < 63 && line[i + run] == line[i])
            ++run;
        if (run > 1 || (line[i] & 0xC0) == 0xC0)
            out.append(char(0xC0 | run));
        out.append(char(line[i]));
        i += run;
    }
}

} // namespace

int PcxBytesPerLine(const PcxPicture& picture) {
    if (picture.bytesPerLine > 0)
        return picture.bytesPerLine;
    // Rounds up to whole bytes, then up to an even count: width 9 at 8 bits gives 9, then 10;
    // width 5 at 1 bit gives 1, then 2.
    const int bytes = (picture.width * picture.bitsPerPlane + 7) / 8;
    return bytes + bytes % 2;
}

QByteArray MakePcx(const PcxPicture& picture) {
    QByteArray file(128, '\0');
    file[0] = char(10);
    file[1] = char(picture.version);
    file[2] = char(picture.encoded ? 1 : 0);
    file[3] = char(picture.bitsPerPlane);
    PutWord(file, 8, picture.width - 1);
    PutWord(file, 10, picture.height - 1);
    PutWord(file, 12, 96);
    PutWord(file, 14, 96);
    for (std::size_t i = 0; i < picture.headerPalette.size(); ++i)
        file[int(16 + i)] = char(picture.headerPalette[i]);
    file[65] = char(picture.planes);
    const int bytesPerLine = PcxBytesPerLine(picture);
    PutWord(file, 66, bytesPerLine);
    PutWord(file, 68, 1);
    const int lineBytes = bytesPerLine * picture.planes;
    // Each chunk is one line of all planes, so runs never span two lines; a short last chunk is
    // written as it is.
    for (std::size_t at = 0; at < picture.lines.size(); at += std::size_t(lineBytes)) {
        const int length = int(std::min<std::size_t>(std::size_t(lineBytes), picture.lines.size() - at));
        if (picture.encoded)
            EncodeLine(file, picture.lines.data() + at, length);
        else
            file.append(reinterpret_cast<const char*>(picture.lines.data() + at), length);
    }
    if (!picture.trailingPalette.empty()) {
        file.append(char(12));
        file.append(reinterpret_cast<const char*>(picture.trailingPalette.data()),
                    qsizetype(picture.trailingPalette.size()));
    }
    return file;
}

} // namespace testing_support
