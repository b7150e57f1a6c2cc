// Random and mutated PCX files: the decoder never crashes or reads outside the file, and whatever
// it accepts lies within its caps and has the size its header gives.
#include "richtext/image/PcxDecoder.h"
#include "tests/support/PcxFiles.h"

#include <gtest/gtest.h>
#include <random>

using namespace image;

namespace {

// One mt19937 seeded per test drives every choice, so each test's rounds repeat exactly from run
// to run.
class Mutator {
public:
    explicit Mutator(unsigned seed) : random_(seed) {}

    // A uniform value in 0 to n - 1; n must be positive.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    testing_support::PcxPicture RandomPicture() {
        // Pairs of bits per plane and planes.
        static const int layouts[][2] = {{1, 1}, {1, 4}, {1, 3}, {2, 1}, {4, 1}, {8, 1}, {8, 3}, {8, 4}};
        const auto& layout = layouts[Below(int(std::size(layouts)))];
        testing_support::PcxPicture p{.width = 1 + Below(40),
                                      .height = 1 + Below(30),
                                      .bitsPerPlane = layout[0],
                                      .planes = layout[1],
                                      .encoded = Below(5) != 0};
        // The line bytes are sized from the padded plane-line length, which is what MakePcx needs
        // for the picture to decode to its size.
        p.lines.resize(std::size_t(p.height * p.planes * testing_support::PcxBytesPerLine(p)));
        const int colours = 1 + Below(4);
        for (auto& byte : p.lines)
            byte = std::uint8_t(Below(colours) * 85 + (Below(8) == 0 ? 0xC0 : 0));
        // A trailing palette is added only for 8-bit single-plane pictures, half of the time.
        if (p.bitsPerPlane == 8 && p.planes == 1 && Below(2))
            p.trailingPalette.assign(768, std::uint8_t(Below(256)));
        return p;
    }

    // Applies one to six random edits: a header byte, any byte, a cut, an inserted run marker, or
    // a removed span of up to 20 bytes.
    QByteArray Mutate(QByteArray file) {
        const int changes = 1 + Below(6);
        for (int k = 0; k < changes; ++k) {
            // On an empty file the position is 0, which truncate, insert and remove all accept.
            const int at = file.isEmpty() ? 0 : Below(int(file.size()));
            switch (Below(5)) {
            case 0: // a header field
                if (file.size() >= 128)
                    file[Below(128)] = char(Below(256));
                break;
            case 1:
                if (!file.isEmpty())
                    file[at] = char(Below(256));
                break;
            case 2:
                file.truncate(at);
                break;
            case 3:
                file.insert(at, char(0xC0 | Below(64)));
                break;
            case 4:
                file.remove(at, 1 + Below(20));
                break;
            }
        }
        return file;
    }

private:
    std::mt19937 random_;
};

// A refusal must come with a null image. An accepted file must also pass ReadPcxInfo, have its
// header's size and stay within the side and pixel caps.
void ExpectSound(const QByteArray& file) {
    PcxInfo info;
    const PcxStatus headerStatus = ReadPcxInfo(file, info);
    const PcxImage decoded = DecodePcx(file);
    if (decoded.status != PcxStatus::Ok) {
        EXPECT_TRUE(decoded.image.isNull());
        return;
    }
    ASSERT_EQ(headerStatus, PcxStatus::Ok);
    EXPECT_EQ(decoded.image.size(), QSize(info.width, info.height));
    EXPECT_LE(decoded.image.width(), kMaxPcxSide);
    EXPECT_LE(decoded.image.height(), kMaxPcxSide);
    // The product is taken in 64 bits so large sides cannot overflow int before the comparison.
    EXPECT_LE(qint64(decoded.image.width()) * decoded.image.height(), kMaxPcxPixels);
}

TEST(PcxFuzzTest, RandomPicturesDecodeToTheirSize) {
    Mutator mutator(20261217);
    for (int round = 0; round < 300; ++round) {
        const testing_support::PcxPicture picture = mutator.RandomPicture();
        const PcxImage decoded = DecodePcx(testing_support::MakePcx(picture));
        // Unmutated pictures written by MakePcx must all be accepted; the round number identifies
        // the failing one.
        ASSERT_EQ(decoded.status, PcxStatus::Ok) << round;
        EXPECT_EQ(decoded.image.size(), QSize(picture.width, picture.height));
    }
}

TEST(PcxFuzzTest, MutatedFilesNeverCrash) {
    Mutator mutator(7);
    for (int round = 0; round < 3000; ++round) {
        const QByteArray file = mutator.Mutate(testing_support::MakePcx(mutator.RandomPicture()));
        SCOPED_TRACE(round);
        ExpectSound(file);
    }
}

TEST(PcxFuzzTest, RandomBytesBehindAPcxHeaderNeverCrash) {
    Mutator mutator(99);
    for (int round = 0; round < 1000; ++round) {
        // At least 128 random bytes, with the maker byte set to 10 and the encoding byte to 0 or
        // 1, so the file gets past those two checks and the other fields and the data are
        // exercised.
        QByteArray file(128 + mutator.Below(400), '\0');
        for (auto& byte : file)
            byte = char(mutator.Below(256));
        file[0] = char(10);
        file[2] = char(mutator.Below(2));
        SCOPED_TRACE(round);
        ExpectSound(file);
    }
}

} // namespace
