// Insert Multimedia File on a real rich-text control with real files: the name rules of the file
// choice, the size limit of bitmaps, the conversions of pictures and the media objects of sound
// and video, all through the command with a scripted file choice.
#include "richtext/MultimediaInsert.h"

#include "richtext/RichTextEx.h"
#include "richtext/image/ImageConversion.h"
#include "richtext/rtf/MediaObject.h"
#include "richtext/rtf/RtfReader.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PcxFiles.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <deque>
#include <gtest/gtest.h>

using namespace multimedia;
using testing_support::FakePrompt;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

namespace {

// Encodes a picture in memory in the given Qt format; the expectation fails when Qt cannot write
// that format.
QByteArray Encoded(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, format)) << format;
    return bytes;
}

// RGB32 has no alpha, so each pixel reads back as the colour given.
QImage Solid(int width, int height, QRgb colour) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// The headers of a bitmap file: a file header and an information header of the given fields.
QByteArray BitmapHeaders(qint32 width, qint32 height, quint16 bits, const char* type = "BM") {
    // 54 zero bytes: a 14-byte file header then a 40-byte information header; fields not set, such
    // as file size and compression, stay 0.
    QByteArray bytes(54, '\0');
    auto* data = reinterpret_cast<uchar*>(bytes.data());
    data[0] = uchar(type[0]);
    data[1] = uchar(type[1]);
    // Offset 10 holds where the pixels start, 54, right after both headers; offset 14 holds the
    // information header's size, 40, and width, height, planes and bits per pixel follow at 18,
    // 22, 26 and 28.
    qToLittleEndian<quint32>(54, data + 10);
    qToLittleEndian<quint32>(40, data + 14);
    qToLittleEndian<qint32>(width, data + 18);
    qToLittleEndian<qint32>(height, data + 22);
    qToLittleEndian<quint16>(1, data + 26);
    qToLittleEndian<quint16>(bits, data + 28);
    return bytes;
}

// The pictures and objects of the control's text, in order.
std::vector<rtf::Inline> Items(const CRichTextEx& control) {
    // Reads the control's RTF back through the reader, so the items are what would be stored; text
    // runs are skipped.
    std::vector<rtf::Inline> items;
    for (const rtf::Paragraph& paragraph : rtf::ReadRtf(control.GetRTF()).paragraphs)
        for (const rtf::Inline& item : paragraph.content)
            if (!std::holds_alternative<rtf::Run>(item))
                items.push_back(item);
    return items;
}

QImage DibImage(const rtf::Picture& picture) {
    // picture.data holds a bitmap without its 14-byte file header, so one is built: the type
    // letters and, at offset 10, where the pixels start.
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    file += picture.data;
    // The bits follow the header and colour table; let Qt find them from the header's offset.
    const quint32 headerSize = qFromLittleEndian<quint32>(picture.data.constData());
    const quint16 bits = qFromLittleEndian<quint16>(picture.data.constData() + 14);
    const quint32 colours = bits <= 8 ? (1u << bits) : 0;
    // For 24 bits with a 40-byte header the offset is 14 + 40 = 54; for 8 bits it is 14 + 40 + 256
    // x 4 = 1078.
    qToLittleEndian<quint32>(14 + headerSize + colours * 4, reinterpret_cast<uchar*>(file.data()) + 10);
    return QImage::fromData(file, "BMP");
}

class MultimediaInsertTest : public ::testing::Test {
protected:
    // The text is "Before after" with the caret at 7, just after "Before ", so insertions land
    // between the two words.
    MultimediaInsertTest() : prompt_(), scoped_(prompt_) {
        control_.SetRTF(QStringLiteral("{\\rtf1\\ansi Before after\\par}"));
        QTextCursor cursor = control_.textCursor();
        cursor.setPosition(7);
        control_.setTextCursor(cursor);
    }

    // Writes the bytes under the test's temporary folder and returns the full path a file choice
    // would give.
    QString Put(const QString& name, const QByteArray& bytes) const {
        const QString path = folder_.filePath(name);
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }

    // Runs the command with the file choices queued (an empty choice is Cancel).
    int Run(std::deque<QString> choices) {
        // The choices are copied into the function, which pops one per dialog; each dialog's start
        // folder is recorded so tests can check where it opened.
        CMultimediaInsert insert(converter_, [this, choices](const QString& folder) mutable {
            startFolders_.push_back(folder);
            // Running out of choices is a failure, and then answers Cancel so the command still
            // ends.
            if (choices.empty()) {
                ADD_FAILURE() << "the file dialog opened once too often";
                return QString();
            }
            const QString next = choices.front();
            choices.pop_front();
            return next;
        });
        // Starts the command at the temporary folder, so startFolders_ should hold that path once
        // per dialog.
        return insert.InsertMultimediaFile(folder_.path(), &control_);
    }

    // Only files, sorted by name, so a test can compare the whole folder with one list.
    QStringList FolderEntries() const { return QDir(folder_.path()).entryList(QDir::Files, QDir::Name); }

    // Declared first, so the folder outlives every member that uses its files.
    QTemporaryDir folder_;
    FakePrompt prompt_;
    platform::ScopedPrompt scoped_;
    image::CQtImageConverter converter_;
    CRichTextEx control_;
    QStringList startFolders_;
};

TEST(MultimediaRulesTest, ChosenNamesAreCheckedForCommasAndLength) {
    // 35 letters and ".bmp" make 39 characters, the longest allowed name; "a" + name39 is 40 and
    // refused.
    const QString name39 = QString(35, u'a') + QStringLiteral(".bmp");
    const QString comma = QStringLiteral(
        "The character (,) is not allowed in the media file name. Please verify and try again.");
    const QString length = QStringLiteral(
        "The file name and extension length is limited to 39 characters.\nPlease rename and try again.");
    struct Case {
        QString path;
        QString message;
    } cases[] = {
        {QStringLiteral("/pictures/") + name39, QString()},
        {QStringLiteral("/pictures/a") + name39, length},
        {QStringLiteral("/a,b/picture.bmp"), comma},
        {QStringLiteral("/pictures/one,two.wav"), comma},
        {QStringLiteral("/a,b/a") + name39, comma},
        {QStringLiteral("/a-long-folder-name-that-is-not-counted-at-all/x.avi"), QString()},
    };
    // Only the last part of the path is measured, as the long folder case shows; a comma anywhere
    // in the path is refused, and when both rules break, as in "/a,b/a" + name39, the comma
    // message is given.
    for (const Case& c : cases)
        EXPECT_EQ(ChosenPathMessage(c.path), c.message) << c.path.toStdString();
}

TEST(MultimediaRulesTest, PicturesAreKnownByTheirExtensions) {
    // Extensions match without regard to case and only the last one counts: "a.bmp.wav" is no
    // picture, nor are a bare "bmp" or "a."; ".tif" is a picture while ".tiff" is not.
    const std::pair<const char*, bool> cases[] = {
        {"a.bmp", true}, {"a.JPG", true},      {"a.jpeg", true}, {"a.jfif", true}, {"a.jpe", true},
        {"a.tif", true}, {"a.PCX", true},      {"a.gif", true},  {"a.gfa", true},  {"a.tiff", false},
        {"a.png", true}, {"a.PNG", true},      {"a.avi", false}, {"a.mid", false}, {"bmp", false},
        {"a.", false},   {"a.bmp.wav", false},
    };
    for (const auto& [name, picture] : cases)
        EXPECT_EQ(IsPictureFile(QString::fromLatin1(name)), picture) << name;
}

TEST(MultimediaRulesTest, TheFiltersListAllMediaFirst) {
    const QStringList filters = FileFilters();
    // Eleven filters: the all-media filter first, then one per type, ending with MIDI.
    ASSERT_EQ(filters.size(), 11);
    EXPECT_TRUE(filters.first().startsWith(QStringLiteral("All Media files (all types) (*.bmp *.jpg")));
    EXPECT_TRUE(filters.first().contains(QStringLiteral(" *.png ")));
    EXPECT_TRUE(filters.first().endsWith(QStringLiteral("*.aif *.aifc *.aiff *.mid)")));
    EXPECT_EQ(filters.at(3), QStringLiteral("Portable Network Graphics (*.png)"));
    EXPECT_EQ(filters.at(5), QStringLiteral("Tagged Image File Format (*.tif *.tiff)"));
    EXPECT_EQ(filters.last(), QStringLiteral("MIDI files (*.mid)"));
}

// The size of the image data is width x height x bits / 8, and the limit is 524,288 bytes.
TEST(MultimediaRulesTest, BitmapSizesAreCheckedOnTheImageData) {
    // Worked sizes: 512 x 341 x 24 / 8 = 523,776 is under the limit; 512 x 342 x 3 = 525,312 is
    // over; 512 x 256 x 4 and 1024 x 1024 / 2 both equal 524,288 and go in, so the limit itself is
    // allowed.
    struct Case {
        const char* name;
        QByteArray file;
        int result;
        // 0 when the header is refused before any size is worked out.
        qint64 imageBytes;
    } cases[] = {
        {"512 x 341, 24 bits", BitmapHeaders(512, 341, 24), kInserted, 523776},
        {"512 x 342, 24 bits", BitmapHeaders(512, 342, 24), kBitmapRefused, 525312},
        {"512 x 256, 32 bits: exactly the limit", BitmapHeaders(512, 256, 32), kInserted, 524288},
        {"1024 x 1024, 4 bits", BitmapHeaders(1024, 1024, 4), kInserted, 524288},
        // A top-down bitmap has a negative height: its size is that of its magnitude.
        {"512 x -342, top-down", BitmapHeaders(512, -342, 24), kBitmapRefused, 525312},
        {"-512 x 342", BitmapHeaders(-512, 342, 24), kBitmapRefused, 525312},
        // 65536 x 65536 x 32 bits needs more than 32 bits: it must not wrap round to 0.
        {"65536 x 65536, 32 bits", BitmapHeaders(65536, 65536, 32), kBitmapRefused, qint64(1) << 34},
        {"not a bitmap", BitmapHeaders(1, 1, 24, "PK"), kBitmapRefused, 0},
        {"short header", BitmapHeaders(1, 1, 24).left(53), kBitmapRefused, 0},
    };
    // Negative widths and heights count by magnitude, so -512 x 342 is refused like 512 x 342;
    // 65536 x 65536 x 4 bytes is 2^34 and must stay that, which needs 64-bit arithmetic.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BitmapHeader header = CheckBitmap(c.file, QStringLiteral("/p/x.bmp"));
        EXPECT_EQ(header.result, c.result);
        EXPECT_EQ(header.imageBytes, c.imageBytes);
        // A message is given exactly when the bitmap is refused.
        EXPECT_EQ(header.message.isEmpty(), c.result == kInserted);
    }
    // The messages quote the path given; a 2-byte file is too short to hold the headers.
    EXPECT_EQ(CheckBitmap(BitmapHeaders(1, 1, 24, "PK"), QStringLiteral("/p/x.bmp")).message,
              QStringLiteral("This bitmap file /p/x.bmp\nhas an invalid type."));
    EXPECT_EQ(CheckBitmap(QByteArray("BM"), QStringLiteral("/p/x.bmp")).message,
              QStringLiteral("Error reading header information from the bitmap file\n/p/x.bmp."));
    EXPECT_TRUE(CheckBitmap(BitmapHeaders(512, 342, 24), QStringLiteral("/p/x.bmp"))
                    .message.startsWith(
                        QStringLiteral("The processed Bitmap file size in\n/p/x.bmp\nis over 524,288")));
}

TEST(MultimediaRulesTest, TheEditorsAreSilentOnlyForResultsAlreadyExplained) {
    // Among results 1 to 11, IsSilentResult holds only for 1, 6 and 7.
    for (int result = 1; result <= 11; ++result)
        EXPECT_EQ(IsSilentResult(result), result == 1 || result == 6 || result == 7) << result;
}

// A 24-bit bitmap of 512 x 341 goes in; one of 512 x 342 is refused with the size message and the
// text stays as it was.
TEST_F(MultimediaInsertTest, BitmapsUpToTheLimitGoIn) {
    // Qt writes these as 24-bit bitmaps, so 512 x 341 x 3 = 523,776 bytes fit and 512 x 342 x 3 =
    // 525,312 do not.
    const QString taken =
        Put(QStringLiteral("taken.bmp"), Encoded(Solid(512, 341, qRgb(0, 128, 255)), "BMP"));
    const QString refused =
        Put(QStringLiteral("refused.bmp"), Encoded(Solid(512, 342, qRgb(0, 128, 255)), "BMP"));
    const QString before = control_.GetRTF();

    // One OK box is expected, for the size message.
    prompt_.ExpectOk();
    EXPECT_EQ(Run({refused}), kBitmapRefused);
    ASSERT_EQ(prompt_.Texts().size(), 1);
    EXPECT_TRUE(
        prompt_.Texts().first().startsWith(QStringLiteral("The processed Bitmap file size in\n") + refused));
    // The refusal leaves the RTF exactly as it was.
    EXPECT_EQ(control_.GetRTF(), before);

    EXPECT_EQ(Run({taken}), kInserted);
    const auto items = Items(control_);
    ASSERT_EQ(items.size(), 1u);
    const auto& picture = std::get<rtf::Picture>(items.front());
    // Inserted bitmaps are stored as device-independent bitmaps at their own size; DibImage
    // rebuilds a file so a pixel can be read back.
    EXPECT_EQ(picture.kind, rtf::PictureKind::Dib);
    EXPECT_EQ(picture.width, 512);
    EXPECT_EQ(picture.height, 341);
    EXPECT_EQ(DibImage(picture).pixel(100, 100), qRgb(0, 128, 255));
    // It went in at the caret, and the chosen files stay.
    EXPECT_TRUE(control_.toPlainText().startsWith(QStringLiteral("Before ") +
                                                  QChar(QChar::ObjectReplacementCharacter)));
    // The command only reads the chosen files: both stay in the folder.
    EXPECT_EQ(FolderEntries(), QStringList({QStringLiteral("refused.bmp"), QStringLiteral("taken.bmp")}));
    // Each run opened its one dialog at the folder it was given.
    EXPECT_EQ(startFolders_, QStringList({folder_.path(), folder_.path()}));
}

// A TIFF picture is converted in memory: the text gets its bitmap, and no file is written beside it.
TEST_F(MultimediaInsertTest, ATiffIsConvertedIntoTheText) {
    const QByteArray tiff = Encoded(Solid(40, 30, qRgb(200, 10, 10)), "TIFF");
    const QString path = Put(QStringLiteral("figure.tif"), tiff);
    // A TIFF is lossless, so the colour read back below must match exactly.
    EXPECT_EQ(Run({path}), kInserted);
    const auto items = Items(control_);
    ASSERT_EQ(items.size(), 1u);
    const auto& picture = std::get<rtf::Picture>(items.front());
    EXPECT_EQ(picture.kind, rtf::PictureKind::Dib);
    EXPECT_EQ(QSize(picture.width, picture.height), QSize(40, 30));
    EXPECT_EQ(DibImage(picture).pixel(5, 5), qRgb(200, 10, 10));
    // No converted file appears in the folder, and the TIFF itself is untouched.
    EXPECT_EQ(FolderEntries(), QStringList({QStringLiteral("figure.tif")}));
    EXPECT_EQ(ReadFileBytes(path), tiff);
}

// The chosen file is the one converted, even when a figure of another type has the same base name.
TEST_F(MultimediaInsertTest, TheChosenPictureIsConvertedNotItsNamesake) {
    // The red TIFF shares the base name "photo" with the blue JPEG that is chosen.
    Put(QStringLiteral("photo.tif"), Encoded(Solid(8, 8, qRgb(255, 0, 0)), "TIFF"));
    const QString jpeg = Put(QStringLiteral("photo.jpg"), Encoded(Solid(8, 8, qRgb(0, 0, 255)), "JPEG"));
    EXPECT_EQ(Run({jpeg}), kInserted);
    const auto items = Items(control_);
    ASSERT_EQ(items.size(), 1u);
    const QColor colour = DibImage(std::get<rtf::Picture>(items.front())).pixelColor(4, 4);
    // JPEG is lossy, so the colour is checked by margins: strongly blue, hardly red.
    EXPECT_GT(colour.blue(), 200);
    EXPECT_LT(colour.red(), 50);
}

TEST_F(MultimediaInsertTest, EachPictureFormatGoesInAsABitmap) {
    // A 3 x 2 PCX of one 8-bit plane, built by the test support.
    testing_support::PcxPicture pcx{.width = 3, .height = 2, .bitsPerPlane = 8, .planes = 1};
    pcx.lines.assign(8, 255);
    const std::pair<const char*, QByteArray> cases[] = {
        {"a.JPEG", Encoded(Solid(6, 4, qRgb(9, 9, 9)), "JPEG")},
        {"b.jfif", Encoded(Solid(6, 4, qRgb(9, 9, 9)), "JPEG")},
        {"c.tiff", Encoded(Solid(6, 4, qRgb(9, 9, 9)), "TIFF")},
        {"f.png", Encoded(Solid(6, 4, qRgb(9, 9, 9)), "PNG")},
        {"g.PNG", Encoded(Solid(5, 7, qRgb(200, 9, 9)), "PNG")},
        {"d.pcx", testing_support::MakePcx(pcx)},
        {"e.gif", QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                             ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                             35)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Each case starts from an empty text, so exactly one item is expected.
        control_.SetRTF(QString());
        // The cases cover upper-case extensions, ".jfif", ".tiff", PCX and GIF, and each must end
        // as a bitmap.
        EXPECT_EQ(Run({Put(QString::fromLatin1(name), bytes)}), kInserted);
        const auto items = Items(control_);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(std::get<rtf::Picture>(items.front()).kind, rtf::PictureKind::Dib);
    }
}

// A sound file goes in as a media object holding the whole clip, and comes back from the stored
// text as it was.
TEST_F(MultimediaInsertTest, ASoundFileIsInsertedAndStored) {
    // A 16-byte header followed by 3000 filler bytes, 3016 in all; the stored object must keep
    // every one.
    QByteArray clip("FORM\0\0\0\x20"
                    "AIFFCOMM",
                    16);
    clip.append(QByteArray(3000, '\x5a'));
    const QString path = Put(QStringLiteral("bell.aif"), clip);
    EXPECT_EQ(Run({path}), kInserted);

    // A second control reads the stored RTF, so the clip is checked after a full write and read.
    CRichTextEx stored;
    stored.SetRTF(control_.GetRTF());
    const auto items = Items(stored);
    ASSERT_EQ(items.size(), 1u);
    const auto media = rtf::DecodeMedia(std::get<rtf::Object>(items.front()));
    ASSERT_TRUE(media.has_value());
    EXPECT_EQ(media->kind, rtf::MediaKind::Sound);
    EXPECT_EQ(media->fileName, QStringLiteral("bell.aif"));
    EXPECT_EQ(media->bytes, clip);
    // The source file is left as it was.
    EXPECT_EQ(ReadFileBytes(path), clip);
}

TEST_F(MultimediaInsertTest, AVideoFileIsInsertedAsVideo) {
    // The upper-case ".MPG" is still taken as video.
    const QString path = Put(QStringLiteral("clip.MPG"), QByteArray("\x00\x00\x01\xba video", 10));
    EXPECT_EQ(Run({path}), kInserted);
    const auto items = Items(control_);
    ASSERT_EQ(items.size(), 1u);
    const auto media = rtf::DecodeMedia(std::get<rtf::Object>(items.front()));
    ASSERT_TRUE(media.has_value());
    EXPECT_EQ(media->kind, rtf::MediaKind::Video);
}

// Refused names show their message and the dialog opens again; Cancel ends it without a word.
TEST_F(MultimediaInsertTest, RefusedNamesOpenTheDialogAgain) {
    // 36 letters and ".bmp" are 40 characters, one over the limit.
    const QString tooLong = Put(QString(36, u'n') + QStringLiteral(".bmp"), Encoded(Solid(2, 2, 0), "BMP"));
    const QString comma = Put(QStringLiteral("a,b.bmp"), Encoded(Solid(2, 2, 0), "BMP"));
    const QString fine = Put(QStringLiteral("fine.bmp"), Encoded(Solid(2, 2, 0), "BMP"));
    // Two OK boxes: one for the long name, one for the comma.
    prompt_.ExpectOk();
    prompt_.ExpectOk();
    // The dialog reopens after each refusal, so three choices give one insertion.
    EXPECT_EQ(Run({tooLong, comma, fine}), kInserted);
    EXPECT_EQ(prompt_.Texts(), QStringList({ChosenPathMessage(tooLong), ChosenPathMessage(comma)}));
    EXPECT_EQ(Items(control_).size(), 1u);

    const QString before = control_.GetRTF();
    prompt_.ExpectOk();
    // Cancel after a refusal ends the command with the same result as a plain Cancel and inserts
    // nothing; the message count rises from 2 to 3.
    EXPECT_EQ(Run({tooLong, QString()}), kInserted);
    EXPECT_EQ(control_.GetRTF(), before);
    EXPECT_EQ(prompt_.Texts().size(), 3);
}

TEST_F(MultimediaInsertTest, CancellingInsertsNothingAndSaysNothing) {
    const QString before = control_.GetRTF();
    // Cancel gives kInserted, the same result as a successful insertion, and shows nothing.
    EXPECT_EQ(Run({QString()}), kInserted);
    EXPECT_EQ(control_.GetRTF(), before);
    EXPECT_TRUE(prompt_.Texts().isEmpty());
}

// Failures say why, give their result and leave the text as it was.
TEST_F(MultimediaInsertTest, FailuresLeaveTheTextAsItWas) {
    const QString before = control_.GetRTF();
    struct Case {
        const char* file;
        QByteArray bytes;
        int result;
        // Only the start of each message is fixed; the rest must contain the chosen path.
        const char* messageStart;
    } cases[] = {
        {"fake.bmp", "PK\x03\x04 not a bitmap at all, but long enough to hold the headers........",
         kBitmapRefused, "This bitmap file "},
        {"short.bmp", "BM", kBitmapRefused, "Error reading header information from the bitmap file\n"},
        {"bad.jpg", "\xff\xd8 not a jpeg", kJpegNotConverted, "Unable to convert the picture file "},
        {"bad.tif", "II*\0 not a tiff", kTiffNotConverted, "Unable to convert the picture file "},
        {"bad.gfa", "GIF89a", kGifNotConverted, "Unable to convert the picture file "},
        {"bad.png", "\x89PNG\r\n\x1a\n cut short", kPngNotConverted, "Unable to convert the picture file "},
        {"bad.pcx", "\x0a\x05\x01", kObjectNotMade, "Error creating Ole object from file "},
        {"notes.txt", "text", kObjectNotMade, "Error creating Ole object from file "},
        {"noextension", "text", kObjectNotMade, "Error creating Ole object from file "},
    };
    // Damaged pictures give the result of their own format; a bad PCX, a text file and a name
    // without extension all end in the object message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case expects one OK box for its failure.
        prompt_.ExpectOk();
        const QString path = Put(QString::fromLatin1(c.file), c.bytes);
        EXPECT_EQ(Run({path}), c.result);
        ASSERT_FALSE(prompt_.Texts().isEmpty());
        EXPECT_TRUE(prompt_.Texts().last().startsWith(QString::fromLatin1(c.messageStart)))
            << prompt_.Texts().last().toStdString();
        EXPECT_TRUE(prompt_.Texts().last().contains(path));
        // Every failure leaves the RTF as it was before the first case.
        EXPECT_EQ(control_.GetRTF(), before);
    }
}

// A refused picture changes nothing: the next one goes in at the caret the refused one would
// have taken.
TEST_F(MultimediaInsertTest, APictureAfterARefusalGoesInAtTheSameCaret) {
    prompt_.ExpectOk();
    // A PNG cut short is refused, and the caret stays at 7.
    EXPECT_EQ(Run({Put(QStringLiteral("cut.png"), "\x89PNG\r\n\x1a\n cut short")}), kPngNotConverted);
    EXPECT_EQ(control_.textCursor().position(), 7);
    EXPECT_EQ(Run({Put(QStringLiteral("photo.jpg"), Encoded(Solid(6, 4, qRgb(9, 9, 9)), "JPEG"))}),
              kInserted);
    EXPECT_EQ(Items(control_).size(), 1u);
    // U+FFFC is the object replacement character standing for the picture, found at 7 where the
    // caret was.
    EXPECT_EQ(control_.toPlainText().indexOf(QChar(0xFFFC)), 7);
}

TEST_F(MultimediaInsertTest, AMissingBitmapIsNotFound) {
    prompt_.ExpectOk();
    const QString path = folder_.filePath(QStringLiteral("gone.bmp"));
    // Built without a file dialog: InsertFile takes the path directly.
    CMultimediaInsert insert(converter_);
    EXPECT_EQ(insert.InsertFile(path, &control_), kBitmapRefused);
    // A file that does not exist gets the bitmap result and a message quoting the path.
    EXPECT_EQ(prompt_.Texts(), QStringList({QStringLiteral("Error locating bitmap file %1.").arg(path)}));
}

TEST_F(MultimediaInsertTest, NoControlOrAReadOnlyOneTakesNothing) {
    const QString path = Put(QStringLiteral("p.bmp"), Encoded(Solid(2, 2, 0), "BMP"));
    CMultimediaInsert insert(converter_);
    // One OK box for each of the two failures.
    prompt_.ExpectOk();
    EXPECT_EQ(insert.InsertFile(path, nullptr), kNoControl);
    prompt_.ExpectOk();
    control_.setReadOnly(true);
    const QString before = control_.GetRTF();
    EXPECT_EQ(insert.InsertFile(path, &control_), kControlRefused);
    // Both messages appear in order: first for the missing control, then for the read-only one.
    EXPECT_EQ(prompt_.Texts(),
              QStringList({QStringLiteral("Error missing Rich Text control pointer."),
                           QStringLiteral("Error inserting OLE object to Rich Text control")}));
    EXPECT_EQ(control_.GetRTF(), before);
}

} // namespace
