#pragma once

// Reading back what was printed to a PDF file: the text of each page as pdftotext gives it.
#include <QProcess>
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

} // namespace testing_support
