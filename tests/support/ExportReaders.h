#pragma once

// Reading exported documents back with programs nobody here wrote: pandoc and unrtf (installed by
// scripts/setup), and checking that their text names what the document should hold, in order.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace testing_support {

// The standard output of the program run on the arguments; empty (after a failure) when it
// cannot run or ends with an error.
inline QString ProgramOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text pandoc reads from an RTF file.
inline QString PandocText(const QString& rtfPath) {
    return ProgramOutput(QStringLiteral("pandoc"),
                         {QStringLiteral("-f"), QStringLiteral("rtf"), QStringLiteral("-t"),
                          QStringLiteral("plain"), QStringLiteral("--wrap=none"), rtfPath});
}

// The text unrtf reads from an RTF file.
inline QString UnrtfText(const QString& rtfPath) {
    return ProgramOutput(QStringLiteral("unrtf"), {QStringLiteral("--text"), rtfPath});
}

// The text of an HTML file as pandoc reads it.
inline QString HtmlText(const QString& htmlPath) {
    return ProgramOutput(QStringLiteral("pandoc"),
                         {QStringLiteral("-f"), QStringLiteral("html"), QStringLiteral("-t"),
                          QStringLiteral("plain"), QStringLiteral("--wrap=none"), htmlPath});
}

// Each part occurs in the text after the one before it.
inline ::testing::AssertionResult InOrder(const QString& text, const QStringList& parts) {
    qsizetype from = 0;
    for (const QString& part : parts) {
        const qsizetype at = text.indexOf(part, from);
        if (at < 0)
            return ::testing::AssertionFailure() << '"' << part.toStdString() << "\" not found in order in:\n"
                                                 << text.toStdString();
        from = at + part.size();
    }
    return ::testing::AssertionSuccess();
}

} // namespace testing_support
