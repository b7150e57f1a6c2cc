/*
 * Runs the Insert Multimedia File command from choosing a file to placing it in the text.
 * InsertMultimediaFile asks the picker, or the real dialog, for a path and repeats until a name
 * passes ChosenPathMessage or the choice is cancelled. InsertFile then sends pictures to
 * InsertPicture and every other file to InsertMedia. Pictures other than BMP are converted to a
 * bitmap by the shared converter, while BMP files are read once their headers pass CheckBitmap;
 * either way the bitmap is checked and turned into a DIB picture by BitmapPicture. Sound and video
 * are read whole and encoded as a media object, and each failure prompts before its result is
 * returned.
 */
#include "richtext/MultimediaInsert.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "richtext/PictureImage.h"
#include "richtext/RichTextEx.h"
#include "richtext/TextDocumentBridge.h"
#include "richtext/image/ImageConversion.h"
#include "richtext/rtf/MediaObject.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QTextCursor>
#include <QtEndian>
#include <cstdlib>

namespace multimedia {

namespace {

// A file shorter than these two headers together (54 bytes) is refused before any field is read,
// since Le16 and Le32 do no bounds checks.
constexpr qsizetype kFileHeaderBytes = 14;
constexpr qsizetype kInfoHeaderBytes = 40;
constexpr quint16 kBitmapType = 19778; // "BM"
// Counts the name and extension only, not the folder: "clip.avi" is 8 characters, and a name of 40
// is refused.
constexpr int kMaxNameLength = 39;

struct Filter {
    const char* label;
    const char* patterns; // separated by spaces
};

// These three lists together make the first dialog filter, and IsPictureFile takes its picture
// extensions from the first. The filters below also offer ".tiff", which InsertFile tests for by
// itself.
constexpr char kPicturePatterns[] = "*.bmp *.jpg *.jpeg *.jfif *.jpe *.png *.tif *.pcx *.gif *.gfa";
constexpr char kVideoPatterns[] = "*.avi *.mpg *.mpeg *.m1v *.mp2 *.mpa *.mpe *.mov *.qt";
constexpr char kAudioPatterns[] = "*.aif *.aifc *.aiff *.mid";

const Filter kFilters[] = {
    {"Windows Bitmap", "*.bmp"},
    {"JPEG files", "*.jpg *.jpeg *.jfif *.jpe"},
    {"Portable Network Graphics", "*.png"},
    {"Graphics Interchange Format", "*.gif *.gfa"},
    {"Tagged Image File Format", "*.tif *.tiff"},
    {"Video files", "*.avi"},
    {"MPEG files", "*.mpg *.mpeg *.m1v *.mp2 *.mpa *.mpe"},
    {"Quicktime files", "*.mov *.qt"},
    {"Audio files", "*.aif *.aifc *.aiff"},
    {"MIDI files", "*.mid"},
};

// Takes the lower-cased text after the last dot of the file name alone, so a dot in a folder is
// ignored: "/a.b/Clip.MOV" gives "mov", "README" gives an empty string.
QString Suffix(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

// No bounds check: callers first make sure the bytes reach at + 4.
quint32 Le32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData()) + at);
}

quint16 Le16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(bytes.constData()) + at);
}

} // namespace

// Every return of kBitmapRefused from InsertPicture goes through Refuse, so its message has
// already been shown.
bool IsSilentResult(int result) {
    return result == kInserted || result == kReportedFailure || result == kBitmapRefused;
}

// The first entry joins all three pattern lists into one "All Media files" filter; then comes one
// "label (patterns)" entry for each kFilters row, in table order.
QStringList FileFilters() {
    QStringList filters;
    filters << QStringLiteral("All Media files (all types) (%1 %2 %3)")
                   .arg(QLatin1String(kPicturePatterns), QLatin1String(kVideoPatterns),
                        QLatin1String(kAudioPatterns));
    for (const Filter& filter : kFilters)
        filters << QStringLiteral("%1 (%2)").arg(QLatin1String(filter.label), QLatin1String(filter.patterns));
    return filters;
}

// The comma test runs on the whole path, so a comma in any folder name refuses the file too; the
// length test counts the file name only.
QString ChosenPathMessage(const QString& path) {
    if (path.contains(u','))
        return QStringLiteral(
            "The character (,) is not allowed in the media file name. Please verify and try again.");
    if (QFileInfo(path).fileName().size() > kMaxNameLength)
        return QStringLiteral(
            "The file name and extension length is limited to 39 characters.\nPlease rename and try again.");
    return {};
}

// Matches "*." plus the suffix against the picture pattern list; a file with no suffix is never a
// picture here.
bool IsPictureFile(const QString& path) {
    const QString suffix = Suffix(path);
    return !suffix.isEmpty() &&
           QString::fromLatin1(kPicturePatterns).split(u' ').contains(QStringLiteral("*.") + suffix);
}

// Every refusal leaves the result at kBitmapRefused, set before the checks; only a header that
// passes all of them becomes kInserted.
BitmapHeader CheckBitmap(const QByteArray& file, const QString& path) {
    BitmapHeader header;
    header.result = kBitmapRefused;
    if (file.size() < kFileHeaderBytes + kInfoHeaderBytes) {
        header.message =
            QStringLiteral("Error reading header information from the bitmap file\n%1.").arg(path);
        return header;
    }
    if (Le16(file, 0) != kBitmapType) {
        header.message = QStringLiteral("This bitmap file %1\nhas an invalid type.").arg(path);
        return header;
    }
    // Width, height and bit count sit at offsets 4, 8 and 14 of the information header.
    const qint32 width = static_cast<qint32>(Le32(file, kFileHeaderBytes + 4));
    const qint32 height = static_cast<qint32>(Le32(file, kFileHeaderBytes + 8));
    header.bitsPerPixel = Le16(file, kFileHeaderBytes + 14);
    // Magnitudes in 64 bits: a top-down bitmap has a negative height, and the product of three
    // 32-bit fields can need more than 32 bits.
    const qint64 absWidth = std::llabs(qint64(width));
    const qint64 absHeight = std::llabs(qint64(height));
    // The int fields are clamped for display, while imageBytes keeps the full 64-bit magnitudes so
    // the limit sees the real size.
    header.width = static_cast<int>(std::min<qint64>(absWidth, INT_MAX));
    header.height = static_cast<int>(std::min<qint64>(absHeight, INT_MAX));
    // For 500 x 342 at 24 bits: 500 x 342 x 24 / 8 = 513,000 bytes, under the limit; 600 x 400
    // gives 720,000 and is refused. A height of -342 counts as 342.
    header.imageBytes = absWidth * absHeight * header.bitsPerPixel / 8;
    if (header.imageBytes > kMaxBitmapImageBytes) {
        header.message =
            QStringLiteral(
                "The processed Bitmap file size in\n%1\nis over 524,288 characters and cannot be inserted\n"
                "due to Web rendering limitations when used with\nExambry Online.  \n\n"
                "Exambry uses BMP (Bitmap) image files which cannot\nexceed 512KB.  Other supported types "
                "(JPG, GIF, and TIF)\nare smaller than BMP but become larger after conversion.\n\n"
                "Hint: JPG files with combined height and width demensions\nof less than 850 pixels will "
                "usually result in a BMP file\nof 512KB or less.  For example, a 500x342 JPG image has\n"
                "combined dememsions of (500+342 = 842) pixels and will\nusually convert into a BMP near "
                "500KB in size.  Note that\nallowable demensions for GIF files might be higher\n"
                "depending on their color depth.")
                .arg(path);
        return header;
    }
    header.result = kInserted;
    return header;
}

// The whole file must decode first; the decoded image's width and height become the picture's size
// whichever bytes are kept.
std::optional<rtf::Picture> BitmapPicture(const QByteArray& file) {
    const QImage image = QImage::fromData(file, "BMP");
    if (image.isNull() || file.size() < kFileHeaderBytes + kInfoHeaderBytes)
        return std::nullopt;
    QByteArray dib = file.mid(kFileHeaderBytes);
    // The text keeps the bitmap without its file header, its bits right after the colour table:
    // a file with a gap there (or anything else the text cannot keep as it is) is written again.
    const auto rebuilt = richtext::DibToBmpFile(dib);
    // DibToBmpFile works out the bits offset from header and colour table sizes alone. For a
    // 24-bit bitmap with a 40-byte header that is 54, so a file whose byte 10 says 60 has a gap
    // and is written again.
    if (!rebuilt || Le32(*rebuilt, 10) != Le32(file, 10) || QImage::fromData(*rebuilt, "BMP").isNull()) {
        const QByteArray written = image::BitmapFileOf(image);
        // An output of 14 bytes or fewer holds no DIB after its file header.
        if (written.size() <= kFileHeaderBytes)
            return std::nullopt;
        dib = written.mid(kFileHeaderBytes);
    }
    rtf::Picture picture;
    picture.kind = rtf::PictureKind::Dib;
    picture.width = image.width();
    picture.height = image.height();
    picture.data = dib;
    return picture;
}

} // namespace multimedia

using namespace multimedia;

namespace {

QString ObjectNotMadeMessage(const QString& path) {
    return QStringLiteral(
               "Error creating Ole object from file \"%1\"\nThe file may be corrupted or missing the "
               "characteristic information.\nPlease verify and try again.")
        .arg(path);
}

// Shows the text with only an OK button and passes the result through, so callers prompt and
// return in one statement.
int Refuse(const QString& text, int result, platform::PromptIcon icon = platform::PromptIcon::Warning) {
    platform::Prompt().Ok(text, icon);
    return result;
}

// The reader of a picture that is converted, and the result its failure gives.
struct Conversion {
    // The default failure is kept for PCX, which has no result of its own and gets the generic
    // message.
    rtf::FigureReader reader = rtf::FigureReader::None;
    int failure = kObjectNotMade;
};

// Expects a lower-case suffix. No value, as for "bmp", means the file is read as a bitmap
// directly.
std::optional<Conversion> ConversionOf(const QString& suffix) {
    if (suffix == u"jpg" || suffix == u"jpeg" || suffix == u"jfif" || suffix == u"jpe")
        return Conversion{rtf::FigureReader::Jpeg, kJpegNotConverted};
    if (suffix == u"tif" || suffix == u"tiff")
        return Conversion{rtf::FigureReader::Tiff, kTiffNotConverted};
    if (suffix == u"gif" || suffix == u"gfa")
        return Conversion{rtf::FigureReader::Gif, kGifNotConverted};
    if (suffix == u"png")
        return Conversion{rtf::FigureReader::Png, kPngNotConverted};
    if (suffix == u"pcx")
        return Conversion{rtf::FigureReader::Pcx, kObjectNotMade};
    return std::nullopt;
}

// A read-only control refuses before the cursor is touched. The cursor is a copy, so it is set
// back afterwards to make the control's selection follow the insertion.
int InsertIntoControl(CRichTextEx& control, const richtext::KeptItem& item) {
    if (control.isReadOnly())
        return Refuse(QStringLiteral("Error inserting OLE object to Rich Text control"), kControlRefused);
    QTextCursor cursor = control.textCursor();
    richtext::InsertItem(cursor, item);
    control.setTextCursor(cursor);
    return kInserted;
}

} // namespace

// The converter is held by reference and must outlive this object.
CMultimediaInsert::CMultimediaInsert(const rtf::CImageConverter& converter, FilePicker picker)
    : converter_(converter), picker_(std::move(picker)) {}

// A cancel, which is an empty path, ends with kInserted; the first accepted path is inserted and
// its result returned.
int CMultimediaInsert::InsertMultimediaFile(const QString& multimediaFolder, CRichTextEx* control) {
    for (;;) {
        // Without a picker the real dialog is parented to the control's window, or to nothing when
        // no control was given.
        const QString path = picker_ ? picker_(multimediaFolder)
                                     : PickFile(control ? control->window() : nullptr, multimediaFolder);
        if (path.isEmpty())
            return kInserted;
        const QString refusal = ChosenPathMessage(path);
        if (refusal.isEmpty())
            return InsertFile(path, control);
        platform::Prompt().Ok(refusal);
    }
}

int CMultimediaInsert::InsertFile(const QString& path, CRichTextEx* control) {
    // The empty path is tested before the control, so a cancelled choice gives kInserted even
    // without a control.
    if (path.isEmpty())
        return kInserted;
    if (!control)
        return Refuse(QStringLiteral("Error missing Rich Text control pointer."), kNoControl);
    // Any other suffix, known or not, is tried as media and refused there when MediaKindForFile
    // finds no kind.
    if (IsPictureFile(path) || Suffix(path) == u"tiff")
        return InsertPicture(path, *control);
    return InsertMedia(path, *control);
}

int CMultimediaInsert::InsertPicture(const QString& path, CRichTextEx& control) {
    QByteArray bitmap;
    if (const auto conversion = ConversionOf(Suffix(path))) {
        // Any nonzero return is a failure: PCX gets the generic object message as a warning, the
        // other kinds a conversion message with the information icon.
        if (converter_.ConvertToBitmap(path, conversion->reader, bitmap) != 0) {
            if (conversion->failure == kObjectNotMade)
                return Refuse(ObjectNotMadeMessage(path), kObjectNotMade);
            return Refuse(
                QStringLiteral("Unable to convert the picture file \"%1\" to a bitmap.\nThe file may be "
                               "damaged, or its picture too large.\nPlease verify and try again.")
                    .arg(path),
                conversion->failure, platform::PromptIcon::Information);
        }
    } else {
        // Only BMP files reach here, since every other picture suffix has a conversion.
        const QFileInfo info(path);
        if (!info.isFile())
            return Refuse(QStringLiteral("Error locating bitmap file %1.").arg(path), kBitmapRefused);
        QFile file(path);
        if (!(platform::OpenForReading(file) == platform::ReadOpen::Ok))
            return Refuse(QStringLiteral("Error openning bitmap file %1.").arg(path), kBitmapRefused);
        // The headers first: a bitmap that passes them holds at most the limit's image data, so a
        // file much larger than that is not one to read whole.
        bitmap = file.read(14 + 40);
        const BitmapHeader header = CheckBitmap(bitmap, path);
        if (header.result != kInserted)
            return Refuse(header.message, header.result);
        // The file's own size, not the header's claim, is held to the picture limit; the rest is
        // then appended to the header bytes already read.
        if (file.size() > image::kMaxPictureFileBytes)
            return Refuse(ObjectNotMadeMessage(path), kObjectNotMade);
        bitmap += file.readAll();
    }
    // Converted pictures get their first check here; for a BMP this checks the whole file's bytes
    // again.
    const BitmapHeader header = CheckBitmap(bitmap, path);
    if (header.result != kInserted)
        return Refuse(header.message, header.result);
    const auto picture = BitmapPicture(bitmap);
    if (!picture)
        return Refuse(ObjectNotMadeMessage(path), kObjectNotMade);
    return InsertIntoControl(control, *picture);
}

int CMultimediaInsert::InsertMedia(const QString& path, CRichTextEx& control) {
    const auto kind = rtf::MediaKindForFile(path);
    QFile file(path);
    if (!kind || !(platform::OpenForReading(file) == platform::ReadOpen::Ok))
        return Refuse(ObjectNotMadeMessage(path), kObjectNotMade);
    // Refused on the size known before reading; the error and size test after ReadAtMost catch a
    // failed read or more bytes than the limit.
    if (file.size() > kMaxMediaFileBytes)
        return Refuse(QStringLiteral("The media file \"%1\" is larger than 64 MB and cannot be inserted.\n"
                                     "Please choose a smaller file.")
                          .arg(path),
                      kObjectNotMade);
    rtf::MediaClip clip;
    clip.kind = *kind;
    // Only the file name is kept, without its folder.
    clip.fileName = QFileInfo(path).fileName();
    clip.bytes = platform::ReadAtMost(file, kMaxMediaFileBytes);
    if (file.error() != QFileDevice::NoError || clip.bytes.size() > kMaxMediaFileBytes)
        return Refuse(ObjectNotMadeMessage(path), kObjectNotMade);
    const auto object = rtf::EncodeMedia(clip);
    if (!object)
        return Refuse(ObjectNotMadeMessage(path), kObjectNotMade);
    return InsertIntoControl(control, *object);
}

QString CMultimediaInsert::PickFile(QWidget* parent, const QString& folder) {
    QFileDialog dialog(parent, QStringLiteral("Insert Multimedia File"));
    dialog.setObjectName(QStringLiteral("dialogInsertMultimedia"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("avi"));
    dialog.setNameFilters(FileFilters());
    // A start folder that is empty or not a directory leaves the dialog's own default.
    const QString start = platform::ToNativePath(folder);
    if (!start.isEmpty() && QFileInfo(start).isDir())
        dialog.setDirectory(start);
    // Cancelling or choosing nothing gives an empty path, which InsertMultimediaFile treats as a
    // cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}
