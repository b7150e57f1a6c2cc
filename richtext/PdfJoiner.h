#pragma once

#include <QString>
#include <QStringList>

// Joins PDF files into one with the qpdf library: every page of the parts, in the parts' order.
// The parts of one print are painted apart (PrintView.h), so each of them carries its own copy of
// a picture that pages in several parts show; the joined file keeps one image for each picture
// (image streams of the same bytes and dictionary are one object) and drops the copies. Streams
// are copied as they are, without decoding or compressing them again.
class CPdfJoiner {
public:
    // Writes the joined file to target; false (with the reason in error, when given) when a part
    // cannot be read or the file cannot be written.
    static bool Join(const QStringList& parts, const QString& target, QString* error = nullptr);
};
