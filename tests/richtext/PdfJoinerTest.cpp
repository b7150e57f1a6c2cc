// Joining the PDF parts of a print: the pages of every part in order, each picture written once
// however many parts show it, and a part that is not a PDF refused with the reason.
#include "richtext/PdfJoiner.h"

#include "tests/support/PdfPages.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A part of two pages named after it, each showing the picture.
bool WritePart(const QString& path, const QString& name, const QImage& picture) {
    QPdfWriter writer(path);
    writer.setResolution(300);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (int page = 1; page <= 2; ++page) {
        if (page > 1 && !writer.newPage())
            return false;
        painter.drawText(QPointF(100, 100), QStringLiteral("%1 page %2").arg(name).arg(page));
        painter.drawImage(QPointF(100, 200), picture);
    }
    return painter.end();
}

TEST(PdfJoinerTest, ThePartsPagesFollowInOrderAndEachPictureIsWrittenOnce) {
    QTemporaryDir folder;
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(30, 120, 200));
    QImage other(64, 48, QImage::Format_RGB32);
    other.fill(QColor(200, 60, 30));
    const QStringList parts{folder.filePath(QStringLiteral("a.pdf")),
                            folder.filePath(QStringLiteral("b.pdf")),
                            folder.filePath(QStringLiteral("c.pdf"))};
    // The first two parts show the same picture, each from its own decoded copy.
    ASSERT_TRUE(WritePart(parts[0], QStringLiteral("First"), picture));
    ASSERT_TRUE(WritePart(parts[1], QStringLiteral("Second"), picture.copy()));
    ASSERT_TRUE(WritePart(parts[2], QStringLiteral("Third"), other));
    ASSERT_EQ(testing_support::PdfImageObjects(parts[0]), 1);

    const QString joined = folder.filePath(QStringLiteral("joined.pdf"));
    QString error;
    ASSERT_TRUE(CPdfJoiner::Join(parts, joined, &error)) << error.toStdString();
    const QStringList pages = testing_support::PdfPageTexts(joined);
    ASSERT_EQ(pages.size(), 6);
    int n = 0;
    for (const char* name : {"First", "Second", "Third"})
        for (int page = 1; page <= 2; ++page)
            EXPECT_TRUE(pages[n++].contains(QStringLiteral("%1 page %2").arg(QLatin1String(name)).arg(page)))
                << n;
    EXPECT_EQ(testing_support::PdfImageObjects(joined), 2);
}

TEST(PdfJoinerTest, APartThatIsNotAPdfIsRefusedWithTheReason) {
    QTemporaryDir folder;
    const QString part = folder.filePath(QStringLiteral("part.pdf"));
    QFile file(part);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a PDF at all");
    file.close();
    const QString joined = folder.filePath(QStringLiteral("joined.pdf"));
    QString error;
    EXPECT_FALSE(CPdfJoiner::Join({part}, joined, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
