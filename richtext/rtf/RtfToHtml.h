#pragma once

#include "richtext/rtf/RtfDocument.h"

#include <QHash>
#include <QSet>
#include <QString>

// The HTML export's converter: an RTF file read into the document model and written as one HTML
// page, in this process. Pictures go as files into the folder "Images", sound clips into "Audio"
// and video clips into "Video" (MediaObject.h), all three inside the start folder, which is the
// folder of the HTML page; the page refers to them by relative links. The folders must exist.
//
// Paragraphs keep their indents, alignment and first tab stop (a composed test's hanging indent
// "\fi-540\li540\tx540" puts the text after the number's tab at 27 points), runs their face,
// size, weight, slant, underline, strike-through, raising and colour.
class CRtfToHtml {
public:
    // ConvertRTF's results.
    static constexpr int kConverted = 0;
    static constexpr int kRtfNotRead = 3;
    static constexpr int kHtmlNotWritten = 4;
    static constexpr int kMediaNotWritten = 5;

    inline static const QString kImagesFolder = QStringLiteral("Images");
    inline static const QString kAudioFolder = QStringLiteral("Audio");
    inline static const QString kVideoFolder = QStringLiteral("Video");

    // startFolder: the folder of the page, holding the three media folders.
    explicit CRtfToHtml(QString startFolder);

    // Reads the RTF file and writes the page to htmlPath (through a temporary file beside it, so
    // that a failed conversion leaves an older page of that name whole). kConverted on success.
    int ConvertRTF(const QString& rtfPath, const QString& htmlPath);

    // The page of a document; its pictures and clips are written into the folders, named after
    // `stem` (pictures) or their own file names (clips). False in `ok` when one of them could not
    // be written.
    QString ToHtml(const rtf::Document& document, const QString& title, const QString& stem, bool& ok);

private:
    QString PictureHtml(const rtf::Picture& picture, const QString& stem, bool& ok);
    QString ObjectHtml(const rtf::Object& object, const QString& stem, bool& ok);
    // A name in the folder that this conversion has not written yet.
    QString UnusedName(const QString& folder, const QString& name);
    bool WriteMediaFile(const QString& folder, const QString& name, const QByteArray& bytes);

    QString startFolder_;
    int pictureCount_ = 0;
    QSet<QString> written_; // "<folder>/<name>" of every file written by this conversion
    // By "<folder>/<name>": the number after which the next free "<name> (n)" lies. Every number
    // below it was taken when it was given out, so a clip of a common name is named at once.
    QHash<QString, int> nextNumber_;
};
