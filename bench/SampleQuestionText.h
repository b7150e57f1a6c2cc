#pragma once

// The stored text of a sample question for the composing benchmarks: one Arial 12-point paragraph
// with the word "correct" in bold, and in every tenth question a picture.
#include "richtext/rtf/RtfDocument.h"
#include "richtext/rtf/RtfWriter.h"

#include <QByteArray>
#include <QString>

namespace bench {

// `before` "correct" `after`, followed by a 64 x 48 picture of 4000 bytes when n is a multiple of
// ten, written as RTF.
inline QString StoredQuestionText(int n, const QString& before, const QString& after) {
    rtf::CharFormat body;
    body.font = rtf::Font{"Arial", rtf::FontFamily::Swiss, 0, 2};
    body.size = 24;
    rtf::CharFormat emphasis = body;
    emphasis.bold = true;
    rtf::Paragraph p;
    p.AppendText(before, body);
    p.AppendText(QStringLiteral("correct"), emphasis);
    p.AppendText(after, body);
    if (n % 10 == 0) {
        rtf::Picture picture;
        picture.width = 64;
        picture.height = 48;
        picture.goalWidth = 960;
        picture.goalHeight = 720;
        picture.data = QByteArray(4000, '\x42');
        p.content.emplace_back(picture);
    }
    rtf::Document d;
    d.paragraphs.push_back(p);
    return rtf::WriteRtf(d);
}

} // namespace bench
