#pragma once

#include <QByteArray>
#include <QString>

// Figure files: the picture that belongs to a base path (a native path without extension, as the DOS
// item banks name their figures and as the picture insertion cuts a chosen file's name), found by
// trying a fixed list of extensions, and turned into a Windows bitmap.
//
// Contract:
// - FindFigureType tries the base path with each extension in the order of FigureType (".tif"
//   first, ".gfa" last) and gives the first that names an existing file, kNoFigure when none does.
//   Extensions are tried as written (lower case) and then without regard to case, so "FIG1.PCX"
//   is found for the base "FIG1".
// - ConvertToBitmap returns figure_status::kConverted (1) on success; figure_status::kNoFigureFile
//   (7029) when no figure file of the base exists; otherwise the converter's code (never 0 or 1).
// - A text figure (".txt") needs no conversion: kConverted, and no bitmap is made (empty bytes;
//   the path form names the bitmap it would have made but writes nothing).
// - The bitmap is made in memory, or written into the folder the caller names (the path form),
//   never beside the figure: the user's picture folder is not written to, and no file of the
//   user's is ever replaced or deleted here. The caller owns the folder (a private temporary
//   folder) and whatever is written into it.
// - Conversion reads untrusted files: the converter refuses files and pictures above its caps
//   (PcxDecoder.h, ImageConversion.h) with a code, never by crashing or allocating without bound.
//
// The decoding itself belongs to the picture tier; headless code (the importers) is handed a
// CImageConverter by its caller. The picture tier's converter is CQtImageConverter
// (richtext/image/ImageConversion.h).
namespace rtf {

// Results of CFigureFile::ConvertToBitmap besides the converter's own codes.
namespace figure_status {
inline constexpr long kConverted = 1;
inline constexpr long kNoFigureFile = 7029;
// The codes of the picture tier's converter (and of the path form of ConvertToBitmap).
inline constexpr long kPictureNotOpened = -1;  // the file cannot be opened or read
inline constexpr long kPictureUnreadable = -2; // not a picture of the reader's format, or damaged
inline constexpr long kPictureTooLarge = -3;   // the file or the picture is above the converter's caps
inline constexpr long kBitmapNotWritten = -4;  // the bitmap could not be made or written
} // namespace figure_status

// The figure types, in the order they are tried.
enum FigureType {
    kNoFigure = 0,
    kFigureTif = 1,
    kFigurePcx = 2,
    kFigurePca = 3,
    kFigureTxt = 4,
    kFigureJpg = 5,
    kFigureJpeg = 6,
    kFigureJfif = 7,
    kFigureJpe = 8,
    kFigureGif = 9,
    kFigureGfa = 10,
};

// How a picture is read. PNG is no figure type of the DOS item banks; the picture insertion reads
// it.
enum class FigureReader { None, Tiff, Pcx, Jpeg, Gif, Png };

FigureReader ReaderOfType(int type);

// Reads a picture file with a given reader and writes it as the bytes of a Windows bitmap file
// (BITMAPFILEHEADER, BITMAPINFOHEADER, colour table, bits). Returns 0 on success, otherwise a
// non-zero code of its own that is neither 1 nor figure_status::kNoFigureFile.
class CImageConverter {
public:
    virtual ~CImageConverter() = default;
    virtual long ConvertToBitmap(const QString& sourcePath, FigureReader reader,
                                 QByteArray& bitmapFile) const = 0;
};

class CFigureFile {
public:
    explicit CFigureFile(const CImageConverter& converter) : converter_(converter) {}
    virtual ~CFigureFile() = default;
    CFigureFile(const CFigureFile&) = delete;
    CFigureFile& operator=(const CFigureFile&) = delete;

    // The first type (1 to 10) whose extension added to the base path names an existing file, in
    // the order of FigureType; kNoFigure when none does.
    static int FindFigureType(const QString& basePath);
    // The extension of a type (".tif" ... ".gfa"); empty for any other number.
    static QString GetExtension(int type);
    // The existing file of a type for the base path (its extension in whatever case it has on
    // disk); empty when there is none.
    static QString FigurePath(const QString& basePath, int type);

    // Converts the figure of the base path into the bytes of a bitmap file.
    long ConvertToBitmap(const QString& basePath, QByteArray& bitmapFile) const;

    // Converts the figure of the base path into a bitmap file named after the base's file name
    // with ".bmp", in `outputFolder` (which must exist), and names that file in `bitmapPath`. A
    // file of that name in the output folder is replaced.
    long ConvertToBitmap(const QString& basePath, const QString& outputFolder, QString& bitmapPath) const;

private:
    const CImageConverter& converter_;
};

} // namespace rtf
