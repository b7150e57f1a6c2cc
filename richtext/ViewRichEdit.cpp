/*
 * Names the print view's widget and makes it read-only on construction.
 */
#include "richtext/ViewRichEdit.h"

CViewRichEdit::CViewRichEdit(QWidget* parent) : CRichTextEx(parent) {
    setObjectName(QStringLiteral("printView"));
    setReadOnly(true);
}
