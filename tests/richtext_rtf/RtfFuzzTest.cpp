// Random and mutated input for the reader and the text operations on RTF: nothing may crash, and
// whatever the reader makes, the writer must write so that it reads back the same.
#include "richtext/rtf/FontMerge.h"
#include "richtext/rtf/MediaObject.h"
#include "richtext/rtf/RtfReader.h"
#include "richtext/rtf/RtfText.h"
#include "richtext/rtf/RtfToHtml.h"
#include "richtext/rtf/RtfWriter.h"
#include "tests/support/rtf/RtfTestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using namespace rtf;

namespace {

// Produces repeatable random edits from a seed, biased toward RTF syntax so inputs reach deep into
// the reader.
class Mutator {
public:
    explicit Mutator(unsigned seed) : random_(seed) {}

    // Uniform over 0 to n - 1; n must be at least 1.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    QChar Interesting() {
        static const char16_t pieces[] = u"{}\\'*;0123456789abcdefpqrstuvx -\r\n\t?\u00e9\u20ac\u4e2d";
        // The array's size counts its terminating null, so one is subtracted to keep the null out
        // of the picks.
        return QChar(pieces[Below(static_cast<int>(std::size(pieces)) - 1)]);
    }

    QString Word() {
        static const char* words[] = {"\\par",
                                      "\\pard",
                                      "\\f",
                                      "\\fs",
                                      "\\u",
                                      "\\uc",
                                      "\\bin",
                                      "\\'",
                                      "\\*",
                                      "{\\pict\\pngblip ",
                                      "{\\object{\\*\\objdata ",
                                      "{\\fonttbl{\\f0 ",
                                      "{\\colortbl ;",
                                      "\\tx",
                                      "\\tqc",
                                      "\\cf",
                                      "\\plain",
                                      "{\\result",
                                      "\\rtf1",
                                      "\\line",
                                      "\\li-",
                                      "\\super",
                                      "\\up",
                                      "\\dn",
                                      "{\\*\\shppict"};
        // Each word gets a number from 0 to 299 appended, giving control words a parameter, as in
        // "\fs137".
        return QString::fromLatin1(words[Below(static_cast<int>(std::size(words)))]) +
               QString::number(Below(300));
    }

    QString Mutate(QString text) {
        // Between 1 and 8 edits are applied, each at a position that may equal the length, which
        // means the end.
        const int changes = 1 + Below(8);
        for (int k = 0; k < changes; ++k) {
            const int at = text.isEmpty() ? 0 : Below(static_cast<int>(text.size()) + 1);
            switch (Below(6)) {
            case 0:
                text.insert(at, Interesting());
                break;
            case 1:
                text.insert(at, Word());
                break;
            case 2:
                text.remove(at, 1 + Below(10));
                break;
            case 3: {
                const int length = Below(40);
                // Copies up to 39 characters from elsewhere in the text, duplicating existing
                // groups and control words.
                text.insert(at, text.mid(Below(static_cast<int>(text.size()) + 1), length));
                break;
            }
            case 4:
                // Replacing needs a character at the position, so an edit at the end does nothing.
                if (!text.isEmpty() && at < text.size())
                    text[at] = Interesting();
                break;
            default:
                text.truncate(at);
                break;
            }
        }
        return text;
    }

    QString Noise() {
        QString text = "{\\rtf1 ";
        const int length = Below(400);
        for (int k = 0; k < length; ++k)
            text += Below(4) == 0 ? Word() : QString(Interesting());
        return text;
    }

private:
    std::mt19937 random_;
};

// The seeds are a rich sample document, a paragraph with an embedded sound object, and two
// hand-written documents. Those mix font and color tables, binary picture data, Unicode escapes
// with a changed skip count, shape pictures and a nested \rtf1 inside the body.
std::vector<QString> Seeds() {
    Document media;
    Paragraph p;
    p.AppendText("sound ", CharFormat());
    p.content.emplace_back(*EncodeMedia({MediaKind::Sound, "a.wav", "RIFF"}));
    media.paragraphs.push_back(p);
    return {
        WriteRtf(rtf_testing::RichSample()),
        WriteRtf(media),
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}{\\colortbl "
        ";\\red1\\green2\\blue3;}"
        "\\pard\\fi-540\\li540\\tx540\\f0\\fs20 Q\\tab x\\f1\\'b3\\f0\\cf1\\b "
        "y\\par\\pard\\qc{\\pict\\wmetafile8\\picw5"
        "\\pich5\\bin2 ab}\\u8364?\\uc2\\u937 ab z{\\*\\shppict{\\pict\\pngblip 0102}}{\\nonshppict x}\\par}",
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f88\\froman Times New Roman;}}\\pard\\f88\\fs20 Label "
        "\\rtf1{\\fonttbl{\\f90 "
        "Arial;}}\\pard\\f90 text\\par{\\fonttbl{\\f77 Verdana;}}\\pard\\f77\\fs24 A.\\tab\\f90 choice\\par}",
    };
}

// Whatever the reader makes must have at least one paragraph, and must read back equal after
// writing. The comparison is on the parsed model, not on the text. The font merge, paragraph
// boundary search, font table lookup and media decoding only have to finish.
void Exercise(const QString& input) {
    const Document read = ReadRtf(input);
    ASSERT_FALSE(read.paragraphs.empty());
    const QString written = WriteRtf(read);
    ASSERT_EQ(ReadRtf(written), read) << "input: " << input.toStdString();
    (void)PlainText(read);

    CFontMerge merge;
    QString merged = input;
    merge.MergeFonts(merged);
    // The second merge forces Verdana at 24 half-points over the input's fonts.
    merge.MergeFonts(merged, {"Verdana", "0", 24});
    (void)ReadRtf(merged);
    // A step of 1 + size / 7 visits about eight positions, starting at 0.
    for (qsizetype from = 0; from <= input.size(); from += 1 + input.size() / 7) {
        (void)CFontMerge::FindParagraphStart(input, from);
        (void)CFontMerge::FindParagraphEnd(input, from);
    }
    (void)FontTableEntry(input, "Arial");
    for (const Paragraph& paragraph : read.paragraphs)
        for (const Inline& item : paragraph.content)
            if (const auto* object = std::get_if<Object>(&item))
                (void)DecodeMedia(*object);
}

TEST(RtfFuzz, MutatedDocumentsReadAndRoundTrip) {
    Mutator mutator(20240607);
    const std::vector<QString> seeds = Seeds();
    for (int round = 0; round < 1500; ++round) {
        // The seeds are used in turn, each round mutating a fresh copy.
        const QString input = mutator.Mutate(seeds[round % seeds.size()]);
        Exercise(input);
        // Stops at the first fatal failure, so one broken input is not reported on every later
        // round.
        if (HasFatalFailure())
            return;
    }
}

TEST(RtfFuzz, RandomTextReadsAndRoundTrips) {
    Mutator mutator(77);
    for (int round = 0; round < 800; ++round) {
        Exercise(mutator.Noise());
        if (HasFatalFailure())
            return;
    }
}

TEST(RtfFuzz, MutatedMediaDataIsRefusedOrDecoded) {
    Mutator mutator(5);
    const Object good = *EncodeMedia({MediaKind::Video, "clip.avi", QByteArray(64, 'v')});
    for (int round = 0; round < 2000; ++round) {
        Object object = good;
        // The encoded object's data is not empty, so Below gets a positive bound.
        const int at = mutator.Below(static_cast<int>(object.data.size()));
        if (round % 2 == 0)
            object.data[at] = static_cast<char>(mutator.Below(256));
        else
            object.data.truncate(at);
        if (const auto clip = DecodeMedia(object)) {
            // A decoded clip must have a non-empty file name with no "/" in it, and must encode
            // back to exactly the data it came from.
            EXPECT_TRUE(clip->fileName.size() > 0 && !clip->fileName.contains(u'/'));
            EXPECT_EQ(EncodeMedia(*clip)->data, object.data) << "a decoded clip encodes to the same bytes";
        }
    }
}

} // namespace

// Picture sizes are whatever a file says, up to the limits of the numbers the reader takes: the
// HTML page's sizes are worked out without overflow and stay within reason.
TEST(RtfFuzz, PictureSizesOfAnyMagnitudeMakeSaneHtmlSizes) {
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(CRtfToHtml::kImagesFolder));
    std::mt19937 random(31337);
    // The values cover zero, small, large and extreme positive and negative values, for every
    // picture size and scale keyword.
    const std::vector<long long> magnitudes = {0,        1,        15,         299,        21474836,
                                               21474837, 99999999, 2147483647, -2147483647};
    std::uniform_int_distribution<std::size_t> pick(0, magnitudes.size() - 1);
    // Captures each width and height value in the page, including a possible minus sign.
    const QRegularExpression size(QStringLiteral("(width|height)=\"(-?\\d+)\""));
    for (int round = 0; round < 300; ++round) {
        const QString group =
            QStringLiteral("{\\pict\\pngblip\\picw%1\\pich%2\\picwgoal%3\\pichgoal%4\\picscalex%5"
                           "\\picscaley%6 89504e470d0a1a0a}")
                .arg(magnitudes[pick(random)])
                .arg(magnitudes[pick(random)])
                .arg(magnitudes[pick(random)])
                .arg(magnitudes[pick(random)])
                .arg(magnitudes[pick(random)])
                .arg(magnitudes[pick(random)]);
        // The converter writes pictures into kImagesFolder, which is created before the loop.
        CRtfToHtml converter(folder.path());
        bool ok = true;
        const QString page =
            converter.ToHtml(ReadRtf(QStringLiteral("{\\rtf1 ") + group + QStringLiteral("\\par}")),
                             QStringLiteral("Sizes"), QStringLiteral("sizes"), ok);
        for (auto match = size.globalMatch(page); match.hasNext();) {
            const long long value = match.next().captured(2).toLongLong();
            // Every size written to the page must lie between 1 and 65536, whatever the input
            // said.
            EXPECT_GT(value, 0) << group.toStdString();
            EXPECT_LE(value, 65536) << group.toStdString();
        }
    }
}
