/*
 * Helpers an editor page uses around its rich-text controls: reading a control's RTF and whether
 * it is empty, setting the default font from a font list, giving a text back only when it changed,
 * and making the stored RTF name a font before its first size.
 */
#include "dialogs/EditorText.h"

#include "model/ui/FontResources.h"
#include "richtext/RichTextEx.h"

QString GetStorableRtf(const QString& rtf) {
    static const QString kFontSize = QStringLiteral("\\fs");
    static const QString kFontSelection = QStringLiteral("\\f");
    const qsizetype size = rtf.indexOf(kFontSize);
    if (size < 0)
        return rtf;
    // The control writes the first "\fs" well after the header; a shorter text is looked at from
    // its start.
    const qsizetype from = size >= 5 ? size - 5 : 0;
    // The window stops just before "\fs", so the "\f" inside "\fs" is not counted. For
    // "...\f1\fs24" it holds "\f1", and the text is returned unchanged.
    if (rtf.mid(from, size - from).contains(kFontSelection))
        return rtf;
    QString storable = rtf;
    storable.insert(size, QStringLiteral("\\f0"));
    return storable;
}

EditorText ReadEditor(CRichTextEx& editor) {
    EditorText text;
    text.rtf = editor.GetRTF();
    text.empty = editor.IsEmpty();
    return text;
}

void SetEditorDefaultFont(CRichTextEx& editor, const CFontList* fonts) {
    if (fonts)
        editor.SetDefaultFont(fonts->GetDefaultFontName(), fonts->GetDefaultFontSize());
}

void PutEditorText(CRichTextEx& editor, const QString& rtf) {
    if (rtf != editor.GetRTF())
        editor.SetRTF(rtf);
}
