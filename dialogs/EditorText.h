#pragma once

#include <QString>

class CFontList;
class CRichTextEx;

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

// The contents of a rich-text control as a page takes it.
EditorText ReadEditor(CRichTextEx& editor);

// An editor starts in the installed fonts' default face and size; nothing without a font list.
void SetEditorDefaultFont(CRichTextEx& editor, const CFontList* fonts);

// A text given back to a control (a spell check's correction): set only when it differs, so that an
// unchanged control keeps its caret and its undo steps.
void PutEditorText(CRichTextEx& editor, const QString& rtf);
