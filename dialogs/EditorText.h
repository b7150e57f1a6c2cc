#pragma once

#include <QString>

// What an editor page reads from one of its rich-text controls when it takes the controls' values:
// the contents as RTF and whether the control holds any text (a picture counts as text).
struct EditorText {
    QString rtf;
    bool empty = true;
};

// The text an editor stores into a question: the control's RTF with "\f0" inserted in front of
// the first "\fs" when none of the five characters before it holds "\f", so that the first run
// always names a font. An RTF without "\fs", or whose first "\fs" already has a font selection in
// front of it, is returned unchanged.
QString GetStorableRtf(const QString& rtf);
