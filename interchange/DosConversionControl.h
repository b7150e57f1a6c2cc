#pragma once

#include "richtext/rtf/RtfDocument.h"

#include <QString>

// The invisible rich text in which the DOS import builds each question's text: the converted DOS
// markup is put in, a figure's text or picture is appended at its end, and the result is read out
// as RTF. Plain text is put in the conversion font.
class CDOSConversionControl {
public:
    CDOSConversionControl(const QString& face, int points);

    void SetDefaultFont(const QString& face, int points);
    // Empties the contents; what is put in next takes the conversion font.
    void ResetToDefaultFont();
    // The contents become the plain text in the conversion font.
    void ReplaceAllText(const QString& text);
    // The contents become the RTF; an empty string empties them.
    void SetRTF(const QString& rtf);
    QString GetRTF() const;
    // No text, picture or object.
    bool IsEmpty() const;
    // Plain text at the end of the contents: a line break ("\r\n", "\r" or "\n") starts a paragraph.
    void AppendPlainText(const QString& text);
    // The picture at the end of the contents, in a paragraph of its own when there is text before.
    void AppendPicture(const rtf::Picture& picture);
    // The word put into the emptied contents and read back as plain text.
    QString ConvertToPlainText(const QString& word);

private:
    rtf::CharFormat PlainFormat() const;
    rtf::Paragraph& LastParagraph();

    QString face_;
    int points_;
    rtf::Document document_;
};
