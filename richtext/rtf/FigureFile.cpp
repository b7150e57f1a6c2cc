/*
 * Maps figure type numbers to file extensions and image readers, finds which of a figure's files
 * exists, and turns it into bitmap bytes through the converter, optionally saving them as a .bmp
 * file. The table order sets both the type numbers and the search order.
 */
#include "richtext/rtf/FigureFile.h"

#include "platform/Paths.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <array>

namespace rtf {

namespace {

struct FigureKind {
    const char* extension;
    FigureReader reader;
};

// Indexed by type - 1.
constexpr std::array<FigureKind, 10> kFigureKinds = {{
    {".tif", FigureReader::Tiff},
    {".pcx", FigureReader::Pcx},
    {".pca", FigureReader::Pcx},
    {".txt", FigureReader::None},
    {".jpg", FigureReader::Jpeg},
    {".jpeg", FigureReader::Jpeg},
    {".jfif", FigureReader::Jpeg},
    {".jpe", FigureReader::Jpeg},
    {".gif", FigureReader::Gif},
    {".gfa", FigureReader::Gif},
}};

// This range bounds every table lookup by type - 1.
bool IsFigureType(int type) {
    return type >= kFigureTif && type <= kFigureGfa;
}

} // namespace

FigureReader ReaderOfType(int type) {
    return IsFigureType(type) ? kFigureKinds[type - 1].reader : FigureReader::None;
}

QString CFigureFile::GetExtension(int type) {
    return IsFigureType(type) ? QString::fromLatin1(kFigureKinds[type - 1].extension) : QString();
}

QString CFigureFile::FigurePath(const QString& basePath, int type) {
    if (!IsFigureType(type) || basePath.isEmpty())
        return {};
    const QString path = platform::ResolveFilePath(basePath + GetExtension(type));
    // An empty result stands both for an invalid type or base and for a file that does not exist.
    return QFileInfo(path).isFile() ? path : QString();
}

int CFigureFile::FindFigureType(const QString& basePath) {
    // Types are tried in table order and the first existing file wins: with both base.tif and
    // base.jpg present, the tif type is returned.
    for (int type = kFigureTif; type <= kFigureGfa; ++type) {
        if (!FigurePath(basePath, type).isEmpty())
            return type;
    }
    return kNoFigure;
}

long CFigureFile::ConvertToBitmap(const QString& basePath, QByteArray& bitmapFile) const {
    bitmapFile.clear();
    const int type = FindFigureType(basePath);
    if (type == kNoFigure)
        return figure_status::kNoFigureFile;
    const FigureReader reader = ReaderOfType(type);
    // A text figure has no reader, so it counts as converted with no bitmap bytes.
    if (reader == FigureReader::None)
        return figure_status::kConverted;
    const long code = converter_.ConvertToBitmap(FigurePath(basePath, type), reader, bitmapFile);
    // A failed conversion clears any partial bytes and passes the converter's code through.
    if (code != 0) {
        bitmapFile.clear();
        return code;
    }
    return figure_status::kConverted;
}

long CFigureFile::ConvertToBitmap(const QString& basePath, const QString& outputFolder,
                                  QString& bitmapPath) const {
    // The path is set before converting, even when conversion fails: base fig1 in folder out gives
    // out/fig1.bmp.
    bitmapPath = QDir(outputFolder).filePath(QFileInfo(basePath).fileName() + QStringLiteral(".bmp"));
    QByteArray bitmapFile;
    const long code = ConvertToBitmap(basePath, bitmapFile);
    // Nothing is written when conversion fails or yields no bytes, as for a text figure; the
    // latter still returns kConverted.
    if (code != figure_status::kConverted || bitmapFile.isEmpty())
        return code;
    return platform::WriteWholeFile(bitmapPath, bitmapFile) ? figure_status::kConverted
                                                            : figure_status::kBitmapNotWritten;
}

} // namespace rtf
