#pragma once

// Reading back what was printed to a PDF file: the text of each page as pdftotext gives it.
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>

namespace testing_support {

// The pages of the PDF file, in order; empty when the file cannot be read.
inline QStringList PdfPageTexts(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The distinct image objects of the PDF file (`pdfimages -list` lists an image once for every
// page that shows it, with its object number); -1 when the file cannot be read.
inline int PdfImageObjects(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    // Two heading lines, then one line per image shown; the object number is the eleventh column.
    QSet<QString> objects;
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList columns = lines[i].simplified().split(u' ');
        if (columns.size() > 11)
            objects.insert(columns[10] + u' ' + columns[11]);
    }
    return static_cast<int>(objects.size());
}

} // namespace testing_support
