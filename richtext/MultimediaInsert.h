#pragma once

#include "richtext/rtf/FigureFile.h"
#include "richtext/rtf/RtfDocument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class CRichTextEx;
class QWidget;

// Insert Multimedia File (command 708 of the editors): the user picks a picture, sound or video
// file; pictures go into the text as bitmaps (JPEG, PNG, TIFF, GIF and PCX converted first), sound and
// video as the media objects of MediaObject.h. Bitmaps whose image data (width x height x bits per
// pixel / 8) exceed 524,288 bytes are refused: the online test program renders no larger ones.
//
// Nothing is written to disk: conversions are made in memory, and the chosen file is only read;
// it stays where it is, as do the files beside it.
namespace multimedia {

// Results of CMultimediaInsert::InsertMultimediaFile.
enum InsertResult {
    kInserted = 1,         // inserted, or the choice was cancelled
    kNoControl = 2,        // no rich-text control was given
    kObjectNotMade = 4,    // the file cannot be read or is not of its kind
    kControlRefused = 5,   // the control takes no insertion (read-only)
    kReportedFailure = 6,  // a failure its caller has reported already (given by none of these)
    kBitmapRefused = 7,    // the bitmap is too large, or its headers are wrong
    kJpegNotConverted = 8, // a JPEG picture could not be converted
    kTiffNotConverted = 9,
    kGifNotConverted = 10,
    kNoExtension = 11, // the file name has no extension
    kPngNotConverted = 12,
};

// The editors stay silent after these results (the insertion showed its own message, or there was
// nothing to say); after the others they add their own failure message.
bool IsSilentResult(int result);

inline constexpr qint64 kMaxBitmapImageBytes = 524288;
// Sound and video clips travel inside the question text: larger files are refused.
inline constexpr qint64 kMaxMediaFileBytes = qint64(64) << 20;

// The file dialog's filters, in order, as Qt writes them ("text (patterns)").
QStringList FileFilters();
// The text the file dialog refuses a chosen path with, before it opens again; empty when the path
// is taken: no comma anywhere, at most 39 characters of name and extension.
QString ChosenPathMessage(const QString& path);
// True for the picture extensions of the first filter (case ignored).
bool IsPictureFile(const QString& path);

// A bitmap file's headers as the size check reads them.
struct BitmapHeader {
    int result = kInserted; // kInserted when the bitmap may go in, else kBitmapRefused
    QString message;        // what refuses it
    qint64 imageBytes = 0;  // width x height x bits per pixel / 8
    int width = 0;
    int height = 0; // the magnitude: a negative height is a top-down bitmap
    int bitsPerPixel = 0;
};

// Checks the headers of a bitmap file's bytes: a 14-byte file header whose type is "BM" and a
// 40-byte information header, and the size of the image data. `path` is named in the messages.
// The size is worked out in 64 bits from the magnitudes of width and height, so that neither a
// top-down bitmap (negative height) nor a product too large for 32 bits slips under the limit.
BitmapHeader CheckBitmap(const QByteArray& file, const QString& path);

// The bitmap file's contents as the picture that goes into the text: its bytes after the file
// header when they read as a bitmap whose bits follow the colour table, otherwise the bitmap
// written again. No value when it does not decode as a bitmap.
std::optional<rtf::Picture> BitmapPicture(const QByteArray& file);

} // namespace multimedia

class CMultimediaInsert {
public:
    // Shows the file dialog starting in the folder; the chosen path, or empty when cancelled.
    using FilePicker = std::function<QString(const QString& folder)>;

    // converter: reads the pictures to convert (not owned). picker: the file dialog (tests
    // replace it); empty for the real one, parented to the control's window.
    explicit CMultimediaInsert(const rtf::CImageConverter& converter, FilePicker picker = {});

    // The command: picks a file (refused names prompt and the dialog opens again) and inserts it
    // at the control's selection. Returns a multimedia::InsertResult.
    int InsertMultimediaFile(const QString& multimediaFolder, CRichTextEx* control);
    // Inserts a chosen file (an empty path inserts nothing and gives kInserted).
    int InsertFile(const QString& path, CRichTextEx* control);

    // The real file dialog: title "Insert Multimedia File", the filters of FileFilters, starting in
    // the folder (a stored path is taken too); object name "dialogInsertMultimedia".
    static QString PickFile(QWidget* parent, const QString& folder);

private:
    int InsertPicture(const QString& path, CRichTextEx& control);
    int InsertMedia(const QString& path, CRichTextEx& control);

    const rtf::CImageConverter& converter_;
    FilePicker picker_;
};
