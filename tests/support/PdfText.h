#pragma once

// The text of a PDF file as poppler's pdftotext reads it, one string per page.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testing_support {

// The pages of the file in order (pdftotext separates them by form feeds); empty when the file
// cannot be read.
inline QStringList PdfPages(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
    // The text ends with a form feed after the last page.
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The whole text of the file with runs of blanks made single, for searching phrases.
inline QString PdfText(const QString& path) {
    return PdfPages(path).join(u'\f').simplified();
}

} // namespace testing_support
